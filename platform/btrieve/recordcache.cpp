/*
 * Keeps records packed in a bump arena of 1 MiB blocks and finds them through a table indexed
 * directly by record id. put packs into the arena when the cache is not full and the id is small
 * enough; otherwise it packs into a scratch buffer and hands back an entry that is not kept.
 * gather copies a scanned entry into the arena. Entries never move, so their pointers hold until
 * clear frees the blocks.
 */
#include "platform/btrieve/internal/recordcache.h"

#include "platform/btrieve/internal/record_packing.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace btr::detail {

namespace {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

}  // namespace

RecordCache::RecordCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

bool RecordCache::keeps(int64_t id) const
{
    // Ids run from 1 in insertion order; a table up to eight slots a record stays small next to the
    // records it finds.
    return uint64_t(id) < (uint64_t(count_) + 1) * 8 + (uint64_t(1) << 20);
}

unsigned char *RecordCache::allocate(std::size_t bytes)
{
    bytes = (bytes + 7) & ~std::size_t(7);  // entries stay aligned
    // A request that does not fit opens a new block and abandons the old block's unused tail;
    // arenaBytes_ counts whole blocks.
    if (blocks_.empty() || blockUsed_ + bytes > kBlockBytes) {
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes));
        blockUsed_ = 0;
        arenaBytes_ += kBlockBytes;
    }
    unsigned char *p = blocks_.back().get() + blockUsed_;
    blockUsed_ += bytes;
    return p;
}

const RecordCache::Entry *RecordCache::put(int64_t id, const unsigned char *data, std::size_t length, bool scanned)
{
    if (length > 0xFFFF || id <= 0) return nullptr;
    // Erasing first keeps count_ right when the id is already cached.
    erase(id);
    const std::size_t worst = sizeof(Entry) + packedBound(length);
    const bool kept = !full() && keeps(id);
    unsigned char *p;
    if (kept) {
        p = allocate(worst);
    } else {
        // This entry is overwritten by the next put that is not kept.
        scratch_.resize(worst + 8);
        p = scratch_.data();
    }
    const std::size_t packed = packRecord(data, length, p + sizeof(Entry));
    Entry *e = new (p) Entry{static_cast<uint32_t>(packed), static_cast<uint16_t>(length), scanned, 0};
    if (!kept) return e;
    // Gives back the part of the worst-case reservation that packing left unused, with both sides
    // rounded to 8 as allocate rounds. If worst rounds to 320 and the entry with its packed bytes
    // to 56, blockUsed_ drops by 264.
    blockUsed_ -= ((worst + 7) & ~std::size_t(7)) - ((sizeof(Entry) + packed + 7) & ~std::size_t(7));
    if (uint64_t(id) >= table_.size()) table_.resize(static_cast<std::size_t>(id) + 1, nullptr);
    table_[static_cast<std::size_t>(id)] = e;
    ++count_;
    return e;
}

const RecordCache::Entry *RecordCache::gather(int64_t id, const Entry &scanned)
{
    // When full, the scanned entry itself is returned, valid only as long as its own storage.
    if (full()) return &scanned;
    const std::size_t bytes = sizeof(Entry) + scanned.packedLength;
    auto *e = reinterpret_cast<Entry *>(allocate(bytes));
    std::memcpy(static_cast<void *>(e), &scanned, bytes);
    e->scanned = 0;
    table_[static_cast<std::size_t>(id)] = e;
    return e;
}

void RecordCache::erase(int64_t id)
{
    if (!find(id)) return;
    table_[static_cast<std::size_t>(id)] = nullptr;
    --count_;
}

void RecordCache::clear()
{
    table_ = {};
    count_ = 0;
    // Freeing the blocks leaves every Entry pointer handed out earlier dangling.
    blocks_.clear();
    blockUsed_ = 0;
    arenaBytes_ = 0;
}

void RecordCache::unpack(const Entry &entry, unsigned char *out, std::size_t count)
{
    unpackRecord(entry.packed(), out, count);
}

std::size_t RecordCache::memoryBytes() const
{
    // Counts capacities rather than sizes, so reserved but unused vector memory is included.
    return arenaBytes_ + table_.capacity() * sizeof(table_[0]) + blocks_.capacity() * sizeof(blocks_[0]) +
           scratch_.capacity();
}

}  // namespace btr::detail
