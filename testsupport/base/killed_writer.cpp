#include "testsupport/base/killed_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {

constexpr int kCannotTrace = 121;

bool isRename(const __ptrace_syscall_info &call)
{
    const unsigned long long number = call.entry.nr;
#ifdef SYS_rename
    if (number == SYS_rename) return true;
#endif
    return number == SYS_renameat || number == SYS_renameat2;
}

// Every call that changes a folder: a rename, a link, a removal, or an open that may create a file.
bool isFileStep(const __ptrace_syscall_info &call)
{
    const unsigned long long number = call.entry.nr;
    const auto creates = [](unsigned long long flags) { return (flags & O_CREAT) != 0; };
#ifdef SYS_link
    if (number == SYS_link || number == SYS_unlink || number == SYS_creat) return true;
    if (number == SYS_open) return creates(call.entry.args[1]);
#endif
    if (number == SYS_linkat || number == SYS_unlinkat) return true;
    if (number == SYS_openat) return creates(call.entry.args[2]);
    return isRename(call);
}

int waitFor(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

KillOutcome killAndReap(pid_t child, KillOutcome outcome)
{
    ::kill(child, SIGKILL);
    waitFor(child);
    return outcome;
}

using WhileHeld = std::function<void(const std::function<void()> &kill)>;

// Runs body in a traced child and kills it at the entry of its n-th call that counts, after whileHeld
// (when given) has run.
KillOutcome killAt(int n, bool (*counts)(const __ptrace_syscall_info &), KillOutcome killed,
                   const std::function<void()> &body, const WhileHeld &whileHeld = {})
{
    const pid_t child = ::fork();
    if (child < 0) return KillOutcome::CannotTrace;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kCannotTrace);
        ::raise(SIGSTOP);  // waits for the tracer to set its options
        body();
        ::_exit(0);
    }
    int status = waitFor(child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotTrace) return KillOutcome::CannotTrace;
    if (!WIFSTOPPED(status)) return KillOutcome::EndedBefore;
    // Syscall stops are told from signals by bit 0x80; an exec stops as an event, not as a SIGTRAP
    // that would reach the program; the child dies with this process.
    const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, options) != 0) return killAndReap(child, KillOutcome::CannotTrace);
    int steps = 0;
    int pending = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, pending) != 0) return killAndReap(child, KillOutcome::EndedBefore);
        pending = 0;
        status = waitFor(child);
        if (status < 0 || WIFEXITED(status) || WIFSIGNALED(status)) return KillOutcome::EndedBefore;
        if (!WIFSTOPPED(status)) continue;
        const int signal = WSTOPSIG(status);
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0)
                return killAndReap(child, KillOutcome::CannotTrace);
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY && counts(info) && ++steps == n) {
                // Killed by whileHeld, the child ends from its stop without another step; it stays to
                // be collected here, its files already closed and its locks freed.
                if (whileHeld) whileHeld([child] { ::kill(child, SIGKILL); });
                return killAndReap(child, killed);
            }
        } else if ((status >> 16) == 0) {
            pending = signal;  // a signal of the child's own goes on to it
        }
    }
}

}  // namespace

KillOutcome killAtRename(int n, const std::function<void()> &body)
{
    return killAt(n, isRename, KillOutcome::KilledAtRename, body);
}

KillOutcome killAtFileStep(int n, const std::function<void()> &body)
{
    return killAt(n, isFileStep, KillOutcome::KilledAtStep, body);
}

KillOutcome killAtFileStep(int n, const std::function<void()> &body, const WhileHeld &whileHeld)
{
    return killAt(n, isFileStep, KillOutcome::KilledAtStep, body, whileHeld);
}

pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    waitFor(child);
    return child;
}

}  // namespace testsupport
