// Companion data: kept with the stamp of the records it was made from, absent once they change.
#include "platform/btrieve/tests/test_support.h"

#include <functional>

using namespace btrtest;
namespace st = btr::status;

namespace {

// Each test starts from a new file holding alpha and beta, open in block. read always asks for the
// companion named table.
class Companion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        ASSERT_EQ(block.open(path), st::Ok);
        ASSERT_EQ(block.insert(Rec{"alpha"}), st::Ok);
        ASSERT_EQ(block.insert(Rec{"beta"}), st::Ok);
    }
    int16_t read(std::string &data) { return btr::readCompanion(block.raw(), "table", data); }

    TempFolder dir;
    std::string path = dir.file("c.qv5");
    Block block;
};

// Four bytes with an embedded NUL come back whole, and an empty write reads back as an empty value
// with Ok, not KeyNotFound. Only the last write under a name is kept, and it is still there after
// a close and reopen. Another name has none.
TEST_F(Companion, IsReadBackAcrossOpensWhileTheRecordsStay)
{
    std::string data;
    EXPECT_EQ(read(data), st::KeyNotFound) << "none stored";
    // The batch of the two inserts is committed first, so the data belongs to both records.
    ASSERT_EQ(btr::writeCompanion(block.raw(), "table", "v1\0x", 4), st::Ok);
    ASSERT_EQ(read(data), st::Ok);
    EXPECT_EQ(data, std::string("v1\0x", 4));
    ASSERT_EQ(btr::writeCompanion(block.raw(), "table", "", 0), st::Ok);
    ASSERT_EQ(read(data), st::Ok);
    EXPECT_EQ(data, "");
    ASSERT_EQ(btr::writeCompanion(block.raw(), "table", "v2", 2), st::Ok);
    EXPECT_EQ(btr::readCompanion(block.raw(), "other", data), st::KeyNotFound);
    ASSERT_EQ(block.close(), st::Ok);

    Block again;
    ASSERT_EQ(again.open(path), st::Ok);
    ASSERT_EQ(btr::readCompanion(again.raw(), "table", data), st::Ok);
    EXPECT_EQ(data, "v2");
    std::string record;
    EXPECT_EQ(again.first(5, "0beta", &record), st::Ok);
    EXPECT_EQ(midashiOf(record), "beta");
}

// Each kind of write to the records (insert, update, delete) through this block makes the data
// just written absent. So does an insert by a separate writer process while the block is closed.
TEST_F(Companion, IsAbsentOnceAnyWriteChangesTheRecords)
{
    const std::vector<std::pair<const char *, std::function<void(Block &)>>> writes = {
        {"insert", [](Block &b) { ASSERT_EQ(b.insert(Rec{"gamma"}), st::Ok); }},
        {"update",
         [](Block &b) {
             ASSERT_EQ(b.first(5, "0alpha"), st::Ok);
             ASSERT_EQ(b.update(recordBytes(Rec{"alpha", '0', "0000002"})), st::Ok);
         }},
        {"delete",
         [](Block &b) {
             ASSERT_EQ(b.first(5, "0beta"), st::Ok);
             ASSERT_EQ(b.erase(), st::Ok);
         }},
    };
    for (const auto &[name, write] : writes) {
        // The data is written anew before each write, so each case starts with it present.
        ASSERT_EQ(btr::writeCompanion(block.raw(), "table", "t", 1), st::Ok) << name;
        write(block);
        std::string data;
        EXPECT_EQ(read(data), st::KeyNotFound) << name;
    }
    ASSERT_EQ(btr::writeCompanion(block.raw(), "table", "t", 1), st::Ok);
    ASSERT_EQ(block.close(), st::Ok);
    ASSERT_EQ(runWriter({path, "insert", "delta", "0", "0000009"}), 0);
    ASSERT_EQ(block.open(path), st::Ok);
    std::string data;
    EXPECT_EQ(read(data), st::KeyNotFound) << "another process inserted";
}

// Both calls refuse a closed block with FileNotOpen.
TEST_F(Companion, NeedsAnOpenBlock)
{
    ASSERT_EQ(block.close(), st::Ok);
    std::string data;
    EXPECT_EQ(read(data), st::FileNotOpen);
    EXPECT_EQ(btr::writeCompanion(block.raw(), "table", "t", 1), st::FileNotOpen);
}

}  // namespace
