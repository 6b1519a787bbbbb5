#include "platform/host/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace host {

namespace {

constexpr std::string_view kWord = ".termaqv5";
constexpr std::string_view kEnd = ".tmp";
constexpr std::string_view kLogs[] = {"-wal", "-shm", "-journal"};
// A temporary name with the longest log suffix SQLite gives it must still fit the 255 bytes of a name.
constexpr std::size_t kMaxNameBytes = 255 - 8;
// Room for a host name as it stands; a longer one keeps its start and a hash of the whole.
constexpr std::size_t kMaxHostBytes = 32;
constexpr std::size_t kKeptHostBytes = 23;
constexpr std::size_t kMaxPidDigits = 9;

bool isHostByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool isTagByte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool allOf(std::string_view text, bool (*test)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

std::string randomTag()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string tag;
    for (unsigned long long value = random() % 1000000000ULL; tag.empty() || value > 0; value /= 36)
        tag.insert(tag.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
    return tag;
}

// The part of text after its last "~", which is cut off text with the "~"; nothing without one.
std::optional<std::string_view> lastField(std::string_view &text)
{
    const std::size_t tilde = text.rfind('~');
    if (tilde == std::string_view::npos) return std::nullopt;
    const std::string_view field = text.substr(tilde + 1);
    text = text.substr(0, tilde);
    return field;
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

std::string hostMarkOf(std::string_view name)
{
    std::string mark;
    for (const char c : name) mark += isHostByte(c) ? c : '_';
    if (!name.empty() && name.size() <= kMaxHostBytes && mark == name) return mark;
    // FNV-1a: two hosts that differ only in what the mark cut or replaced still get two marks.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    mark.resize(std::min(mark.size(), kKeptHostBytes));
    return mark + "_" + hex;
}

const std::string &hostMark()
{
    static const std::string mark = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
        return hostMarkOf(name);
    }();
    return mark;
}

std::string temporaryNameFor(std::string_view fileName, pid_t pid, std::string_view tag)
{
    const std::string mark =
        std::string(kWord) + "~" + hostMark() + "~" + std::to_string(pid) + "~" + std::string(tag) + std::string(kEnd);
    std::string name(fileName);
    const std::size_t room = kMaxNameBytes - 1 - std::min(mark.size(), kMaxNameBytes - 2);
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + mark;
}

std::optional<TemporaryWriter> writerOfTemporary(std::string_view name)
{
    for (const std::string_view log : kLogs) {
        if (name.ends_with(log)) {
            name.remove_suffix(log.size());
            break;
        }
    }
    if (!name.ends_with(kEnd)) return std::nullopt;
    name.remove_suffix(kEnd.size());
    const auto tag = lastField(name), pid = lastField(name), host = lastField(name);
    if (!tag || !pid || !host || !allOf(*tag, isTagByte) || !allOf(*host, isHostByte)) return std::nullopt;
    if (pid->empty() || pid->size() > kMaxPidDigits || (*pid)[0] == '0' ||
        !std::all_of(pid->begin(), pid->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // What is left is "." and the file's name (not empty) and the suite's word.
    if (name.size() <= 1 + kWord.size() || name[0] != '.' || !name.ends_with(kWord)) return std::nullopt;
    return TemporaryWriter{std::string(*host), static_cast<pid_t>(std::stol(std::string(*pid)))};
}

int createTemporaryBeside(const std::filesystem::path &target, std::filesystem::path &temporary)
{
    const std::string name = target.filename().string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / temporaryNameFor(name, ::getpid(), randomTag());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::filesystem::path createTemporaryFolder(const std::filesystem::path &folder, std::string_view name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path made = folder / temporaryNameFor(name, ::getpid(), randomTag());
        if (::mkdir(made.c_str(), 0700) == 0) return made;
        if (errno != EEXIST) return {};
    }
    return {};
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

namespace {

// True when the entry name of the open folder dirFd has a temporary name of this host whose writer is
// gone, judged by the entry's last change; info is then the entry's own status, a link not followed.
bool isLeftByGoneWriter(int dirFd, const char *name, struct stat &info)
{
    const std::optional<TemporaryWriter> writer = writerOfTemporary(name);
    // The process ids of another machine say nothing about the processes of this one.
    if (!writer || writer->host != hostMark()) return false;
    return ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !runsSince(writer->pid, info.st_mtime);
}

}  // namespace

int removeStaleTemporaryFiles(const std::filesystem::path &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat info {};
        if (!isLeftByGoneWriter(dirFd, entry->d_name, info) || !S_ISREG(info.st_mode)) continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0 && std::string_view(entry->d_name).ends_with(kEnd)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

int removeStaleTemporaryFolders(const std::filesystem::path &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = ::dirfd(dir);
    std::vector<std::string> gone;
    while (const dirent *entry = ::readdir(dir)) {
        // A log's name is no folder's.
        if (!std::string_view(entry->d_name).ends_with(kEnd)) continue;
        struct stat info {};
        if (isLeftByGoneWriter(dirFd, entry->d_name, info) && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
            gone.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string &name : gone) {
        std::error_code error;
        std::filesystem::remove_all(folder / name, error);
        if (!error) ++removed;
    }
    return removed;
}

}  // namespace host
