// Taking an existing record file for one connection alone, through SQLite's own locks.

#include "platform/btrieve/internal/claim.h"

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/internal/sqlite_query.h"
#include "platform/btrieve/internal/store.h"

namespace btr::detail {

int16_t Claim::take(const std::string &path)
{
    release();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        // No busy wait: a connection that holds the file open keeps its lock for as long as it lives.
        // Changing out of WAL mode needs the exclusive lock and folds the log into the file; the
        // exclusive locking mode keeps that lock, and the transaction takes it where the file was
        // not in WAL mode.
        rc = execAll(db_, "PRAGMA locking_mode=EXCLUSIVE");
        if (rc == SQLITE_OK) rc = execAll(db_, "PRAGMA journal_mode=DELETE");
        if (rc == SQLITE_OK) rc = execAll(db_, "BEGIN EXCLUSIVE");
    }
    if (rc == SQLITE_OK) return status::Ok;
    release();
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:    // not a database: no record manager has it open
    case SQLITE_CORRUPT:   // a broken file is what a rebuild replaces
    case SQLITE_CANTOPEN:  // gone meanwhile: nothing to take
    case SQLITE_READONLY:  // opened for reading only everywhere, without locks
        return status::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return status::FileInUse;
    default: return statusOf(rc);
    }
}

uint64_t Claim::stamp()
{
    if (!db_) return 0;
    sqlite3_stmt *s = nullptr;
    uint64_t value = 0;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE name = 'stamp'", -1, &s, nullptr) == SQLITE_OK) {
        Query q(s);
        if (q.step() == SQLITE_ROW) value = static_cast<uint64_t>(q.int64(0));
    }
    sqlite3_finalize(s);
    return value;
}

void Claim::release()
{
    if (!db_) return;
    execAll(db_, "ROLLBACK");
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace btr::detail
