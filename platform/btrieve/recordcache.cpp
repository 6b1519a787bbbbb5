#include "platform/btrieve/internal/recordcache.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace btr::detail {

namespace {

constexpr std::size_t kBlockBytes = std::size_t(1) << 20;
constexpr std::size_t kMinZeroRun = 8;

// Packed form: runs of [literal count u16][zero count u16][literal bytes] until the length is reached.
void putU16(unsigned char *&p, std::size_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p += 2;
}

std::size_t getU16(const unsigned char *&p)
{
    const std::size_t v = p[0] | (std::size_t(p[1]) << 8);
    p += 2;
    return v;
}

// The end of the run of zero bytes starting at i, eight at a time: a dictionary record's zero tails
// are long.
std::size_t zeroRunEnd(const unsigned char *data, std::size_t i, std::size_t length)
{
    for (uint64_t word; i + 8 <= length; i += 8) {
        std::memcpy(&word, data + i, 8);
        if (word != 0) break;
    }
    while (i < length && data[i] == 0) ++i;
    return i;
}

std::size_t pack(const unsigned char *data, std::size_t length, unsigned char *out)
{
    unsigned char *p = out;
    std::size_t i = 0;
    while (i < length) {
        const std::size_t start = i;
        std::size_t zeros = 0;
        while (i < length) {
            const void *zero = std::memchr(data + i, 0, length - i);
            if (!zero) {
                i = length;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const unsigned char *>(zero) - data);
            const std::size_t j = zeroRunEnd(data, i, length);
            if (j - i >= kMinZeroRun || j == length) {
                zeros = j - i;
                break;
            }
            i = j;
        }
        const std::size_t literal = i - start;
        putU16(p, literal);
        putU16(p, zeros);
        std::memcpy(p, data + start, literal);
        p += literal;
        i += zeros;
    }
    return static_cast<std::size_t>(p - out);
}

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
    erase(id);
    // Every run but the last ends in at least kMinZeroRun zeros, which bounds the headers.
    const std::size_t worst = sizeof(Entry) + length + 4 * (length / kMinZeroRun + 2);
    const bool kept = !full() && keeps(id);
    unsigned char *p;
    if (kept) {
        p = allocate(worst);
    } else {
        scratch_.resize(worst + 8);
        p = scratch_.data();
    }
    const std::size_t packed = pack(data, length, p + sizeof(Entry));
    Entry *e = new (p) Entry{static_cast<uint32_t>(packed), static_cast<uint16_t>(length), scanned, 0};
    if (!kept) return e;
    blockUsed_ -= ((worst + 7) & ~std::size_t(7)) - ((sizeof(Entry) + packed + 7) & ~std::size_t(7));
    if (uint64_t(id) >= table_.size()) table_.resize(static_cast<std::size_t>(id) + 1, nullptr);
    table_[static_cast<std::size_t>(id)] = e;
    ++count_;
    return e;
}

const RecordCache::Entry *RecordCache::gather(int64_t id, const Entry &scanned)
{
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
    blocks_.clear();
    blockUsed_ = 0;
    arenaBytes_ = 0;
}

void RecordCache::unpack(const Entry &entry, unsigned char *out, std::size_t count)
{
    const unsigned char *p = entry.packed();
    std::size_t at = 0;
    while (at < count) {
        const std::size_t literal = getU16(p);
        const std::size_t zeros = getU16(p);
        const std::size_t l = std::min(literal, count - at);
        std::memcpy(out + at, p, l);
        at += l;
        p += literal;
        const std::size_t z = std::min(zeros, count - at);
        std::memset(out + at, 0, z);
        at += z;
    }
}

std::size_t RecordCache::memoryBytes() const
{
    return arenaBytes_ + table_.capacity() * sizeof(table_[0]) + blocks_.capacity() * sizeof(blocks_[0]) +
           scratch_.capacity();
}

}  // namespace btr::detail
