// The store's statements, its reads and the connection's end; the writes are in store_write.cpp.

#include "platform/btrieve/internal/store.h"

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/internal/keyindex.h"
#include "platform/btrieve/internal/record_packing.h"
#include "platform/btrieve/internal/recordcache.h"
#include "platform/btrieve/internal/sqlite_query.h"
#include "platform/btrieve/internal/store_statements.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <time.h>
#include <unistd.h>

namespace btr::detail {

// Relaxed order suffices because the counter is only read as a number and orders nothing else.
uint64_t statementCount() { return gStatementCount.load(std::memory_order_relaxed); }

// The coarse clock is read without leaving user space and costs a few nanoseconds, which matters on
// paths that answer in a fraction of a microsecond.
int64_t monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// 0 is turned into 1 because a stamp of 0 means the file has none.
uint64_t newStamp()
{
    // splitmix64 over a sequence seeded per process from the system's entropy.
    static std::atomic<uint64_t> state{[] {
        std::random_device entropy;
        return (uint64_t(entropy()) << 32) ^ entropy() ^ (uint64_t(::getpid()) << 16);
    }()};
    // fetch_add returns the old state, and adding the step again gives this call its own new
    // state, so concurrent callers never share one.
    uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z ? z : 1;
}

int16_t statusOf(int sqliteCode)
{
    // Masking with 0xFF reduces an extended result code to its primary code, so a busy variant
    // maps to FileInUse just as plain SQLITE_BUSY does.
    switch (sqliteCode & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return status::Ok;
    case SQLITE_FULL: return status::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return status::FileInUse;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return status::AccessDenied;
    case SQLITE_NOTADB: return status::NotARecordFile;
    case SQLITE_CONSTRAINT: return status::DuplicateKey;
    case SQLITE_CANTOPEN: return status::FileNotFound;
    default: return status::IoError;
    }
}

Store::~Store()
{
    // Statements are finalized before the close because sqlite3_close refuses a connection that
    // still has prepared statements. Null slots, such as a skipped all-keys insert, are no-ops for
    // sqlite3_finalize.
    for (sqlite3_stmt *s : statements_) sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

// The view points into packBuffer_ when packing and into the caller's data otherwise, so it holds
// only until the next call or until that data changes.
std::string_view Store::storedForm(const unsigned char *data, std::size_t length)
{
    if (!packedRecords_) return {reinterpret_cast<const char *>(data), length};
    packBuffer_.resize(packedBound(length));
    const std::size_t n = packRecord(data, length, reinterpret_cast<unsigned char *>(packBuffer_.data()));
    return {packBuffer_.data(), n};
}

bool Store::readStored(std::string_view stored, std::string &data, std::size_t head)
{
    // Packed bytes are checked while unpacking; raw bytes are only cut to their first head bytes.
    if (packedRecords_) return unpackStored(stored, data, head);
    data.assign(stored.substr(0, std::min(head, stored.size())));
    return true;
}

int16_t Store::prepareAll()
{
    // Slots start null so the destructor can finalize whatever was prepared before a failure.
    statements_.assign(SqlCount, nullptr);
    const std::string insertAllKeys = insertAllKeysSql(spec_.keys.size()), keyRun = insertKeyRunSql();
    for (int i = 0; i < SqlCount; ++i) {
        // With no keys, the all-keys insert is left unprepared and null.
        if (i == InsertAllKeys && spec_.keys.empty()) continue;
        const char *sql = i == InsertAllKeys  ? insertAllKeys.c_str()
                          : i == InsertKeyRun ? keyRun.c_str()
                                              : kStatements[i];
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
        if (rc != SQLITE_OK) {
            const int16_t st = statusOf(rc);
            return st == status::IoError ? status::NotARecordFile : st;  // tables missing or of another shape
        }
    }
    return status::Ok;
}

int16_t Store::dataVersion(int64_t &version)
{
    Query q(stmt(DataVersion));
    const int rc = q.step();
    if (rc != SQLITE_ROW) return statusOf(rc);
    version = q.int64(0);
    return status::Ok;
}

// The stamp and the data version are read in one transaction, so both describe the same snapshot.
// A file without a stamp row gives stamp 0 and Ok.
int16_t Store::readStamp(uint64_t &stamp, int64_t &version)
{
    {
        Query begin(stmt(Begin));
        if (const int rc = begin.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    int16_t st;
    {
        Query q(stmt(ReadStamp));
        const int rc = q.step();
        stamp = rc == SQLITE_ROW ? static_cast<uint64_t>(q.int64(0)) : 0;
        st = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? status::Ok : statusOf(rc);
    }
    if (st == status::Ok) st = dataVersion(version);
    // The result of ending the transaction is not checked; the status already decided is returned.
    Query end(stmt(st == status::Ok ? Commit : Rollback));
    end.step();
    return st;
}

// The key's entries, the records when asked for, and the version are read in one transaction, so
// the index and cache built from them belong to exactly the version returned.
int16_t Store::loadKey(int key, KeyIndex &index, RecordCache *records, int64_t &version)
{
    {
        Query begin(stmt(Begin));
        if (const int rc = begin.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    int rc;
    {
        Query q(stmt(LoadKey));
        q.bind(1, int64_t(key));
        while ((rc = q.step()) == SQLITE_ROW) {
            const std::string_view value = q.blob(0);
            // An over-long key value is treated as corruption, which statusOf reports as IoError.
            if (value.size() > kMaxKeyBytes) {
                rc = SQLITE_CORRUPT;
                break;
            }
            index.append(value, q.int64(1));
        }
    }
    if (rc == SQLITE_DONE && records) {
        Query q(stmt(LoadRecords));
        // step runs before full() is checked, so the row that finds the cache full is read but not
        // stored.
        while ((rc = q.step()) == SQLITE_ROW && !records->full()) {
            if (!readStored(q.blob(1), unpacked_)) {
                rc = SQLITE_CORRUPT;
                break;
            }
            records->put(q.int64(0), reinterpret_cast<const unsigned char *>(unpacked_.data()), unpacked_.size(), true);
        }
        if (rc == SQLITE_ROW) rc = SQLITE_DONE;  // the budget is spent: the rest is read when asked for
    }
    int16_t st = rc == SQLITE_DONE ? status::Ok : statusOf(rc);
    if (st == status::Ok) st = dataVersion(version);
    Query end(stmt(st == status::Ok ? Commit : Rollback));
    end.step();
    return st;
}

// A missing id gives found false with Ok; a stored form that fails to unpack gives IoError.
int16_t Store::fetch(int64_t id, std::string &data, bool &found)
{
    Query q(stmt(SelectData));
    q.bind(1, id);
    const int rc = q.step();
    found = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE) return status::Ok;
    if (rc != SQLITE_ROW) return statusOf(rc);
    return readStored(q.blob(0), data) ? status::Ok : statusOf(SQLITE_CORRUPT);
}

int16_t Store::seekKey(int key, std::string_view value, int64_t id, std::string &outValue, int64_t &outId,
                       std::string &data, bool &found)
{
    Query q(stmt(SeekKey));
    // Only the statement's first row is used: its key value, id and record.
    q.bind(1, int64_t(key)).bind(2, value.data(), value.size()).bind(3, id);
    const int rc = q.step();
    found = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE) return status::Ok;
    if (rc != SQLITE_ROW) return statusOf(rc);
    const std::string_view v = q.blob(0);
    if (v.size() > kMaxKeyBytes) return statusOf(SQLITE_CORRUPT);
    outValue.assign(v);
    outId = q.int64(1);
    return readStored(q.blob(2), data) ? status::Ok : statusOf(SQLITE_CORRUPT);
}

int16_t Store::walkKey(int key, std::size_t head, const std::function<void(std::size_t, std::string_view)> &visit)
{
    {
        Query begin(stmt(Begin));
        if (const int rc = begin.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    // Two scans in the order of their tables: the key's ids give each record its rank, then the
    // records follow in id order. Reading the records in key order would jump over the whole file.
    int rc;
    // Example: key order gives ids 7, 3, 5, recorded as (7,0), (3,1), (5,2). Sorted by id they
    // become (3,1), (5,2), (7,0), so the record scan visits ranks 1, 2, 0.
    std::vector<std::pair<int64_t, std::size_t>> ranks;  // (id, rank in key order), sorted by id
    {
        Query q(stmt(WalkKey));
        q.bind(1, int64_t(key));
        while ((rc = q.step()) == SQLITE_ROW) ranks.emplace_back(q.int64(0), ranks.size());
    }
    std::sort(ranks.begin(), ranks.end());
    std::size_t found = 0;
    if (rc == SQLITE_DONE) {
        // A packed record's head is known only once it is unpacked, which SQL cannot do.
        Query q(stmt(packedRecords_ ? LoadRecords : RecordHeads));
        // Unpacked records are cut to head bytes in SQL; packed records come whole and are cut by
        // readStored.
        if (!packedRecords_) q.bind(1, static_cast<int64_t>(head));
        auto next = ranks.begin();
        // next only moves forward, so this merge needs the record rows in ascending id. Records
        // that no key entry names are passed over.
        while ((rc = q.step()) == SQLITE_ROW) {
            const int64_t id = q.int64(0);
            while (next != ranks.end() && next->first < id) ++next;
            if (next != ranks.end() && next->first == id) {
                if (!readStored(q.blob(1), unpacked_, head)) {
                    rc = SQLITE_CORRUPT;
                    break;
                }
                // The view given to visit points into unpacked_ and changes with the next record.
                visit(next->second, unpacked_);
                ++found;
            }
        }
    }
    // A key entry without its record: the file is damaged.
    if (rc == SQLITE_DONE && found != ranks.size()) rc = SQLITE_CORRUPT;
    const int16_t st = rc == SQLITE_DONE ? status::Ok : statusOf(rc);
    Query end(stmt(st == status::Ok ? Commit : Rollback));
    end.step();
    return st;
}

int16_t Store::lastId(int64_t &id)
{
    Query q(stmt(LastId));
    const int rc = q.step();
    // An empty table gives id 0 with Ok.
    id = rc == SQLITE_ROW ? q.int64(0) : 0;
    return (rc == SQLITE_ROW || rc == SQLITE_DONE) ? status::Ok : statusOf(rc);
}

}  // namespace btr::detail
