#pragma once
// The durable side of a record file: one SQLite database holding
//   meta(name, value)         'format', 'version' (checked on open: 1 or 2), 'filespec' (the creation buffer) and
//                             'stamp' (a random number that every write transaction replaces, so that
//                             a state kept from an earlier open can tell whether the file changed)
//                             and 'companion:NAME' (data derived from the records, its first 8 bytes
//                             the stamp of the records it was made from; see btr::writeCompanion)
//   records(id, data)         each record's stored bytes, in version 2 in their packed form without
//                             the runs of zero bytes (record_packing.h), in version 1 as they are; id
//                             AUTOINCREMENT, so ids are never reused and follow insertion order
//   keys(keyno, value, id)    WITHOUT ROWID, primary key (keyno, value, id): per key an SQLite index of
//                             the folded, trimmed key values, equal values in insertion order
// in WAL mode with synchronous=NORMAL. Updates and deletes are one transaction each. Inserts gather in
// a batch: one transaction that the first insert opens and commitBatch() (or the batch's own bounds)
// commits; each insert inside it is whole or absent. In a file whose keys all allow duplicates, the
// batch's key values are written at its commit, sorted, inside the same transaction: inserted in
// order they touch each page of the key table once, where one by one they land all over it (a build's
// headword keys cost six times more). No one reads the key table of a batch before its commit (any
// read commits the batch first), and a commit that fails takes the whole batch back as before. Statements are prepared
// once per connection and take their values as bound parameters only.

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/keydef.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace btr::detail {

class KeyIndex;
class RecordCache;

// A batch of inserts is committed by the insert that makes it this long or this old.
constexpr int kBatchInserts = 50000;
constexpr int64_t kBatchMilliseconds = 2000;

// How many SQL statements this process ran (each execution counts once).
uint64_t statementCount();

class Store {
public:
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // Builds a new empty file under a temporary name beside `path` and renames it into place.
    // replace = false refuses an existing file (FileExists).
    static int16_t create(const std::string &path, const unsigned char *spec, std::size_t specLength, bool replace);
    static int16_t open(const std::string &path, std::unique_ptr<Store> &out);

    const FileSpec &spec() const { return spec_; }

    // SQLite's data version of this connection: it changes when another connection commits.
    int16_t dataVersion(int64_t &version);
    // The file's stamp (0 for a file written before stamps) and the data version, read together.
    int16_t readStamp(uint64_t &stamp, int64_t &version);
    // Reads the key's values in order into an empty index, in one read transaction whose data
    // version is returned; with `records`, the same transaction also reads every record into that
    // cache in one scan, until its budget is spent.
    int16_t loadKey(int key, KeyIndex &index, RecordCache *records, int64_t &version);
    int16_t fetch(int64_t id, std::string &data, bool &found);
    // The key's first entry after (value, id) in key order, with its record's bytes, in one
    // statement; found false past the last. With id INT64_MIN: the first entry at or after value.
    int16_t seekKey(int key, std::string_view value, int64_t id, std::string &outValue, int64_t &outId,
                    std::string &data, bool &found);
    // The first `head` bytes of every record with its rank in the key's order, the records in id
    // order, in one read transaction.
    int16_t walkKey(int key, std::size_t head, const std::function<void(std::size_t, std::string_view)> &visit);
    // The highest record id given so far (0 for an empty file): about the number of records.
    int16_t lastId(int64_t &id);
    // The companion data of that name, in one read transaction with the file's stamp: found only when
    // it was stored with the stamp the file carries now (and that stamp is not 0).
    int16_t readCompanion(const std::string &name, std::string &data, bool &found);
    // Stores the companion data with the file's stamp, in one transaction that keeps the stamp.
    int16_t writeCompanion(const std::string &name, const void *data, std::size_t length);

    // Folds the write-ahead log into the file. whole: all of it, waiting for readers as a write does,
    // and empties the log, so that the file can be moved away from it (FileInUse when a reader keeps
    // part of it); otherwise what no reader keeps, without waiting. Ok, or the disk's failure (DiskFull
    // when it has no room for the folded file), the file and its log staying as whole as before.
    int16_t foldLog(bool whole);
    // The file at `path` read alone, as if no log lay beside it: Ok when it is a record file whose
    // tables read whole, NotARecordFile when it is not, or the disk's failure.
    static int16_t checkAlone(const std::string &path);

    // The writes. `version` receives the data version seen inside the write transaction, so that the
    // caller can tell whether another process wrote since its in-memory state was read; the key
    // values are the stored (folded, trimmed) values of every key. Update and erase answer
    // InvalidPositioning when the record is gone; the caller commits a pending batch before them.
    //
    // Insert adds the record to the batch, opening one when none is open. A refused record
    // (DuplicateKey) leaves the batch as it was. Any other failure commits the batch's earlier
    // records at once; `batchLost` tells when that failed too and the whole batch is gone.
    int16_t insert(const unsigned char *data, std::size_t length, int64_t &id, std::vector<std::string> &keys,
                   int64_t &version, bool &batchLost);
    bool batchOpen() const { return batch_.open; }
    // The batch holds kBatchInserts records or began kBatchMilliseconds ago (`nowMs` on the
    // monotonic clock).
    bool batchDue(int64_t nowMs) const
    {
        return batch_.count >= kBatchInserts || nowMs - batch_.startMs >= kBatchMilliseconds;
    }
    // Commits the open batch, if any. On failure the batch is rolled back and gone.
    int16_t commitBatch();

    int16_t update(int64_t id, const unsigned char *data, std::size_t length, std::vector<std::string> &oldKeys,
                   std::vector<std::string> &newKeys, int64_t &version);
    int16_t erase(int64_t id, std::vector<std::string> &oldKeys, int64_t &version);

    enum Sql : int;

private:
    Store() = default;
    static int16_t openAs(const std::string &path, bool writable, std::unique_ptr<Store> &out);
    friend class Transaction;
    int16_t prepareAll();
    int16_t writeStamp();
    int16_t beginBatch(int64_t nowMs);
    void rollBackBatch();
    sqlite3_stmt *stmt(Sql which) { return statements_[which]; }
    int16_t keyTaken(int key, const std::string &value, int64_t id, bool &taken);
    int16_t keysOf(int64_t id, std::vector<std::string> &keys, bool &found);
    int16_t addKeys(const std::vector<std::string> &keys, int64_t id, const std::vector<bool> *only);
    int16_t removeKeys(const std::vector<std::string> &keys, int64_t id, const std::vector<bool> *only);
    int16_t writePendingKeys();
    // A record's bytes as the file stores them, and back (false: the stored form is damaged).
    std::string_view storedForm(const unsigned char *data, std::size_t length);
    bool readStored(std::string_view stored, std::string &data, std::size_t head = std::string::npos);

    struct Batch {
        bool open = false;
        int count = 0;
        int64_t startMs = 0;
        int64_t version = 0;
    };

    sqlite3 *db_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
    int16_t writeRefusal_ = status::AccessDenied;  // what a write answers when readOnly_
    bool packedRecords_ = false;                   // the file stores records packed (version 2)
    bool deferKeys_ = false;                       // no key is unique: a batch writes its key values at its commit
    struct PendingKey {
        int keyno;
        int64_t id;
        std::string value;
    };
    std::vector<PendingKey> pendingKeys_;
    bool writerCache_ = false;  // the larger page cache of a connection that has written a batch
    Batch batch_;
    FileSpec spec_;
    std::vector<sqlite3_stmt *> statements_;
    std::string scratch_;
    std::string packBuffer_;
    std::string unpacked_;
};

// SQLite result code to the record manager's status.
int16_t statusOf(int sqliteCode);

// The monotonic clock in milliseconds, read cheaply (resolution a few milliseconds).
int64_t monotonicMs();

// A fresh random stamp, never 0.
uint64_t newStamp();

}  // namespace btr::detail
