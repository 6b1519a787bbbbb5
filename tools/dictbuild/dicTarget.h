#pragma once
// Where a merge or a build writes its dictionary: the file identity of two paths, the test whether
// another process holds a file open, and the temporary dictionary beside the target that replaces it
// only when whole.

#include <QString>

// True when both paths name one existing file (the same device and inode, symbolic links followed).
bool SameFile(const QString &a, const QString &b);

// True when another process of this user has the file open (its open files are listed under /proc). A
// file that does not exist is held by nobody.
bool HeldOpenElsewhere(const QString &path);

// The temporary file of one run: a unique hidden name of the suite's form (host::createTemporaryBeside)
// in the folder where the target really lies (the folder of the file a symbolic link names), so that
// putting it in place is one rename on one file system and a link stays a link.
class DicTarget {
public:
    explicit DicTarget(const QString &target);
    ~DicTarget();
    DicTarget(const DicTarget &) = delete;
    DicTarget &operator=(const DicTarget &) = delete;

    // Reserves the temporary name; false when the folder cannot be written. Temporary files that runs
    // which are gone left in the folder are removed first.
    bool reserve();
    const QString &temporary() const { return temporary_; }
    // Renames the finished, closed temporary file over the target once it is whole by itself (its log
    // folded in, the file read alone found sound). False, with the target as it was, when it cannot be
    // made whole (a disk without room to fold the log in: ENOSPC), another process holds the target
    // open or the rename fails; the temporary file and its logs are then gone.
    bool putInPlace();
    // Removes the temporary file and its log files (the destructor does so for a file not put in place).
    void discard();
    // Why reserve or putInPlace failed, in the system's words, and its errno; empty and 0 when
    // putInPlace found the target held open by another process.
    const QString &reason() const { return reason_; }
    int error() const { return error_; }

private:
    void fail(int error);

    QString target_;  // where the file goes: the target, or the file its link names
    QString temporary_;
    QString reason_;
    int error_ = 0;
    bool placed_ = false;
};
