/*
 * Takes write access to a file or folder away for a test and gives it back. The constructor first
 * clears the write permission bits and tries a real write through refusal() to see whether that
 * binds this process; when it does not, as for root, it sets the immutable attribute and tries
 * again. way_ records which one holds, so that release() and the destructor undo just that one.
 */
#include "testsupport/base/unwritable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace testsupport {

bool setImmutable(const std::filesystem::path &path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes; every other attribute bit is written back as it was
        // read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

Unwritable::Unwritable(std::filesystem::path path) : path_(std::move(path))
{
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return;
    // Kept to restore later: for 0644 the path is held at 0444.
    mode_ = info.st_mode & 07777;
    if (::chmod(path_.c_str(), mode_ & ~mode_t(0222)) == 0) {
        way_ = Way::Permissions;
        if (refusal() != 0) return;
        release();
    }
    if (setImmutable(path_, true)) {
        way_ = Way::Immutable;
        if (refusal() != 0) return;
        release();
    }
}

Unwritable::~Unwritable() { release(); }

void Unwritable::release()
{
    if (way_ == Way::Permissions) ::chmod(path_.c_str(), mode_);
    if (way_ == Way::Immutable) setImmutable(path_, false);
    way_ = Way::None;
}

int Unwritable::refusal() const
{
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path_, ec);
    const std::filesystem::path probe = folder ? path_ / ".unwritable-probe" : path_;
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CLOEXEC | (folder ? O_CREAT | O_EXCL : 0), 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (folder) ::unlink(probe.c_str());
    return 0;
}

}  // namespace testsupport
