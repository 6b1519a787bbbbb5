#include "platform/host/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace host {

namespace {

// Room for the dot, the process id, the tag and ".tmp" within the 255 bytes of a file name.
constexpr std::size_t kMaxNameBytes = 200;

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

// The start of a process in seconds since the epoch, from its stat line and the boot time; -1 when
// the system does not say.
time_t startOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command name stands in parentheses and may hold anything; the fields follow its last ")".
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22) ticks = std::stoull(field);
    }
    std::ifstream system("/proc/stat");
    unsigned long long boot = 0;
    for (std::string key; system >> key;) {
        if (key == "btime") {
            system >> boot;
            break;
        }
    }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (boot == 0 || perSecond <= 0) return -1;
    return static_cast<time_t>(boot + ticks / static_cast<unsigned long long>(perSecond));
}

}  // namespace

int createTemporaryBeside(const std::filesystem::path &target, std::filesystem::path &temporary)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // The name part is cut where a long name would take the temporary name past the system's limit,
    // never inside a character.
    std::string name = target.filename().string();
    if (name.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    const std::string prefix = "." + name + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The tag in base 36, as short as the suite's other temporary names.
        std::string tag;
        for (unsigned long long value = random() % 1000000000ULL; tag.empty() || value > 0; value /= 36)
            tag.insert(tag.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        temporary = target.parent_path() / (prefix + tag + ".tmp");
        // 0666 lets the user's umask decide, as for any new file of the user.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

int saveWholeFile(const std::filesystem::path &path, std::string_view bytes, Links links)
{
    const std::filesystem::path target = placeOf(path, links);
    sweepOnce(target.parent_path());
    // A file the user may not write stays as it is.
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && ::access(target.c_str(), W_OK) != 0) return errno;
    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0) return errno;

    int error = 0;
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0) error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(target.parent_path());
    return 0;
}

bool runsSince(pid_t pid, time_t time)
{
    if (pid <= 0) return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    const time_t start = startOf(pid);
    // A process whose start cannot be read is taken for the writer: its file is left alone. The boot
    // time is known to the second only, so a start up to two seconds after the file's time still
    // counts as the writer's.
    return start < 0 || start <= time + 2;
}

int removeStaleTemporaryFiles(const std::filesystem::path &folder)
{
    static const std::regex ours("^\\..+[.-]([1-9][0-9]*)-[0-9a-zA-Z]+\\.tmp$");
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::smatch match;
        if (!std::regex_match(name, match, ours)) continue;
        struct stat info {};
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        const std::string digits = match[1].str();
        // An id too long to be one is no process of this system's.
        const pid_t pid = digits.size() > 9 ? 0 : static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || runsSince(pid, info.st_mtime)) continue;
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            if (::unlinkat(dirFd, (name + suffix).c_str(), 0) == 0 && *suffix == '\0') ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

}  // namespace host
