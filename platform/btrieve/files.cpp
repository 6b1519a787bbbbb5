// File-system steps that creating a record file and rebuilding one share.

#include "platform/btrieve/internal/files.h"

#include "platform/btrieve/btrieve.h"
#include "platform/host/temporary_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace btr::detail {

// Any errno not listed here falls through to IoError.
int16_t statusOfErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR: return status::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return status::AccessDenied;
    case ENOSPC:
    case EDQUOT: return status::DiskFull;
    case ENAMETOOLONG:
    case EISDIR: return status::FileNameTooLong;
    default: return status::IoError;
    }
}

std::string folderOf(const std::string &path)
{
    // For example, "a/b/c" gives "a/b", "/x" gives "/" and a bare "x" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string immutableUri(const std::string &path)
{
    std::string uri = "file:";
    static const char *hex = "0123456789ABCDEF";
    // Each byte outside letters, digits and "/.-_~" is percent-encoded as two uppercase hex
    // digits: a space (0x20) becomes "%20".
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

int16_t syncPath(const std::string &path, int flags)
{
    // O_CLOEXEC keeps the descriptor from passing to a program this process later runs.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return statusOfErrno(errno);
    const int rc = ::fsync(fd);
    // errno is saved before close(), which could overwrite it.
    const int e = errno;
    ::close(fd);
    return rc == 0 ? status::Ok : statusOfErrno(e);
}

int16_t moveInto(const std::string &from, const std::string &to, bool replace)
{
    int rc;
    if (replace) {
        rc = ::rename(from.c_str(), to.c_str());
    } else {
        // RENAME_NOREPLACE makes the kernel fail with EEXIST when `to` exists, in the same step as
        // the rename.
        rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // EINVAL or ENOSYS means the kernel or file system does not support the flag, so the code
        // checks for `to` with stat and then renames, as two separate steps.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            struct stat again {};
            // rc stays nonzero, so the EEXIST set here is answered as FileExists below.
            if (::stat(to.c_str(), &again) == 0)
                errno = EEXIST;
            else
                rc = ::rename(from.c_str(), to.c_str());
        }
    }
    if (rc == 0) return status::Ok;
    return errno == EEXIST ? status::FileExists : statusOfErrno(errno);
}

void removeWithCompanions(const std::string &path)
{
    // The empty suffix removes the record file itself, and unlink errors are ignored.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

int16_t makeTemporaryBeside(const std::string &target, std::string &made)
{
    std::filesystem::path temporary;
    // Only the name is kept: the descriptor is closed and the empty file stays on disk. On failure
    // `made` is left unchanged.
    const int fd = host::createTemporaryBeside(target, temporary);
    if (fd < 0) return statusOfErrno(errno);
    ::close(fd);
    made = temporary.string();
    return status::Ok;
}

}  // namespace btr::detail
