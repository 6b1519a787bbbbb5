// Kd4Update's work over temporary folder trees given as the local disks.

#include "tools/companions/tests/kd4update_fixture.h"

#include "tools/companions/frmMain.h"
#include "tools/companions/updatefiles.h"

#include "platform/host/temporary_files.h"
#include "testsupport/base/killed_writer.h"
#include "testsupport/base/unwritable.h"
#include "testsupport/small_disk.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kd4test;

const std::vector<std::string> kPrograms = {"AboutQV5", "DictBuild", "TermaQV5", "libdllqv5.so"};
const std::vector<std::string> kHelpFiles = {"help/index.htm", "help/a/a1.htm", "help/b/b1.htm"};

// Every entry below folder, links not followed: a folder as "<folder>", a link as "-> target", a file
// as its content.
std::map<std::string, std::string> tree(const fs::path &folder)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[name] = "<folder>";
        else
            entries[name] = testsupport::readBytes(it->path()).value_or(std::string());
    }
    return entries;
}

// The hidden entries anywhere below folder: what the suite makes while it works and must not leave.
std::vector<std::string> hiddenNames(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().native().starts_with('.')) names.push_back(entry.path().filename().string());
    return names;
}

class Kd4UpdateRun : public Kd4UpdateTest {
protected:
    Kd4UpdateRun()
    {
        // The library's name in the patch differs in case: it must still go in under its exact name.
        for (const std::string name : {"AboutQV5", "DictBuild", "TermaQV5", "LibDllQv5.so"})
            writeFile(own / "EXE" / name, "new " + name);
        for (const std::string &file : kHelpFiles) writeFile(own / "EXE" / file, "new " + file);
        disk1 = root / "disk1";
        disk2 = root / "disk2";
        fs::create_directories(disk1);
        fs::create_directories(disk2);
        mounts.list = {disk(disk1, 1), disk(disk2, 2)};
    }

    void makeInstall(const fs::path &folder, const std::vector<std::string> &programs = kPrograms)
    {
        for (const std::string &name : programs) writeFile(folder / name, "old " + name);
        for (const std::string &file : kHelpFiles) writeFile(folder / file, "old " + file);
    }

    // The work as its timer runs it; false when the window did not unload after its message.
    bool run()
    {
        EXPECT_TRUE(module->Sub_CheckPatch());
        frmMain window(*module);
        window.tmrDsp->stop();
        window.pump = [this] { ++pumps; };
        window.tmrDsp_Timer();
        return window.isUnloaded();
    }

    std::u16string logLine(const std::u16string &text) const { return u"\"2026/03/05 9:07:03\t" + text + u"\"\r\n"; }
    // What a record's description adds for the file a step failed on: the path and the system's reason
    // in full-width parentheses.
    static std::u16string placeOf(const fs::path &path, int errorNumber)
    {
        return u"（" + QFile::decodeName(path.c_str()).toStdU16String() + u": " +
               QString::fromLocal8Bit(std::strerror(errorNumber)).toStdU16String() + u"）";
    }

    void expectUpdated(const fs::path &install)
    {
        EXPECT_EQ(testsupport::readBytes(install / "AboutQV5"), "new AboutQV5");
        EXPECT_EQ(testsupport::readBytes(install / "DictBuild"), "new DictBuild");
        EXPECT_EQ(testsupport::readBytes(install / "TermaQV5"), "new TermaQV5");
        EXPECT_EQ(testsupport::readBytes(install / "libdllqv5.so"), "new LibDllQv5.so");
        for (const std::string &file : kHelpFiles) EXPECT_EQ(testsupport::readBytes(install / file), "new " + file);
    }

    fs::path disk1, disk2;
    int pumps = 0;
};

TEST_F(Kd4UpdateRun, OneInstallIsUpdatedAndNothingCreated)
{
    const fs::path install = disk1 / "opt" / "TermaQV5";
    makeInstall(install);
    fs::create_directories(disk2 / "Backup" / "TermaQV5");  // passed over: no program files
    writeFile(install / "readme.txt", "kept");
    fs::permissions(install / "readme.txt", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(install / "help/a/a1.htm", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(install / "TermaQV5", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(own / "EXE" / "TermaQV5", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(own / "EXE" / "help/a/a1.htm", fs::perms::owner_read | fs::perms::owner_write);
    std::map<std::string, std::string> before = tree(root / "disk1");

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
    EXPECT_FALSE(fs::exists(data / "Err")) << "a good run writes no log";
    expectUpdated(install);
    std::map<std::string, std::string> after = tree(root / "disk1");
    ASSERT_EQ(after.size(), before.size()) << "nothing created, nothing left behind";
    for (auto b = before.begin(), a = after.begin(); b != before.end(); ++b, ++a) EXPECT_EQ(a->first, b->first);
    EXPECT_EQ(fs::status(install / "readme.txt").permissions(), fs::perms::owner_read | fs::perms::group_read)
        << "no blanket change of modes";
    EXPECT_EQ(fs::status(install / "help/a/a1.htm").permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a read-only help file is overwritten and takes the patch's permissions";
    EXPECT_EQ(fs::status(install / "TermaQV5").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "a program file comes with the patch's permissions";
    EXPECT_GE(pumps, 4) << "events are taken in during the search and before each copy";
}

struct LayoutCase {
    const char *name;
    std::function<fs::path(Kd4UpdateRun &, const fs::path &disk1, const fs::path &root)> makeLayout;  // the install
};

class Kd4UpdateLayouts : public Kd4UpdateRun {
public:
    using Kd4UpdateRun::makeInstall;
    using Kd4UpdateRun::mounts;
};

TEST_F(Kd4UpdateLayouts, TheOneInstallIsFoundOnce)
{
    const LayoutCase cases[] = {
        {"a symbolic link to the install beside it is not followed",
         [](Kd4UpdateRun &, const fs::path &d1, const fs::path &) {
             fs::create_directories(d1 / "links");
             fs::create_directory_symlink(d1 / "opt" / "TermaQV5", d1 / "links" / "TermaQV5");
             return d1 / "opt" / "TermaQV5";
         }},
        {"a disk mounted inside another is searched once, as its own disk",
         [](Kd4UpdateRun &self, const fs::path &d1, const fs::path &) {
             static_cast<Kd4UpdateLayouts &>(self).mounts.list.push_back(disk(d1 / "mnt" / "inner", 9));
             return d1 / "mnt" / "inner" / "TermaQV5";
         }},
        {"a disk mounted on a folder of the install's name",
         [](Kd4UpdateRun &self, const fs::path &d1, const fs::path &) {
             static_cast<Kd4UpdateLayouts &>(self).mounts.list.push_back(disk(d1 / "srv" / "TermaQV5", 9));
             return d1 / "srv" / "TermaQV5";
         }},
        {"the same disk mounted a second time is searched once",
         [](Kd4UpdateRun &self, const fs::path &d1, const fs::path &) {
             host::Mount again = disk(d1, 1);
             fs::create_directories(d1 / "again");
             again.mountPoint = (d1 / "again").string();
             again.root = "/opt";
             static_cast<Kd4UpdateLayouts &>(self).mounts.list.push_back(again);
             fs::create_directory_symlink(d1 / "opt" / "TermaQV5", d1 / "again" / "TermaQV5");
             return d1 / "opt" / "TermaQV5";
         }},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disk1);
        fs::remove_all(data);
        fs::create_directories(disk1);
        mounts.list = {disk(disk1, 1), disk(disk2, 2)};
        prompter.asked.clear();
        const fs::path install = c.makeLayout(*this, disk1, root);
        makeInstall(install);
        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
        EXPECT_EQ(cp932::toUtf16(testsupport::readBytes(data / "Err" / "ErrDate20260305.txt").value_or(std::string())),
                  u"");
        expectUpdated(install);
    }
}

struct SearchFailureCase {
    const char *name;
    std::function<void(Kd4UpdateLayouts &, const fs::path &disk1, const fs::path &root)> makeLayout;
    std::u16string logText;
};

TEST_F(Kd4UpdateLayouts, SearchFailuresChangeNothing)
{
    const SearchFailureCase cases[] = {
        {"no mount at all",
         [](Kd4UpdateLayouts &self, const fs::path &, const fs::path &) { self.mounts.list.clear(); },
         u"subGetDrivesドライブ検索エラー"},
        {"only a network share and a memory file system",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(d1 / "TermaQV5");
             self.mounts.list = {{d1.string(), "/", "nfs4", "server:/export", 0, 50},
                                 {(root / "disk2").string(), "/", "tmpfs", "tmpfs", 0, 51}};
         },
         u"subDriveTypeSearchハードディスク検索エラー"},
        {"a folder named otherwise than exactly TermaQV5",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             self.makeInstall(d1 / "opt" / "termaqv5");
         },
         u"Sub_Get_TermaQV5_PathTermaQV5フォルダ検索エラー"},
        {"an install reached only through a symbolic link",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(root / "elsewhere" / "TermaQV5");
             fs::create_directory_symlink(root / "elsewhere" / "TermaQV5", d1 / "TermaQV5");
         },
         u"Sub_Get_TermaQV5_PathTermaQV5フォルダ検索エラー"},
        {"an install on a network share mounted inside a disk",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             self.makeInstall(d1 / "net" / "TermaQV5");
             self.mounts.list.push_back({(d1 / "net").string(), "/", "nfs4", "server:/export", 0, 50});
         },
         u"Sub_Get_TermaQV5_PathTermaQV5フォルダ検索エラー"},
        {"an install inside a hidden folder",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             self.makeInstall(d1 / ".cache" / "TermaQV5");
         },
         u"Sub_Get_TermaQV5_PathTermaQV5フォルダ検索エラー"},
        {"an install with a program file missing",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             self.makeInstall(d1 / "TermaQV5", {"AboutQV5", "DictBuild", "libdllqv5.so"});
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ内Exe検索エラー"},
        {"an install whose library is named in another case",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             self.makeInstall(d1 / "TermaQV5", {"AboutQV5", "DictBuild", "TermaQV5", "LIBDLLQV5.so"});
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ内Exe検索エラー"},
        {"an install whose main program is a symbolic link",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(d1 / "TermaQV5", {"AboutQV5", "DictBuild", "libdllqv5.so"});
             writeFile(root / "TermaQV5.real", "old");
             fs::create_symlink(root / "TermaQV5.real", d1 / "TermaQV5" / "TermaQV5");
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ内Exe検索エラー"},
        {"two installs",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(d1 / "TermaQV5");
             self.makeInstall(root / "disk2" / "Backup" / "TermaQV5");
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ複数検索エラー"},
    };
    for (const SearchFailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disk1);
        fs::remove_all(disk2);
        fs::remove_all(root / "elsewhere");
        fs::remove(root / "TermaQV5.real");
        fs::remove_all(data);
        fs::create_directories(disk1);
        fs::create_directories(disk2);
        mounts.list = {disk(disk1, 1), disk(disk2, 2)};
        prompter.asked.clear();
        c.makeLayout(*this, disk1, root);
        const std::map<std::string, std::string> before = tree(root);

        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
        EXPECT_EQ(logText(), logLine(c.logText));
        std::map<std::string, std::string> after = tree(root);
        std::erase_if(after, [](const auto &entry) { return entry.first.starts_with("data"); });
        std::map<std::string, std::string> expected = before;
        std::erase_if(expected, [](const auto &entry) { return entry.first.starts_with("data"); });
        EXPECT_EQ(after, expected);
    }
}

TEST_F(Kd4UpdateRun, AProgramFileThatCannotBeReplacedIsNamedAndTheInstallKept)
{
    struct Case {
        const char *name;
        std::function<int(const fs::path &install)> block;  // the errno the failing step meets, 0: cannot run here
        std::string namedFile;                              // the installed file the log names
        std::u16string record;                              // number and description
    };
    std::unique_ptr<testsupport::Unwritable> unwritable;
    const Case cases[] = {
        {"the install folder takes no new file",
         [&](const fs::path &install) {
             unwritable = std::make_unique<testsupport::Unwritable>(install);
             return unwritable->held() ? unwritable->refusal() : 0;
         },
         "AboutQV5", u"70書き込みできません。"},
        {"the installed file's old version cannot be kept aside",
         [](const fs::path &install) {
             writeFile(install / oldCopyName("TermaQV5") / "inside", "blocks");
             return EEXIST;
         },
         "TermaQV5", u"58既に同名のファイルが存在しています。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disk1);
        fs::remove_all(data);
        prompter.asked.clear();
        const fs::path install = disk1 / "TermaQV5";
        makeInstall(install);
        const int refusal = c.block(install);
        if (refusal == 0) continue;  // nothing takes write access away from this process here
        const std::map<std::string, std::string> before = tree(install);

        EXPECT_TRUE(run());
        unwritable.reset();
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
        EXPECT_EQ(tree(install), before) << "every program and help file as it was, no copy left behind";
        EXPECT_EQ(logText(),
                  logLine(u"Error=EXE_Copy " + c.record + placeOf(install / c.namedFile, refusal) + u"tmrDsp_Timer\r"));
    }
}

// A disk that fills up during the update, as the user meets it: the log names the installed file that
// could not be written, never a name of the suite's own, and gives the full disk as the reason.
TEST_F(Kd4UpdateRun, AFullDiskIsNamedByTheInstalledFile)
{
    struct Case {
        const char *name;
        std::string largeFile;  // of the patch: it does not fit
        std::u16string record;
        bool programsReplaced;
    };
    const Case cases[] = {
        {"a program file: the install stays as it was", "TermaQV5",
         u"Error=EXE_Copy 61ディスクの空き容量が不足しています。（%1）tmrDsp_Timer\r", false},
        {"a help page: the programs are in place", "help/b/b1.htm",
         u"61ディスクの空き容量が不足しています。（%1）Sub_HelpCopy\r", true},
    };
    const fs::path install = disk1 / "TermaQV5";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        for (const std::string name : {"TermaQV5", "help/b/b1.htm"}) writeFile(own / "EXE" / name, "new " + name);
        writeFile(own / "EXE" / c.largeFile, std::string(256 * 1024, 'n'));
        ASSERT_TRUE(module->Sub_CheckPatch());
        // Made before the fork: the child has no painting threads, and the work itself paints nothing.
        frmMain window(*module);
        window.tmrDsp->stop();
        window.pump = nullptr;
        const int code = testsupport::runOnSmallDisk(disk1.string(), 512, [&] {
            makeInstall(install);
            const std::map<std::string, std::string> before = tree(install);
            if (!testsupport::fillLeaving(disk1.string(), 64 * 1024)) return 1;
            window.tmrDsp_Timer();
            if (!window.isUnloaded() || prompter.asked != std::vector<host::Message>{failureMessage()}) return 2;
            const std::u16string place = QFile::decodeName((install / c.largeFile).c_str()).toStdU16String() + u": " +
                                         QString::fromLocal8Bit(std::strerror(ENOSPC)).toStdU16String();
            if (logText() !=
                logLine(QString::fromStdU16String(c.record).arg(QString::fromStdU16String(place)).toStdU16String()))
                return 3;
            if (!c.programsReplaced && tree(install) != before) return 4;
            if (c.programsReplaced && (testsupport::readBytes(install / "TermaQV5") != "new TermaQV5" ||
                                       testsupport::readBytes(install / "help/a/a1.htm") != "new help/a/a1.htm"))
                return 5;
            if (!hiddenNames(install).empty()) return 6;
            if (testsupport::readBytes(install / c.largeFile) != before.at(c.largeFile)) return 7;
            return 0;
        });
        if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
        EXPECT_EQ(code, 0) << "1: no full disk made, 2: no failure message, 3: the log does not name the installed "
                              "file and the full disk, 4: the install changed, 5: the other files were not updated, "
                              "6: a new copy was left behind, 7: the file that did not fit is not as it was";
    }
}

// A new copy that a killed run left is removed by the next run; a hidden file of the user's stays.
TEST_F(Kd4UpdateRun, ANewCopyAKilledRunLeftIsRemoved)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    const fs::path left = install / host::temporaryNameFor("TermaQV5", testsupport::endedProcess(), "k3x9");
    writeFile(left, "half a program");
    writeFile(install / ".TermaQV5.mine", "the user's");

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(testsupport::readBytes(install / ".TermaQV5.mine"), "the user's");
    expectUpdated(install);
}

// Killed at any of its renames, the update leaves every program file whole, old or new, never missing.
// The next run finds the install and either finishes the update or, when it fails itself, undoes it:
// the programs are then all old or all new. Nothing of the killed run is left behind either way.
TEST_F(Kd4UpdateRun, AnUpdateKilledAtAnyRenameIsFinishedOrUndoneByTheNextRun)
{
    const fs::path install = disk1 / "TermaQV5";
    const auto newContent = [](const std::string &name) {
        return name == "libdllqv5.so" ? std::string("new LibDllQv5.so") : "new " + name;
    };
    // The programs' contents, "missing" for one that is not there.
    const auto programs = [&] {
        std::vector<std::string> contents;
        for (const std::string &name : kPrograms)
            contents.push_back(testsupport::readBytes(install / name).value_or("missing"));
        return contents;
    };
    std::vector<std::string> allOld, allNew;
    for (const std::string &name : kPrograms) {
        allOld.push_back("old " + name);
        allNew.push_back(newContent(name));
    }
    ASSERT_TRUE(module->Sub_CheckPatch());
    // The update killed at rename k.
    const auto killedRun = [&](int k) {
        fs::remove_all(install);
        makeInstall(install);
        // Installed long before the update runs.
        for (const std::string &name : kPrograms)
            fs::last_write_time(install / name, fs::last_write_time(install / name) - std::chrono::hours(24 * 30));
        // Made before the fork: the child has no painting threads, and the work itself paints nothing.
        frmMain window(*module);
        window.tmrDsp->stop();
        window.pump = nullptr;
        const testsupport::KillOutcome outcome = testsupport::killAtRename(k, [&] { window.tmrDsp_Timer(); });
        const std::vector<std::string> after = programs();
        for (std::size_t i = 0; i < kPrograms.size(); ++i)
            EXPECT_TRUE(after[i] == allOld[i] || after[i] == allNew[i]) << kPrograms[i] << ": " << after[i];
        return outcome;
    };

    int renames = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed at rename " + std::to_string(k));
        const testsupport::KillOutcome outcome = killedRun(k);
        if (outcome == testsupport::KillOutcome::CannotTrace)
            GTEST_SKIP() << "this system lets no process trace its child";
        if (outcome == testsupport::KillOutcome::EndedBefore) break;
        renames = k;
        // A next run that cannot read one of the patch's programs.
        fs::rename(own / "EXE" / "DictBuild", root / "DictBuild.away");
        frmMain failing(*module);
        failing.tmrDsp->stop();
        failing.tmrDsp_Timer();
        fs::rename(root / "DictBuild.away", own / "EXE" / "DictBuild");
        const std::vector<std::string> undone = programs();
        EXPECT_TRUE(undone == allOld || undone == allNew) << "mixed after a failed run";
        // Of the programs' folder only: the help folders are touched by a run that comes to copy the help.
        for (const fs::directory_entry &entry : fs::directory_iterator(install))
            EXPECT_FALSE(entry.path().filename().native().starts_with('.')) << entry.path();

        ASSERT_EQ(killedRun(k), testsupport::KillOutcome::KilledAtRename);
        prompter.asked.clear();
        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
        expectUpdated(install);
        EXPECT_EQ(hiddenNames(install), std::vector<std::string>{});
    }
    EXPECT_GT(renames, static_cast<int>(kPrograms.size())) << "kills while the programs and the help are replaced";
}

// A patch's help page that is the installed page itself (a hard link) is left whole, not emptied.
TEST_F(Kd4UpdateRun, AHelpPageThatIsTheInstalledPageItselfIsKept)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    fs::remove(own / "EXE/help/a/a1.htm");
    fs::create_hard_link(install / "help/a/a1.htm", own / "EXE/help/a/a1.htm");

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
    EXPECT_EQ(testsupport::readBytes(install / "help/a/a1.htm"), "old help/a/a1.htm");
    EXPECT_EQ(testsupport::readBytes(install / "help/b/b1.htm"), "new help/b/b1.htm");
}

// A line break in a file's name would cut the log's line in two: it is written as "?".
TEST_F(Kd4UpdateRun, ALineBreakInANamedFileStaysInsideTheLogLine)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    writeFile(own / "EXE" / "help" / "new\r\npages" / "p.htm", "new page");  // no such folder in the install

    EXPECT_TRUE(run());
    EXPECT_EQ(logText(), logLine(u"53ファイルが見つかりません。（" +
                                 QFile::decodeName(install.c_str()).toStdU16String() + u"/help/new??pages/p.htm: " +
                                 QString::fromLocal8Bit(std::strerror(ENOENT)).toStdU16String() + u"）Sub_HelpCopy\r"));
}

TEST_F(Kd4UpdateRun, AHelpFolderMissingInTheInstallIsNotCreated)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    fs::remove_all(install / "help" / "b");

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
    EXPECT_EQ(logText(), logLine(u"53ファイルが見つかりません。" + placeOf(install / "help/b/b1.htm", ENOENT) +
                                 u"Sub_HelpCopy\r"));
    EXPECT_EQ(testsupport::readBytes(install / "TermaQV5"), "new TermaQV5");
    EXPECT_EQ(testsupport::readBytes(install / "help/a/a1.htm"), "new help/a/a1.htm");
    EXPECT_FALSE(fs::exists(install / "help" / "b"));
}

// A help file that cannot be written: the log names it and the system's reason, so that the user knows
// which file to look at; the other help files are copied.
TEST_F(Kd4UpdateRun, AHelpFileThatCannotBeWrittenIsNamedInTheLog)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    fs::remove(install / "help/b/b1.htm");  // new in the patch: it must be made in a folder that refuses
    const testsupport::Unwritable unwritable(install / "help/b");
    if (!unwritable.held()) GTEST_SKIP() << "nothing takes write access away from this process here";

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
    EXPECT_EQ(logText(), logLine(u"70書き込みできません。" + placeOf(install / "help/b/b1.htm", unwritable.refusal()) +
                                 u"Sub_HelpCopy\r"));
    EXPECT_EQ(testsupport::readBytes(install / "help/a/a1.htm"), "new help/a/a1.htm");
    EXPECT_FALSE(fs::exists(install / "help/b/b1.htm"));
}

TEST_F(Kd4UpdateRun, TheWholeProgramRefusesToCloseUntilItsMessage)
{
    const fs::path install = disk1 / "opt" / "TermaQV5";
    makeInstall(install);
    bool closedEarly = false;
    // The message box is the moment the work has ended: the window must still be up, its blink stopped.
    struct WatchingPrompter final : host::Prompter {
        std::function<void()> onAsk;
        std::vector<host::Message> asked;
        host::Answer ask(const host::Message &message) override
        {
            asked.push_back(message);
            onAsk();
            return host::Answer::Ok;
        }
    } watching;
    modMain program(module->ownFolder, module->dataFolder, watching, mounts);
    program.clock = module->clock;
    frmMain *shown = nullptr;
    watching.onAsk = [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<frmMain *>(widget); window && window->isVisible()) shown = window;
        ASSERT_NE(shown, nullptr);
        shown->close();
        closedEarly = !shown->isVisible();
        EXPECT_FALSE(shown->tmrRight->isActive()) << "the waiting line stops blinking after the copy";
        EXPECT_TRUE(shown->lblMsg[1]->isHidden());
    };

    EXPECT_EQ(Main(program), 0);
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(watching.asked, std::vector<host::Message>{successMessage()});
    expectUpdated(install);
}

}  // namespace
