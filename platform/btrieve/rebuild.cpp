// Rebuilding a file under a temporary name and putting it in place only when it is whole and the
// target is still the file the run began with.

#include "platform/btrieve/btrieve.h"

#include "platform/btrieve/internal/claim.h"
#include "platform/btrieve/internal/files.h"
#include "platform/btrieve/internal/store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace btr {

namespace {

// The stamp every write transaction renews, read without taking the file from anyone; 0 when the file
// is no record file. A file without a log, which no one has open for writing, is read as immutable, so
// that reading makes no file beside it (a full disk would keep the log and shared-memory file a
// connection made). A file with a log is opened for writing, so that as the last connection it folds
// and removes that log, as a reader cannot.
uint64_t stampOf(const std::string &path)
{
    struct stat log {};
    const bool withLog = ::stat((path + "-wal").c_str(), &log) == 0;
    sqlite3 *db = nullptr;
    uint64_t value = 0;
    const int opened = withLog
                           ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                           : sqlite3_open_v2(detail::immutableUri(path).c_str(), &db,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'stamp'", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            value = static_cast<uint64_t>(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

int16_t beginRebuild(const char *target, Rebuild &rebuild)
{
    rebuild = Rebuild{};
    if (!target || !*target) return status::FileNameTooLong;
    rebuild.target = target;
    struct stat existing {};
    if (::stat(target, &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return status::FileNameTooLong;
        // The file is replaced where it really lies: a symbolic link to it stays a link.
        if (char *resolved = ::realpath(target, nullptr)) {
            rebuild.target = resolved;
            std::free(resolved);
        }
        rebuild.targetExisted = true;
        rebuild.device = existing.st_dev;
        rebuild.inode = existing.st_ino;
        rebuild.stamp = stampOf(rebuild.target);
    }
    const int16_t st = detail::makeTemporaryBeside(rebuild.target, rebuild.temporary);
    if (st != status::Ok) rebuild.temporary.clear();
    return st;
}

int16_t finishRebuild(Rebuild &rebuild)
{
    if (rebuild.temporary.empty()) return status::FileNotFound;
    // The rename takes the file away from its log: whatever the log holds (batches committed while the
    // disk refused to fold them into the file) must be in the file first.
    int16_t st = sealFile(rebuild.temporary.c_str());
    if (st == status::FileNotFound) st = status::NotARecordFile;
    // Held until the new file is in place, as by a create.
    detail::Claim claim;
    struct stat now {};
    const bool exists = st == status::Ok && ::stat(rebuild.target.c_str(), &now) == 0;
    if (exists && !rebuild.targetExisted) st = status::FileInUse;
    if (exists && st == status::Ok) st = claim.take(rebuild.target);
    if (exists && st == status::Ok) {
        struct stat again {};
        if (::stat(rebuild.target.c_str(), &again) != 0 || again.st_dev != rebuild.device ||
            again.st_ino != rebuild.inode || claim.stamp() != rebuild.stamp)
            st = status::FileInUse;
        else
            ::chmod(rebuild.temporary.c_str(), again.st_mode & 07777);
    }
    if (st == status::Ok) st = detail::syncPath(rebuild.temporary, O_RDONLY);
    if (st == status::Ok) {
        ::unlink((rebuild.target + "-wal").c_str());
        ::unlink((rebuild.target + "-shm").c_str());
        st = detail::moveInto(rebuild.temporary, rebuild.target, exists);
        if (st == status::FileExists) st = status::FileInUse;  // another run put its file there first
    }
    if (st != status::Ok) {
        abandonRebuild(rebuild);
        return st;
    }
    detail::syncPath(detail::folderOf(rebuild.target), O_RDONLY | O_DIRECTORY);
    rebuild.temporary.clear();
    return status::Ok;
}

void abandonRebuild(Rebuild &rebuild)
{
    if (!rebuild.temporary.empty()) detail::removeWithCompanions(rebuild.temporary);
    rebuild.temporary.clear();
}

}  // namespace btr
