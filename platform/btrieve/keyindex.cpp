/*
 * Keeps (key, id) pairs sorted in memory across a vector of 4 KiB pages, with each page sorted and
 * the pages in order. Inside a page, a slot array grows from the front of the body and key bytes
 * grow down from its back. fences_ mirrors each page's first-key prefix, so lowerBound can
 * binary-search pages and read page memory only on prefix ties. Inserts compact or split full
 * pages, and erases drop empty pages and merge sparse ones. Every change calls touch, which takes
 * a fresh number from a counter shared by all indexes.
 */
#include "platform/btrieve/internal/keyindex.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace btr::detail {

namespace {

constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kHeaderBytes = 8;
// The Page header is its four uint16_t fields, 8 bytes, so a whole Page is 4096 bytes with a
// 4088-byte body.
constexpr std::size_t kBodyBytes = kPageBytes - kHeaderBytes;
// Bulk loading leaves room for inserts so that the first ones after a load do not split every page.
constexpr std::size_t kFillBytes = kBodyBytes * 7 / 8;

// Shared by every KeyIndex, so no two states of any indexes get the same version; atomic so that
// indexes on different threads still draw distinct numbers.
std::atomic<uint64_t> gVersions{0};

// The first 8 bytes of a key as a big-endian number, zero-padded: two keys whose prefixes differ
// compare as their prefixes do, so most comparisons touch neither memcmp nor the key bytes.
uint64_t prefixOf(std::string_view key)
{
    // "ab" gives 0x6162000000000000. Keys that agree in their first 8 bytes, or differ only by
    // added zero bytes, share a prefix, so ties must fall back to compare.
    unsigned char b[8] = {};
    if (!key.empty()) std::memcpy(b, key.data(), std::min<std::size_t>(key.size(), 8));  // an empty view may be null
    uint64_t f = 0;
    for (const unsigned char c : b) f = (f << 8) | c;
    return f;
}

// The prefix and id are split into 32-bit halves so that the struct needs only 4-byte alignment
// and packs into 20 bytes instead of being padded to 24.
struct Slot {
    uint32_t prefixHigh;
    uint32_t prefixLow;
    uint32_t idLow;
    uint32_t idHigh;
    uint16_t offset;  // of the key bytes in the page body
    uint16_t length;
    uint64_t prefix() const { return (uint64_t(prefixHigh) << 32) | prefixLow; }
};
static_assert(sizeof(Slot) == 20);

}  // namespace

struct KeyIndex::Page {
    uint16_t count = 0;
    uint16_t heapTop = kBodyBytes;  // key bytes occupy [heapTop, kBodyBytes)
    // Grown by remove and split, and cleared by compact.
    uint16_t garbage = 0;           // bytes of the heap no slot points to any more
    uint16_t unused = 0;
    unsigned char body[kBodyBytes];

    Slot *slots() { return reinterpret_cast<Slot *>(body); }
    const Slot *slots() const { return reinterpret_cast<const Slot *>(body); }
    std::string_view key(std::size_t i) const
    {
        const Slot &s = slots()[i];
        return {reinterpret_cast<const char *>(body + s.offset), s.length};
    }
    int64_t id(std::size_t i) const
    {
        const Slot &s = slots()[i];
        return static_cast<int64_t>((uint64_t(s.idHigh) << 32) | s.idLow);
    }
    // The gap between the end of the slot array and heapTop: 10 slots (200 bytes) with heapTop at
    // 3000 leave 2800.
    std::size_t freeBytes() const { return heapTop - count * sizeof(Slot); }
    // The slots plus the live key bytes, that is, the heap less its garbage.
    std::size_t usedBytes() const { return count * sizeof(Slot) + (kBodyBytes - heapTop - garbage); }
    bool fits(std::size_t keyLength) const { return freeBytes() >= sizeof(Slot) + keyLength; }
    bool fitsAfterCompaction(std::size_t keyLength) const { return freeBytes() + garbage >= sizeof(Slot) + keyLength; }

    // Repacks the live keys against the body's end in slot order, so slot 0's key ends up highest.
    // The keys go through a stack copy because source and destination overlap.
    void compact()
    {
        if (garbage == 0) return;
        unsigned char copy[kBodyBytes];
        std::size_t top = kBodyBytes;
        Slot *s = slots();
        for (std::size_t i = 0; i < count; ++i) {
            top -= s[i].length;
            std::memcpy(copy + top, body + s[i].offset, s[i].length);
            s[i].offset = static_cast<uint16_t>(top);
        }
        std::memcpy(body + top, copy + top, kBodyBytes - top);
        heapTop = static_cast<uint16_t>(top);
        garbage = 0;
    }

    // Caller made sure the entry fits without compaction.
    void put(std::size_t at, std::string_view key, int64_t id)
    {
        Slot *s = slots();
        // Opens a gap at `at` by shifting the later slots up; keeping the order is left to the
        // caller.
        std::memmove(s + at + 1, s + at, (count - at) * sizeof(Slot));
        heapTop = static_cast<uint16_t>(heapTop - key.size());
        if (!key.empty()) std::memcpy(body + heapTop, key.data(), key.size());
        const uint64_t prefix = prefixOf(key);
        s[at] = Slot{static_cast<uint32_t>(prefix >> 32),
                     static_cast<uint32_t>(prefix),
                     static_cast<uint32_t>(uint64_t(id)),
                     static_cast<uint32_t>(uint64_t(id) >> 32),
                     heapTop,
                     static_cast<uint16_t>(key.size())};
        ++count;
    }

    void remove(std::size_t at)
    {
        Slot *s = slots();
        // The key's bytes stay in the heap as garbage; only the slot goes.
        garbage = static_cast<uint16_t>(garbage + s[at].length);
        std::memmove(s + at, s + at + 1, (count - at - 1) * sizeof(Slot));
        --count;
        // An emptied page resets its heap, so it holds nothing to compact.
        if (count == 0) {
            heapTop = kBodyBytes;
            garbage = 0;
        }
    }

    // First slot at or after (key, id) from slot `lo` on; `prefix` is prefixOf(key).
    std::size_t lowerBound(std::string_view key, int64_t id, uint64_t prefix, std::size_t lo = 0) const
    {
        std::size_t hi = count;
        const Slot *s = slots();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            // The prefix decides unless it ties, and compare, which also weighs the id, settles
            // ties.
            const uint64_t p = s[mid].prefix();
            const bool before =
                p != prefix ? p < prefix : KeyIndex::compare(this->key(mid), this->id(mid), key, id) < 0;
            if (before)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

// Even a new, empty index gets its own version.
KeyIndex::KeyIndex() { touch(); }
KeyIndex::~KeyIndex() = default;

void KeyIndex::touch() { version_ = ++gVersions; }

// memcmp over the common length first, then the shorter key first, then the smaller id: "ab" comes
// before "abc", and ("ab", 3) before ("ab", 7). The n check keeps memcmp away from the data of
// empty views, which may be null.
int KeyIndex::compare(std::string_view a, int64_t idA, std::string_view b, int64_t idB)
{
    const std::size_t n = std::min(a.size(), b.size());
    if (n) {
        if (const int c = std::memcmp(a.data(), b.data(), n)) return c < 0 ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (idA != idB) return idA < idB ? -1 : 1;
    return 0;
}

void KeyIndex::append(std::string_view key, int64_t id)
{
    // Entries go at the end unchecked, so callers must append in ascending order. A page is closed
    // once it would pass kFillBytes (3577 of 4088 bytes), and each new page's fence is the prefix
    // of its first key.
    if (pages_.empty() || pages_.back()->usedBytes() + sizeof(Slot) + key.size() > kFillBytes) {
        pages_.push_back(std::make_unique_for_overwrite<Page>());
        fences_.push_back(prefixOf(key));
    }
    Page &p = *pages_.back();
    p.put(p.count, key, id);
    ++size_;
    touch();
}

bool KeyIndex::firstIsBefore(std::size_t page, std::string_view key, int64_t id, uint64_t fence) const
{
    if (fences_[page] != fence) return fences_[page] < fence;
    const Page &p = *pages_[page];
    return compare(p.key(0), p.id(0), key, id) < 0;
}

KeyIndex::Pos KeyIndex::lowerBound(std::string_view key, int64_t id) const
{
    const uint64_t fence = prefixOf(key);
    std::size_t lo = 0, hi = pages_.size();
    // Once the search ends, the target lies in page lo - 1 or at the start of page lo.
    while (lo < hi) {  // lo ends as the number of pages whose first entry lies before (key, id)
        const std::size_t mid = (lo + hi) / 2;
        if (firstIsBefore(mid, key, id, fence))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return Pos{0, 0};
    const Page &p = *pages_[lo - 1];
    const std::size_t slot = p.lowerBound(key, id, fence);
    if (slot < p.count) return Pos{static_cast<uint32_t>(lo - 1), static_cast<uint32_t>(slot)};
    // Past the end of page lo - 1 means slot 0 of page lo, which is one past the last page when
    // the key is greater than everything.
    return Pos{static_cast<uint32_t>(lo), 0};
}

// Looks forward from a known position: if the next page still starts before the target, it redoes
// the full search; otherwise it searches only the rest of from.page. A target before `from` in
// that page yields `from` itself.
KeyIndex::Pos KeyIndex::lowerBoundFrom(Pos from, std::string_view key, int64_t id) const
{
    if (atEnd(from)) return from;
    const uint64_t fence = prefixOf(key);
    const std::size_t next = from.page + 1;
    if (next < pages_.size() && firstIsBefore(next, key, id, fence)) return lowerBound(key, id);
    const Page &p = *pages_[from.page];
    const std::size_t slot = p.lowerBound(key, id, fence, from.slot);
    if (slot < p.count) return Pos{from.page, static_cast<uint32_t>(slot)};
    return Pos{static_cast<uint32_t>(next), 0};
}

void KeyIndex::advance(Pos &p) const
{
    if (atEnd(p)) return;
    // Stepping off a page's end goes to slot 0 of the next page; after the last page that leaves
    // page equal to pages_.size().
    if (++p.slot >= pages_[p.page]->count) {
        ++p.page;
        p.slot = 0;
    }
}

std::string_view KeyIndex::keyAt(Pos p) const { return pages_[p.page]->key(p.slot); }
int64_t KeyIndex::idAt(Pos p) const { return pages_[p.page]->id(p.slot); }

// Needs a non-empty page.
void KeyIndex::refreshFence(std::size_t page) { fences_[page] = pages_[page]->slots()[0].prefix(); }

void KeyIndex::insert(std::string_view key, int64_t id)
{
    touch();
    ++size_;
    if (pages_.empty()) {
        pages_.push_back(std::make_unique_for_overwrite<Page>());
        // A placeholder fence: insertAt puts the entry at slot 0, which refreshes it.
        fences_.push_back(0);
        insertAt(0, 0, key, id);
        return;
    }
    Pos at = lowerBound(key, id);
    // Between two pages, the end of the earlier one takes the entry so its neighbour's fence stays.
    if (at.slot == 0 && at.page > 0) {
        --at.page;
        at.slot = pages_[at.page]->count;
    }
    insertAt(at.page, at.slot, key, id);
}

void KeyIndex::insertAt(std::size_t page, std::size_t slot, std::string_view key, int64_t id)
{
    Page *p = pages_[page].get();
    // Halving by count can leave one half with the long keys, so one split may not be enough.
    while (!p->fits(key.size())) {
        if (p->fitsAfterCompaction(key.size())) {
            p->compact();
            break;
        }
        split(page);
        if (slot > p->count) {
            slot -= p->count;
            ++page;
            p = pages_[page].get();
        }
    }
    p->put(slot, key, id);
    // A new first entry changes the page's prefix, so its fence must follow.
    if (slot == 0) refreshFence(page);
}

void KeyIndex::split(std::size_t page)
{
    Page &from = *pages_[page];
    auto to = std::make_unique_for_overwrite<Page>();
    // The upper half moves out, so with 41 entries 20 stay and 21 go. The moved keys count as
    // garbage here, and compact then reclaims their bytes.
    const std::size_t half = from.count / 2;
    for (std::size_t i = half; i < from.count; ++i) to->put(to->count, from.key(i), from.id(i));
    for (std::size_t i = half; i < from.count; ++i)
        from.garbage = static_cast<uint16_t>(from.garbage + from.slots()[i].length);
    from.count = static_cast<uint16_t>(half);
    from.compact();
    const uint64_t fence = prefixOf(to->key(0));
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(page) + 1, std::move(to));
    fences_.insert(fences_.begin() + static_cast<std::ptrdiff_t>(page) + 1, fence);
}

void KeyIndex::removePage(std::size_t page)
{
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(page));
    fences_.erase(fences_.begin() + static_cast<std::ptrdiff_t>(page));
}

bool KeyIndex::erase(std::string_view key, int64_t id)
{
    const Pos at = lowerBound(key, id);
    // Ids make every (key, id) pair distinct, so the pair is either at the lower bound or absent;
    // a miss changes nothing, not even the version.
    if (atEnd(at) || idAt(at) != id || keyAt(at) != key) return false;
    touch();
    --size_;
    Page &p = *pages_[at.page];
    p.remove(at.slot);
    // No page is ever left empty, which firstIsBefore and refreshFence rely on by reading slot 0.
    if (p.count == 0) {
        removePage(at.page);
        return true;
    }
    if (at.slot == 0) refreshFence(at.page);
    mergeIfSparse(at.page);
    return true;
}

// A page left under a quarter full joins a neighbour when both fit in three quarters of a page, so
// that deletes do not leave a trail of nearly empty pages.
void KeyIndex::mergeIfSparse(std::size_t page)
{
    // The page merges only when it holds under 1022 of 4088 bytes. The pair with the right
    // neighbour is tried first, then the pair with the left, and a pair merges only if the two
    // together hold at most 3066 bytes. Compacting `a` first guarantees that b's entries fit; they
    // are appended, since `b` follows `a` in order, and a's fence stays.
    if (pages_[page]->usedBytes() >= kBodyBytes / 4) return;
    for (const std::size_t left : {page, page - 1}) {
        if (left >= pages_.size() || left + 1 >= pages_.size()) continue;  // page - 1 wraps at page 0
        Page &a = *pages_[left];
        Page &b = *pages_[left + 1];
        if (a.usedBytes() + b.usedBytes() > kBodyBytes * 3 / 4) continue;
        a.compact();
        for (std::size_t i = 0; i < b.count; ++i) a.put(a.count, b.key(i), b.id(i));
        removePage(left + 1);
        return;
    }
}

std::size_t KeyIndex::memoryBytes() const
{
    // Counts every page at its full size however full it is, plus the capacity of both vectors.
    return sizeof(*this) + pages_.capacity() * sizeof(pages_[0]) + fences_.capacity() * sizeof(uint64_t) +
           pages_.size() * sizeof(Page);
}

// Checks every invariant the other methods keep and stops at the first one that fails, naming it
// in *why when why is non-null.
bool KeyIndex::consistent(std::string *why) const
{
    auto fail = [&](const std::string &what) {
        if (why) *why = what;
        return false;
    };
    if (pages_.size() != fences_.size()) return fail("fence count");
    std::size_t total = 0;
    std::string_view prevKey;
    int64_t prevId = 0;
    bool first = true;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const Page &p = *pages_[i];
        if (p.count == 0) return fail("empty page " + std::to_string(i));
        if (fences_[i] != prefixOf(p.key(0))) return fail("stale fence on page " + std::to_string(i));
        if (p.count * sizeof(Slot) > p.heapTop) return fail("slots overlap keys on page " + std::to_string(i));
        std::size_t live = 0;
        for (std::size_t s = 0; s < p.count; ++s) {
            const Slot &slot = p.slots()[s];
            if (slot.offset < p.heapTop || slot.offset + slot.length > kBodyBytes)
                return fail("key outside the heap on page " + std::to_string(i));
            live += slot.length;
            if (slot.prefix() != prefixOf(p.key(s))) return fail("stale prefix on page " + std::to_string(i));
            // Pairs must strictly ascend across page boundaries too, so a repeated (key, id)
            // counts as out of order.
            if (!first && compare(prevKey, prevId, p.key(s), p.id(s)) >= 0)
                return fail("out of order on page " + std::to_string(i));
            prevKey = p.key(s);
            prevId = p.id(s);
            first = false;
        }
        // Every heap byte is either a live key or garbage.
        if (live + p.garbage != kBodyBytes - p.heapTop) return fail("heap bytes on page " + std::to_string(i));
        total += p.count;
    }
    if (total != size_) return fail("size");
    return true;
}

}  // namespace btr::detail
