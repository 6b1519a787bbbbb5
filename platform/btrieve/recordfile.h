#pragma once
// One open record file of this process: its SQLite store and the in-memory state that answers reads
// (an ordered index per key, built at the key's first read, and the cache of record bytes). Every
// position block open on the file shares this object, so a write through one is seen by all.
//
// The in-memory state belongs to one data version of the file. When another process has committed
// since (SQLite's data version moved), it is dropped and rebuilt on demand; this is checked when a
// file is opened again, inside every write, at a look-up at most every 100 ms, and whenever a read has
// to go to SQLite anyway.

#include "keyindex.h"
#include "keyspec.h"
#include "recordcache.h"
#include "store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace btr::detail {

// A read found the file changed by another process: the state was dropped, start the read again.
constexpr int16_t kStateDropped = -1;

class RecordFile {
public:
    static int16_t open(const std::string &path, std::unique_ptr<RecordFile> &out);

    const FileSpec &spec() const { return store_->spec(); }

    // Looks at the data version if the last look is older than 100 ms (always when `force`).
    int16_t noticeForeignWrites(bool force);

    // The key's index, built from SQLite at its first use. Can answer kStateDropped.
    int16_t index(int key, const KeyIndex *&out);
    // The record's bytes, from the cache or else from SQLite. Can answer kStateDropped.
    int16_t record(int64_t id, const RecordCache::Entry *&out);

    int16_t insert(const unsigned char *data, std::size_t length, int64_t &id);
    int16_t update(int64_t id, const unsigned char *data, std::size_t length);
    int16_t erase(int64_t id);

private:
    RecordFile() = default;
    void dropState();
    // After SQLite was read or written at `version`: drops the state if it belongs to an older one.
    bool adoptVersion(int64_t version);

    std::unique_ptr<Store> store_;
    std::vector<std::unique_ptr<KeyIndex>> indexes_;
    RecordCache cache_;
    int64_t version_ = 0;
    int64_t lastLookMs_ = 0;
    std::string fetched_;
    std::vector<std::string> oldKeys_, newKeys_;
};

}  // namespace btr::detail
