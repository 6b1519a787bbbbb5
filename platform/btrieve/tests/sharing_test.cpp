// Several blocks on one file, another process writing, and reads that cost no SQL.

#include "platform/btrieve/tests/test_support.h"
#include "testsupport/base/unwritable.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char **environ;

using namespace btrtest;
namespace st = btr::status;

namespace {

// Each test starts with a fresh file that already holds three records, and with `first` still open
// on it.
class SharingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("dict.qv5");
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        ASSERT_EQ(first.open(path), st::Ok);
        for (const char *h : {"apple", "banana", "cherry"}) ASSERT_EQ(first.insert(Rec{h}), st::Ok);
    }
    TempFolder dir;
    std::string path;
    Block first;
};

}  // namespace

TEST_F(SharingTest, TwoBlocksOnOneFileSeeEachOthersWritesAtOnce)
{
    Block second;
    ASSERT_EQ(second.open(path), st::Ok);
    EXPECT_EQ(scan(second, 0), (std::vector<std::string>{"apple", "banana", "cherry"}));
    ASSERT_EQ(first.insert(Rec{"blueberry"}), st::Ok);
    std::string r;
    // GetGreaterOrEqual on key 0 from "bl" finds the smallest headword at or after it.
    ASSERT_EQ(second.first(0, "bl", &r), st::Ok);
    EXPECT_EQ(midashiOf(r), "blueberry") << "no delay: one in-memory state per file";
    // second erases blueberry, its current record, so first's search from "bl" then lands on the
    // next headword, cherry.
    ASSERT_EQ(second.erase(), st::Ok);
    ASSERT_EQ(first.first(0, "bl", &r), st::Ok);
    EXPECT_EQ(midashiOf(r), "cherry");
}

TEST_F(SharingTest, BlocksOpenedThroughALinkShareTheFile)
{
    const std::string link = dir.file("link.qv5");
    std::filesystem::create_symlink(path, link);
    Block second;
    ASSERT_EQ(second.open(link), st::Ok);
    ASSERT_EQ(scan(second, 0).size(), 3u);
    ASSERT_EQ(first.insert(Rec{"date"}), st::Ok);
    EXPECT_EQ(scan(second, 0).size(), 4u);
    // Create through the link is refused because `first` holds the file the link points to.
    EXPECT_EQ(create(link, dictionarySpec()), st::FileInUse);
}

TEST_F(SharingTest, AWriteByAnotherProcessIsSeenAtTheNextLookUp)
{
    // Scanning first builds the in-memory index, so the later look-ups must notice the other
    // process's writes rather than build the index for the first time.
    ASSERT_EQ(scan(first, 0).size(), 3u);  // the index is built
    // Another process inserts avocado and deletes cherry; exit code 0 means each succeeded.
    ASSERT_EQ(runWriter({path, "insert", "avocado", "0", "0000009"}), 0);
    ASSERT_EQ(runWriter({path, "delete", "cherry"}), 0);
    // Look-ups look at the file's data version at most every 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::string r;
    ASSERT_EQ(first.first(0, "av", &r), st::Ok);
    EXPECT_EQ(midashiOf(r), "avocado");
    EXPECT_EQ(scan(first, 0), (std::vector<std::string>{"apple", "avocado", "banana"}));
    // Key 4 orders by the No field, so finding 0000009 shows that keys other than key 0 were
    // rebuilt too.
    ASSERT_EQ(first.first(4, "0000009", &r), st::Ok) << "every key's index was rebuilt";
    EXPECT_EQ(midashiOf(r), "avocado");
}

TEST_F(SharingTest, AWriteHereAfterAnotherProcessWroteKeepsBothWrites)
{
    ASSERT_EQ(scan(first, 0).size(), 3u);
    ASSERT_EQ(runWriter({path, "insert", "avocado", "0", "0000009"}), 0);
    // The insert follows the other process's write with no sleep, so the write must notice it
    // without waiting for the 100 ms check.
    ASSERT_EQ(first.insert(Rec{"apricot"}), st::Ok) << "no wait: the write itself notices the other process";
    EXPECT_EQ(scan(first, 0), (std::vector<std::string>{"apple", "apricot", "avocado", "banana", "cherry"}));
}

TEST_F(SharingTest, LookUpsOfRecordsAlreadyReadRunNoSql)
{
    ASSERT_EQ(scan(first, 0).size(), 3u);  // builds the index and reads every record once
    const auto start = std::chrono::steady_clock::now();
    // A process-wide count of SQL statements run; the difference across the loop counts only the
    // look-ups.
    const uint64_t before = btr::sqlStatementCount();
    for (int i = 0; i < 1000; ++i) {
        // Prefixes alternate between "a" and "b" so that each look-up moves to a different record.
        ASSERT_EQ(first.first(0, i % 2 ? "b" : "a"), st::Ok);
        ASSERT_EQ(first.next(0), st::Ok);
    }
    const uint64_t ran = btr::sqlStatementCount() - before;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // At most one look at the data version per 100 ms; none for the reads themselves.
    EXPECT_LE(ran, uint64_t(elapsed / std::chrono::milliseconds(100)) + 1);
}

TEST_F(SharingTest, AFileThatMayNotBeWrittenIsReadAndRefusesWrites)
{
    // The file is closed before its write access is taken away.
    ASSERT_EQ(first.close(), st::Ok);
    const testsupport::Unwritable readOnly(path);
    if (!readOnly.held()) GTEST_SKIP() << "nothing takes write access away from this process here";
    Block b;
    ASSERT_EQ(b.open(path), st::Ok);
    EXPECT_EQ(scan(b, 0), (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_EQ(b.insert(Rec{"date"}), st::AccessDenied);
    ASSERT_EQ(b.first(0, "banana"), st::Ok);
    EXPECT_EQ(b.erase(), st::AccessDenied);
    EXPECT_EQ(scan(b, 0).size(), 3u);
    // A "-wal" file beside the path is SQLite's write-ahead log; its absence shows that no write
    // reached the disk.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "nothing written beside it";
}

TEST_F(SharingTest, CreateThroughALinkReplacesTheFileItPointsTo)
{
    ASSERT_EQ(first.close(), st::Ok);
    const std::string link = dir.file("link.qv5");
    std::filesystem::create_symlink(path, link);
    ASSERT_EQ(create(link, dictionarySpec()), st::Ok);
    // Create writes through the link to its target and leaves the link itself in place.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    Block b;
    ASSERT_EQ(b.open(path), st::Ok);
    // GetGreaterOrEqual from "" returns EndOfFile only when key 0 holds no records.
    EXPECT_EQ(b.first(0, ""), st::EndOfFile) << "the file behind the link is the new, empty one";
}
