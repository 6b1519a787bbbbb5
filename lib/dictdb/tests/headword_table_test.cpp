// The headword table: stored by DicCreate, built from the records when the file has none that is
// current, and its key ranges against a plain scan of the entries.
#include "lib/dictdb/dllqv5.h"
#include "lib/dictdb/tests/diccreate_fixture.h"

#include "platform/btrieve/btrieve.h"
#include "platform/cp932/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace diccreate_test;

std::string sampleSource()
{
    return testsupport::readBytes(testsupport::samplePath("sample_source.txt")).value_or(std::string());
}

// JE and Midashi of every record in key-5 order, as the library's reads give them.
std::vector<std::string> walkKeyFive(PosBlock &pos)
{
    std::vector<std::string> entries;
    DicRecord record{};
    int16_t length = 0;
    int32_t status = DBIO_GetFirstExtKey(&pos, &record, &length, "", KeyJEMidashi);
    while (status == DbioOk) {
        entries.push_back(record.JE[0] + std::string(record.Midashi, strnlen(record.Midashi, sizeof record.Midashi)));
        status = DBIO_GetNextExtKey(&pos, &record, &length, "", KeyJEMidashi);
    }
    EXPECT_EQ(status, 9);
    return entries;
}

std::vector<std::string> tableEntries(PosBlock &pos)
{
    const void *table = nullptr;
    EXPECT_EQ(DBIO_HeadwordTable(&pos, &table), DbioOk);
    std::vector<std::string> entries;
    int32_t length = 0;
    for (uint32_t i = 0; const char *e = DBIO_HeadwordAt(table, i, &length); ++i) entries.emplace_back(e, length);
    return entries;
}

class OpenBuilt : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(build(folder, sampleSource()).code, DicCreateOk);
        std::memset(&pos, ' ', sizeof pos);
        ASSERT_EQ(DBIO_Open(folder.dictionaryPath().c_str(), &pos), DbioOk);
    }
    void TearDown() override { EXPECT_EQ(DBIO_Close(&pos), DbioOk); }
    void reopen()
    {
        ASSERT_EQ(DBIO_Close(&pos), DbioOk);
        ASSERT_EQ(DBIO_Open(folder.dictionaryPath().c_str(), &pos), DbioOk);
    }

    BuildFolder folder;
    PosBlock pos;
};

TEST_F(OpenBuilt, DicCreateStoresTheTableOfTheRecordsInKeyOrder)
{
    std::string stored;
    EXPECT_EQ(btr::readCompanion(&pos, "headwords", stored), btr::status::Ok);
    const std::vector<std::string> walked = walkKeyFive(pos);
    ASSERT_GT(walked.size(), 200u);
    EXPECT_EQ(tableEntries(pos), walked);
}

DicRecord recordOf(const char *headword, char je, const char *no)
{
    DicRecord record{};
    std::memcpy(record.Midashi, headword, std::strlen(headword));
    record.JE[0] = je;
    std::memcpy(record.No, no, 7);
    record.Typ[0] = '0';
    return record;
}

TEST_F(OpenBuilt, EveryCloseAfterWritesStoresTheTableAgain)
{
    DicRecord record = recordOf("Abc", '1', "9999999");
    ASSERT_EQ(DBIO_Insert(&pos, &record, DicFixedPartSize), DbioOk);
    reopen();
    std::string stored;
    EXPECT_EQ(btr::readCompanion(&pos, "headwords", stored), btr::status::Ok);
    std::vector<std::string> walked = walkKeyFive(pos);
    EXPECT_NE(std::find(walked.begin(), walked.end(), "1Abc"), walked.end());
    EXPECT_EQ(tableEntries(pos), walked);

    ASSERT_EQ(DBIO_GetFirstExtKey(&pos, &record, nullptr, "1abc", KeyJEMidashi), DbioOk);
    ASSERT_EQ(DBIO_Delete(&pos), DbioOk);
    reopen();
    EXPECT_EQ(btr::readCompanion(&pos, "headwords", stored), btr::status::Ok);
    walked = walkKeyFive(pos);
    EXPECT_EQ(std::find(walked.begin(), walked.end(), "1Abc"), walked.end());
    EXPECT_EQ(tableEntries(pos), walked);
}

TEST_F(OpenBuilt, AFileChangedElsewhereOrDamagedHasItsTableBuiltFromTheRecords)
{
    // A write past the library (another program's) leaves the stored table stale.
    DicRecord record = recordOf("Abc", '1', "9999999");
    uint16_t length = DicFixedPartSize;
    char key[btr::kKeyBufferSize] = {};
    ASSERT_EQ(btr::call(btr::Op::Insert, &pos, &record, length, key, -1), btr::status::Ok);
    reopen();
    std::string stored;
    EXPECT_EQ(btr::readCompanion(&pos, "headwords", stored), btr::status::KeyNotFound) << "the records changed";
    const std::vector<std::string> walked = walkKeyFive(pos);
    EXPECT_NE(std::find(walked.begin(), walked.end(), "1Abc"), walked.end());
    EXPECT_EQ(tableEntries(pos), walked);

    for (const std::string &junk : {std::string("junk"), std::string("QV5HWT01\1\0\0\0\0\0\0\0", 16)}) {
        ASSERT_EQ(btr::writeCompanion(&pos, "headwords", junk.data(), junk.size()), btr::status::Ok);
        reopen();
        EXPECT_EQ(tableEntries(pos), walked) << "stored: " << junk.size() << " bytes";
    }
    ASSERT_EQ(DBIO_StoreHeadwordTable(&pos), DbioOk);
    reopen();
    EXPECT_EQ(btr::readCompanion(&pos, "headwords", stored), btr::status::Ok);
    EXPECT_EQ(tableEntries(pos), walked);
}

// The stored form of a table of these entries (JE byte first, no NUL after it).
std::string storedTable(const std::vector<std::string> &entries)
{
    std::string text, offsets;
    auto put32 = [](std::string &out, uint32_t v) { out.append(reinterpret_cast<const char *>(&v), sizeof v); };
    put32(offsets, 0);
    for (const std::string &e : entries) {
        text += e;
        put32(offsets, static_cast<uint32_t>(text.size()));
    }
    std::string out = "QV5HWT01";
    put32(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(text.size()));
    return out + offsets + text;
}

// A stored table is taken only when its entries are in key-5 order (A-Z folded past the JE byte, a
// shorter entry before its extensions) and no byte but a JE byte is zero; else it is built again.
TEST_F(OpenBuilt, AStoredTableIsTakenOnlyInOrderAndWithoutZerosInItsHeadwords)
{
    const std::vector<std::string> walked = walkKeyFive(pos);
    const std::string z("\0", 1);
    const struct {
        std::vector<std::string> entries;
        bool taken;
    } cases[] = {
        {{"0abcdefghA", "0abcdefghb", "0abcdefghB"}, true},  // folded a < b, then equal
        {{"0abcdefgh", "0abcdefghi", "0ABCDEFGHIJ"}, true},  // each begins the next
        {{"0abcdefghb", "0ABCDEFGHa"}, false},               // equal to byte 8 when folded, then b > a
        {{"0abcdefghi", "0abcdefgh"}, false},                // an extension before the shorter entry
        {{"0ab", "0aB", "0Ac"}, true},
        {{"0ac", "0ab"}, false},    // out of order within the first 8 bytes
        {{z + "ab", "0ab"}, true},  // a zero JE byte
        {{"0a" + z + "b"}, false},  // a zero inside the headword
        {{"0abc", "0ab" + z}, false},
        // Longer entries, compared eight bytes at a time where they are equal.
        {{"0abcdefghijklmnopqrstuvwxyzA", "0abcdefghijklmnopqrstuvwxyzb", "0abcdefghijklmnopqrstuvwxyzbc"}, true},
        {{"0abcdefghijklmnoPqrstuvwxyzb", "0abcdefghijklmnopqrstuvwxyza", "0x"}, false},
        {{"0abcdefghijklmnopqrstuvwxyz12", "0abcdefghijklmnopqrstuvwxyz1", "0x"}, false},
        {{"0abcdefghijklmnopqrstuvwxyz", "0abcdefghijklmnopqrstuvwxyz", "0abcdefghijklmnopqrstuvwxz"}, true},
    };
    for (const auto &c : cases) {
        const std::string stored = storedTable(c.entries);
        ASSERT_EQ(btr::writeCompanion(&pos, "headwords", stored.data(), stored.size()), btr::status::Ok);
        reopen();
        EXPECT_EQ(tableEntries(pos), c.taken ? c.entries : walked) << c.entries.front() << "..." << c.entries.back();
    }
}

std::string folded(std::string bytes);

// A table of a large dictionary is checked in parts: two entries out of order are found wherever
// they lie, also where one part ends and the next begins.
TEST_F(OpenBuilt, ALargeStoredTableIsCheckedThroughout)
{
    const std::vector<std::string> walked = walkKeyFive(pos);
    constexpr uint32_t n = 300'000;
    std::vector<std::string> entries;
    entries.reserve(n);
    char name[32];
    for (uint32_t i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "0headword-%07u", i);  // the heads are all equal
        entries.emplace_back(name);
    }
    for (uint32_t at : {0u, 1u, n / 5, n / 4, n / 3, n / 2, 2 * n / 3, 3 * n / 4, 4 * n / 5, n - 1}) {
        std::vector<std::string> swapped = entries;
        if (at > 0) std::swap(swapped[at - 1], swapped[at]);
        const std::string stored = storedTable(swapped);
        ASSERT_EQ(btr::writeCompanion(&pos, "headwords", stored.data(), stored.size()), btr::status::Ok);
        reopen();
        const std::vector<std::string> taken = tableEntries(pos);
        if (at == 0) {
            EXPECT_EQ(taken, entries);
            // Ranges of every size under one head, grown byte by byte and in either letter case.
            const void *table = nullptr;
            ASSERT_EQ(DBIO_HeadwordTable(&pos, &table), DbioOk);
            for (const std::string key : {"0headword-0123456", "0HEADWORD-2999999", "0headword-1500001x"}) {
                DicHeadwordRange grown{};
                for (std::size_t length = 1; length <= key.size(); ++length) {
                    const std::string prefix = folded(key.substr(0, length));
                    const auto first = std::find_if(entries.begin(), entries.end(), [&](const std::string &e) {
                        return e.compare(0, length, prefix) >= 0;
                    });
                    const auto last = std::find_if(
                        first, entries.end(), [&](const std::string &e) { return e.compare(0, length, prefix) > 0; });
                    DBIO_HeadwordNarrow(table, &grown, key.data(), static_cast<int32_t>(length));
                    EXPECT_EQ(grown.High - grown.Low, static_cast<uint32_t>(last - first)) << key.substr(0, length);
                    if (first != last) {
                        EXPECT_EQ(grown.Low, static_cast<uint32_t>(first - entries.begin())) << key.substr(0, length);
                    }
                }
            }
        } else {
            EXPECT_EQ(taken, walked) << "entries " << at - 1 << " and " << at << " swapped";
        }
    }
}

std::string folded(std::string bytes)
{
    for (std::size_t j = 1; j < bytes.size(); ++j)
        if (bytes[j] >= 'A' && bytes[j] <= 'Z') bytes[j] = static_cast<char>(bytes[j] + 32);
    return bytes;
}

// Every byte prefix of every entry (and of its upper-cased form) narrowed at once and byte by byte,
// against the entries whose folded bytes begin with the folded prefix.
TEST_F(OpenBuilt, NarrowingFindsExactlyTheEntriesThatBeginWithTheKey)
{
    const void *table = nullptr;
    ASSERT_EQ(DBIO_HeadwordTable(&pos, &table), DbioOk);
    const std::vector<std::string> entries = tableEntries(pos);
    std::vector<std::string> keys;
    for (const std::string &e : entries) {
        std::string upper = e;
        for (std::size_t j = 1; j < upper.size(); ++j)
            if (upper[j] >= 'a' && upper[j] <= 'z') upper[j] = static_cast<char>(upper[j] - 32);
        keys.push_back(e);
        keys.push_back(upper);
        keys.push_back(e + "\x8a\x41");
    }
    for (const std::string &key : keys) {
        DicHeadwordRange grown{};
        for (std::size_t n = 1; n <= key.size(); ++n) {
            const std::string prefix = key.substr(0, n);
            std::vector<uint32_t> expected;
            for (uint32_t i = 0; i < entries.size(); ++i)
                if (folded(entries[i]).compare(0, n, folded(prefix)) == 0) expected.push_back(i);
            DicHeadwordRange whole{};
            const uint32_t count = DBIO_HeadwordNarrow(table, &whole, prefix.data(), static_cast<int32_t>(n));
            DBIO_HeadwordNarrow(table, &grown, prefix.data(), static_cast<int32_t>(n));
            ASSERT_EQ(count, expected.size()) << cp932::toUtf8(prefix);
            if (!expected.empty()) {
                EXPECT_EQ(whole.Low, expected.front()) << cp932::toUtf8(prefix);
                EXPECT_EQ(whole.High, expected.back() + 1) << cp932::toUtf8(prefix);
            }
            EXPECT_EQ(grown.High - grown.Low, count) << cp932::toUtf8(prefix);
            if (count) {
                EXPECT_EQ(grown.Low, whole.Low) << cp932::toUtf8(prefix);
            }
        }
    }
}

}  // namespace
