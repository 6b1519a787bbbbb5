// termscan's end when the reader of its output leaves early or when it is killed: the folder of its own
// configuration never stays behind for good.

#include "platform/host/scratch_place.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/base/files.h"
#include "testsupport/base/killed_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sample dictionary, a text that hits it thousands of times (lists of about a megabyte, far more
// than a pipe holds), and a scratch place of the test's own, given to every termscan it starts as
// XDG_RUNTIME_DIR.
class TermscanEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::runDicCreate(testsupport::samplePath("sample_source.txt"), dictionary).ok());
        std::string body;
        for (int i = 0; i < 4000; ++i) body += "電圧と電流と電力。\r\n";
        ASSERT_TRUE(testsupport::writeBytes(text, body));
        fs::create_directory(place);
        fs::permissions(place, fs::perms::owner_all);
    }

    // In a child about to become termscan: its output and errors to the given descriptors (or nowhere),
    // the test's scratch place, then the program.
    [[noreturn]] void becomeTermscan(int out = -1, int errors = -1) const
    {
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(out >= 0 ? out : nowhere, STDOUT_FILENO);
        ::dup2(errors >= 0 ? errors : nowhere, STDERR_FILENO);
        ::setenv("XDG_RUNTIME_DIR", place.c_str(), 1);
        const std::string program = std::string(std::getenv("TERMA_BIN_DIR")) + "/termscan";
        const std::string dic = dictionary.string(), txt = text.string();
        ::execl(program.c_str(), program.c_str(), "--dic", dic.c_str(), "--text", txt.c_str(), nullptr);
        ::_exit(127);
    }

    // A whole run of termscan, its output read to the end; its wait status.
    int runTermscan() const
    {
        const pid_t child = ::fork();
        if (child == 0) becomeTermscan();
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    std::set<std::string> placeNames() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(place))
            names.insert(entry.path().filename().string());
        return names;
    }

    testsupport::TempFolder folder{"termscan-end"};
    const fs::path dictionary = folder.path() / "sample.qv5";
    const fs::path text = folder.path() / "many.txt";
    const fs::path place = folder.path() / "run";
};

std::string readAll(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// As `termscan ... | head -1`: the reader takes the first line and closes the pipe while termscan
// still has most of its lists to write. termscan then ends at once, as any filter whose reader left
// (by SIGPIPE, with nothing said), and its folder is gone.
TEST_F(TermscanEnd, AnOutputClosedEarlyEndsItQuietlyWithoutItsFolder)
{
    int out[2], errors[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(errors), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        ::close(errors[0]);
        becomeTermscan(out[1], errors[1]);
    }
    ::close(out[1]);
    ::close(errors[1]);
    std::string first;
    for (char c; ::read(out[0], &c, 1) == 1 && c != '\n';) first += c;
    ::close(out[0]);
    const std::string said = readAll(errors[0]);
    ::close(errors[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_EQ(first, "# occurrences");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "wait status " << status;
    EXPECT_EQ(said.find("termscan:"), std::string::npos) << said;
    EXPECT_EQ(placeNames(), std::set<std::string>{});
}

// Killed while its folder is there, termscan leaves it; another termscan that runs meanwhile leaves it
// too, as its writer still runs. Once the killed one is gone, the next start of termscan, or of a
// program of the suite, removes it.
TEST_F(TermscanEnd, AKilledRunsFolderGoesAtTheNextStart)
{
    struct NextStart {
        const char *name;
        std::function<void()> start;
    };
    const NextStart nextStarts[] = {
        {"termscan's next run", [&] { EXPECT_EQ(runTermscan(), 0); }},
        {"a program of the suite at its start",
         [&] {
             const std::string before = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
             ::setenv("XDG_RUNTIME_DIR", place.c_str(), 1);
             EXPECT_EQ(host::removeLeftScratchFolders(), 1);
             ::setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
         }},
    };
    for (const NextStart &next : nextStarts) {
        SCOPED_TRACE(next.name);
        std::set<std::string> held;
        bool keptWhileHeld = false;
        for (int k = 1; held.empty(); ++k) {
            const testsupport::KillOutcome outcome = testsupport::killAtFileStep(
                k, [&] { becomeTermscan(); },
                [&](const std::function<void()> &) {
                    held = placeNames();
                    if (held.empty()) return;
                    // The held termscan has made its folder: a second one runs whole beside it.
                    EXPECT_EQ(runTermscan(), 0);
                    keptWhileHeld = placeNames() == held;
                });
            if (outcome == testsupport::KillOutcome::CannotTrace) GTEST_SKIP() << "no process may trace its child here";
            ASSERT_EQ(outcome, testsupport::KillOutcome::KilledAtStep) << "termscan ended before its folder was seen";
        }
        EXPECT_TRUE(keptWhileHeld) << "the folder of a termscan that runs stays, and the second leaves none";
        EXPECT_EQ(placeNames(), held) << "killed, it leaves its folder";

        next.start();
        EXPECT_EQ(placeNames(), std::set<std::string>{});
    }
}

}  // namespace
