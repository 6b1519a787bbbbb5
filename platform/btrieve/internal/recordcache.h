#pragma once
// Stored bytes of a file's records (read in one scan of the file, or one by one when first asked
// for), so that reading a record costs no SQL. A record is kept with its runs of eight or more zero
// bytes left out (a dictionary record is mostly the zero tail of its fixed-width fields: 215 bytes
// shrink to about 40), in blocks of one arena, and found through a table indexed by record id (ids
// are handed out in insertion order and never reused, so the table is dense: 8 bytes a record, one
// cache miss to the slot and one to the record).
//
// Records loaded in one scan of the file (put with `scanned`) lie in file order, which scatters the
// few a run of reads touches over the whole arena. The first read of such a record copies it next to
// the records read before it (take), so that the records in use lie close together, as if each had
// been read on demand, and fewer reads miss the processor's caches.
//
// The arena has a budget. Past it the cache keeps what it holds and stops taking records: a record
// that is not kept is packed into a scratch entry that the next put overwrites. Dropping everything
// instead would throw away a file's records loaded in one scan at the first read that misses.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace btr::detail {

class RecordCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(256) << 20;

    explicit RecordCache(std::size_t budgetBytes = kDefaultBudget);
    RecordCache(RecordCache &&) noexcept = default;
    RecordCache &operator=(RecordCache &&) noexcept = default;

    // A record, followed in the arena by its packed bytes.
    struct Entry {
        uint32_t packedLength;
        uint16_t length;  // the record's stored length
        uint8_t scanned;  // put by the scan of the file and not yet taken
        uint8_t unused;
        const unsigned char *packed() const { return reinterpret_cast<const unsigned char *>(this + 1); }
    };

    const Entry *find(int64_t id) const
    {
        return id > 0 && uint64_t(id) < table_.size() ? table_[static_cast<std::size_t>(id)] : nullptr;
    }
    // The entry for a read: a scanned record is first copied next to the records taken before it
    // (while the budget allows).
    const Entry *take(int64_t id)
    {
        const Entry *e = find(id);
        return e && e->scanned ? gather(id, *e) : e;
    }
    // Keeps the record and returns its entry. When it is not kept (the budget is spent, or the id lies
    // so far beyond the others that the table would be mostly empty) the entry is a scratch copy, good
    // until the next put. Null only for a record over 65535 bytes. Ids are positive.
    const Entry *put(int64_t id, const unsigned char *data, std::size_t length, bool scanned = false);
    void erase(int64_t id);
    void clear();

    bool empty() const { return count_ == 0; }
    bool full() const { return arenaBytes_ >= budget_; }
    std::size_t size() const { return count_; }

    // Writes the first `count` bytes of the record (count <= entry.length).
    static void unpack(const Entry &entry, unsigned char *out, std::size_t count);

    std::size_t memoryBytes() const;

private:
    bool keeps(int64_t id) const;
    const Entry *gather(int64_t id, const Entry &scanned);
    unsigned char *allocate(std::size_t bytes);

    std::vector<const Entry *> table_;  // by id; null = not kept
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t arenaBytes_ = 0;
    std::size_t budget_;
    std::vector<unsigned char> scratch_;
};

}  // namespace btr::detail
