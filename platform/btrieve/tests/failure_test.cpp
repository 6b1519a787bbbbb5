// A write that the file system refuses: the call answers an I/O status and the file keeps every
// record written before, none half-written.

#include "test_support.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace btrtest;
namespace st = btr::status;

namespace {

// Runs in a child process, so that the file size limit does not reach the test program. Exit codes:
// 0 as expected, 10+ the step that went wrong.
[[noreturn]] void writeUntilRefused(const std::string &path)
{
    if (create(path, dictionarySpec()) != st::Ok) _exit(10);
    int written = 0;
    {
        Block b;
        if (b.open(path) != st::Ok) _exit(11);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
        int16_t status = st::Ok;
        while (written < 10000) {
            status = b.insert(Rec{"word" + std::to_string(written), '0', "0000001", '0', '0', std::string(500, 'k')});
            if (status != st::Ok) break;
            ++written;
        }
        if (status != st::IoError && status != st::DiskFull) _exit(13);
        const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &lifted);
        if (scan(b, 0).size() != static_cast<std::size_t>(written)) _exit(14);
        if (b.insert(Rec{"after"}) != st::Ok) _exit(15);
        if (b.close() != st::Ok) _exit(16);
    }
    Block again;
    if (again.open(path) != st::Ok) _exit(17);
    if (scan(again, 0).size() != static_cast<std::size_t>(written) + 1) _exit(18);
    _exit(0);
}

}  // namespace

TEST(Failure, ARefusedWriteAnswersAnIoStatusAndLosesNothingWritten)
{
    TempDir dir;
    const std::string path = dir.file("full.qv5");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writeUntilRefused(path);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10+: the step of the child that went wrong";
}
