// The headword table: its build from the records, its stored form and the narrowing of a key range.

#include "lib/dictdb/internal/headword_table.h"

#include "lib/dictdb/dllqv5.h"

#include "platform/btrieve/btrieve.h"

#include <algorithm>
#include <cstring>

namespace dllqv5 {

namespace {

constexpr char kMagic[8] = {'Q', 'V', '5', 'H', 'W', 'T', '0', '1'};
constexpr std::size_t kMaxEntryBytes = 1 + sizeof(DicRecord::Midashi);

inline unsigned char fold(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

uint64_t headOf(std::string_view bytes)
{
    uint64_t head = 0;
    for (std::size_t j = 0; j < 8; ++j) {
        const auto b = j < bytes.size() ? static_cast<unsigned char>(bytes[j]) : 0;
        head = (head << 8) | (j == 0 ? b : fold(b));
    }
    return head;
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
    offsets_.assign(1, 0);
    text_.clear();
    DicRecord record;
    char key[btr::kKeyBufferSize] = {};
    btr::Op op = btr::Op::GetGreaterOrEqual;
    for (;;) {
        uint16_t length = sizeof record;
        const int16_t st = btr::call(op, posBlock, &record, length, key, KeyJEMidashi);
        if (st == btr::status::EndOfFile) break;
        if (st != btr::status::Ok) {
            offsets_.assign(1, 0);
            text_.clear();
            index();
            return st;
        }
        op = btr::Op::GetNext;
        text_.push_back(record.JE[0]);
        text_.append(record.Midashi, strnlen(record.Midashi, sizeof record.Midashi));
        offsets_.push_back(static_cast<uint32_t>(text_.size()));
    }
    index();
    return DbioOk;
}

void HeadwordTable::index()
{
    const uint32_t n = static_cast<uint32_t>(offsets_.size() - 1);
    heads_.resize(n);
    for (uint32_t i = 0; i < n; ++i) heads_[i] = headOf(entry(i));
    buckets_.assign(65537, n);
    uint32_t b = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto top = static_cast<uint32_t>(heads_[i] >> 48);
        while (b <= top) buckets_[b++] = i;
    }
}

bool HeadwordTable::ordered() const
{
    for (uint32_t i = 1; i < size(); ++i) {
        if (heads_[i - 1] < heads_[i]) continue;
        if (heads_[i - 1] > heads_[i]) return false;
        const std::size_t n = std::max(entry(i - 1).size(), entry(i).size());
        for (std::size_t j = 8; j < n; ++j) {
            const unsigned char a = foldedAt(i - 1, j), b = foldedAt(i, j);
            if (a != b) {
                if (a > b) return false;
                break;
            }
        }
    }
    return true;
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

bool HeadwordTable::parse(std::string_view in)
{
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
        text_.assign(in);
        // A headword ends at its NUL, so none of its bytes is zero.
        for (uint32_t i = 0; ok && i < n; ++i) ok = entry(i).substr(1).find('\0') == std::string_view::npos;
    }
    if (ok) {
        index();
        ok = ordered();
    }
    if (!ok) {
        offsets_.assign(1, 0);
        text_.clear();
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
        low = static_cast<uint32_t>(std::lower_bound(h + low, h + high, from) - h);
        const uint64_t next = prefix + 1;
        if (m == 8 ? next != 0 : (next >> (8 * m)) == 0)
            high = static_cast<uint32_t>(std::lower_bound(h + low, h + high, next << shift) - h);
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
        uint32_t lo = low, hi = high;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (compare(mid) < 0) lo = mid + 1;
            else hi = mid;
        }
        low = lo;
        hi = high;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (compare(mid) <= 0) lo = mid + 1;
            else hi = mid;
        }
        high = lo;
    }
}

int32_t storeHeadwordTable(void *posBlock)
{
    HeadwordTable table;
    if (const int32_t st = table.buildFromRecords(posBlock); st != DbioOk) return st;
    const std::string stored = table.serialize();
    return btr::writeCompanion(posBlock, kHeadwordCompanion, stored.data(), stored.size());
}

}  // namespace dllqv5
