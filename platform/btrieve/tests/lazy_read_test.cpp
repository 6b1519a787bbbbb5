// Reads of a large file before its index is built go through SQL, and answer as the index does; the
// index takes over after a number of reads that grows with the file.
#include "platform/btrieve/tests/test_support.h"

#include <algorithm>

using namespace btrtest;
namespace st = btr::status;

namespace {

constexpr int kRecords = 640;  // a budget of 20 reads through SQL per key

class LazyRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        Block writer;
        ASSERT_EQ(writer.open(path), st::Ok);
        for (int i = 0; i < kRecords; ++i) {
            // Headwords in both cases and with equal values, so that folding and insertion order count.
            std::string h = std::string(1, char('a' + i % 7)) + std::to_string(i % 50);
            if (i % 3 == 0) h[0] = static_cast<char>(h[0] - 32);
            ASSERT_EQ(writer.insert(Rec{h, '0', std::to_string(1000000 + i)}), st::Ok);
            expected.push_back({h, i});
        }
        ASSERT_EQ(writer.close(), st::Ok);
        std::stable_sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
            std::string x = a.first, y = b.first;
            for (char &c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char &c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return x < y;
        });
    }

    TempFolder dir;
    std::string path = dir.file("lazy.qv5");
    std::vector<std::pair<std::string, int>> expected;  // key-0 order: folded headword, then insertion
};

TEST_F(LazyRead, AWalkThatStartsThroughSqlAndEndsOnTheIndexSeesEveryRecordInOrder)
{
    Block block;
    ASSERT_EQ(block.open(path), st::Ok);
    std::vector<std::string> walked;
    std::string record;
    for (int16_t s = block.first(0, "", &record); s == st::Ok; s = block.next(0, &record))
        walked.push_back(record.substr(kNo, 7));
    ASSERT_EQ(walked.size(), expected.size());
    for (std::size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(walked[i], std::to_string(1000000 + expected[i].second)) << "at " << i;
    EXPECT_EQ(block.next(0, &record), st::EndOfFile);
}

TEST_F(LazyRead, ThePlaceSurvivesDeletesAndUpdatesBeforeTheIndex)
{
    Block block;
    ASSERT_EQ(block.open(path), st::Ok);
    std::string record;
    ASSERT_EQ(block.first(5, "0c1", &record), st::Ok);
    EXPECT_EQ(midashiOf(record), "C1");
    const std::string deleted = record.substr(kNo, 7);
    ASSERT_EQ(block.erase(), st::Ok);
    ASSERT_EQ(block.next(5, &record), st::Ok) << "the record after the deleted one";
    EXPECT_EQ(midashiOf(record), "c1");
    EXPECT_NE(record.substr(kNo, 7), deleted);
    ASSERT_EQ(block.first(5, "0c1", &record), st::Ok);
    EXPECT_EQ(midashiOf(record), "c1") << "the deleted record is gone";
    // An update moves the record to its new place on the key.
    record.replace(0, 2, "zz");
    ASSERT_EQ(block.update(record), st::Ok);
    ASSERT_EQ(block.next(5, &record), st::EndOfFile) << "zz is the last headword";
    ASSERT_EQ(block.first(5, "0zz", &record), st::Ok);
    EXPECT_EQ(midashiOf(record), "zz");
    ASSERT_EQ(block.first(5, "1", &record), st::EndOfFile);
    EXPECT_EQ(block.next(5, &record), st::EndOfFile);
    EXPECT_EQ(block.first(4, "1000005", &record), st::Ok);
    EXPECT_EQ(record.substr(kNo, 7), "1000005");
}

TEST_F(LazyRead, AWalkOfAKeyHandsEveryRecordInItsOrder)
{
    Block block;
    ASSERT_EQ(block.open(path), st::Ok);
    // A record of a batch not yet committed is part of the walk: the walk commits the batch first.
    ASSERT_EQ(block.insert(Rec{"a0", '0', "2000000"}), st::Ok);
    std::vector<std::string> walked, read;
    ASSERT_EQ(btr::walkKey(block.raw(), 0, kNo + 7,
                           [&](std::size_t rank, std::string_view r) {
                               if (walked.size() <= rank) walked.resize(rank + 1);
                               walked[rank] = r.substr(kNo, 7);
                           }),
              st::Ok);
    std::string record;
    for (int16_t s = block.first(0, "", &record); s == st::Ok; s = block.next(0, &record))
        read.push_back(record.substr(kNo, 7));
    EXPECT_EQ(walked, read);
    EXPECT_EQ(walked.size(), std::size_t(kRecords + 1));

    std::size_t whole = 0;
    EXPECT_EQ(btr::walkKey(block.raw(), 4, kFixed + 10,
                           [&](std::size_t, std::string_view r) { whole += r.size() == kFixed; }),
              st::Ok);
    EXPECT_EQ(whole, std::size_t(kRecords + 1)) << "records of the fixed part alone come whole";
    auto none = [](std::size_t, std::string_view) {};
    EXPECT_EQ(btr::walkKey(block.raw(), 6, 1, none), st::InvalidKeyNumber);
    ASSERT_EQ(block.close(), st::Ok);
    EXPECT_EQ(btr::walkKey(block.raw(), 0, 1, none), st::FileNotOpen);
}

}  // namespace
