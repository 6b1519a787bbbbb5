// The mount table: reading mountinfo texts and choosing the local disks among them.

#include "platform/host/mounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps only each mount point, in the order given, so expected lists can be written as plain
// strings.
std::vector<std::string> mountPoints(const std::vector<host::Mount> &mounts)
{
    std::vector<std::string> points;
    for (const host::Mount &mount : mounts) points.push_back(mount.mountPoint);
    return points;
}

// A desktop machine's table, shortened: a root disk, a home partition, an NTFS disk through
// fuseblk, a USB stick, the pseudo file systems, a network share of each kind, a container's overlay and
// an sshfs mount.
constexpr char kDesktop[] =
    "22 29 0:21 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw\n"
    "23 29 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:13 - proc proc rw\n"
    "24 29 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev rw,size=8110388k,nr_inodes=2027597,mode=755\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:3 - devpts devpts rw,gid=5,mode=620,ptmxmode=000\n"
    "26 29 0:24 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=1628124k,mode=755\n"
    "29 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
    "31 22 0:27 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 rw,nsdelegate\n"
    "60 29 259:3 / /home rw,relatime shared:30 - ext4 /dev/nvme0n1p3 rw\n"
    "62 29 259:1 / /boot/efi rw,relatime shared:32 - vfat /dev/nvme0n1p1 rw,fmask=0077,dmask=0077\n"
    "88 29 8:17 / /media/user/Data\\040Disk rw,nosuid,nodev,relatime shared:40 - fuseblk /dev/sdb1 rw,user_id=0\n"
    "90 29 8:33 / /media/user/STICK rw,nosuid,nodev,relatime shared:42 - vfat /dev/sdc1 rw,uid=1000\n"
    "95 29 0:52 / /mnt/nfs rw,relatime shared:50 - nfs4 fileserver:/export rw,vers=4.2\n"
    "96 29 0:53 / /mnt/share rw,relatime shared:51 - cifs //fileserver/share rw,vers=3.1.1\n"
    "97 29 0:54 / /var/lib/docker/overlay2/abc/merged rw,relatime - overlay overlay rw,lowerdir=/l,upperdir=/u\n"
    "98 60 0:55 / /home/user/remote rw,nosuid,nodev,relatime shared:60 - fuse.sshfs user@host:/ rw,user_id=1000\n"
    "99 26 0:56 / /run/user/1000 rw,nosuid,nodev,relatime shared:61 - tmpfs tmpfs rw,size=813044k,mode=700\n";

// A container's table: the root is an overlay, the only disk views are bind mounts of single
// files and of one data folder of the host's disk.
constexpr char kContainer[] =
    "500 450 0:80 / / rw,relatime master:200 - overlay overlay rw,lowerdir=/var/lib/l1,upperdir=/var/lib/u\n"
    "501 500 0:83 / /proc rw,nosuid,nodev,noexec,relatime - proc proc rw\n"
    "502 500 0:84 / /dev rw,nosuid - tmpfs tmpfs rw,size=65536k,mode=755\n"
    "510 500 254:1 /var/lib/docker/containers/c1/hosts /etc/hosts rw,relatime - ext4 /dev/vda1 rw\n"
    "511 500 254:1 /srv/data /data rw,relatime - ext4 /dev/vda1 rw\n"
    "512 500 254:1 /srv/data/archive /archive rw,relatime - ext4 /dev/vda1 rw\n"
    "513 500 254:1 /srv/database /db rw,relatime - ext4 /dev/vda1 rw\n";

// One disk mounted twice, and a btrfs disk whose subvolumes are mounted side by side.
constexpr char kTwiceAndSubvolumes[] = "29 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n"
                                       "40 29 8:2 / /mnt/again rw,relatime - ext4 /dev/sda2 rw\n"
                                       "41 29 8:2 /home/user/projects /mnt/projects rw,relatime - ext4 /dev/sda2 rw\n"
                                       "50 29 0:45 /@data /data rw,relatime - btrfs /dev/sdb1 rw,subvol=/@data\n"
                                       "51 29 0:45 /@backup /backup rw,relatime - btrfs /dev/sdb1 rw,subvol=/@backup\n";

// One captured table and the mount points expected of it, in order, after parsing and choosing
// local disks.
struct ListingCase {
    const char *name;
    const char *mountinfo;
    std::vector<std::string> localDisks;
};

// Results come in mount point order, not table order. In the container, /archive is dropped
// because its root /srv/data/archive lies inside /srv/data on the same device 254:1, while /db is
// kept because /srv/database only shares a prefix. The second mount of 8:2 and the
// /home/user/projects view fall inside / and are dropped; the btrfs roots /@data and /@backup on
// 0:45 do not nest, so both stay. Among the malformed lines, x:y is no device number and the last
// line lacks the " - " separator.
const ListingCase kListings[] = {
    {"desktop: disks kept; proc, tmpfs, network, overlay and sshfs dropped",
     kDesktop,
     {"/", "/boot/efi", "/home", "/media/user/Data Disk", "/media/user/STICK"}},
    {"container: overlay root dropped, each disk folder searched once", kContainer, {"/data", "/db", "/etc/hosts"}},
    {"a disk mounted twice is searched once; btrfs subvolumes each", kTwiceAndSubvolumes, {"/", "/backup", "/data"}},
    {"an empty text lists nothing", "", {}},
    {"malformed lines are skipped",
     "garbage\n"
     "1 2 3\n"
     "29 1 x:y / / rw - ext4 /dev/sda1 rw\n"
     "30 1 8:1 / /ok rw - ext4 /dev/sda1 rw\n"
     "31 1 8:3 / /no-separator rw ext4 /dev/sda3 rw\n",
     {"/ok"}},
};

TEST(MountTable, LocalDisksOfCapturedTexts)
{
    for (const ListingCase &c : kListings) {
        SCOPED_TRACE(c.name);
        // Parsing and choosing are chained as the program would chain them, so both must agree on
        // each case.
        EXPECT_EQ(mountPoints(host::localDiskMounts(host::parseMountInfo(c.mountinfo))), c.localDisks);
    }
}

TEST(MountTable, ReadsEveryFieldOfALine)
{
    const std::vector<host::Mount> mounts = host::parseMountInfo(
        "88 29 8:17 /sub\\134dir /media/a\\011tab\\012line rw shared:40 master:2 - fuseblk /dev/sdb1 rw\n"
        "95 29 0:52 / /mnt/nfs rw,relatime - nfs4 fileserver:/export rw");
    ASSERT_EQ(mounts.size(), 2u);
    // Field order is mount point, root, type, source, major, minor. The octal escapes are undone:
    // \134 becomes a backslash, \011 a tab, \012 a line end; the optional fields shared:40 and
    // master:2 are skipped up to the "-".
    EXPECT_EQ(mounts[0], (host::Mount{"/media/a\ttab\nline", "/sub\\dir", "fuseblk", "/dev/sdb1", 8, 17}));
    EXPECT_EQ(mounts[1], (host::Mount{"/mnt/nfs", "/", "nfs4", "fileserver:/export", 0, 52}))
        << "a last line without a line end counts";
}

TEST(MountTable, LocalDiskByTypeAndSource)
{
    struct Case {
        const char *type;
        const char *source;
        bool local;
    };
    // Type alone does not decide: fuseblk from /dev/sdb1 is local, but tmpfs from a /dev-like
    // source and fuse.gvfsd-fuse from /dev/fuse are not.
    const Case cases[] = {
        {"ext4", "/dev/sda1", true},
        {"xfs", "/dev/mapper/vg-root", true},
        {"fuseblk", "/dev/sdb1", true},
        {"tmpfs", "tmpfs", false},
        {"proc", "proc", false},
        {"nfs4", "server:/x", false},
        {"cifs", "//server/share", false},
        {"overlay", "overlay", false},
        {"fuse.sshfs", "u@h:/", false},
        {"tmpfs", "/dev/shm-like", false},
        {"fuse.gvfsd-fuse", "/dev/fuse", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + c.source);
        // Only type and source are set; the other fields keep their defaults.
        host::Mount mount;
        mount.type = c.type;
        mount.source = c.source;
        EXPECT_EQ(host::isLocalDisk(mount), c.local);
    }
}

TEST(MountTable, TheRunningSystemHasAMountedRoot)
{
    // Reads the running system's table, so this test depends on the machine it runs on.
    host::ProcMountTable table;
    const std::vector<host::Mount> mounts = table.mounts();
    ASSERT_FALSE(mounts.empty());
    // Whatever else is mounted, some entry must sit at "/".
    EXPECT_TRUE(std::any_of(mounts.begin(), mounts.end(), [](const host::Mount &m) { return m.mountPoint == "/"; }));
}

}  // namespace
