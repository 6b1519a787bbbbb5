#pragma once
// Work done in a child process of its own. A spawned program's peak resident memory, as the kernel
// counts it, starts from the peak of the process that spawned it, and a process's own peak never
// falls: a benchmark that builds a large dictionary first does it apart, so that the build's memory
// counts neither for itself nor for the programs it times.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

// True when work ran in a child and returned true there.
template <typename Work>
bool Bench_RunApart(Work work)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
