#include "platform/profile/internal/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace profile::detail {

namespace {

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Opens a fresh file beside the target. The name is not predictable, and O_EXCL refuses a file or
// link that someone placed there.
int createTemporary(const std::filesystem::path &file, std::filesystem::path &temporary)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file.parent_path() /
                    ("." + file.filename().string() + "." + std::to_string(random() % 1000000000) + ".tmp");
        // 0666 lets the user's umask decide, as for any new file of the user.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void syncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReadResult readFile(const std::filesystem::path &file, std::string &text)
{
    text.clear();
    // Opened without waiting and looked at before any read: a FIFO or a device in the file's place
    // would otherwise block the program for good. Only a regular file holds a profile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? ReadResult::Failed : ReadResult::Missing;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Failed;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::filesystem::path resolveTarget(const std::filesystem::path &file)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
        if (!ec) return real;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute;
}

FolderLock::FolderLock(const std::filesystem::path &file)
{
    const std::filesystem::path lockFile = file.parent_path() / ("." + file.filename().string() + ".lock");
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) break;
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool replaceFile(const std::filesystem::path &file, std::string_view content)
{
    std::filesystem::path temporary;
    const int fd = createTemporary(file, temporary);
    if (fd < 0) return false;

    struct stat old {};
    bool ok = true;
    if (::stat(file.c_str(), &old) == 0) {
        // A file the user made read-only stays as it is, as the profile functions leave it.
        ok = ::access(file.c_str(), W_OK) == 0 && ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

}  // namespace profile::detail
