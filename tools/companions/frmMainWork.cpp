// Kd4Update's work: finding the install folder on the local disks and copying the patch into it.

#include "tools/companions/frmMain.h"

#include "platform/host/prompter.h"
#include "platform/host/temporary_files.h"
#include "tools/companions/modMain.h"
#include "tools/companions/updateerrors.h"
#include "tools/companions/updatefiles.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kInstallFolderName = "TermaQV5";
// How often a run that waits for another one tries the install folder's lock again.
constexpr std::chrono::milliseconds kLockRetry{20};

fs::path pathOf(const QString &text) { return fs::path(QFile::encodeName(text).toStdString()); }
std::string bytesOf(const QString &text) { return QFile::encodeName(text).toStdString(); }

}  // namespace

void frmMain::tmrDsp_Timer()
{
    tmrDsp->stop();

    if (!subGetDrives()) {
        searchFailure(u"subGetDrives", u"ドライブ検索エラー");
        return closing();
    }
    if (!subDriveTypeSearch()) {
        searchFailure(u"subDriveTypeSearch", u"ハードディスク検索エラー");
        return closing();
    }

    gstrFoundPath.clear();
    for (const host::Mount &disk : gstrFixedDrive) {
        const fs::path root(disk.mountPoint);
        struct stat status {};
        if (::lstat(root.c_str(), &status) != 0) continue;
        searchedDevice_ = status.st_dev;
        // A disk mounted on a folder of that name: the folder is seen only from inside the disk.
        if (root.filename() == kInstallFolderName) gstrFoundPath.push_back(root);
        Sub_Get_TermaQV5_Path(root);
    }
    if (gstrFoundPath.empty()) {
        searchFailure(u"Sub_Get_TermaQV5_Path", u"TermaQV5フォルダ検索エラー");
        return closing();
    }

    std::optional<fs::path> target;
    for (std::size_t i = 0; i < gstrFoundPath.size(); ++i) {
        const bool holdsProgramFiles = fnc_GetExeCopy_Path(gstrFoundPath[i]);
        if (holdsProgramFiles && target) {
            searchFailure(u"fnc_GetExeCopy_Path", u"TermaQV5フォルダ複数検索エラー");
            return closing();
        }
        if (holdsProgramFiles)
            target = gstrFoundPath[i];
        else if (!target && i + 1 == gstrFoundPath.size()) {
            searchFailure(u"fnc_GetExeCopy_Path", u"TermaQV5フォルダ内Exe検索エラー");
            return closing();
        }
    }

    updateInstall(*target);
    closing();
}

void frmMain::updateInstall(const fs::path &target)
{
    stepLabel_ = u"Error=EXE_Copy"_qs;
    // Two runs writing at once could leave a mix of both, or take each other's old versions for an
    // unfinished update: the second waits, taking in events so that the window stays alive.
    InstallLock lock(target);
    std::error_code lockError;
    while (!lock.tryLock(lockError) && !lockError) {
        waiting_ = true;
        if (pump) pump();
        std::this_thread::sleep_for(kLockRetry);
    }
    waiting_ = false;
    if (lockError) {
        module_.gstrErrMsg =
            workRunRecord(stepLabel_, module_.gstrErrMsg, updateErrorOf(lockError), failurePlace(target, lockError));
        module_.gblnErr = true;
        return;
    }

    // The new program files replace the installed ones by renaming, with the old versions kept by
    // links, so no file's permissions below the install folder are changed for it.
    const fs::path exe = pathOf(module_.exeFolder());
    std::vector<ProgramFile> files;
    for (const QString &name : module_.gstrCopyFile) {
        std::error_code error;
        const std::optional<fs::path> source = findFileIgnoringCase(exe, bytesOf(name), error);
        files.push_back({source ? *source : exe / bytesOf(name), bytesOf(name)});
    }
    if (const std::optional<FileFailure> failure = replaceProgramFiles(files, target, pump)) {
        module_.gstrErrMsg = workRunRecord(stepLabel_, module_.gstrErrMsg, updateErrorOf(failure->error),
                                           failurePlace(failure->path, failure->error));
        module_.gblnErr = true;
        return;
    }
    // What the search could not read no longer matters once the programs are in place.
    module_.gstrErrMsg.clear();

    stepLabel_ = u"Error=Help_Copy"_qs;
    Sub_HelpCopy(exe / "help", target / "help");
    stepLabel_.clear();
    lblMsg[1]->hide();
    tmrRight->stop();
}

bool frmMain::subGetDrives()
{
    gstrDrive = module_.mounts.mounts();
    mountPoints_.clear();
    for (const host::Mount &mount : gstrDrive) mountPoints_.insert(mount.mountPoint);
    return !gstrDrive.empty();
}

bool frmMain::subDriveTypeSearch()
{
    gstrFixedDrive.clear();
    // A single file bind-mounted into place (as containers do) is no disk to search.
    for (const host::Mount &mount : host::localDiskMounts(gstrDrive)) {
        std::error_code error;
        if (fs::is_directory(fs::symlink_status(mount.mountPoint, error))) gstrFixedDrive.push_back(mount);
    }
    return !gstrFixedDrive.empty();
}

bool frmMain::crossesIntoAnotherMount(const fs::path &folder) const
{
    if (mountPoints_.count(folder.native())) return true;
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && status.st_dev != searchedDevice_;
}

void frmMain::Sub_Get_TermaQV5_Path(const fs::path &folder)
{
    std::error_code error;
    const std::vector<FolderEntry> entries = listFolder(folder, error);
    if (error) {
        const UpdateError failure = updateErrorOf(error);
        if (failure.number != kBadFileNameError)
            module_.gstrErrMsg += trappedRecord(failure, u"Sub_Get_TermaQV5_Path", failurePlace(folder, error));
        return;
    }
    // The whole listing first, then the sub-folders: one listing open at a time.
    std::vector<fs::path> subFolders;
    for (const FolderEntry &entry : entries) {
        if (pump) pump();
        if (!entry.isFolder) continue;
        const fs::path path = folder / entry.name;
        if (crossesIntoAnotherMount(path)) continue;
        subFolders.push_back(path);
        if (entry.name == kInstallFolderName) gstrFoundPath.push_back(path);
    }
    for (const fs::path &subFolder : subFolders) Sub_Get_TermaQV5_Path(subFolder);
}

bool frmMain::fnc_GetExeCopy_Path(const fs::path &folder)
{
    std::error_code error;
    const std::vector<FolderEntry> entries = listFolder(folder, error);
    if (error) {
        module_.gstrErrMsg += trappedRecord(updateErrorOf(error), u"fnc_GetExeCopy_Path", failurePlace(folder, error));
        return false;
    }
    std::vector<std::string> names;
    for (const QString &name : module_.gstrCopyFile) names.push_back(bytesOf(name));
    qsizetype count = 0;
    for (const FolderEntry &entry : entries)
        if (!entry.isFolder && std::find(names.begin(), names.end(), entry.name.native()) != names.end()) ++count;
    return count == module_.gstrCopyFile.size();
}

void frmMain::Sub_HelpCopy(const fs::path &pm_strOriPath, const fs::path &pm_strCpyPath)
{
    std::error_code error;
    const std::vector<FolderEntry> entries = listFolder(pm_strOriPath, error);
    if (error) {
        module_.gstrErrMsg += trappedRecord(updateErrorOf(error), u"Sub_HelpCopy", failurePlace(pm_strOriPath, error));
        return;
    }
    // Pages that a killed run left half copied here: only the suite's own, whose writer has ended.
    host::removeStaleTemporaryFiles(pm_strCpyPath);
    std::vector<fs::path> subFolders;
    for (const FolderEntry &entry : entries) {
        if (entry.isFolder) {
            subFolders.push_back(entry.name);
            continue;
        }
        if (const std::optional<FileFailure> failure =
                overwriteFile(pm_strOriPath / entry.name, pm_strCpyPath / entry.name)) {
            module_.gstrErrMsg += trappedRecord(updateErrorOf(failure->error), u"Sub_HelpCopy",
                                                failurePlace(failure->path, failure->error));
            return;
        }
    }
    for (const fs::path &name : subFolders) Sub_HelpCopy(pm_strOriPath / name, pm_strCpyPath / name);
}

void frmMain::searchFailure(QStringView procedure, QStringView message)
{
    module_.gstrErrMsg += searchRecord(procedure, message);
    module_.Sub_WriteErrLog();
    module_.gblnErr = true;
}

void frmMain::closing()
{
    if (!module_.gstrErrMsg.isEmpty()) {
        module_.Sub_WriteErrLog();
        module_.gblnErr = true;
    }
    if (module_.gblnErr)
        module_.prompter.ask({u"バージョンアップパッチ処理が正常に行われませんでした。\r\nReadMeをお読みください。"_qs,
                              u"バージョンアップパッチ処理エラー"_qs, host::Icon::Error, host::Buttons::Ok});
    else
        module_.prompter.ask({u"バージョンアップパッチ処理が正常に終了しました。"_qs,
                              u"バージョンアップパッチ処理終了メッセージ"_qs, host::Icon::None, host::Buttons::Ok});
    closingConfirmed_ = true;
    close();
    // A window never shown takes no close event; the work has ended all the same.
    if (!unloaded_) {
        unloaded_ = true;
        emit unloaded();
    }
}
