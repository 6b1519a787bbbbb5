/*
 * Reads the old profile file in one piece and serialises writers of it. readFile opens without
 * blocking, uses fstat to accept only a regular file, then reads to end of file, retrying reads
 * cut short by a signal; failed turns an errno into the caller's optional error_code.
 * resolveTarget picks the path a write replaces. FolderLock holds an exclusive flock on a file
 * beside that target for its whole life, so a writer that takes it before reading keeps its read
 * and its replacement under one lock.
 */
#include "platform/profile/internal/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace profile::detail {

namespace {

// Stores errorNumber only when the caller asked for it and always yields Failed, so each failure
// path is a single return.
ReadResult failed(int errorNumber, std::error_code *error)
{
    if (error) *error = std::error_code(errorNumber, std::system_category());
    return ReadResult::Failed;
}

}  // namespace

ReadResult readFile(const std::filesystem::path &file, std::string &text, std::error_code *error)
{
    // Cleared first, so text never keeps bytes from an earlier use, whatever the result.
    text.clear();
    // Opened without waiting and looked at before any read: a FIFO or a device in the file's place
    // would otherwise block the program for good. Only a regular file holds a profile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing file is no error, and the writer starts from empty text; any other open failure is
    // Failed with its errno.
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : failed(errno, error);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved before close, which may overwrite errno.
        const int statError = errno;
        ::close(fd);
        return failed(statError, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // A folder is Failed with EISDIR, but a FIFO, socket or device reads as Missing, so a
        // write puts a regular file in its place.
        return S_ISDIR(info.st_mode) ? failed(EISDIR, error) : ReadResult::Missing;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A read interrupted by a signal is retried, not reported.
            if (errno == EINTR) continue;
            const int readError = errno;
            ::close(fd);
            return failed(readError, error);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::filesystem::path resolveTarget(const std::filesystem::path &file)
{
    std::error_code ec;
    // weakly_canonical follows every link in the path, even when the last file does not exist yet;
    // on its error the plain absolute path is used.
    if (std::filesystem::is_symlink(file, ec)) {
        const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
        if (!ec) return real;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // When even absolute fails, the path is returned as given.
    return ec ? file : absolute;
}

FolderLock::FolderLock(const std::filesystem::path &file)
{
    // For /cfg/TERMAQV5.INI this is /cfg/.TERMAQV5.INI.lock, so every writer of that target meets
    // the same lock.
    const std::filesystem::path lockFile = file.parent_path() / ("." + file.filename().string() + ".lock");
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    // Waits until every other holder lets go; any error other than EINTR leaves the write going on
    // unlocked.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) break;
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace profile::detail
