#include "tools/companions/updatefiles.h"

#include "platform/host/temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<FolderEntry> listFolder(const fs::path &folder, std::error_code &error)
{
    error.clear();
    std::vector<FolderEntry> entries;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path name = it->path().filename();
        if (name.native().starts_with('.')) continue;
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError) {
            error = statusError;
            break;
        }
        if (fs::is_directory(status))
            entries.push_back({name, true});
        else if (fs::is_regular_file(status))
            entries.push_back({name, false});
    }
    return entries;
}

namespace {

bool equalIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<fs::path> findFileIgnoringCase(const fs::path &folder, const std::string &name, std::error_code &error)
{
    const std::vector<FolderEntry> entries = listFolder(folder, error);
    if (error) return std::nullopt;
    std::optional<fs::path> found;
    for (const FolderEntry &entry : entries) {
        if (entry.isFolder || !equalIgnoringAsciiCase(entry.name.native(), name)) continue;
        if (entry.name.native() == name) return folder / entry.name;
        if (!found) found = folder / entry.name;
    }
    return found;
}

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kOldCopyEnd = ".kd4old";

// A temporary name of the suite's with another ending: the suite's sweep of half-written files leaves
// it, as it holds a whole program, and this file's code alone decides when it goes.
std::string oldCopyNameOf(const std::string &name, pid_t pid)
{
    std::string copy = host::temporaryNameFor(name, pid, "old");
    copy.replace(copy.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kOldCopyEnd);
    return copy;
}

// The empty file by which a run says that it has put every program file in place (see
// replaceProgramFiles): one per process, of the same form as the old versions.
std::string finishMarkNameOf(pid_t pid)
{
    std::string mark = host::temporaryNameFor("Kd4Update", pid, "done");
    mark.replace(mark.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kOldCopyEnd);
    return mark;
}

}  // namespace

std::string oldCopyName(const std::string &name) { return oldCopyNameOf(name, ::getpid()); }

std::string finishMarkName() { return finishMarkNameOf(::getpid()); }

InstallLock::InstallLock(const fs::path &folder) : folder_(folder) {}

InstallLock::~InstallLock()
{
    if (fd_ >= 0) ::close(fd_);
}

bool InstallLock::tryLock(std::error_code &error)
{
    error.clear();
    if (fd_ < 0) fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error = std::error_code(errno, std::system_category());
        return false;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) error = std::error_code(errno, std::system_category());
        return false;
    }
    return true;
}

namespace {

void removeQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool existsWithoutFollowing(const fs::path &path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

FileFailure failureOf(const fs::path &path) { return {std::error_code(errno, std::system_category()), path}; }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // 0, or -1 with errno set.
    int close()
    {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// The source's bytes and permissions into the open target. Our own loop rather than copy_file: that
// one reports a write cut short by a full disk as an I/O error, and cannot say which side failed.
// A failure of reading names source, any other target (the file the user knows).
std::optional<FileFailure> copyInto(int from, const fs::path &source, mode_t mode, int to, const fs::path &target)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failureOf(source);
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put == 0) errno = EIO;
            if (put <= 0) return failureOf(target);
            done += put;  // a short write is retried: the next one tells why (a full disk)
        }
    }
    if (::fchmod(to, mode & 07777) != 0) return failureOf(target);
    return std::nullopt;
}

// A complete new copy of the open source under a temporary name of the suite's beside installed,
// flushed to disk. A failure names installed (or the source when it cannot be read) and leaves no copy
// behind.
std::optional<FileFailure> stageFrom(int from, const struct stat &sourceStatus, const fs::path &source,
                                     const fs::path &installed, fs::path &staged)
{
    Descriptor out(host::createTemporaryBeside(installed, staged));
    if (!out.isOpen()) {
        staged.clear();
        return failureOf(installed);
    }
    std::optional<FileFailure> failure = copyInto(from, source, sourceStatus.st_mode, out.get(), installed);
    if (!failure && ::fsync(out.get()) != 0) failure = failureOf(installed);
    if (out.close() != 0 && !failure) failure = failureOf(installed);
    if (failure) {
        removeQuietly(staged);
        staged.clear();
    }
    return failure;
}

std::optional<FileFailure> stageCopy(const fs::path &source, const fs::path &installed, fs::path &staged)
{
    // The source is opened first: one that cannot be read is named, and nothing is made for it.
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStatus {};
    if (!in.isOpen() || ::fstat(in.get(), &sourceStatus) != 0) return failureOf(source);
    return stageFrom(in.get(), sourceStatus, source, installed, staged);
}

// The old versions and finish marks that earlier runs of this machine left in folder. Only names of
// exactly the form this file gives count, so no file of the user's is ever taken for one. The caller
// holds the folder's lock, which every run holds while it makes, renames or removes such files: those
// here are all of runs that ended, even of one whose process id is still taken (by the system's reuse,
// or by a run that died but is not yet collected), and this run has made none yet.
struct LeftBehind {
    std::vector<fs::path> oldVersions;       // one path or nothing for each file
    std::vector<fs::path> strayOldVersions;  // of a name outside the list, or a file's second one
    std::vector<fs::path> finishMarks;
};

LeftBehind leftBehind(const fs::path &folder, const std::vector<ProgramFile> &files)
{
    LeftBehind left;
    left.oldVersions.resize(files.size());
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (!entry.ends_with(kOldCopyEnd)) continue;
        const std::string asTemporary = entry.substr(0, entry.size() - kOldCopyEnd.size()) + std::string(kTemporaryEnd);
        const std::optional<host::TemporaryWriter> writer = host::writerOfTemporary(asTemporary);
        if (!writer || writer->host != host::hostMark()) continue;
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (entry == finishMarkNameOf(writer->pid)) {
            left.finishMarks.push_back(it->path());
            continue;
        }
        bool taken = false;
        for (std::size_t i = 0; i < files.size() && !taken; ++i) {
            if (entry != oldCopyNameOf(files[i].name, writer->pid)) continue;
            taken = left.oldVersions[i].empty();
            if (taken) left.oldVersions[i] = it->path();
        }
        if (!taken && entry.ends_with(std::string("~old") + std::string(kOldCopyEnd)))
            left.strayOldVersions.push_back(it->path());
    }
    return left;
}

// Writes what the folder holds to its disk, so that a step after this reaches the disk after the steps
// before it, even when the machine stops. A folder that cannot be flushed is left as it is: the order
// of the steps still holds for a run that is killed.
void flushFolder(const fs::path &folder)
{
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen()) ::fsync(dir.get());
}

}  // namespace

// How a run that ended early is told, from the folder alone, to have put every file in place: an
// update's last step before it removes any old version is the finish mark, one file made in a single
// step after its last rename. So:
//   - an earlier run's finish mark: every installed file is new; its old versions are only removed,
//     mark last, and this run starts afresh;
//   - old versions without a mark: that run was killed while it replaced the files, or after it
//     replaced them but before its mark. It removed none, so every file it replaced has its old version
//     here, and the others are still old: putting all these back gives the old install whole, and
//     finishing the update gives the new one.
// Neither can be told from the files' contents: the dead run's patch need not be this one. Both hold
// only because no run wrote into the folder after that one: the lock sees to it.
std::optional<FileFailure> replaceProgramFiles(const std::vector<ProgramFile> &files, const fs::path &folder,
                                               const std::function<void()> &beforeEachCopy)
{
    const auto installed = [&](std::size_t i) { return folder / files[i].name; };
    const auto oldCopy = [&](std::size_t i) { return folder / oldCopyName(files[i].name); };
    std::vector<fs::path> staged(files.size());
    const auto removeStaged = [&] {
        for (fs::path &path : staged)
            if (!path.empty()) removeQuietly(path);
    };
    // The old version this run holds of each file: one it kept itself, or one an unfinished update left.
    std::vector<fs::path> kept(files.size());
    // Back to the old versions, each by one rename over the installed file.
    const auto restoreOld = [&](std::size_t replaced) {
        for (std::size_t j = 0; j < files.size(); ++j) {
            std::error_code error;
            if (!kept[j].empty()) {
                fs::rename(kept[j], installed(j), error);
                // Renamed over itself (a second name of the installed file) the old copy stays.
                if (!error) removeQuietly(kept[j]);
            } else if (j < replaced) {
                removeQuietly(installed(j));
            }
        }
        flushFolder(folder);
    };

    const LeftBehind left = leftBehind(folder, files);
    if (!left.finishMarks.empty()) {
        // A finished update: its old versions go, then its mark, so that a run killed here leaves the
        // mark for the next one.
        std::vector<fs::path> oldVersions = left.strayOldVersions;
        for (const fs::path &path : left.oldVersions)
            if (!path.empty()) oldVersions.push_back(path);
        for (const fs::path &path : oldVersions) {
            std::error_code error;
            if (!fs::remove(path, error) && error) return FileFailure{error, folder};
        }
        for (const fs::path &path : left.finishMarks) {
            std::error_code error;
            if (!fs::remove(path, error) && error) return FileFailure{error, folder};
        }
    } else {
        // The old versions of an unfinished update become this run's, under the names they have: its
        // failure puts them back and its success finishes that update.
        kept = left.oldVersions;
    }
    // New copies that a killed run left here: only this machine's files of the suite's form whose
    // writer has ended.
    host::removeStaleTemporaryFiles(folder);

    // Every new file is complete inside the install folder before any installed file is touched.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (beforeEachCopy) beforeEachCopy();
        if (std::optional<FileFailure> failure = stageCopy(files[i].source, installed(i), staged[i])) {
            removeStaged();
            restoreOld(0);
            return failure;
        }
    }

    // One file at a time: its present version keeps a second, hidden name (a link, no copy), then the
    // new copy is renamed over it. The installed name always holds a whole program, old or new, even
    // when the run is killed between two steps.
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        if (kept[i].empty() && existsWithoutFollowing(installed(i))) {
            fs::create_hard_link(installed(i), oldCopy(i), error);
            if (!error) kept[i] = oldCopy(i);
        }
        if (!error) fs::rename(staged[i], installed(i), error);
        if (error) {
            removeStaged();
            restoreOld(i);
            return FileFailure{error, installed(i)};
        }
        staged[i].clear();  // it is the installed file now
    }

    // Every file is new, but the update is done only once its mark stands: without one, the next run
    // would take the old versions for an unfinished update and could put them back. A mark the folder
    // refuses (no room for one more name, say) therefore undoes the update.
    flushFolder(folder);
    const fs::path mark = folder / finishMarkName();
    if (Descriptor made(::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)); !made.isOpen()) {
        const FileFailure failure = failureOf(folder);
        restoreOld(files.size());
        return failure;
    }
    flushFolder(folder);
    // An old version left here is harmless (hidden, removed by the next run), so its removal may fail;
    // the mark then stays with it.
    bool allRemoved = true;
    for (const fs::path &path : kept) {
        std::error_code error;
        if (!path.empty() && !fs::remove(path, error) && error) allRemoved = false;
    }
    if (allRemoved) removeQuietly(mark);
    return std::nullopt;
}

std::optional<FileFailure> overwriteFile(const fs::path &source, const fs::path &target)
{
    // The source is opened first: one that cannot be read is named, and the target is left as it is.
    const Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStatus {};
    if (!in.isOpen() || ::fstat(in.get(), &sourceStatus) != 0) return failureOf(source);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (error && status.type() != fs::file_type::not_found) return FileFailure{error, target};
    // A link in the install is not replaced by a file: refused, as writing through it would be.
    if (fs::is_symlink(status)) return FileFailure{std::make_error_code(std::errc::operation_not_permitted), target};
    // The patch's file itself (reached through a link, say): it holds the new content already.
    struct stat targetStatus {};
    if (::lstat(target.c_str(), &targetStatus) == 0 && targetStatus.st_dev == sourceStatus.st_dev &&
        targetStatus.st_ino == sourceStatus.st_ino)
        return std::nullopt;
    fs::path staged;
    if (std::optional<FileFailure> failure = stageFrom(in.get(), sourceStatus, source, target, staged)) return failure;
    fs::rename(staged, target, error);
    if (error) {
        removeQuietly(staged);
        return FileFailure{error, target};
    }
    return std::nullopt;
}
