// The headword table: its build from the records, its stored form and the narrowing of a key range.

#include "lib/dictdb/internal/headword_table.h"

#include "lib/dictdb/dllqv5.h"

#include "platform/btrieve/btrieve.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace dllqv5 {

namespace {

constexpr char kMagic[8] = {'Q', 'V', '5', 'H', 'W', 'T', '0', '1'};
constexpr std::size_t kMaxEntryBytes = 1 + sizeof(DicRecord::Midashi);

inline unsigned char fold(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

// A-Z to a-z in every byte of v but its top one, eight bytes at a time.
inline uint64_t foldBelowTop(uint64_t v)
{
    constexpr uint64_t ones = 0x0101010101010101ull, high = ones * 0x80;
    const uint64_t low7 = v & ~high;                        // no carry crosses a byte below
    const uint64_t fromA = low7 + ones * (0x80 - 'A');      // bit 7 set where low7 >= 'A'
    const uint64_t pastZ = low7 + ones * (0x80 - 'Z' - 1);  // bit 7 set where low7 > 'Z'
    const uint64_t upper = fromA & ~pastZ & ~v & high & 0x00FFFFFFFFFFFFFFull;
    return v | (upper >> 2);  // bit 7 becomes bit 5: + 32
}

// The first 8 bytes at data, of which length belong to the entry, the rest read as zeros; readable
// bytes are those up to end.
uint64_t headOf(const char *data, std::size_t length, const char *end)
{
    uint64_t head = 0;
    if (end - data >= 8) {
        std::memcpy(&head, data, sizeof head);
    } else {
        unsigned char first[8] = {};
        std::memcpy(first, data, std::min<std::size_t>(length, 8));
        std::memcpy(&head, first, sizeof head);
    }
    if constexpr (std::endian::native == std::endian::little) head = __builtin_bswap64(head);
    if (length < 8) head &= ~uint64_t(0) << (8 * (8 - length));
    return foldBelowTop(head);
}

// The first index in [low, high) whose head is at least value, without branches on the data.
uint32_t lowerBound(const uint64_t *heads, uint32_t low, uint32_t high, uint64_t value)
{
    const uint64_t *base = heads + low;
    uint32_t n = high - low;
    while (n > 1) {
        const uint32_t half = n / 2;
        base = base[half - 1] < value ? base + half : base;
        n -= half;
    }
    if (n == 1 && *base < value) ++base;
    return static_cast<uint32_t>(base - heads);
}

// The same from low upwards in growing steps: the entries of a longer key mostly lie close to the
// start of the shorter key's range.
uint32_t gallop(const uint64_t *heads, uint32_t low, uint32_t high, uint64_t value)
{
    uint32_t step = 1, from = low;
    while (from + step < high && heads[from + step] < value) {
        from += step;
        step *= 2;
    }
    return lowerBound(heads, from, std::min(high, from + step + 1), value);
}

void put32(std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); }

bool get32(std::string_view &in, uint32_t &v)
{
    if (in.size() < sizeof v) return false;
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return true;
}

}  // namespace

unsigned char HeadwordTable::foldedAt(uint32_t i, std::size_t j) const
{
    const uint32_t at = offsets_[i] + static_cast<uint32_t>(j);
    if (at >= offsets_[i + 1]) return 0;
    const auto b = static_cast<unsigned char>(text_[at]);
    return j == 0 ? b : fold(b);
}

int32_t HeadwordTable::buildFromRecords(void *posBlock)
{
    // The records come in stored order with their rank in key 5's order; the entries are put in that
    // order afterwards.
    std::string scratch;
    std::vector<std::pair<uint32_t, uint32_t>> placed;  // per rank: start in scratch, length
    const int16_t st =
        btr::walkKey(posBlock, KeyJEMidashi, DicOffJE + 1, [&](std::size_t rank, std::string_view record) {
            // The fixed part holds both fields; bytes past a short record count as zeros.
            char fields[DicOffJE + 1] = {};
            std::memcpy(fields, record.data(), std::min(record.size(), sizeof fields));
            if (placed.size() <= rank) placed.resize(rank + 1);
            const auto start = static_cast<uint32_t>(scratch.size());
            scratch.push_back(fields[DicOffJE]);
            scratch.append(fields, strnlen(fields, sizeof(DicRecord::Midashi)));
            placed[rank] = {start, static_cast<uint32_t>(scratch.size()) - start};
        });
    offsets_.assign(1, 0);
    storage_.clear();
    if (st == btr::status::Ok) {
        storage_.reserve(scratch.size());
        for (const auto &[start, length] : placed) {
            storage_.append(scratch, start, length);
            offsets_.push_back(static_cast<uint32_t>(storage_.size()));
        }
    }
    text_ = storage_;
    index();
    return st;
}

bool HeadwordTable::headsInOrder(uint32_t from, uint32_t to)
{
    const char *end = text_.data() + text_.size();
    auto headAt = [&](uint32_t i) { return headOf(text_.data() + offsets_[i], offsets_[i + 1] - offsets_[i], end); };
    bool ordered = true;
    uint64_t previous = from > 0 ? headAt(from - 1) : 0;
    for (uint32_t i = from; i < to; ++i) {
        const uint64_t head = headAt(i);
        heads_[i] = head;
        if (i > 0 && previous >= head) ordered = ordered && previous == head && tailsOrdered(i);
        previous = head;
    }
    return ordered;
}

bool HeadwordTable::index()
{
    const uint32_t n = static_cast<uint32_t>(offsets_.size() - 1);
    heads_.resize(n);
    // A large table (a dictionary's open waits for it) is worked in a few parts at once; each part
    // reads the head before it itself. A part whose thread cannot start is worked here.
    constexpr uint32_t kPartEntries = 1 << 16;
    const uint32_t parts = std::clamp<uint32_t>(std::min(n / kPartEntries, std::thread::hardware_concurrency()), 1, 4);
    auto partOf = [&](uint32_t part, uint32_t &from, uint32_t &to) {
        from = static_cast<uint32_t>(uint64_t(n) * part / parts);
        to = static_cast<uint32_t>(uint64_t(n) * (part + 1) / parts);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(parts);
    std::vector<char> partOrdered(parts, 1);
    std::vector<char> started(parts, 0);
    for (uint32_t part = 1; part < parts; ++part) {
        try {
            helpers.emplace_back([this, &partOrdered, part, partOf] {
                uint32_t from, to;
                partOf(part, from, to);
                partOrdered[part] = headsInOrder(from, to);
            });
            started[part] = 1;
        } catch (const std::system_error &) {
        }
    }
    bool ordered = true;
    for (uint32_t part = 0; part < parts; ++part) {
        if (part > 0 && started[part]) continue;
        uint32_t from, to;
        partOf(part, from, to);
        ordered = headsInOrder(from, to) && ordered;
    }
    for (std::thread &helper : helpers) helper.join();
    for (char part : partOrdered) ordered = ordered && part;
    buckets_.assign(65537, n);
    uint32_t b = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto top = static_cast<uint32_t>(heads_[i] >> 48);
        while (b <= top) buckets_[b++] = i;
    }
    return ordered;
}

bool HeadwordTable::tailsOrdered(uint32_t i) const
{
    // Equal bytes fold alike, so only bytes that differ are folded; equal runs are passed over eight
    // bytes at a time. Past its end an entry reads as zeros, below every byte of a headword: of two
    // entries equal up to the shorter's end, the shorter comes first.
    const std::string_view a = entry(i - 1), b = entry(i);
    const std::size_t m = std::min(a.size(), b.size());
    const std::size_t readable = text_.size() - offsets_[i];  // b lies after a: a's words end before b's
    std::size_t j = 8;
    while (j < m) {
        if (j + 8 <= readable) {
            uint64_t x, y;
            std::memcpy(&x, a.data() + j, 8);
            std::memcpy(&y, b.data() + j, 8);
            if (x == y) {
                j += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) j += std::countr_zero(x ^ y) / 8;
            if (j >= m) break;
        } else if (a[j] == b[j]) {
            ++j;
            continue;
        }
        if (a[j] != b[j]) {
            const unsigned char x = fold(static_cast<unsigned char>(a[j])), y = fold(static_cast<unsigned char>(b[j]));
            if (x != y) return x < y;
        }
        ++j;
    }
    return a.size() <= b.size();
}

std::string HeadwordTable::serialize() const
{
    std::string out(kMagic, sizeof kMagic);
    put32(out, size());
    put32(out, static_cast<uint32_t>(text_.size()));
    for (uint32_t o : offsets_) put32(out, o);
    out += text_;
    return out;
}

bool HeadwordTable::parse(std::string stored)
{
    std::string_view in = stored;
    uint32_t n = 0, bytes = 0;
    bool ok = in.size() >= sizeof kMagic && std::memcmp(in.data(), kMagic, sizeof kMagic) == 0;
    if (ok) in.remove_prefix(sizeof kMagic);
    ok = ok && get32(in, n) && get32(in, bytes) && in.size() / sizeof(uint32_t) > n &&
         in.size() == (std::size_t(n) + 1) * sizeof(uint32_t) + bytes;
    if (ok) {
        offsets_.resize(std::size_t(n) + 1);
        std::memcpy(offsets_.data(), in.data(), offsets_.size() * sizeof(uint32_t));
        in.remove_prefix(offsets_.size() * sizeof(uint32_t));
        ok = offsets_[0] == 0 && offsets_[n] == bytes;
        for (uint32_t i = 0; ok && i < n; ++i)
            ok = offsets_[i] < offsets_[i + 1] && offsets_[i + 1] - offsets_[i] <= kMaxEntryBytes;
    }
    if (ok) {
        // The entries' bytes stay where they were read.
        storage_ = std::move(stored);
        text_ = std::string_view(storage_).substr(storage_.size() - bytes);
        // A headword ends at its NUL, so no byte is zero but an entry's first (its JE).
        uint32_t i = 0;
        for (std::size_t at = text_.find('\0'); ok && at != std::string_view::npos; at = text_.find('\0', at + 1)) {
            while (offsets_[i + 1] <= at) ++i;
            ok = offsets_[i] == at;
        }
    }
    if (ok) ok = index();
    if (!ok) {
        offsets_.assign(1, 0);
        storage_.clear();
        text_ = {};
        index();
    }
    return ok;
}

void HeadwordTable::narrow(uint32_t &low, uint32_t &high, uint32_t depth, std::string_view key) const
{
    const std::size_t length = std::min(key.size(), kMaxEntryBytes);
    auto keyAt = [&](std::size_t j) { return j == 0 ? static_cast<unsigned char>(key[0]) : fold(key[j]); };
    if (depth == 0) {
        low = 0;
        high = size();
    }
    if (depth < 2 && length >= 2) {
        const uint32_t b = (uint32_t(keyAt(0)) << 8) | keyAt(1);
        low = std::max(low, buckets_[b]);
        high = std::max(low, std::min(high, buckets_[b + 1]));
        depth = 2;
    }
    if (depth < 8 && depth < length) {
        // The first up to 8 bytes: a range of heads.
        const std::size_t m = std::min<std::size_t>(length, 8);
        uint64_t prefix = 0;
        for (std::size_t j = 0; j < m; ++j) prefix = (prefix << 8) | keyAt(j);
        const unsigned shift = static_cast<unsigned>(8 * (8 - m));
        const uint64_t from = prefix << shift;
        const auto *h = heads_.data();
        low = lowerBound(h, low, high, from);
        const uint64_t next = prefix + 1;
        if (m == 8 ? next != 0 : (next >> (8 * m)) == 0) high = gallop(h, low, high, next << shift);
        depth = static_cast<uint32_t>(m);
    }
    if (depth < length) {
        // Beyond the heads: the entries' own bytes from depth on.
        auto compare = [&](uint32_t i) {
            for (std::size_t j = depth; j < length; ++j) {
                const unsigned char a = foldedAt(i, j), b = keyAt(j);
                if (a != b) return a < b ? -1 : 1;
            }
            return 0;
        };
        // Neighbouring entries lie side by side in text_: a few are walked rather than probed, each
        // probe of a search costing a read far away.
        constexpr uint32_t kWalk = 16;
        uint32_t lo = low, hi = high;
        while (hi - lo > kWalk) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (compare(mid) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        while (lo < hi && compare(lo) < 0) ++lo;
        low = lo;
        // From low on no entry is below the key; those equal to it come first.
        const uint32_t walked = std::min(high, lo + kWalk);
        while (lo < walked && compare(lo) == 0) ++lo;
        if (lo == walked) {
            hi = high;
            while (lo < hi) {
                const uint32_t mid = lo + (hi - lo) / 2;
                if (compare(mid) <= 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
        }
        high = lo;
    }
}

int32_t storeHeadwordTable(void *posBlock, bool &stored)
{
    stored = false;
    HeadwordTable table;
    if (const int32_t st = table.buildFromRecords(posBlock); st != DbioOk) return st;
    const std::string bytes = table.serialize();
    stored = btr::writeCompanion(posBlock, kHeadwordCompanion, bytes.data(), bytes.size()) == btr::status::Ok;
    return DbioOk;
}

}  // namespace dllqv5
