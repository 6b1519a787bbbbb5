// The current record: which record Get Next, Update and Delete act on after each operation.

#include "platform/btrieve/tests/test_support.h"

using namespace btrtest;
namespace st = btr::status;

namespace {

// Key 0 order is aaa, dup, DUP, Dup, zzz (ids 1, 2, 3, 5, 4). The last insert leaves Dup current
// on key 0.
class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("dict.qv5");
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        ASSERT_EQ(block.open(path), st::Ok);
        // Three records share the headword "dup" (ids 2, 3, 5), by entry number 2, 3, 5.
        for (const Rec &r : {Rec{"aaa", '0', "0000001"}, Rec{"dup", '0', "0000002"}, Rec{"DUP", '0', "0000003"},
                             Rec{"zzz", '0', "0000004"}, Rec{"Dup", '0', "0000005"}})
            ASSERT_EQ(block.insert(r), st::Ok);
    }
    // The entry number, the 7 bytes at kNo, tells the duplicates apart.
    std::string noOf(const std::string &record) { return record.substr(kNo, 7); }
    TempFolder dir;
    std::string path;
    Block block;
};

}  // namespace

// DUP folds to dup, so the look-up lands on the first duplicate, id 2. next then walks ids 3 and
// 5, then zzz (4), stays at EndOfFile and leaves no record to update.
TEST_F(CurrencyTest, GetNextWalksDuplicatesInInsertionOrderToTheEnd)
{
    std::string r;
    ASSERT_EQ(block.first(0, "DUP", &r), st::Ok);
    std::vector<std::string> nos{noOf(r)};
    while (block.next(0, &r) == st::Ok) nos.push_back(noOf(r));
    EXPECT_EQ(nos, (std::vector<std::string>{"0000002", "0000003", "0000005", "0000004"}));
    EXPECT_EQ(block.next(0), st::EndOfFile) << "stays at the end";
    EXPECT_EQ(block.update(recordBytes({"x"})), st::InvalidPositioning) << "no current record after the end";
}

// A fresh block has no current record, so next, update and erase are refused. next on key 4 after
// positioning on key 0 gets DifferentKeyNumber, and a look-up that finds nothing leaves next at
// EndOfFile.
TEST_F(CurrencyTest, GetNextNeedsAPositioningReadOnTheSameKey)
{
    EXPECT_EQ(block.next(0), st::Ok) << "an insert positions on its key (0 here): the record after the last insert";
    Block fresh;
    ASSERT_EQ(fresh.open(path), st::Ok);
    EXPECT_EQ(fresh.next(0), st::InvalidPositioning);
    EXPECT_EQ(fresh.update(recordBytes({"x"})), st::InvalidPositioning);
    EXPECT_EQ(fresh.erase(), st::InvalidPositioning);
    ASSERT_EQ(fresh.first(0, "dup"), st::Ok);
    EXPECT_EQ(fresh.next(4), st::DifferentKeyNumber);
    EXPECT_EQ(fresh.next(0), st::Ok);
    EXPECT_EQ(fresh.first(0, "\xff"), st::EndOfFile);
    EXPECT_EQ(fresh.next(0), st::EndOfFile);
}

// dUp folds like DUP, so the updated record stays between dup and Dup. Replacing four bytes writes
// mmm and a NUL, so aaa's headword becomes mmm. The record then moves after Dup on key 0 and, with
// JE 0, after the dup group on key 5.
TEST_F(CurrencyTest, UpdateMovesTheRecordInItsKeyAndKeepsItsPlaceAmongDuplicates)
{
    std::string r;
    ASSERT_EQ(block.first(4, "0000003", &r), st::Ok);  // "DUP", the second duplicate
    ASSERT_EQ(midashiOf(r), "DUP");
    r.replace(0, 3, "dUp");
    ASSERT_EQ(block.update(r), st::Ok);
    EXPECT_EQ(scan(block, 0), (std::vector<std::string>{"aaa", "dup", "dUp", "Dup", "zzz"}))
        << "same folded value: same place among the duplicates";

    ASSERT_EQ(block.first(0, "aaa", &r), st::Ok);
    r.replace(0, 4, std::string("mmm\0", 4));
    ASSERT_EQ(block.update(r), st::Ok);
    EXPECT_EQ(block.next(0, &r), st::Ok);
    EXPECT_EQ(midashiOf(r), "zzz") << "get next continues from the record's new place";
    EXPECT_EQ(scan(block, 0), (std::vector<std::string>{"dup", "dUp", "Dup", "mmm", "zzz"}));
    EXPECT_EQ(scan(block, 5, "0m"), (std::vector<std::string>{"mmm", "zzz"})) << "every key took the new value";
}

// Deleting dup makes the following duplicate (0000003) what next returns, and deleting zzz leaves
// nothing after it. The first case also deletes DUP, so only aaa and Dup remain.
TEST_F(CurrencyTest, AfterDeleteGetNextReturnsTheFollowingRecord)
{
    struct Case {
        const char *name;
        std::string from;
        std::string next;  // "" = end of file
    };
    const Case cases[] = {
        {"first duplicate", "dup", "0000003"},
        {"last record", "zzz", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(block.first(0, c.from), st::Ok);
        ASSERT_EQ(block.erase(), st::Ok);
        EXPECT_EQ(block.erase(), st::InvalidPositioning) << "the deleted record is no longer current";
        EXPECT_EQ(block.update(recordBytes({"x"})), st::InvalidPositioning);
        std::string r;
        const int16_t s = block.next(0, &r);
        if (c.next.empty()) {
            EXPECT_EQ(s, st::EndOfFile);
        } else {
            ASSERT_EQ(s, st::Ok);
            EXPECT_EQ(noOf(r), c.next);
            EXPECT_EQ(block.erase(), st::Ok) << "the record read is current again";
        }
    }
    EXPECT_EQ(scan(block, 0), (std::vector<std::string>{"aaa", "Dup"}));
}

// With key number -1 the insert leaves aaa current, so next reaches bbb, which now follows aaa.
// Inserting ccc on key 4 with entry number 0000000 makes it current there, before aaa's 0000001.
// The update after inserting ddd on key 0 rewrites ddd itself, adding a 19-byte explanation.
TEST_F(CurrencyTest, InsertPositionsOnItsKeyUnlessKeyNumberIsMinusOne)
{
    ASSERT_EQ(block.first(0, "aaa"), st::Ok);
    ASSERT_EQ(block.insert(Rec{"bbb", '0', "0000006"}, -1), st::Ok);
    std::string r;
    ASSERT_EQ(block.next(0, &r), st::Ok);
    EXPECT_EQ(midashiOf(r), "bbb") << "still after aaa, and the new record is in the index";

    ASSERT_EQ(block.insert(Rec{"ccc", '0', "0000000"}, 4), st::Ok);
    ASSERT_EQ(block.next(4, &r), st::Ok);
    EXPECT_EQ(noOf(r), "0000001") << "positioned on key 4 at the new record";
    EXPECT_EQ(block.next(0), st::DifferentKeyNumber);

    ASSERT_EQ(block.insert(Rec{"ddd", '0', "0000007"}, 0), st::Ok);
    ASSERT_EQ(block.update(recordBytes({"ddd", '0', "0000007", '0', '0', "with an explanation"})), st::Ok)
        << "update acts on the inserted record";
    ASSERT_EQ(block.first(4, "0000007", &r), st::Ok);
    EXPECT_EQ(r.size(), kKaisetu + 19);
}

// A record deleted through another block is no longer current here, yet next still continues from
// its place, to DUP (0000003).
TEST_F(CurrencyTest, ARecordDeletedThroughAnotherBlockIsNoLongerCurrentHere)
{
    Block other;
    ASSERT_EQ(other.open(path), st::Ok);
    ASSERT_EQ(block.first(0, "dup"), st::Ok);
    ASSERT_EQ(other.first(0, "dup"), st::Ok);
    ASSERT_EQ(other.erase(), st::Ok);
    EXPECT_EQ(block.update(recordBytes({"dup"})), st::InvalidPositioning);
    std::string r;
    ASSERT_EQ(block.next(0, &r), st::Ok);
    EXPECT_EQ(noOf(r), "0000003");
}
