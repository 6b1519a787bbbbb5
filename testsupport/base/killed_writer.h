#pragma once
// A writer killed in the middle of a save, at a point the test chooses rather than at a random moment:
// the body runs in a child process that this one traces, and the child gets SIGKILL as it is about to
// make its n-th rename (when a whole-file writer has its new file complete beside the target but not
// yet in place), or its n-th step of any kind that changes a folder. No hook in the code under test is
// needed.

#include <functional>

#include <sys/types.h>

namespace testsupport {

enum class KillOutcome {
    KilledAtRename,  // the child died at the entry of its n-th rename
    KilledAtStep,    // the child died at the entry of its n-th file step (killAtFileStep)
    EndedBefore,     // the child ended, or died otherwise, before making n renames
    CannotTrace,     // the system does not let this process trace its child: the test cannot run
};

// Runs body (which may exec a program) in a child process and kills it at the entry of its n-th call
// of rename, renameat or renameat2 (n counted from 1). The child is gone (and reaped) on return.
KillOutcome killAtRename(int n, const std::function<void()> &body);

// Runs body likewise and kills it at the entry of its n-th file step: a rename, a link, a removal of a
// file, or an open that may create one (O_CREAT).
KillOutcome killAtFileStep(int n, const std::function<void()> &body);

// As killAtFileStep, but the child is held at the entry of its n-th file step while whileHeld runs in
// this process (a second writer at work beside the first, say), and killed once whileHeld returns, or
// earlier, when whileHeld calls the kill it is given. The child is gone (and reaped) on return.
KillOutcome killAtFileStep(int n, const std::function<void()> &body,
                           const std::function<void(const std::function<void()> &kill)> &whileHeld);

// The id of a process that has ended and been reaped: a writer that is gone.
pid_t endedProcess();

}  // namespace testsupport
