#pragma once
// The SQLite helpers of the store: one counted execution of a prepared statement.

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace btr::detail {

// Every statement execution of the process, for statementCount().
inline std::atomic<uint64_t> gStatementCount{0};

// SQLite answers some writes the disk had no room for with an I/O error (growing the shared-memory
// file, a write of the log, a sync): the system's own error of the failing call tells a full disk, which
// is then answered as SQLITE_FULL.
inline int roomRefused(sqlite3 *db, int rc)
{
    if ((rc & 0xFF) != SQLITE_IOERR || !db) return rc;
    const int e = sqlite3_system_errno(db);
    return e == ENOSPC || e == EDQUOT ? SQLITE_FULL : rc;
}

// One execution of a cached statement: counted, bound, and reset when it goes out of scope (the blobs
// are bound without copying, so the values must outlive the query).
class Query {
public:
    explicit Query(sqlite3_stmt *s) : s_(s) { ++gStatementCount; }
    ~Query() { sqlite3_reset(s_); }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    Query &bind(int i, int64_t v)
    {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Query &bind(int i, const void *data, std::size_t n)
    {
        // A zero-length value must still be a BLOB: a null pointer would bind NULL.
        static const char empty[1] = {0};
        sqlite3_bind_blob(s_, i, n ? data : empty, static_cast<int>(n), SQLITE_STATIC);
        return *this;
    }
    Query &bind(int i, const std::string &v) { return bind(i, v.data(), v.size()); }
    int step() { return roomRefused(sqlite3_db_handle(s_), sqlite3_step(s_)); }
    int64_t int64(int c) const { return sqlite3_column_int64(s_, c); }
    std::string_view blob(int c) const
    {
        const void *p = sqlite3_column_blob(s_, c);
        const int n = sqlite3_column_bytes(s_, c);
        // SQLite answers an empty BLOB (or a NULL) with a null pointer, which must never reach memcpy.
        static const char empty[1] = {0};
        return p ? std::string_view(static_cast<const char *>(p), static_cast<std::size_t>(n))
                 : std::string_view(empty, 0);
    }

private:
    sqlite3_stmt *s_;
};

// Runs SQL text that is part of the program (never built from data), counted like a query.
inline int execAll(sqlite3 *db, const char *sql)
{
    ++gStatementCount;
    return roomRefused(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

}  // namespace btr::detail
