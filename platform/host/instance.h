#pragma once
// The running program: its own folder, and the test whether another instance of it already runs.

#include <QString>

#include <memory>

class QLockFile;

namespace host {

// The folder of the running program's file (from /proc/self/exe), without a closing "/"; empty when
// the platform does not say.
QString programFolder();

// The folder for the suite's lock files: $XDG_RUNTIME_DIR/termaqv5 when that variable names a folder,
// else the toolkit's runtime location, else the temporary folder. Created when missing.
QString lockFolder();

// Held for as long as the program runs: while one InstanceLock of a program name is held, every other
// one of that name, in this or any other process, fails to acquire. A lock left behind by a program
// that died is taken over (the lock records the process id), however long ago it was taken.
class InstanceLock {
public:
    explicit InstanceLock(const QString &programName);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this program may run: it holds the lock, or the lock folder cannot be written at all
    // (then nothing can be tested, and refusing every start would be worse than a second instance).
    // False when another instance holds the lock.
    bool acquired() const { return acquired_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

}  // namespace host
