#pragma once
// Runs some steps of a test in a child process that has a small file system of its own mounted over a
// folder, so that a write can meet a disk that is really full (the system answers ENOSPC, which a
// file-size limit never gives). The mount lives in the child's own mount namespace: the test program
// and the rest of the system never see it. Root makes the namespace directly; anyone else as the root
// of a user namespace of the child's own, where the system allows that.

#include <cerrno>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The exit code of a child that could not mount the file system: the test is then skipped.
inline constexpr int kNoSmallDisk = 99;

namespace detail {

inline bool writeWhole(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

inline bool ownMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0) return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return writeWhole("/proc/self/setgroups", "deny") &&
           writeWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace detail

// Mounts a file system of the given size (whole kilobytes) over folder (which must exist) in a child
// process and returns the exit code of body run there (0 for what the test expects, anything else
// names the step that went wrong); kNoSmallDisk when the file system could not be mounted, -1 when the
// child could not start or did not end normally.
inline int runOnSmallDisk(const std::string &folder, unsigned kilobytes, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!detail::ownMountNamespace()) ::_exit(kNoSmallDisk);
        // Nothing mounted here may reach the mounts of the system.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(kNoSmallDisk);
        const std::string size = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) ::_exit(kNoSmallDisk);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the file system of folder with one file until about `left` bytes are free: false when that
// could not be done.
inline bool fillLeaving(const std::string &folder, unsigned long long left)
{
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return false;
    const unsigned long long room = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    if (room < left) return false;
    const int fd = ::open((folder + "/filler").c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(4096, 'f');
    unsigned long long toWrite = room - left;
    bool ok = true;
    while (ok && toWrite > 0) {
        const std::size_t n = toWrite < block.size() ? static_cast<std::size_t>(toWrite) : block.size();
        ok = ::write(fd, block.data(), n) == static_cast<ssize_t>(n);
        toWrite -= n;
    }
    ::close(fd);
    return ok;
}

}  // namespace testsupport
