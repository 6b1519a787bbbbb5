// Making and opening the SQLite file of a record file: the schema, the atomic replacement by a
// temporary file renamed into place, and the check that a file is one of ours.

#include "platform/btrieve/internal/store.h"

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/internal/claim.h"
#include "platform/btrieve/internal/files.h"
#include "platform/btrieve/internal/sqlite_query.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace btr::detail {

namespace {

constexpr const char *kFormatName = "terma-record-file";
// Version 2 stores records packed; files of version 1 (records as they are) are read and written in
// their own form.
constexpr int64_t kSchemaVersion = 2;
constexpr int64_t kUnpackedSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;

const char *const kSchema = "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value);"
                            "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB NOT NULL);"
                            "CREATE TABLE keys(keyno INTEGER NOT NULL, value BLOB NOT NULL, id INTEGER NOT NULL,"
                            " PRIMARY KEY(keyno, value, id)) WITHOUT ROWID;";

// Writes the empty schema and the creation buffer into a new database at `path`.
int16_t buildEmptyFile(const std::string &path, const unsigned char *spec, std::size_t specLength)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        rc = execAll(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN;");
    }
    if (rc == SQLITE_OK) rc = execAll(db, kSchema);
    if (rc == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        rc = sqlite3_prepare_v2(
            db, "INSERT INTO meta(name, value) VALUES('format', ?1), ('version', ?2), ('filespec', ?3), ('stamp', ?4)",
            -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            {
                Query q(s);
                sqlite3_bind_text(s, 1, kFormatName, -1, SQLITE_STATIC);
                q.bind(2, kSchemaVersion).bind(3, spec, specLength).bind(4, static_cast<int64_t>(newStamp()));
                rc = q.step();
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            sqlite3_finalize(s);
        }
    }
    if (rc == SQLITE_OK) rc = execAll(db, "COMMIT");
    // The last connection to close checkpoints the log into the file and removes it.
    const int closed = sqlite3_close(db);
    if (rc == SQLITE_OK) rc = closed;
    return rc == SQLITE_OK ? status::Ok : statusOf(rc);
}

// The status of a failure while reading what a file is. A file that is no database, or not of this
// schema, is NotARecordFile; a failing disk keeps its own status, so that a full disk is never taken
// for a file that is not a dictionary.
int16_t openStatusOf(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_ERROR:  // no such table, or a table of another shape
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_NOTFOUND: return status::NotARecordFile;
    default: return statusOf(rc);
    }
}

bool exists(const std::string &path)
{
    struct stat file {};
    return ::lstat(path.c_str(), &file) == 0;
}

// Whether the file's log may hold committed data not yet in the file.
bool logHoldsData(const std::string &path)
{
    struct stat log {};
    return ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0;
}

}  // namespace

int16_t Store::create(const std::string &path, const unsigned char *spec, std::size_t specLength, bool replace)
{
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !replace) return status::FileExists;
    if (exists && !S_ISREG(existing.st_mode)) return status::FileNameTooLong;

    // Built under a name of its own in the same folder, so the rename is atomic.
    const std::string folder = folderOf(path);
    std::string temp;
    if (const int16_t made = makeTemporaryBeside(path, temp); made != status::Ok) return made;

    int16_t st = buildEmptyFile(temp, spec, specLength);
    // The close folds the log into the file only when the disk has room, and says nothing when it has
    // not; the rename would leave the log behind.
    if (st == status::Ok) st = sealFile(temp.c_str());
    if (st == status::Ok && exists) ::chmod(temp.c_str(), existing.st_mode & 07777);
    if (st == status::Ok) st = syncPath(temp, O_RDONLY);
    // Held until the new file is in place: no one may open the old file and write into it once it is
    // gone, nor find the new one beside the old one's log.
    Claim claim;
    if (st == status::Ok && exists) st = claim.take(path);
    if (st == status::Ok) {
        // A log left by a crashed user of an old file of this name would otherwise be replayed into
        // the new file; one of a running user is not there, as the claim shows.
        ::unlink((path + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        st = moveInto(temp, path, replace);
    }
    if (st != status::Ok) {
        removeWithCompanions(temp);
        return st;
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return status::Ok;
}

int16_t Store::open(const std::string &path, std::unique_ptr<Store> &out)
{
    // A file that may not be written (a read-only install folder) is read as immutable: SQLite then
    // needs neither a log nor a shared-memory file beside it.
    const bool writable = ::access(path.c_str(), W_OK) == 0 && ::access(folderOf(path).c_str(), W_OK) == 0;
    const bool logBefore = exists(path + "-wal"), sharedBefore = exists(path + "-shm");
    const int16_t st = openAs(path, writable, out);
    const bool refusedByDisk = st == status::IoError || st == status::DiskFull;
    // An open refused by the disk may have made an empty log and a shared-memory file before it failed:
    // they would stay beside a dictionary that was only read. Only what this open made goes; no other
    // process can have made them meanwhile on a disk that refuses them.
    if (writable && refusedByDisk) {
        if (!logBefore && !logHoldsData(path)) ::unlink((path + "-wal").c_str());
        if (!sharedBefore) ::unlink((path + "-shm").c_str());
    }
    // A full or failing disk may refuse the shared-memory file that reading in WAL mode needs. When no
    // log holds data that the file lacks, the file is read as immutable instead, so that a dictionary
    // can still be looked up; its writes answer the disk's failure.
    if (writable && refusedByDisk && !logHoldsData(path) && openAs(path, false, out) == status::Ok) {
        out->writeRefusal_ = st;
        return status::Ok;
    }
    return st;
}

int16_t Store::foldLog(bool whole)
{
    if (readOnly_) return logHoldsData(path_) ? writeRefusal_ : status::Ok;
    const int rc = roomRefused(
        db_, sqlite3_wal_checkpoint_v2(db_, nullptr, whole ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                                       nullptr, nullptr));
    // Without waiting, a busy log (another process checkpoints or reads) is left to its users.
    if (!whole && (rc & 0xFF) == SQLITE_BUSY) return status::Ok;
    return rc == SQLITE_OK ? status::Ok : statusOf(rc);
}

int16_t Store::checkAlone(const std::string &path)
{
    // Opened as immutable, SQLite reads the file alone and never a log beside it. Counting the rows of
    // both tables reads every page of their trees: a page that the file lacks, or that is no page of
    // its tree, fails the count. SQLite's quick check, which looks into every cell as well, costs seven
    // times as much (0.9 s for a dictionary of 100,000 entries) and finds nothing more in a file torn
    // from its log.
    std::unique_ptr<Store> store;
    if (const int16_t st = openAs(path, false, store); st != status::Ok) return st;
    sqlite3_stmt *count = nullptr;
    int rc = roomRefused(
        store->db_, sqlite3_prepare_v2(store->db_, "SELECT (SELECT count(*) FROM records), (SELECT count(*) FROM keys)",
                                       -1, &count, nullptr));
    if (rc == SQLITE_OK) {
        Query q(count);
        rc = q.step();
    }
    sqlite3_finalize(count);
    return rc == SQLITE_ROW ? status::Ok : openStatusOf(rc);
}

int16_t Store::openAs(const std::string &path, bool writable, std::unique_ptr<Store> &out)
{
    std::unique_ptr<Store> store(new Store());
    store->readOnly_ = !writable;
    store->path_ = path;
    int rc;
    if (writable) {
        rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        rc = sqlite3_open_v2(immutableUri(path).c_str(), &store->db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) return statusOf(rc);
    sqlite3_extended_result_codes(store->db_, 1);
    sqlite3_busy_timeout(store->db_, kBusyTimeoutMs);

    // The file is ours only if it says so; anything else is left untouched.
    sqlite3_stmt *meta = nullptr;
    rc = roomRefused(store->db_,
                     sqlite3_prepare_v2(store->db_, "SELECT value FROM meta WHERE name = ?1", -1, &meta, nullptr));
    if (rc != SQLITE_OK) return openStatusOf(rc);
    auto read = [&](const char *name, std::string &value, int &type) {
        Query q(meta);
        sqlite3_bind_text(meta, 1, name, -1, SQLITE_STATIC);
        const int r = q.step();
        if (r != SQLITE_ROW) return r == SQLITE_DONE ? SQLITE_NOTFOUND : r;
        type = sqlite3_column_type(meta, 0);
        value.assign(q.blob(0));
        return SQLITE_OK;
    };
    std::string format, version, spec;
    int formatType = 0, versionType = 0, specType = 0;
    rc = read("format", format, formatType);
    if (rc == SQLITE_OK) rc = read("version", version, versionType);
    if (rc == SQLITE_OK) rc = read("filespec", spec, specType);
    sqlite3_finalize(meta);
    if (rc != SQLITE_OK) return openStatusOf(rc);
    const bool packed = version == std::to_string(kSchemaVersion);
    if (formatType != SQLITE_TEXT || format != kFormatName || versionType != SQLITE_INTEGER ||
        !(packed || version == std::to_string(kUnpackedSchemaVersion)) || specType != SQLITE_BLOB)
        return status::NotARecordFile;
    store->packedRecords_ = packed;
    if (!parseFileSpec(reinterpret_cast<const unsigned char *>(spec.data()), spec.size(), store->spec_))
        return status::NotARecordFile;

    store->deferKeys_ = true;
    for (const KeySpec &key : store->spec_.keys) store->deferKeys_ = store->deferKeys_ && key.duplicates;
    if (const int16_t st = store->prepareAll(); st != status::Ok) return st;
    const int wal = writable ? execAll(store->db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") : SQLITE_OK;
    if (wal != SQLITE_OK) return statusOf(wal);
    out = std::move(store);
    return status::Ok;
}

}  // namespace btr::detail
