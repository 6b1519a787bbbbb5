// Kd4Update runs that were killed, and the runs that come after them.

#include "tools/companions/tests/kd4update_run_fixture.h"

#include "platform/host/temporary_files.h"
#include "testsupport/base/killed_writer.h"
#include "testsupport/file_size_limit.h"
#include "tools/companions/updatefiles.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kd4test;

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

// Gives every old copy and mark that a killed run kept in folder this process's id, as when the system
// hands the id of a dead run to the next one.
void giveKeptFilesThisProcessId(const fs::path &folder)
{
    const std::string kept = ".kd4old";
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (!name.ends_with(kept)) continue;
        const std::optional<host::TemporaryWriter> writer =
            host::writerOfTemporary(name.substr(0, name.size() - kept.size()) + ".tmp");
        if (!writer) continue;
        const std::string from = "~" + std::to_string(writer->pid) + "~";
        name.replace(name.rfind(from), from.size(), "~" + std::to_string(::getpid()) + "~");
        fs::rename(entry.path(), folder / name);
    }
}

// Killed before any of its file steps (each copy it makes, each link, rename and removal), the update
// leaves every program file whole, old or new, never missing. The next run either finishes the update
// or, when it fails itself, undoes it: the programs are then all old or all new, and nothing hidden of
// the killed run is left beside them. The same when the system gave the dead run's process id to the
// next run.
TEST_F(Kd4UpdateRun, AnUpdateKilledAtAnyFileStepIsFinishedOrUndoneByTheNextRun)
{
    const fs::path install = disk1 / "TermaQV5";
    // Large enough not to fit on the full disk of a failing run.
    writeFile(own / "EXE" / "TermaQV5", "new TermaQV5" + std::string(16 * 1024, '.'));
    const auto programs = [&] { return programStates(install); };
    const std::vector<std::string> allOld = all("old"), allNew = all("new");
    ASSERT_TRUE(module->Sub_CheckPatch());

    // The update killed at its file step k.
    const auto killedRun = [&](int k, bool sameProcessId) {
        fs::remove_all(install);
        makeInstall(install);
        // Installed long before the update runs.
        for (const std::string &name : kPrograms)
            fs::last_write_time(install / name, fs::last_write_time(install / name) - std::chrono::hours(24 * 30));
        // Made before the fork: the child has no painting threads, and the work itself paints nothing.
        frmMain window(*module);
        window.tmrDsp->stop();
        window.pump = nullptr;
        const testsupport::KillOutcome outcome = testsupport::killAtFileStep(k, [&] { window.tmrDsp_Timer(); });
        const std::vector<std::string> after = programs();
        for (std::size_t i = 0; i < kPrograms.size(); ++i)
            EXPECT_TRUE(after[i] == "old" || after[i] == "new") << kPrograms[i] << ": " << after[i];
        if (sameProcessId) giveKeptFilesThisProcessId(install);
        return outcome;
    };
    struct NextFailure {
        const char *name;
        std::function<void()> run;
    };
    const NextFailure failures[] = {
        {"a next run that cannot read a program of the patch", [&] { runFailingOnAnUnreadablePatchFile(); }},
        {"a next run on a disk too full for the main program",
         [&] {
             const testsupport::ScopedFileSizeLimit fullDisk(4 * 1024);
             ASSERT_TRUE(fullDisk.active());
             frmMain failing(*module);
             failing.tmrDsp->stop();
             failing.tmrDsp_Timer();
         }},
    };

    for (const bool sameProcessId : {false, true}) {
        for (const NextFailure &failure : failures) {
            SCOPED_TRACE(std::string(failure.name) + (sameProcessId ? ", with the dead run's process id" : ""));
            int steps = 0;
            for (int k = 1;; ++k) {
                SCOPED_TRACE("killed before file step " + std::to_string(k));
                const testsupport::KillOutcome outcome = killedRun(k, sameProcessId);
                if (outcome == testsupport::KillOutcome::CannotTrace)
                    GTEST_SKIP() << "this system lets no process trace its child";
                if (outcome == testsupport::KillOutcome::EndedBefore) break;
                steps = k;
                prompter.asked.clear();
                failure.run();
                EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
                const std::vector<std::string> undone = programs();
                EXPECT_TRUE(undone == allOld || undone == allNew)
                    << "mixed after a failed run: " << testing::PrintToString(undone);
                // Of the programs' folder only: the help folders are touched by a run that comes to copy the help.
                for (const fs::directory_entry &entry : fs::directory_iterator(install))
                    EXPECT_FALSE(entry.path().filename().native().starts_with('.')) << entry.path();

                ASSERT_EQ(killedRun(k, sameProcessId), testsupport::KillOutcome::KilledAtStep);
                prompter.asked.clear();
                EXPECT_TRUE(run());
                EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
                EXPECT_EQ(programs(), allNew);
                for (const std::string &file : kHelpFiles)
                    EXPECT_EQ(testsupport::readBytes(install / file), "new " + file);
                EXPECT_EQ(hiddenNames(install), std::vector<std::string>{});
            }
            // Four copies, links, renames and removals of old versions, the finish mark made and removed, and
            // a new copy and a rename for each of the three help pages.
            EXPECT_GE(steps, 4 * 4 + 2 + 3 * 2) << "a kill before every step of the update";
        }
    }
}

// Two runs at once: the first stands before one of its file steps when the second comes to write; the
// second waits for it, and the first is then killed. The second finishes or undoes what the first left
// and puts its own update in place; a later run that fails undoes nothing of it, and a later one that
// succeeds leaves nothing hidden. After every run the programs are all old or all new.
TEST_F(Kd4UpdateRun, ASecondRunWaitsForTheFirstAndNoLaterRunMixesTheirFiles)
{
    const fs::path install = disk1 / "TermaQV5";
    const std::vector<std::string> allOld = all("old"), allNew = all("new");
    int steps = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("the first run killed before its file step " + std::to_string(k));
        fs::remove_all(install);
        makeInstall(install);
        ASSERT_TRUE(module->Sub_CheckPatch());
        // Made before the fork: the child has no painting threads, and the work itself paints nothing.
        frmMain first(*module);
        first.tmrDsp->stop();
        first.pump = nullptr;
        bool waited = false;
        std::vector<host::Message> secondAsked;
        const testsupport::KillOutcome outcome = testsupport::killAtFileStep(
            k, [&] { first.tmrDsp_Timer(); },
            [&](const std::function<void()> &killFirst) {
                prompter.asked.clear();
                frmMain second(*module);
                second.tmrDsp->stop();
                second.pump = [&] {
                    if (!second.isWaitingForAnotherRun() || waited) return;
                    waited = true;
                    killFirst();
                };
                second.tmrDsp_Timer();
                secondAsked = prompter.asked;
            });
        if (outcome == testsupport::KillOutcome::CannotTrace)
            GTEST_SKIP() << "this system lets no process trace its child";
        if (outcome == testsupport::KillOutcome::EndedBefore) break;
        steps = k;
        EXPECT_TRUE(waited) << "the second run waits while the first writes";
        EXPECT_EQ(secondAsked, std::vector<host::Message>{successMessage()});
        EXPECT_EQ(programStates(install), allNew) << "after the second run";

        prompter.asked.clear();
        runFailingOnAnUnreadablePatchFile();
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
        EXPECT_EQ(programStates(install), allNew) << "a failed run after the second one";

        prompter.asked.clear();
        EXPECT_TRUE(run());
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{successMessage()});
        EXPECT_EQ(programStates(install), allNew);
        EXPECT_EQ(hiddenNames(install), std::vector<std::string>{});
    }
    EXPECT_GE(steps, 4 * 4 + 2 + 3 * 2) << "the first run held before every step of its update";
}

// The install folder's lock is one run's at a time, also between two holders of one process, and is
// free again once its holder goes; a folder that cannot be opened is an error, not a wait.
TEST_F(Kd4UpdateRun, TheInstallLockIsOneHoldersAndAFolderItCannotOpenIsAnError)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    std::error_code error;
    InstallLock later(install);
    {
        InstallLock first(install);
        EXPECT_TRUE(first.tryLock(error));
        EXPECT_FALSE(error);
        EXPECT_FALSE(later.tryLock(error)) << "held by the first";
        EXPECT_FALSE(error);
    }
    EXPECT_TRUE(later.tryLock(error)) << "the first has gone";

    struct Case {
        const char *name;
        fs::path folder;
        int errorNumber;
    };
    const Case cases[] = {
        {"a folder that is not there", disk1 / "gone", ENOENT},
        {"a file", install / "TermaQV5", ENOTDIR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallLock lock(c.folder);
        EXPECT_FALSE(lock.tryLock(error));
        EXPECT_EQ(error, std::error_code(c.errorNumber, std::system_category()));
    }
}

// An update whose finish mark cannot be made has not finished: the run says so and leaves the old
// programs. No later run that fails undoes what a finished update put in place.
TEST_F(Kd4UpdateRun, AnUpdateWithoutItsFinishMarkFailsAndNoLaterFailureUndoesASuccess)
{
    const fs::path install = disk1 / "TermaQV5";
    makeInstall(install);
    const fs::path markTaken = install / finishMarkName();
    fs::create_directory(markTaken);

    EXPECT_TRUE(run());
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{failureMessage()});
    EXPECT_EQ(logText(), logLine(u"Error=EXE_Copy 58既に同名のファイルが存在しています。" + placeOf(install, EEXIST) +
                                 u"tmrDsp_Timer\r"));
    EXPECT_EQ(programStates(install), all("old"));
    EXPECT_EQ(hiddenNames(install), std::vector<std::string>{markTaken.filename().string()});
    fs::remove(markTaken);

    struct Next {
        const char *name;
        bool succeeds;
        std::vector<std::string> programs;
    };
    const Next nextRuns[] = {
        {"a failed run", false, all("old")},
        {"a good run", true, all("new")},
        {"a failed run after the good one", false, all("new")},
    };
    for (const Next &next : nextRuns) {
        SCOPED_TRACE(next.name);
        prompter.asked.clear();
        if (next.succeeds)
            EXPECT_TRUE(run());
        else
            runFailingOnAnUnreadablePatchFile();
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{next.succeeds ? successMessage() : failureMessage()});
        EXPECT_EQ(programStates(install), next.programs);
        EXPECT_EQ(hiddenNames(install), std::vector<std::string>{});
    }
}

}  // namespace
