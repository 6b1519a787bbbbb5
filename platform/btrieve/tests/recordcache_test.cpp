/*
 * Checks that the record cache packs each record on put and that unpack gives back its exact
 * bytes, or a prefix of them when asked for fewer. Past a byte budget, entries already held stay
 * and later records come back as a lent entry that is not kept. An id far beyond the others is
 * also lent. Finding still works after many erasures, and a second put of an id replaces its
 * record. A record put as scanned is moved next to the records read at its first take, and only
 * once.
 */
#include "platform/btrieve/internal/recordcache.h"

#include <gtest/gtest.h>

#include <string>

using btr::detail::RecordCache;

namespace {

// The 0x55 fill makes any byte that unpack fails to write show up as a mismatch, rather than
// passing as a zero the record happened to contain.
std::string unpacked(const RecordCache::Entry &e, std::size_t count)
{
    std::string out(count, '\x55');
    RecordCache::unpack(e, reinterpret_cast<unsigned char *>(out.data()), count);
    return out;
}

}  // namespace

TEST(RecordCache, GivesBackExactlyTheBytesKept)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    // Mostly zero bytes, with long zero runs both after the six leading bytes and at the end,
    // shaped like the dictionary's fixed part.
    std::string dictionaryLike(215, '\0');
    dictionaryLike.replace(0, 6, "\x93\x64\x8e\x71\x8c\x76");  // a headword, then its zero tail
    dictionaryLike.replace(201, 10, "00000012001");
    // The seven-zero and eight-zero cases bracket the run length at which packing starts leaving
    // zeros out, so moving that threshold breaks one of them.
    const Case cases[] = {
        {"no zeros", "abcdefghij"},
        {"all zeros", std::string(300, '\0')},
        {"a run of seven zeros stays literal", "a" + std::string(7, '\0') + "b"},
        {"a run of eight zeros is left out", "a" + std::string(8, '\0') + "b"},
        {"zeros at the start and the end", std::string(9, '\0') + "x" + std::string(3, '\0')},
        {"a dictionary-shaped record", dictionaryLike},
        {"one byte", "z"},
    };
    RecordCache cache;
    // Ids follow the case order starting at 1, so the dictionary-shaped record, sixth in the list,
    // gets id 6, which the check after the loop looks up.
    int64_t id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RecordCache::Entry *e =
            cache.put(id, reinterpret_cast<const unsigned char *>(c.bytes.data()), c.bytes.size());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->length, c.bytes.size());
        EXPECT_EQ(unpacked(*e, c.bytes.size()), c.bytes);
        // Unpacking into a shorter buffer must give the record's prefix: for "abcdefghij", a count
        // of 5 gives "abcde".
        EXPECT_EQ(unpacked(*e, c.bytes.size() / 2), c.bytes.substr(0, c.bytes.size() / 2)) << "a cut copy";
        // find must return the very pointer put returned, so a kept entry is stored once rather
        // than handed out as a fresh copy.
        EXPECT_EQ(cache.find(id), e);
        ++id;
    }
    // A record of more than 200 bytes packed under 40 shows that its long zero runs were not
    // stored.
    EXPECT_LT(cache.find(6)->packedLength, 40u) << "the zero tails of a dictionary record are not kept";
}

// Past its budget the cache keeps what it holds (a file's records loaded in one scan stay) and hands
// out further records as a scratch copy that the next put replaces.
TEST(RecordCache, PastItsBudgetKeepsWhatItHoldsAndLendsTheRest)
{
    // A budget of 2 << 20 = 2,097,152 bytes; 5000 records of 1000 non-zero bytes cannot all fit,
    // so the cache must fill part way through.
    RecordCache cache(std::size_t(2) << 20);
    std::string record(1000, 'r');
    for (int64_t id = 1; id <= 5000; ++id) {
        // Varying the first byte tells the records apart; id 1 gives 'a' + 1 = 'b', which is
        // checked further down.
        record[0] = static_cast<char>('a' + id % 26);
        const auto *bytes = reinterpret_cast<const unsigned char *>(record.data());
        const RecordCache::Entry *e = cache.put(id, bytes, record.size());
        ASSERT_NE(e, nullptr);
        // Even a lent entry must unpack correctly right away, before the next put reuses it.
        ASSERT_EQ(unpacked(*e, record.size()), record) << "id " << id;
    }
    EXPECT_TRUE(cache.full());
    ASSERT_NE(cache.find(1), nullptr) << "the first records stay";
    EXPECT_EQ(unpacked(*cache.find(1), 1), "b");
    EXPECT_EQ(cache.find(5000), nullptr) << "the last ones were lent, not kept";
    // Staying under 4 MiB shows that lent records do not pile up past the budget.
    EXPECT_LT(cache.memoryBytes(), std::size_t(4) << 20);
    cache.erase(1);
    EXPECT_EQ(cache.find(1), nullptr);
}

// Ids index a table, so an id far beyond the others is lent rather than kept.
TEST(RecordCache, LendsRecordsWhoseIdWouldMakeTheTableSparse)
{
    RecordCache cache;
    const unsigned char byte = 'x';
    ASSERT_NE(cache.put(1, &byte, 1), nullptr);
    // Id 2^40, about 10^12, far beyond id 1.
    const RecordCache::Entry *far = cache.put(int64_t(1) << 40, &byte, 1);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(unpacked(*far, 1), "x");
    EXPECT_EQ(cache.find(int64_t(1) << 40), nullptr);
    // Staying under 16 MiB shows that no table sized by the far id was allocated.
    EXPECT_LT(cache.memoryBytes(), std::size_t(16) << 20);
}

TEST(RecordCache, FindsEveryRecordLeftAfterManyErasures)
{
    RecordCache cache;
    const unsigned char byte = 'x';
    // Kept ids are multiples of 7 (7, 14, ... 140000), so the ids are spread out rather than
    // dense.
    for (int64_t id = 1; id <= 20000; ++id) cache.put(id * 7, &byte, 1);
    // Erases every third record starting with the first: 7, 28, 49 and so on.
    for (int64_t id = 1; id <= 20000; id += 3) cache.erase(id * 7);
    for (int64_t id = 1; id <= 20000; ++id) {
        // Index k was erased exactly when (k - 1) % 3 == 0, matching the step of 3 from 1 above.
        const bool erased = (id - 1) % 3 == 0;
        ASSERT_EQ(cache.find(id * 7) == nullptr, erased) << "id " << id * 7;
    }
    const unsigned char other = 'y';
    // Id 14 is index 2, which was not erased, so this put lands on an id that already holds 'x'.
    cache.put(14, &other, 1);
    ASSERT_NE(cache.find(14), nullptr);
    std::string out(1, '\0');
    RecordCache::unpack(*cache.find(14), reinterpret_cast<unsigned char *>(out.data()), 1);
    EXPECT_EQ(out, "y") << "a second put of an id replaces the record";
}

// A record from the scan of the file is copied at its first read next to the records read before it;
// the copy gives the same bytes, and past the budget the scanned entry itself serves.
TEST(RecordCache, TakesScannedRecordsIntoPlaceAtTheirFirstRead)
{
    RecordCache cache(std::size_t(2) << 20);
    // The 20-zero run is longer than eight, so packing leaves it out, and the moved copy must
    // restore it.
    const std::string record = "head" + std::string(20, '\0') + "tail";
    const auto *bytes = reinterpret_cast<const unsigned char *>(record.data());
    // The last argument marks the record as coming from a scan of the file.
    const RecordCache::Entry *scanned = cache.put(1, bytes, record.size(), true);
    ASSERT_NE(scanned, nullptr);
    const RecordCache::Entry *taken = cache.take(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, scanned) << "moved next to the records read";
    // A second take finds the record already moved and returns the same entry.
    EXPECT_EQ(cache.take(1), taken) << "once";
    EXPECT_EQ(cache.find(1), taken);
    EXPECT_EQ(unpacked(*taken, record.size()), record);

    const std::string big(1000, 'b');
    int64_t id = 2;
    while (!cache.full()) cache.put(id++, reinterpret_cast<const unsigned char *>(big.data()), big.size(), true);
    // The put that made the cache full was itself still kept, so find returns it.
    const RecordCache::Entry *last = cache.find(id - 1);
    ASSERT_NE(last, nullptr);
    // With no room for a copy, take returns the scanned entry itself.
    EXPECT_EQ(cache.take(id - 1), last) << "no room: the scanned entry serves";
    EXPECT_EQ(unpacked(*last, big.size()), big);
}
