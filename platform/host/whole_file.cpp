#include "platform/host/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>

namespace host {

namespace {

// Every byte, or the errno of the write that failed. A short write is retried: it reports the
// failure (a full disk, a file-size limit) at the next attempt.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

void syncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file the rename replaces: for a link that is followed, the file it names.
std::filesystem::path placeOf(const std::filesystem::path &path, Links links)
{
    std::error_code ec;
    if (links == Links::Follow && std::filesystem::is_symlink(path, ec) && std::filesystem::exists(path, ec)) {
        std::filesystem::path real = std::filesystem::canonical(path, ec);
        if (!ec) return real;
    }
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute;
}

// A folder is swept at the first save into it: what a killed writer left there cannot grow while
// this process runs, and the files written often (list files, the parts of a split document) cost
// no folder listing each.
void sweepOnce(const std::filesystem::path &folder)
{
    static std::mutex guard;
    static std::set<std::string> swept;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!swept.insert(folder.string()).second) return;
    }
    removeStaleTemporaryFiles(folder);
}

}  // namespace

WholeFileWriter::WholeFileWriter(const std::filesystem::path &path, Links links) : target_(placeOf(path, links))
{
    sweepOnce(target_.parent_path());
    // A file the user may not write stays as it is.
    struct stat old {};
    const bool exists = ::lstat(target_.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && ::access(target_.c_str(), W_OK) != 0) {
        error_ = errno;
        return;
    }
    fd_ = createTemporaryBeside(target_, temporary_);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 07777) != 0) abandon();
}

WholeFileWriter::~WholeFileWriter()
{
    if (fd_ >= 0) {
        if (error_ == 0) error_ = ECANCELED;
        abandon();
    }
}

void WholeFileWriter::abandon()
{
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

bool WholeFileWriter::write(std::string_view bytes)
{
    if (fd_ < 0) return false;
    if (const int failed = writeAll(fd_, bytes)) {
        error_ = failed;
        abandon();
        return false;
    }
    return true;
}

int WholeFileWriter::commit()
{
    if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
    const int fd = fd_;
    fd_ = -1;
    int error = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        error_ = error;
        ::unlink(temporary_.c_str());
        return error;
    }
    syncFolder(target_.parent_path());
    return 0;
}

int saveWholeFile(const std::filesystem::path &path, std::string_view bytes, Links links)
{
    WholeFileWriter writer(path, links);
    writer.write(bytes);
    return writer.commit();
}

}  // namespace host
