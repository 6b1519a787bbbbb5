#pragma once
// Runs some steps of a test in a child process whose files may not grow past a given size, as on a disk
// that is full: a write beyond the limit fails with EFBIG (the signal that would end the child is
// ignored). The limit never reaches the test program itself.

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The exit code of body (0 for what the test expects, anything else names the step that went wrong);
// -1 when the child could not start or did not end normally.
inline int runUnderFileSizeLimit(rlim_t bytes, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
