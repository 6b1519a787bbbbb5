// Kd4Update's work over temporary folder trees given as the local disks.

#include "tools/companions/tests/kd4update_run_fixture.h"

#include "tools/companions/updatefiles.h"

#include "testsupport/base/unwritable.h"
#include "testsupport/small_disk.h"

#include <QApplication>
#include <QLabel>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kd4test;

// One install on disk1, with modes set on some installed and patch files, must come out updated
// after one success message and no log. Disk1 must keep exactly the same entry names, and each
// mode must end up as the asserts below say.
TEST_F(Kd4UpdateRun, OneInstallIsUpdatedAndNothingCreated)
{
    const fs::path install = disk1 / "opt" / "TermaQV5";
    makeInstall(install);
    fs::create_directories(disk2 / "Backup" / "TermaQV5");  // passed over: no program files
    writeFile(install / "readme.txt", "kept");
    // Read-only files that the patch does not touch: if their modes change, the run changed modes
    // wholesale.
    fs::permissions(install / "readme.txt", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(install / "help/a/a1.htm", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(install / "TermaQV5", fs::perms::owner_read | fs::perms::owner_exec);
    // The patch's modes differ from the installed ones, so the asserts can tell whose modes the
    // replaced file carries.
    fs::permissions(own / "EXE" / "TermaQV5", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(own / "EXE" / "help/a/a1.htm", fs::perms::owner_read | fs::perms::owner_write);
    // Contents change during the run, so only the names of before and after are compared.
    std::map<std::string, std::string> before = tree(root / "disk1");

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
    EXPECT_FALSE(fs::exists(data / "Err")) << "a good run writes no log";
    expectUpdated(install);
    std::map<std::string, std::string> after = tree(root / "disk1");
    // Asserting equal sizes first keeps the lockstep walk over the two sorted maps from running
    // past the end of after.
    ASSERT_EQ(after.size(), before.size()) << "nothing created, nothing left behind";
    for (auto b = before.begin(), a = after.begin(); b != before.end(); ++b, ++a) EXPECT_EQ(a->first, b->first);
    EXPECT_EQ(fs::status(install / "readme.txt").permissions(), fs::perms::owner_read | fs::perms::group_read)
        << "no blanket change of modes";
    EXPECT_EQ(fs::status(install / "help/a/a1.htm").permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << "a read-only help file is overwritten and takes the patch's permissions";
    EXPECT_EQ(fs::status(install / "TermaQV5").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "a program file comes with the patch's permissions";
    // pumps counts the calls run() routes to the window's pump hook.
    EXPECT_GE(pumps, 4) << "events are taken in during the search and before each copy";
}

// makeLayout builds one layout on disk1 and returns the folder that makeInstall then fills.
struct LayoutCase {
    const char *name;
    std::function<fs::path(Kd4UpdateRun &, const fs::path &disk1, const fs::path &root)> makeLayout;  // the install
};

// Re-declares the protected makeInstall and mounts as public. The case lambdas reach them through
// this type because protected access through a plain Kd4UpdateRun reference would not compile in
// the test body.
class Kd4UpdateLayouts : public Kd4UpdateRun {
public:
    using Kd4UpdateRun::makeInstall;
    using Kd4UpdateRun::mounts;
};

// Each layout shows the one install a second time, or from an unusual place. Every case must still
// end with one success message, an empty log and the install updated.
TEST_F(Kd4UpdateLayouts, TheOneInstallIsFoundOnce)
{
    const LayoutCase cases[] = {
        {"a symbolic link to the install beside it is not followed",
         [](Kd4UpdateRun &, const fs::path &d1, const fs::path &) {
             fs::create_directories(d1 / "links");
             // If the search followed this link, it would see two installs and fail.
             fs::create_directory_symlink(d1 / "opt" / "TermaQV5", d1 / "links" / "TermaQV5");
             return d1 / "opt" / "TermaQV5";
         }},
        {"a disk mounted inside another is searched once, as its own disk",
         [](Kd4UpdateRun &self, const fs::path &d1, const fs::path &) {
             // The inner disk gets its own number, 9, unlike disk1's 1. Its folder under disk1 is
             // only made by makeInstall.
             static_cast<Kd4UpdateLayouts &>(self).mounts.list.push_back(disk(d1 / "mnt" / "inner", 9));
             return d1 / "mnt" / "inner" / "TermaQV5";
         }},
        {"a disk mounted on a folder of the install's name",
         [](Kd4UpdateRun &self, const fs::path &d1, const fs::path &) {
             // Here the mount point itself is the install folder.
             static_cast<Kd4UpdateLayouts &>(self).mounts.list.push_back(disk(d1 / "srv" / "TermaQV5", 9));
             return d1 / "srv" / "TermaQV5";
         }},
        {"the same disk mounted a second time is searched once",
         [](Kd4UpdateRun &self, const fs::path &d1, const fs::path &) {
             // A copy of disk1's mount keeps number 1 but presents disk1's /opt at a second mount
             // point. The link makes the install reachable there too, and the shared number must
             // make the search count it once.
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
        // The cases share one fixture, so disk1, the log folder, the mount list and the recorded
        // messages are reset before each layout.
        fs::remove_all(disk1);
        fs::remove_all(data);
        fs::create_directories(disk1);
        mounts.list = {disk(disk1, 1), disk(disk2, 2)};
        prompter.asked.clear();
        const fs::path install = c.makeLayout(*this, disk1, root);
        makeInstall(install);
        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
        // value_or means a log file that was never written also counts as empty.
        EXPECT_EQ(cp932::toUtf16(testsupport::readBytes(data / "Err" / "ErrDate20260305.txt").value_or(std::string())),
                  u"");
        expectUpdated(install);
    }
}

// logText is the exact record that the single log line must carry for this layout.
struct SearchFailureCase {
    const char *name;
    std::function<void(Kd4UpdateLayouts &, const fs::path &disk1, const fs::path &root)> makeLayout;
    std::u16string logText;
};

// Each layout makes the search fail. Each case needs one failure message, one log line with the
// case's record, and no change anywhere under root apart from the data folder.
TEST_F(Kd4UpdateLayouts, SearchFailuresChangeNothing)
{
    const SearchFailureCase cases[] = {
        {"no mount at all",
         [](Kd4UpdateLayouts &self, const fs::path &, const fs::path &) { self.mounts.list.clear(); },
         u"subGetDrivesドライブ検索エラー"},
        {"only a network share and a memory file system",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(d1 / "TermaQV5");
             // Only network and memory file systems are listed, so the install on d1 sits on no
             // disk the search accepts.
             self.mounts.list = {{d1.string(), "/", "nfs4", "server:/export", 0, 50},
                                 {(root / "disk2").string(), "/", "tmpfs", "tmpfs", 0, 51}};
         },
         u"subDriveTypeSearchハードディスク検索エラー"},
        {"a folder named otherwise than exactly TermaQV5",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             // The folder name must match in letter case exactly.
             self.makeInstall(d1 / "opt" / "termaqv5");
         },
         u"Sub_Get_TermaQV5_PathTermaQV5フォルダ検索エラー"},
        {"an install reached only through a symbolic link",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(root / "elsewhere" / "TermaQV5");
             // The install lies outside every listed disk and is reached only by a link, which the
             // search does not follow.
             fs::create_directory_symlink(root / "elsewhere" / "TermaQV5", d1 / "TermaQV5");
         },
         u"Sub_Get_TermaQV5_PathTermaQV5フォルダ検索エラー"},
        {"an install on a network share mounted inside a disk",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             self.makeInstall(d1 / "net" / "TermaQV5");
             // The share is mounted inside disk1, and the search must not descend into it.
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
             // The main program is left out of the install.
             self.makeInstall(d1 / "TermaQV5", {"AboutQV5", "DictBuild", "libdllqv5.so"});
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ内Exe検索エラー"},
        {"an install whose library is named in another case",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &) {
             // The start-up check accepts the patch's library in any case, but the installed
             // library must carry its exact name.
             self.makeInstall(d1 / "TermaQV5", {"AboutQV5", "DictBuild", "TermaQV5", "LIBDLLQV5.so"});
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ内Exe検索エラー"},
        {"an install whose main program is a symbolic link",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(d1 / "TermaQV5", {"AboutQV5", "DictBuild", "libdllqv5.so"});
             writeFile(root / "TermaQV5.real", "old");
             // A link in place of the main program does not count as the program file.
             fs::create_symlink(root / "TermaQV5.real", d1 / "TermaQV5" / "TermaQV5");
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ内Exe検索エラー"},
        {"two installs",
         [](Kd4UpdateLayouts &self, const fs::path &d1, const fs::path &root) {
             self.makeInstall(d1 / "TermaQV5");
             // Two installs, one per disk: the run must refuse to choose between them.
             self.makeInstall(root / "disk2" / "Backup" / "TermaQV5");
         },
         u"fnc_GetExeCopy_PathTermaQV5フォルダ複数検索エラー"},
    };
    for (const SearchFailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disk1);
        fs::remove_all(disk2);
        // These leftovers of earlier cases lie outside the disks, so they are removed separately.
        fs::remove_all(root / "elsewhere");
        fs::remove(root / "TermaQV5.real");
        fs::remove_all(data);
        fs::create_directories(disk1);
        fs::create_directories(disk2);
        mounts.list = {disk(disk1, 1), disk(disk2, 2)};
        prompter.asked.clear();
        c.makeLayout(*this, disk1, root);
        // The snapshot covers all of root, so even a stray copy outside the install would show.
        const std::map<std::string, std::string> before = tree(root);

        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
        EXPECT_EQ(logText(), logLine(c.logText));
        std::map<std::string, std::string> after = tree(root);
        // The data folder is dropped from both sides because the log is written there. Everything
        // else must match in names and contents.
        std::erase_if(after, [](const auto &entry) { return entry.first.starts_with("data"); });
        std::map<std::string, std::string> expected = before;
        std::erase_if(expected, [](const auto &entry) { return entry.first.starts_with("data"); });
        EXPECT_EQ(after, expected);
    }
}

// Replacing a program fails partway. The install must be exactly as before, and the log must name
// the installed file and the errno the failing step met.
TEST_F(Kd4UpdateRun, AProgramFileThatCannotBeReplacedIsNamedAndTheInstallKept)
{
    struct Case {
        const char *name;
        std::function<int(const fs::path &install)> block;  // the errno the failing step meets, 0: cannot run here
        std::string namedFile;                              // the installed file the log names
        std::u16string record;                              // number and description
    };
    // The Unwritable lives outside the lambda so that the refusal lasts through run(); it is
    // released only afterwards.
    std::unique_ptr<testsupport::Unwritable> unwritable;
    const Case cases[] = {
        {"the install folder takes no new file",
         [&](const fs::path &install) {
             unwritable = std::make_unique<testsupport::Unwritable>(install);
             // When held() is false, nothing can take write access away, and 0 makes the case
             // skip.
             return unwritable->held() ? unwritable->refusal() : 0;
         },
         "AboutQV5", u"70書き込みできません。"},
        {"the installed file's old version cannot be kept aside",
         [](const fs::path &install) {
             // A non-empty folder under the name that the old version would be set aside to makes
             // that step fail. The case reports EEXIST as the errno the log must show.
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
        // The snapshot is taken after block, so whatever block made is part of the expected tree.
        const std::map<std::string, std::string> before = tree(install);

        EXPECT_TRUE(run());
        // Write access comes back before the checks and before the next case removes disk1.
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
        // Whether the programs are expected to be replaced before the large file fails.
        bool programsReplaced;
    };
    // %1 in each record is filled by QString::arg with the path and the system's reason. The
    // program case carries the EXE_Copy prefix and ends with tmrDsp_Timer; the help case ends with
    // Sub_HelpCopy.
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
        // A previous case may have replaced one of these two patch files with the large content,
        // so both are restored first.
        for (const std::string name : {"TermaQV5", "help/b/b1.htm"}) writeFile(own / "EXE" / name, "new " + name);
        // 256 KiB of patch content, against the 64 KiB left free at the fillLeaving call below.
        writeFile(own / "EXE" / c.largeFile, std::string(256 * 1024, 'n'));
        ASSERT_TRUE(module->Sub_CheckPatch());
        // Made before the fork: the child has no painting threads, and the work itself paints nothing.
        frmMain window(*module);
        window.tmrDsp->stop();
        // The timer is stopped and the pump cleared, so the work runs only through the explicit
        // call below and takes in no events.
        window.pump = nullptr;
        // The lambda's return value is what comes back: each failed check returns its own number,
        // listed in the message of the EXPECT below.
        const int code = testsupport::runOnSmallDisk(disk1.string(), 512, [&] {
            // The install is made on the small disk and snapshotted before the disk is filled.
            makeInstall(install);
            const std::map<std::string, std::string> before = tree(install);
            if (!testsupport::fillLeaving(disk1.string(), 64 * 1024)) return 1;
            window.tmrDsp_Timer();
            if (!window.isUnloaded() || prompter.asked != std::vector<host::Message>{failureMessage()}) return 2;
            // This is the same place text that placeOf builds, without the parentheses, because
            // the record template already holds them.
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
            // The file that did not fit still holds the content that makeInstall gave it.
            if (testsupport::readBytes(install / c.largeFile) != before.at(c.largeFile)) return 7;
            return 0;
        });
        // kNoSmallDisk means no file system of the test's own could be mounted here.
        if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
        EXPECT_EQ(code, 0) << "1: no full disk made, 2: no failure message, 3: the log does not name the installed "
                              "file and the full disk, 4: the install changed, 5: the other files were not updated, "
                              "6: a new copy was left behind, 7: the file that did not fit is not as it was";
    }
}

// A patch's help page that is the installed page itself (a hard link) is left whole, not emptied.
TEST_F(Kd4UpdateRun, AHelpPageThatIsTheInstalledPageItselfIsKept)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    fs::remove(own / "EXE/help/a/a1.htm");
    // The patch's page and the installed page are now one file. A copy that truncated the
    // destination first would empty the source as well.
    fs::create_hard_link(install / "help/a/a1.htm", own / "EXE/help/a/a1.htm");

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
    // The linked page keeps its old content, while the other pages are still updated.
    EXPECT_EQ(testsupport::readBytes(install / "help/a/a1.htm"), "old help/a/a1.htm");
    EXPECT_EQ(testsupport::readBytes(install / "help/b/b1.htm"), "new help/b/b1.htm");
}

// A line break in a file's name would cut the log's line in two: it is written as "?".
TEST_F(Kd4UpdateRun, ALineBreakInANamedFileStaysInsideTheLogLine)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    // The install has no such folder, so making p.htm there fails with ENOENT and the log names
    // the path.
    writeFile(own / "EXE" / "help" / "new\r\npages" / "p.htm", "new page");  // no such folder in the install

    EXPECT_TRUE(run());
    EXPECT_EQ(logText(), logLine(u"53ファイルが見つかりません。（" +
                                 QFile::decodeName(install.c_str()).toStdU16String() + u"/help/new??pages/p.htm: " +
                                 QString::fromLocal8Bit(std::strerror(ENOENT)).toStdU16String() + u"）Sub_HelpCopy\r"));
}

// Help pages are copied after the programs: the programs and the earlier pages are already new
// when b1.htm fails, and its missing folder is not made.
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
    // With b1.htm gone, copying it means creating a new entry in the folder that refuses writes.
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

// Through Main, the window must still be up and refuse to close at the moment the end message is
// asked.
TEST_F(Kd4UpdateRun, TheWholeProgramRefusesToCloseUntilItsMessage)
{
    const fs::path install = disk1 / "opt" / "TermaQV5";
    makeInstall(install);
    bool closedEarly = false;
    // The message box is the moment the work has ended: the window must still be up, its blink stopped.
    struct WatchingPrompter final : host::Prompter {
        // Runs inside ask, that is, while the message is on screen.
        std::function<void()> onAsk;
        std::vector<host::Message> asked;
        host::Answer ask(const host::Message &message) override
        {
            asked.push_back(message);
            onAsk();
            return host::Answer::Ok;
        }
    } watching;
    // A program of its own with the watching prompter and the fixture's mounts. The clock is
    // copied so its records carry the fixture's time.
    modMain program(module->ownFolder, module->dataFolder, watching, mounts);
    program.clock = module->clock;
    frmMain *shown = nullptr;
    watching.onAsk = [&] {
        // The visible frmMain among the top-level widgets is the window the work runs in.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<frmMain *>(widget); window && window->isVisible()) shown = window;
        // ASSERT_NE in this lambda returns only from the lambda, not from the test.
        ASSERT_NE(shown, nullptr);
        shown->close();
        // closedEarly is set when the close went through and hid the window.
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
