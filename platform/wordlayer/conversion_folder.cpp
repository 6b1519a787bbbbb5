/*
 * Makes, recognises and removes marked working folders in the temporary folder.
 * makeConversionFolder creates a private folder with mkdtemp and writes a mark file of three lines
 * naming the host and this process id. markOf reads a mark back only through a real folder of the
 * effective user, and takes the mark file's modification time as the time its process ran.
 * removeConversionFolder deletes a folder only when its mark names this host and this process,
 * while removeLeftConversionFolders scans the temporary folder for the prefix and deletes folders
 * whose process no longer runs.
 */
#include "platform/wordlayer/conversion_folder.h"

#include "platform/host/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace wordlayer {

namespace {

constexpr std::string_view kPrefix = "termaqv5-conversion-";
constexpr const char *kMarkName = ".termaqv5-conversion";
// The title line must match exactly, so changing it leaves folders made under the old title
// unrecognised and never removed.
constexpr std::string_view kMarkTitle = "termaqv5 conversion folder 1";
// A mark is three short lines; anything longer is not one of ours.
constexpr std::size_t kMaxMarkBytes = 512;

struct Mark {
    std::string host;
    pid_t pid = 0;
    time_t made = 0;  // the mark's time: when its program ran
};

// Each of the three lines ends in a newline, which parseMark requires: a last line without one
// fails the parse.
std::string markText()
{
    return std::string(kMarkTitle) + "\nhost " + host::hostMark() + "\npid " + std::to_string(::getpid()) + "\n";
}

// "host H\npid P\n" after the title line, nothing else.
std::optional<Mark> parseMark(std::string_view text, time_t made)
{
    // Each call takes text up to the next newline and consumes it with that newline.
    auto line = [&text]() -> std::optional<std::string_view> {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view got = text.substr(0, end);
        text.remove_prefix(end + 1);
        return got;
    };
    const auto title = line(), host = line(), pid = line();
    // Anything after the pid line, even a blank line, rejects the mark.
    if (!title || !host || !pid || !text.empty() || *title != kMarkTitle) return std::nullopt;
    if (!host->starts_with("host ") || !pid->starts_with("pid ")) return std::nullopt;
    const std::string digits(pid->substr(4));
    // At most nine digits keeps stol well inside the range of pid_t; "pid 0" passes this check but
    // is refused below.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    Mark mark;
    mark.host = std::string(host->substr(5));
    mark.pid = static_cast<pid_t>(std::stol(digits));
    mark.made = made;
    if (mark.pid <= 0) return std::nullopt;
    return mark;
}

// The mark of the entry name in the open folder parent: only a real folder (no link) of this user that
// holds a regular mark file.
std::optional<Mark> markOf(int parent, const std::string &name)
{
    const int folder = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    struct stat info {};
    std::optional<Mark> mark;
    // Ownership is checked on the opened folder descriptor, and the mark is opened relative to
    // that same descriptor, so the folder checked is the folder read.
    const int file = ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid()
                         ? ::openat(folder, kMarkName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                         : -1;
    ::close(folder);
    if (file < 0) return std::nullopt;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= static_cast<off_t>(kMaxMarkBytes)) {
        char bytes[kMaxMarkBytes + 1];
        const ssize_t got = ::read(file, bytes, sizeof bytes);
        if (got >= 0) mark = parseMark(std::string_view(bytes, static_cast<std::size_t>(got)), info.st_mtime);
    }
    ::close(file);
    return mark;
}

std::optional<Mark> markOf(const std::filesystem::path &folder)
{
    // A bare folder name is looked up in the current directory.
    const std::filesystem::path parent = folder.parent_path().empty() ? "." : folder.parent_path();
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<Mark> mark = markOf(fd, folder.filename().string());
    ::close(fd);
    return mark;
}

}  // namespace

std::filesystem::path conversionTempFolder()
{
    const char *temp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return temp && *temp ? temp : "/tmp";
}

std::filesystem::path makeConversionFolder(const std::filesystem::path &tempFolder)
{
    std::string folder = (tempFolder / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp replaces XXXXXX in place and creates the folder with mode 0700.
    if (::mkdtemp(folder.data()) == nullptr) return {};
    // The mark goes in first: a folder without one is never taken for ours, and so left alone.
    const std::string mark = folder + '/' + kMarkName;
    const std::string text = markText();
    // O_EXCL with O_NOFOLLOW refuses any existing file or link of that name.
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // A failed close counts as a failed write; the mark is unlinked before the folder, since rmdir
    // removes only an empty folder.
    if ((fd >= 0 && ::close(fd) != 0) || !written) {
        ::unlink(mark.c_str());
        ::rmdir(folder.c_str());
        return {};
    }
    return folder;
}

bool removeConversionFolder(const std::filesystem::path &folder)
{
    const std::optional<Mark> mark = markOf(folder);
    // Both pid and host must match, so a folder of another process, or one of the same pid on
    // another host, is left alone.
    if (!mark || mark->pid != ::getpid() || mark->host != host::hostMark()) return false;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error;
}

int removeLeftConversionFolders(const std::filesystem::path &tempFolder, pid_t goneProgram)
{
    DIR *dir = ::opendir(tempFolder.c_str());
    if (dir == nullptr) return 0;
    const std::string &host = host::hostMark();
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!name.starts_with(kPrefix)) continue;
        const std::optional<Mark> mark = markOf(::dirfd(dir), name);
        if (!mark || mark->host != host) continue;
        // A folder is kept while its pid still runs since the mark's time; goneProgram is removed
        // even when it has not yet been collected.
        if (mark->pid != goneProgram && host::runsSince(mark->pid, mark->made)) continue;
        // remove_all takes links inside the folder away without following them.
        std::error_code error;
        std::filesystem::remove_all(tempFolder / name, error);
        if (!error) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace wordlayer
