#include "platform/host/mounts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// The kernel writes space, tab, newline and backslash in paths as a backslash and three octal digits.
std::string unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > start) fields.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return fields;
}

bool parseDevice(std::string_view text, unsigned &major, unsigned &minor)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const char *end = text.data() + text.size();
    auto [afterMajor, e1] = std::from_chars(text.data(), text.data() + colon, major);
    auto [afterMinor, e2] = std::from_chars(text.data() + colon + 1, end, minor);
    return e1 == std::errc() && e2 == std::errc() && afterMajor == text.data() + colon && afterMinor == end;
}

// One line: ID, parent ID, major:minor, root, mount point, options, optional fields, "-", type,
// source, super options.
bool parseLine(std::string_view line, Mount &mount)
{
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() < 10) return false;
    const auto separator = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
    if (separator == fields.end() || fields.end() - separator < 3) return false;
    if (!parseDevice(fields[2], mount.major, mount.minor)) return false;
    mount.root = unescape(fields[3]);
    mount.mountPoint = unescape(fields[4]);
    mount.type = unescape(separator[1]);
    mount.source = unescape(separator[2]);
    return !mount.root.empty() && mount.root.front() == '/' && !mount.mountPoint.empty() &&
           mount.mountPoint.front() == '/';
}

// Types that never live on a local disk even when their source looks like a device node.
constexpr std::array<std::string_view, 22> kNotLocalTypes = {
    "proc",    "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "autofs", "debugfs", "tracefs",
    "overlay", "aufs",  "unionfs",  "nfs",    "nfs4",  "cifs",  "smb3",   "smbfs",   "9p",     "ceph",    "afs"};

// True when folder lies at or below ancestor (both absolute, without a closing "/" but for "/").
bool isAtOrBelow(const std::string &folder, const std::string &ancestor)
{
    if (ancestor == "/" || folder == ancestor) return true;
    return folder.size() > ancestor.size() && folder.compare(0, ancestor.size(), ancestor) == 0 &&
           folder[ancestor.size()] == '/';
}

}  // namespace

std::vector<Mount> parseMountInfo(std::string_view text)
{
    std::vector<Mount> mounts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        Mount mount;
        if (parseLine(text.substr(start, end - start), mount)) mounts.push_back(std::move(mount));
        start = end + 1;
    }
    return mounts;
}

bool isLocalDisk(const Mount &mount)
{
    if (mount.source.rfind("/dev/", 0) != 0) return false;
    // Userspace file systems are local only when the kernel hands them a block device.
    if (mount.type.rfind("fuse.", 0) == 0) return false;
    return std::find(kNotLocalTypes.begin(), kNotLocalTypes.end(), mount.type) == kNotLocalTypes.end();
}

std::vector<Mount> localDiskMounts(const std::vector<Mount> &mounts)
{
    std::vector<Mount> candidates;
    std::copy_if(mounts.begin(), mounts.end(), std::back_inserter(candidates), isLocalDisk);
    // The widest view of a file system first, so that the narrower views it covers are the ones dropped.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Mount &a, const Mount &b) {
        return a.root.size() != b.root.size() ? a.root.size() < b.root.size() : a.mountPoint < b.mountPoint;
    });
    std::vector<Mount> kept;
    for (const Mount &candidate : candidates) {
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](const Mount &k) {
            return k.major == candidate.major && k.minor == candidate.minor && isAtOrBelow(candidate.root, k.root);
        });
        if (!covered) kept.push_back(candidate);
    }
    std::sort(kept.begin(), kept.end(), [](const Mount &a, const Mount &b) { return a.mountPoint < b.mountPoint; });
    return kept;
}

std::vector<Mount> ProcMountTable::mounts()
{
    std::ifstream file("/proc/self/mountinfo", std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return parseMountInfo(text.str());
}

}  // namespace host
