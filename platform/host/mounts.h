#pragma once
// The mounted file systems, as the kernel lists them in /proc/self/mountinfo, and the ones among them
// that live on a local disk. Programs that walk the disks take a MountTable, so tests can give them
// temporary folders as their "disks".
//
// Paths are kept as the raw bytes the kernel gives (octal escapes undone): a mount point need not be
// valid UTF-8, and a lossy conversion would name a different folder.

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Mount {
    std::string mountPoint;  // where it is mounted
    std::string root;        // the folder of the file system that is mounted there ("/" for all of it)
    std::string type;        // file-system type: ext4, nfs4, tmpfs, fuseblk, ...
    std::string source;      // what is mounted: /dev/sda1, server:/export, tmpfs, ...
    unsigned major = 0;      // device number of the file system
    unsigned minor = 0;

    bool operator==(const Mount &) const = default;
};

// Every well-formed line of a mountinfo text, in its order; malformed lines are skipped.
std::vector<Mount> parseMountInfo(std::string_view text);

// True for a file system on a local block device: its source is a device node under /dev/ and its
// type is none of the pseudo, memory, network, overlay or union types (so proc, tmpfs, nfs, cifs,
// sshfs and overlay are not, while ext4, xfs, btrfs, vfat and an NTFS disk through fuseblk are).
bool isLocalDisk(const Mount &mount);

// The local-disk mounts of the list, sorted by mount point, each file system searched once: a mount
// that shows a folder of a file system which another kept mount already shows whole or in part above
// it (a bind mount, or the same disk mounted twice) is dropped.
std::vector<Mount> localDiskMounts(const std::vector<Mount> &mounts);

class MountTable {
public:
    virtual ~MountTable() = default;
    // Every mount present; empty when none can be read.
    virtual std::vector<Mount> mounts() = 0;
};

// The running system's table, read from /proc/self/mountinfo at each call.
class ProcMountTable final : public MountTable {
public:
    std::vector<Mount> mounts() override;
};

}  // namespace host
