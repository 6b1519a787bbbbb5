// The store's writes: the batch of inserts, updates and deletes. Every write transaction replaces the
// file's stamp, so that a state kept in memory since an earlier open can tell the file changed.

#include "platform/btrieve/internal/store.h"

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/internal/sqlite_query.h"
#include "platform/btrieve/internal/store_statements.h"

#include <algorithm>
#include <new>

namespace btr::detail {

// A write transaction that rolls back unless committed.
class Transaction {
public:
    // Begins an immediate transaction at construction; when that fails, status() reports why and
    // open_ stays false, so the destructor issues no rollback.
    explicit Transaction(Store &store) : store_(store)
    {
        Query q(store_.stmt(Store::BeginImmediate));
        status_ = statusOf(q.step());
        open_ = status_ == status::Ok;
    }
    // Rolls back on every path that leaves scope without a successful commit, which is how the
    // early returns in update and erase discard their partial writes.
    ~Transaction()
    {
        if (open_) Query(store_.stmt(Store::Rollback)).step();
    }
    int16_t status() const { return status_; }
    // open_ is cleared only when the commit succeeds, so a failed commit still ends in a rollback
    // when the object is destroyed.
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

// Replaces the stamp with a fresh value from newStamp inside the current transaction; beginBatch,
// update and erase each call it once, so every write transaction changes the stamp.
int16_t Store::writeStamp()
{
    Query q(stmt(WriteStamp));
    q.bind(1, static_cast<int64_t>(newStamp()));
    const int rc = q.step();
    return rc == SQLITE_DONE ? status::Ok : statusOf(rc);
}

// Sets taken when the KeyTaken statement yields a row for this key number, value and id; insert
// passes 0 as the id, update passes the record's own id. Both a row and no row count as success;
// any other result is an error and leaves taken false.
int16_t Store::keyTaken(int key, const std::string &value, int64_t id, bool &taken)
{
    Query q(stmt(KeyTaken));
    q.bind(1, int64_t(key)).bind(2, value).bind(3, id);
    const int rc = q.step();
    taken = rc == SQLITE_ROW;
    return (rc == SQLITE_ROW || rc == SQLITE_DONE) ? status::Ok : statusOf(rc);
}

// Reads the record into scratch_ and cuts each key's value out of its bytes with storedKey; when
// the record is missing, found is false, keys is left untouched and the status is still Ok.
int16_t Store::keysOf(int64_t id, std::vector<std::string> &keys, bool &found)
{
    if (const int16_t st = fetch(id, scratch_, found); st != status::Ok || !found) return st;
    keys.resize(spec_.keys.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(scratch_.data());
    for (std::size_t k = 0; k < keys.size(); ++k) storedKey(spec_.keys[k], bytes, scratch_.size(), keys[k]);
    return status::Ok;
}

// When only is given, it must hold at least keys.size() entries and selects which key numbers are
// written. The first failing statement stops the loop with earlier keys already written, so
// callers run it inside a transaction that rolls back on failure.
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

// A batch is an immediate transaction left open across many inserts until commitBatch.
// writerCache_ becomes true only once kWriterCache succeeds, so a failure is retried at the next
// batch. The version is read and the stamp replaced at the start, making the batch one write
// transaction.
int16_t Store::beginBatch(int64_t nowMs)
{
    if (!writerCache_) writerCache_ = execAll(db_, kWriterCache) == SQLITE_OK;
    {
        Query q(stmt(BeginImmediate));
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    batch_ = Batch{true, 0, nowMs, 0};
    int16_t st = dataVersion(batch_.version);
    if (st == status::Ok) st = writeStamp();
    // Rolls back the just-begun transaction so a failed start leaves no transaction open.
    if (st != status::Ok) rollBackBatch();
    return st;
}

// Sorting by key number, then value, then id orders the inserts along the keys table's primary
// key. Whole runs of kKeyRun go through one multi-row statement and the remainder one at a time;
// row r of a run binds parameters 3r+1 to 3r+3, so row 1 takes 4, 5 and 6.
int16_t Store::writePendingKeys()
{
    std::sort(pendingKeys_.begin(), pendingKeys_.end(), [](const PendingKey &a, const PendingKey &b) {
        if (a.keyno != b.keyno) return a.keyno < b.keyno;
        if (const int c = a.value.compare(b.value); c != 0) return c < 0;
        return a.id < b.id;
    });
    std::size_t i = 0;
    for (; i + kKeyRun <= pendingKeys_.size(); i += kKeyRun) {
        Query q(stmt(InsertKeyRun));
        for (int r = 0; r < kKeyRun; ++r) {
            const PendingKey &key = pendingKeys_[i + r];
            q.bind(3 * r + 1, int64_t(key.keyno)).bind(3 * r + 2, key.value).bind(3 * r + 3, key.id);
        }
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    for (; i < pendingKeys_.size(); ++i) {
        const PendingKey &key = pendingKeys_[i];
        Query q(stmt(InsertKey));
        q.bind(1, int64_t(key.keyno)).bind(2, key.value).bind(3, key.id);
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    // Cleared only after every key is written; on failure the queue is left for rollBackBatch to
    // clear.
    pendingKeys_.clear();
    return status::Ok;
}

void Store::rollBackBatch()
{
    pendingKeys_.clear();
    // Some failures (a full disk, an I/O error) make SQLite roll the transaction back itself.
    if (!sqlite3_get_autocommit(db_)) Query(stmt(Rollback)).step();
    batch_ = Batch{};
}

// A batch that is not open leaves nothing to commit. The queued keys are written before COMMIT, so
// records and keys land together; any failure rolls back the whole batch, queued keys included.
int16_t Store::commitBatch()
{
    if (!batch_.open) return status::Ok;
    int16_t st = writePendingKeys();
    if (st == status::Ok) {
        Query q(stmt(Commit));
        st = statusOf(q.step());
    }
    if (st == status::Ok) {
        batch_ = Batch{};
        return status::Ok;
    }
    rollBackBatch();
    return st;
}

// Key values are derived before a batch is opened, and a unique key already taken returns
// DuplicateKey before anything of the record is written. When deferKeys_ is set, the keys are
// queued for writePendingKeys; otherwise they are written with the record. batchLost reports that
// earlier records of the batch were lost.
int16_t Store::insert(const unsigned char *data, std::size_t length, int64_t &id, std::vector<std::string> &keys,
                      int64_t &version, bool &batchLost)
{
    batchLost = false;
    if (readOnly_) return writeRefusal_;
    keys.resize(spec_.keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) storedKey(spec_.keys[k], data, length, keys[k]);
    if (!batch_.open) {
        if (const int16_t st = beginBatch(monotonicMs()); st != status::Ok) return st;
    }
    version = batch_.version;
    int16_t st = status::Ok;
    // Keys that allow duplicates are not checked, and the loop stops at the first error.
    for (std::size_t k = 0; k < keys.size() && st == status::Ok; ++k) {
        if (spec_.keys[k].duplicates) continue;
        bool taken = false;
        st = keyTaken(int(k), keys[k], 0, taken);
        if (st == status::Ok && taken) return status::DuplicateKey;  // nothing of it was written
    }
    bool recordWritten = false;
    std::size_t keysWritten = 0;
    if (st == status::Ok) {
        const std::string_view stored = storedForm(data, length);
        Query q(stmt(InsertRecord));
        q.bind(1, stored.data(), stored.size());
        const int rc = q.step();
        st = rc == SQLITE_DONE ? status::Ok : statusOf(rc);
        recordWritten = st == status::Ok;
    }
    // Read right after InsertRecord on the same connection, so it is the new record's id.
    if (st == status::Ok) id = sqlite3_last_insert_rowid(db_);
    if (st == status::Ok && deferKeys_) {
        // Nothing of them is in SQLite yet: a failure here leaves only the record to take back.
        const std::size_t before = pendingKeys_.size();
        try {
            for (std::size_t k = 0; k < keys.size(); ++k) pendingKeys_.push_back({int(k), id, keys[k]});
        } catch (const std::bad_alloc &) {
            // Dropping any entries pushed before the allocation failed keeps the queue free of a
            // partial record; the failure is reported as IoError.
            pendingKeys_.resize(before);
            st = status::IoError;
        }
    } else if (st == status::Ok && !keys.empty()) {
        // One statement: it writes all of the record's key values or, failing, none.
        Query q(stmt(InsertAllKeys));
        // Parameters 1 to n take the key values in key order and n+1 the id; with three keys the
        // id is bound to parameter 4.
        for (std::size_t k = 0; k < keys.size(); ++k) q.bind(int(k) + 1, keys[k]);
        q.bind(int(keys.size()) + 1, id);
        if (const int rc = q.step(); rc != SQLITE_DONE)
            st = statusOf(rc);
        else
            keysWritten = keys.size();
    }
    if (st == status::Ok) {
        ++batch_.count;
        return status::Ok;
    }

    // The record failed part way. Unless SQLite already cancelled the transaction, take back what
    // was written of it and commit the earlier records, which their inserts reported as stored.
    const bool hadRecords = batch_.count > 0;
    // Autocommit being on means SQLite already ended the transaction, so there is nothing to take
    // back and nothing to commit.
    bool undone = !sqlite3_get_autocommit(db_);
    if (undone && recordWritten) {
        for (std::size_t k = 0; k < keysWritten && undone; ++k) {
            Query q(stmt(DeleteKey));
            q.bind(1, int64_t(k)).bind(2, keys[k]).bind(3, id);
            undone = q.step() == SQLITE_DONE;
        }
        if (undone) {
            Query q(stmt(DeleteRecord));
            q.bind(1, id);
            undone = q.step() == SQLITE_DONE;
        }
    }
    // If taking the record back or committing the earlier records fails, everything is rolled
    // back; batchLost is set only when the batch held records reported as stored.
    if (!undone || commitBatch() != status::Ok) {
        rollBackBatch();
        batchLost = hadRecords;
    }
    return st;
}

// Runs in its own transaction: the record must exist, and only keys whose value changed are
// checked, removed and re-added.
int16_t Store::update(int64_t id, const unsigned char *data, std::size_t length, std::vector<std::string> &oldKeys,
                      std::vector<std::string> &newKeys, int64_t &version)
{
    if (readOnly_) return writeRefusal_;
    newKeys.resize(spec_.keys.size());
    for (std::size_t k = 0; k < newKeys.size(); ++k) storedKey(spec_.keys[k], data, length, newKeys[k]);
    Transaction t(*this);
    if (t.status() != status::Ok) return t.status();
    if (const int16_t st = dataVersion(version); st != status::Ok) return st;
    bool found = false;
    if (const int16_t st = keysOf(id, oldKeys, found); st != status::Ok) return st;
    if (!found) return status::InvalidPositioning;
    // Example: with key 0 unchanged and key 1 changed, only key 1 must be modifiable and free, and
    // only its entry is replaced.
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
        const std::string_view stored = storedForm(data, length);
        Query q(stmt(UpdateRecord));
        q.bind(1, id).bind(2, stored.data(), stored.size());
        if (const int rc = q.step(); rc != SQLITE_DONE) return statusOf(rc);
    }
    if (const int16_t st = removeKeys(oldKeys, id, &changed); st != status::Ok) return st;
    if (const int16_t st = addKeys(newKeys, id, &changed); st != status::Ok) return st;
    if (const int16_t st = writeStamp(); st != status::Ok) return st;
    return t.commit();
}

// Deletes the record and every one of its key entries in one transaction; oldKeys hands the caller
// the deleted record's key values, and a missing id gives InvalidPositioning.
int16_t Store::erase(int64_t id, std::vector<std::string> &oldKeys, int64_t &version)
{
    if (readOnly_) return writeRefusal_;
    Transaction t(*this);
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
    if (const int16_t st = writeStamp(); st != status::Ok) return st;
    return t.commit();
}

}  // namespace btr::detail
