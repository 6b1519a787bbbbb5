/*
 * Runs the patch program's start-up and keeps its error log. Main has Sub_CheckPatch confirm that
 * the folder EXE holds every program file, then shows the full-screen window and runs a local
 * event loop until the window signals it has unloaded. Sub_CheckPatch resets the shared error
 * state, so it must run before the window's work. Errors gather in gstrErrMsg, and Sub_WriteErrLog
 * appends them as one CP932 line to the dated log.
 */
#include "tools/companions/modMain.h"

#include "platform/cp932/cp932.h"
#include "platform/host/prompter.h"
#include "tools/companions/frmMain.h"
#include "tools/companions/updateerrors.h"
#include "tools/companions/updatefiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>

modMain::modMain(QString ownFolder, QString dataFolder, host::Prompter &prompter, host::MountTable &mounts)
    : ownFolder(std::move(ownFolder)), dataFolder(std::move(dataFolder)), prompter(prompter), mounts(mounts)
{
}

QString modMain::exeFolder() const { return ownFolder + u"/EXE"_qs; }

QString modMain::errLogPath() const
{
    return dataFolder + u"/Err/ErrDate"_qs + clock().date().toString(u"yyyyMMdd"_qs) + u".txt"_qs;
}

bool modMain::Sub_CheckPatch()
{
    gstrCopyFile = kUpdateProgramFiles;
    gblnErr = false;
    gstrErrMsg.clear();
    const std::filesystem::path exe(QFile::encodeName(exeFolder()).toStdString());
    for (const QString &name : gstrCopyFile) {
        std::error_code error;
        if (findFileIgnoringCase(exe, QFile::encodeName(name).toStdString(), error)) continue;
        // A folder EXE that cannot be read lacks its files just as much as a missing one.
        prompter.ask({u"バージョンアップパッチ処理のファイルデータが不足しています。\r\nReadMeをお読みください。"_qs,
                      u"バージョンアップパッチ処理起動エラー"_qs, host::Icon::Error, host::Buttons::Ok});
        // Assigned, not appended: the state was just cleared, so the logged line holds only this
        // record.
        gstrErrMsg = missingPatchRecord(name);
        Sub_WriteErrLog();
        return false;
    }
    return true;
}

void modMain::Sub_WriteErrLog()
{
    const QDateTime now = clock();
    const QString folder = dataFolder + u"/Err"_qs;
    if (!QDir().mkpath(folder)) return;
    QFile log(folder + u"/ErrDate"_qs + now.date().toString(u"yyyyMMdd"_qs) + u".txt"_qs);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    const QString line = u'"' + now.toString(u"yyyy/MM/dd H:mm:ss"_qs) + u'\t' + gstrErrMsg + u"\"\r\n"_qs;
    const std::string bytes = cp932::fromUtf16(line.toStdU16String());
    // A short write or failed flush returns before the text is cleared, so the next write retries
    // it.
    if (log.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) || !log.flush())
        return;
    gstrErrMsg.clear();
}

int Main(modMain &module)
{
    // A failed check also ends with 0; the exit code is 0 on every path.
    if (!module.Sub_CheckPatch()) return 0;
    frmMain window(module);
    QEventLoop untilUnloaded;
    QObject::connect(&window, &frmMain::unloaded, &untilUnloaded, &QEventLoop::quit);
    window.showFullScreen();
    // The window may have unloaded before exec starts, and the signal would then never come again.
    if (!window.isUnloaded()) untilUnloaded.exec();
    return 0;
}
