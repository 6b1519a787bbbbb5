#include "recordcache.h"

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

std::size_t pack(const unsigned char *data, std::size_t length, unsigned char *out)
{
    unsigned char *p = out;
    std::size_t i = 0;
    while (i < length) {
        const std::size_t start = i;
        std::size_t zeros = 0;
        while (i < length) {
            if (data[i] == 0) {
                std::size_t j = i;
                while (j < length && data[j] == 0) ++j;
                if (j - i >= kMinZeroRun || j == length) {
                    zeros = j - i;
                    break;
                }
                i = j;
            } else {
                ++i;
            }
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

std::size_t RecordCache::home(int64_t id) const
{
    return static_cast<std::size_t>((uint64_t(id) * 0x9E3779B97F4A7C15ull) >> shift_);
}

const RecordCache::Entry *RecordCache::find(int64_t id) const
{
    if (slots_.empty()) return nullptr;
    for (std::size_t i = home(id);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].id == id) return slots_[i].entry;
        if (slots_[i].id == 0) return nullptr;
    }
}

void RecordCache::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{0, nullptr});
    shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(slots_.size()));
    for (const Slot &s : old) {
        if (s.id == 0) continue;
        std::size_t i = home(s.id);
        while (slots_[i].id != 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
    }
}

unsigned char *RecordCache::allocate(std::size_t bytes)
{
    bytes = (bytes + 7) & ~std::size_t(7);  // entries stay aligned
    if (blocks_.empty() || blockUsed_ + bytes > kBlockBytes) {
        blocks_.push_back(std::make_unique<unsigned char[]>(kBlockBytes));
        blockUsed_ = 0;
        arenaBytes_ += kBlockBytes;
    }
    unsigned char *p = blocks_.back().get() + blockUsed_;
    blockUsed_ += bytes;
    return p;
}

const RecordCache::Entry *RecordCache::put(int64_t id, const unsigned char *data, std::size_t length)
{
    if (length > 0xFFFF || id <= 0) return nullptr;
    if (arenaBytes_ >= budget_) clear();
    erase(id);
    if ((count_ + 1) * 2 > slots_.size()) grow();
    // Every run but the last ends in at least kMinZeroRun zeros, which bounds the headers.
    const std::size_t worst = sizeof(Entry) + length + 4 * (length / kMinZeroRun + 2);
    unsigned char *p = allocate(worst);
    const std::size_t packed = pack(data, length, p + sizeof(Entry));
    blockUsed_ -= ((worst + 7) & ~std::size_t(7)) - ((sizeof(Entry) + packed + 7) & ~std::size_t(7));
    Entry *e = new (p) Entry{static_cast<uint32_t>(packed), static_cast<uint16_t>(length), 0};
    std::size_t i = home(id);
    while (slots_[i].id != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = Slot{id, e};
    ++count_;
    return e;
}

// Linear probing: the entries after a freed slot move back where their probe sequence allows.
void RecordCache::erase(int64_t id)
{
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(id);
    while (slots_[i].id != id) {
        if (slots_[i].id == 0) return;
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{0, nullptr};
    --count_;
    for (std::size_t j = (i + 1) & mask; slots_[j].id != 0; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j].id);
        // Slot j may move to the hole at i unless its home lies cyclically in (i, j].
        const bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        slots_[j] = Slot{0, nullptr};
        i = j;
    }
}

void RecordCache::clear()
{
    slots_.clear();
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
    return arenaBytes_ + slots_.capacity() * sizeof(Slot) + blocks_.capacity() * sizeof(blocks_[0]);
}

}  // namespace btr::detail
