/*
 * Tests KeyIndex, an ordered index of (key, id) entries, against a std::set ordered by the same
 * KeyIndex::compare. Entries reach the index through append, always given sorted input here, or
 * through insert and erase at any place. Reads take a position from lowerBound or lowerBoundFrom
 * and move on with advance until atEnd. After writes, consistent checks the page structure before
 * the contents are compared. pageCount, version and memoryBytes are checked for merging, change
 * tracking and space per entry.
 */
#include "platform/btrieve/internal/keyindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

using btr::detail::KeyIndex;

namespace {

// Ordering the model with the index's own compare makes the set's order exactly the one the index
// should have, so any mismatch points at the index.
struct ModelLess {
    bool operator()(const std::pair<std::string, int64_t> &a, const std::pair<std::string, int64_t> &b) const
    {
        return KeyIndex::compare(a.first, a.second, b.first, b.second) < 0;
    }
};
using Model = std::set<std::pair<std::string, int64_t>, ModelLess>;

std::vector<std::pair<std::string, int64_t>> contents(const KeyIndex &index)
{
    std::vector<std::pair<std::string, int64_t>> out;
    // An empty key with INT64_MIN sorts before every entry, so the walk starts at the first one.
    for (KeyIndex::Pos p = index.lowerBound("", INT64_MIN); !index.atEnd(p); index.advance(p))
        out.emplace_back(std::string(index.keyAt(p)), index.idAt(p));
    return out;
}

void expectSame(const KeyIndex &index, const Model &model)
{
    std::string why;
    // Checking structure first reports a broken page by its reason, before the content comparison
    // fails less plainly.
    ASSERT_TRUE(index.consistent(&why)) << why;
    ASSERT_EQ(index.size(), model.size());
    EXPECT_EQ(contents(index), (std::vector<std::pair<std::string, int64_t>>(model.begin(), model.end())));
}

}  // namespace

TEST(KeyIndex, ComparesLikeZeroPaddedValuesThenById)
{
    struct Case {
        const char *name;
        std::string a;
        int64_t idA;
        std::string b;
        int64_t idB;
        int expected;
    };
    // The key decides before the id: "ab" with id 9 precedes "abc" with id 1. Bytes compare
    // unsigned, so 0x80 follows 0x7f, and the zero in "a\0b" sorts below 'a'. Each case also runs
    // swapped, so the sign must flip.
    const Case cases[] = {
        {"prefix first", "ab", 9, "abc", 1, -1},
        {"bytes are unsigned", "\x7f", 1, "\x80", 1, -1},
        {"a zero byte inside sorts before any other byte", std::string("a\0b", 3), 1, "aa", 1, -1},
        {"equal keys by id", "x", 2, "x", 3, -1},
        {"same entry", "x", 3, "x", 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyIndex::compare(c.a, c.idA, c.b, c.idB), c.expected);
        EXPECT_EQ(KeyIndex::compare(c.b, c.idB, c.a, c.idA), -c.expected);
    }
}

TEST(KeyIndex, LowerBoundFindsTheFirstEntryAtOrAfter)
{
    KeyIndex index;
    const std::vector<std::pair<std::string, int64_t>> sorted{{"a", 1}, {"b", 2}, {"b", 5}, {"bb", 3}, {"c", 4}};
    for (const auto &[k, id] : sorted) index.append(k, id);
    struct Case {
        const char *name;
        std::string key;
        int64_t id;
        // Ids start at 1, so 0 never clashes with a found id.
        int64_t found;  // 0 = end
    };
    // ("b", 3) skips ("b", 2) and lands on ("b", 5). "ba" falls after "b" and before "bb", so it
    // finds id 3.
    const Case cases[] = {
        {"before everything", "", INT64_MIN, 1}, {"equal key: its first duplicate", "b", INT64_MIN, 2},
        {"after one duplicate", "b", 3, 5},      {"between keys", "ba", INT64_MIN, 3},
        {"past the end", "d", INT64_MIN, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KeyIndex::Pos p = index.lowerBound(c.key, c.id);
        EXPECT_EQ(index.atEnd(p) ? 0 : index.idAt(p), c.found);
    }
}

// A look-up that starts from the answer of a smaller key (a key grown by a character, as the term
// check grows its keys) lands where a look-up from the start does, within the page or beyond it.
TEST(KeyIndex, LookUpFromAnEarlierAnswerEqualsALookUpFromTheStart)
{
    std::mt19937 rng(77);
    KeyIndex index;
    Model model;
    auto randomKey = [&rng](std::size_t maxLength) {
        std::string k(1 + rng() % maxLength, '\0');
        for (char &c : k) c = static_cast<char>('a' + rng() % 4);
        return k;
    };
    // The letters a to d and short lengths make many keys share prefixes. The model sorts them
    // before they are appended.
    for (int64_t id = 1; id <= 20000; ++id) model.emplace(randomKey(12), id);
    for (const auto &[k, id] : model) index.append(k, id);
    for (int i = 0; i < 20000; ++i) {
        std::string key = randomKey(6);
        KeyIndex::Pos from = index.lowerBound(key, INT64_MIN);
        // Adding a character never makes the key smaller, so its lower bound lies at or after
        // from. from then takes the direct answer for the next growth.
        for (int grow = 0; grow < 4 && !index.atEnd(from); ++grow) {
            key += static_cast<char>('a' + rng() % 4);
            const KeyIndex::Pos direct = index.lowerBound(key, INT64_MIN);
            const KeyIndex::Pos grown = index.lowerBoundFrom(from, key, INT64_MIN);
            ASSERT_EQ(index.atEnd(grown), index.atEnd(direct)) << key;
            if (!index.atEnd(direct)) {
                ASSERT_EQ(index.idAt(grown), index.idAt(direct)) << key;
            }
            from = direct;
        }
    }
}

// Many entries of mixed lengths, 255-byte keys included, so that pages split (several times for
// long keys), compact and merge; after every batch the index must equal an ordered set.
TEST(KeyIndex, StaysEqualToAnOrderedSetUnderRandomWrites)
{
    std::mt19937 rng(20240611);
    KeyIndex index;
    Model model;
    auto randomKey = [&] {
        // Lengths run from the empty key to 255 bytes. The alphabet holds a zero byte, both cases
        // and the high bytes 0x90 and 0xfc.
        static const std::size_t lengths[] = {0, 1, 3, 8, 9, 20, 60, 200, 255};
        std::string k(lengths[rng() % 9], '\0');
        for (char &c : k) c = static_cast<char>("\0abAB\x90\xfc"[rng() % 7]);
        return k;
    };
    int64_t nextId = 1;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 500; ++i) {
            const unsigned r = rng() % 10;
            // Six of ten steps insert and four erase, and an empty model always inserts. Erase
            // picks an existing entry at random and must report it found.
            if (r < 6 || model.empty()) {
                const std::string k = randomKey();
                index.insert(k, nextId);
                model.emplace(k, nextId++);
            } else {
                auto it = model.begin();
                std::advance(it, static_cast<long>(rng() % model.size()));
                ASSERT_TRUE(index.erase(it->first, it->second));
                model.erase(it);
            }
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(index, model)) << "round " << round;
    }
    // Erasing an entry that was never inserted answers false.
    EXPECT_FALSE(index.erase("not there", 1));
    // Delete nearly everything: pages must merge or vanish, never stay empty.
    while (model.size() > 3) {
        auto it = model.begin();
        std::advance(it, static_cast<long>(rng() % model.size()));
        ASSERT_TRUE(index.erase(it->first, it->second));
        model.erase(it);
    }
    expectSame(index, model);
    // With three entries left, at most two pages may remain.
    EXPECT_LE(index.pageCount(), 2u);
}

TEST(KeyIndex, BulkLoadThenWritesKeepOrder)
{
    KeyIndex index;
    Model model;
    for (int i = 0; i < 20000; ++i) {
        char key[16];
        // 20000 even keys k0000000, k0000002, ... are appended in order, leaving gaps for the odd
        // keys inserted below.
        std::snprintf(key, sizeof key, "k%07d", i * 2);
        index.append(key, i + 1);
        model.emplace(key, i + 1);
    }
    for (int i = 0; i < 5000; ++i) {
        char key[16];
        // The | 1 makes every key odd, so each one falls between appended keys: i = 1 gives
        // k0007919, and i = 2 gives 15838 | 1 = k0015839. Two inserts may share a key, but their
        // ids differ.
        std::snprintf(key, sizeof key, "k%07d", (i * 7919) % 40000 | 1);
        index.insert(key, 100000 + i);
        model.emplace(key, 100000 + i);
    }
    expectSame(index, model);
    const uint64_t before = index.version();
    index.insert("z", 1);
    EXPECT_NE(index.version(), before) << "a write changes the version that remembered places rely on";
}

// Headword keys of dictionary records: about 20 bytes once the zero tail of the 201-byte field is
// trimmed. The index holds them in its pages, not a node and a heap string each.
TEST(KeyIndex, HoldsShortKeysCompactly)
{
    KeyIndex index;
    std::mt19937 rng(5);
    std::vector<std::string> keys;
    for (int i = 0; i < 200000; ++i) {
        std::string k(1 + rng() % 40, '\0');
        // Bytes 0x81 to 0xe4 and lengths 1 to 40, about 20.5 bytes on average.
        for (char &c : k) c = static_cast<char>(0x81 + rng() % 100);
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i) index.append(keys[i], static_cast<int64_t>(i + 1));
    // These inserts repeat existing keys under new ids, so the index holds 250000 entries while
    // keyBytes below sums only the 200000 generated keys.
    for (int i = 0; i < 50000; ++i) index.insert(keys[rng() % keys.size()], 300000 + i);
    std::size_t keyBytes = 0;
    for (const std::string &k : keys) keyBytes += k.size();
    const double perEntry = double(index.memoryBytes()) / double(index.size());
    // For these lengths the bound is about 2 * (20.5 + 20) = 81 bytes per entry.
    EXPECT_LT(perEntry, 2.0 * (double(keyBytes) / double(keys.size()) + 20)) << perEntry << " bytes per entry";
}
