#pragma once
// The store's SQL, prepared once per connection (store.cpp and store_write.cpp).

#include "platform/btrieve/internal/store.h"

#include <string>

namespace btr::detail {

enum Store::Sql : int {
    Begin,
    BeginImmediate,
    Commit,
    Rollback,
    DataVersion,
    ReadStamp,
    WriteStamp,
    LoadKey,
    LoadRecords,
    SelectData,
    InsertRecord,
    InsertKey,
    DeleteKey,
    KeyTaken,
    UpdateRecord,
    DeleteRecord,
    ReadCompanion,
    WriteCompanion,
    SeekKey,
    LastId,
    WalkKey,
    RecordHeads,
    InsertAllKeys,  // text made for the file's number of keys (insertAllKeysSql)
    InsertKeyRun,   // kKeyRun key values, (keyno, value, id) in ?1, ?2, ?3, then ?4, ?5, ?6 ...
    SqlCount
};

inline const char *const kStatements[Store::SqlCount] = {
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "PRAGMA data_version",
    "SELECT value FROM meta WHERE name = 'stamp'",
    "INSERT OR REPLACE INTO meta(name, value) VALUES('stamp', ?1)",
    "SELECT value, id FROM keys WHERE keyno = ?1 ORDER BY value, id",
    "SELECT id, data FROM records ORDER BY id",
    "SELECT data FROM records WHERE id = ?1",
    "INSERT INTO records(data) VALUES(?1)",
    "INSERT INTO keys(keyno, value, id) VALUES(?1, ?2, ?3)",
    "DELETE FROM keys WHERE keyno = ?1 AND value = ?2 AND id = ?3",
    "SELECT 1 FROM keys WHERE keyno = ?1 AND value = ?2 AND id <> ?3 LIMIT 1",
    "UPDATE records SET data = ?2 WHERE id = ?1",
    "DELETE FROM records WHERE id = ?1",
    "SELECT value FROM meta WHERE name = ?1",
    "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)",
    "SELECT k.value, k.id, r.data FROM keys k JOIN records r ON r.id = k.id"
    " WHERE k.keyno = ?1 AND (k.value, k.id) > (?2, ?3) ORDER BY k.value, k.id LIMIT 1",
    "SELECT max(id) FROM records",
    "SELECT id FROM keys WHERE keyno = ?1 ORDER BY value, id",
    "SELECT id, substr(data, 1, ?1) FROM records ORDER BY id",
    nullptr,
    nullptr,
};

// A batch's sorted key values go in this many to a statement: the statement's own cost (a step, a
// reset, opening the table) is then spread over them.
constexpr int kKeyRun = 64;

inline std::string insertKeyRunSql()
{
    std::string sql = "INSERT INTO keys(keyno, value, id) VALUES";
    for (int i = 0; i < kKeyRun; ++i) sql += i ? ", (?, ?, ?)" : "(?, ?, ?)";
    return sql;
}

// Every key value of one record in one statement, ?1 to ?N the values of keys 0 to N-1 and ?N+1 the
// record's id: one execution instead of one a key halves the cost of a key value's insert.
inline std::string insertAllKeysSql(std::size_t keyCount)
{
    std::string sql = "INSERT INTO keys(keyno, value, id) VALUES";
    const std::string id = "?" + std::to_string(keyCount + 1);
    for (std::size_t k = 0; k < keyCount; ++k)
        sql += (k ? ", (" : "(") + std::to_string(k) + ", ?" + std::to_string(k + 1) + ", " + id + ")";
    return sql;
}

// A batch touches pages all over the key table; with SQLite's default 2 MB cache they are read and
// written again and again (a build of 820,000 records: 23 s; with 32 MB: 14 s). Not among the
// prepared statements: SQLite applies this pragma when it is prepared.
inline const char *const kWriterCache = "PRAGMA cache_size = -32768";

}  // namespace btr::detail
