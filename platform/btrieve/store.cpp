#include "store.h"

#include "btrieve.h"
#include "keyindex.h"
#include "sqlite_query.h"

namespace btr::detail {

uint64_t statementCount() { return gStatementCount.load(std::memory_order_relaxed); }

int16_t statusOf(int sqliteCode)
{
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

enum Store::Sql : int {
    Begin,
    BeginImmediate,
    Commit,
    Rollback,
    DataVersion,
    LoadKey,
    SelectData,
    InsertRecord,
    InsertKey,
    DeleteKey,
    KeyTaken,
    UpdateRecord,
    DeleteRecord,
    SqlCount
};

namespace {

const char *const kStatements[Store::SqlCount] = {
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "PRAGMA data_version",
    "SELECT value, id FROM keys WHERE keyno = ?1 ORDER BY value, id",
    "SELECT data FROM records WHERE id = ?1",
    "INSERT INTO records(data) VALUES(?1)",
    "INSERT INTO keys(keyno, value, id) VALUES(?1, ?2, ?3)",
    "DELETE FROM keys WHERE keyno = ?1 AND value = ?2 AND id = ?3",
    "SELECT 1 FROM keys WHERE keyno = ?1 AND value = ?2 AND id <> ?3 LIMIT 1",
    "UPDATE records SET data = ?2 WHERE id = ?1",
    "DELETE FROM records WHERE id = ?1",
};

}  // namespace

// A write transaction that rolls back unless committed.
class Transaction {
public:
    Transaction(Store &store, Store::Sql begin) : store_(store)
    {
        Query q(store_.stmt(begin));
        status_ = statusOf(q.step());
        open_ = status_ == status::Ok;
    }
    ~Transaction()
    {
        if (open_) Query(store_.stmt(Store::Rollback)).step();
    }
    int16_t status() const { return status_; }
    int16_t commit()
    {
        Query q(store_.stmt(Store::Commit));
        const int16_t st = statusOf(q.step());
        if (st == status::Ok) open_ = false;
        return st;
    }

private:
    Store &store_;
    int16_t status_ = status::Ok;
    bool open_ = false;
};

Store::~Store()
{
    for (sqlite3_stmt *s : statements_) sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

int16_t Store::prepareAll()
{
    statements_.assign(SqlCount, nullptr);
    for (int i = 0; i < SqlCount; ++i) {
        const int rc = sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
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

int16_t Store::loadKey(int key, KeyIndex &index, int64_t &version)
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
            if (value.size() > kMaxKeyBytes) {
                rc = SQLITE_CORRUPT;
                break;
            }
            index.append(value, q.int64(1));
        }
    }
    int16_t st = rc == SQLITE_DONE ? status::Ok : statusOf(rc);
    if (st == status::Ok) st = dataVersion(version);
    Query end(stmt(st == status::Ok ? Commit : Rollback));
    end.step();
    return st;
}

int16_t Store::fetch(int64_t id, std::string &data, bool &found)
{
    Query q(stmt(SelectData));
    q.bind(1, id);
    const int rc = q.step();
    found = rc == SQLITE_ROW;
    if (rc == SQLITE_DONE) return status::Ok;
    if (rc != SQLITE_ROW) return statusOf(rc);
    data.assign(q.blob(0));
    return status::Ok;
}

int16_t Store::keyTaken(int key, const std::string &value, int64_t id, bool &taken)
{
    Query q(stmt(KeyTaken));
    q.bind(1, int64_t(key)).bind(2, value).bind(3, id);
    const int rc = q.step();
    taken = rc == SQLITE_ROW;
    return (rc == SQLITE_ROW || rc == SQLITE_DONE) ? status::Ok : statusOf(rc);
}

int16_t Store::keysOf(int64_t id, std::vector<std::string> &keys, bool &found)
{
    if (const int16_t st = fetch(id, scratch_, found); st != status::Ok || !found) return st;
    keys.resize(spec_.keys.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(scratch_.data());
    for (std::size_t k = 0; k < keys.size(); ++k) storedKey(spec_.keys[k], bytes, scratch_.size(), keys[k]);
    return status::Ok;
}

int16_t Store::addKeys(const std::vector<std::string> &keys, int64_t id, const std::vector<bool> *only)
{
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (only && !(*only)[k]) continue;
        Query q(stmt(InsertKey));
        q.bind(1, int64_t(k)).bind(2, keys[k]).bind(3, id);
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    return status::Ok;
}

int16_t Store::removeKeys(const std::vector<std::string> &keys, int64_t id, const std::vector<bool> *only)
{
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (only && !(*only)[k]) continue;
        Query q(stmt(DeleteKey));
        q.bind(1, int64_t(k)).bind(2, keys[k]).bind(3, id);
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    return status::Ok;
}

int16_t Store::insert(const unsigned char *data, std::size_t length, int64_t &id, std::vector<std::string> &keys,
                      int64_t &version)
{
    if (readOnly_) return status::AccessDenied;
    keys.resize(spec_.keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) storedKey(spec_.keys[k], data, length, keys[k]);
    Transaction t(*this, BeginImmediate);
    if (t.status() != status::Ok) return t.status();
    if (const int16_t st = dataVersion(version); st != status::Ok) return st;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (spec_.keys[k].duplicates) continue;
        bool taken = false;
        if (const int16_t st = keyTaken(int(k), keys[k], 0, taken); st != status::Ok) return st;
        if (taken) return status::DuplicateKey;
    }
    {
        Query q(stmt(InsertRecord));
        q.bind(1, data, length);
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    id = sqlite3_last_insert_rowid(db_);
    if (const int16_t st = addKeys(keys, id, nullptr); st != status::Ok) return st;
    return t.commit();
}

int16_t Store::update(int64_t id, const unsigned char *data, std::size_t length, std::vector<std::string> &oldKeys,
                      std::vector<std::string> &newKeys, int64_t &version)
{
    if (readOnly_) return status::AccessDenied;
    newKeys.resize(spec_.keys.size());
    for (std::size_t k = 0; k < newKeys.size(); ++k) storedKey(spec_.keys[k], data, length, newKeys[k]);
    Transaction t(*this, BeginImmediate);
    if (t.status() != status::Ok) return t.status();
    if (const int16_t st = dataVersion(version); st != status::Ok) return st;
    bool found = false;
    if (const int16_t st = keysOf(id, oldKeys, found); st != status::Ok) return st;
    if (!found) return status::InvalidPositioning;
    std::vector<bool> changed(newKeys.size());
    for (std::size_t k = 0; k < newKeys.size(); ++k) {
        changed[k] = oldKeys[k] != newKeys[k];
        if (!changed[k]) continue;
        if (!spec_.keys[k].modifiable) return status::KeyNotModifiable;
        if (spec_.keys[k].duplicates) continue;
        bool taken = false;
        if (const int16_t st = keyTaken(int(k), newKeys[k], id, taken); st != status::Ok) return st;
        if (taken) return status::DuplicateKey;
    }
    {
        Query q(stmt(UpdateRecord));
        q.bind(1, id).bind(2, data, length);
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    if (const int16_t st = removeKeys(oldKeys, id, &changed); st != status::Ok) return st;
    if (const int16_t st = addKeys(newKeys, id, &changed); st != status::Ok) return st;
    return t.commit();
}

int16_t Store::erase(int64_t id, std::vector<std::string> &oldKeys, int64_t &version)
{
    if (readOnly_) return status::AccessDenied;
    Transaction t(*this, BeginImmediate);
    if (t.status() != status::Ok) return t.status();
    if (const int16_t st = dataVersion(version); st != status::Ok) return st;
    bool found = false;
    if (const int16_t st = keysOf(id, oldKeys, found); st != status::Ok) return st;
    if (!found) return status::InvalidPositioning;
    {
        Query q(stmt(DeleteRecord));
        q.bind(1, id);
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    if (const int16_t st = removeKeys(oldKeys, id, nullptr); st != status::Ok) return st;
    return t.commit();
}

}  // namespace btr::detail
