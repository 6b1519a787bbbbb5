#pragma once
// One record file of this process: its SQLite store and the in-memory state that answers reads (an
// ordered index per key, built once the key's reads through SQL have cost about what building it
// does, and the cache of record bytes, filled in one scan of the file when the first index is built). Every position
// block open on the file shares this object, so a write through one is seen by all.
//
// The in-memory state belongs to one data version of the file. When another process has committed
// since (SQLite's data version moved), it is dropped and rebuilt on demand; this is checked when a
// file is opened again, inside every write, at a look-up at most every 100 ms, and whenever a read has
// to go to SQLite anyway.
//
// Inserts gather in the store's batch. Any other use of the file commits the batch first: a read, an
// update, a delete, a look at the data version, the close.
//
// At the last close the store is closed, and the state can be kept (retire) for a later open in the
// same process (resume), which keeps it when the file's stamp is still the one of that close.

#include "platform/btrieve/internal/keyindex.h"
#include "platform/btrieve/internal/recordcache.h"
#include "platform/btrieve/internal/store.h"
#include "platform/btrieve/keydef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace btr::detail {

// A read found the file changed by another process: the state was dropped, start the read again.
constexpr int16_t kStateDropped = -1;

class RecordFile {
public:
    static int16_t open(const std::string &path, std::unique_ptr<RecordFile> &out);
    ~RecordFile();  // commits a batch that no close committed
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const FileSpec &spec() const { return spec_; }

    // Looks at the data version if the last look is older than 100 ms (always when `force`).
    int16_t noticeForeignWrites(bool force);

    // Whether a read on the key should use its index (building it): when it is built, or once reads
    // through SQL have cost about what building it would. A large file's index and records are not
    // read for a few look-ups (a term check's candidates); a file of a few hundred records builds at
    // once.
    bool wantsIndex(int key);
    // One read through SQL without the index: the key's first entry after (value, id) (id INT64_MIN:
    // at or after value) and its record's bytes.
    int16_t seekThroughSql(int key, std::string_view value, int64_t id, std::string &outValue, int64_t &outId,
                           std::string &data, bool &found);

    // The key's index, built from SQLite at its first use. Can answer kStateDropped.
    int16_t index(int key, const KeyIndex *&out)
    {
        if (store_->batchOpen() || !indexes_[key]) return buildIndex(key, out);
        out = indexes_[key].get();
        return 0;
    }
    // The record's bytes, from the cache or else from SQLite. Can answer kStateDropped.
    int16_t record(int64_t id, const RecordCache::Entry *&out)
    {
        if ((out = cache_.take(id))) return 0;
        return fetch(id, out);
    }

    int16_t insert(const unsigned char *data, std::size_t length, int64_t &id);
    int16_t update(int64_t id, const unsigned char *data, std::size_t length);
    int16_t erase(int64_t id);

    // Commits the batch of inserts, if one is open.
    int16_t settle();

    // btr::walkKey, after the batch is committed.
    int16_t walkKey(int key, std::size_t head, const std::function<void(std::size_t, std::string_view)> &visit);

    // Companion data (btr::readCompanion, btr::writeCompanion), after the batch is committed.
    int16_t readCompanion(const std::string &name, std::string &data, bool &found);
    int16_t writeCompanion(const std::string &name, const void *data, std::size_t length);

    // The last close: commits the batch (its status is the answer) and closes the store. `keep`
    // tells whether the state is worth keeping for a later open: it is not empty and no other
    // process wrote since it was read.
    int16_t retire(bool &keep);
    // Opens the store again for a retired state. The state stays if the file still carries the stamp
    // it had at the retirement, and is dropped otherwise.
    int16_t resume(const std::string &path);

    // Bytes held by the built indexes and the record cache.
    std::size_t memoryBytes() const;

private:
    RecordFile() = default;
    int16_t buildIndex(int key, const KeyIndex *&out);
    int16_t fetch(int64_t id, const RecordCache::Entry *&out);
    bool hasState() const;
    void dropState();
    // After SQLite was read or written at `version`: drops the state if it belongs to an older one.
    bool adoptVersion(int64_t version);

    std::unique_ptr<Store> store_;
    FileSpec spec_;
    std::vector<std::unique_ptr<KeyIndex>> indexes_;
    RecordCache cache_;
    int64_t version_ = 0;
    int64_t lastLookMs_ = 0;
    uint64_t stamp_ = 0;  // of the file when the state was retired
    std::string fetched_;
    std::vector<std::string> oldKeys_, newKeys_;
    int64_t sqlReadBudget_ = -1;     // reads through SQL a key may take before its index is built
    std::vector<int64_t> sqlReads_;  // per key
};

}  // namespace btr::detail
