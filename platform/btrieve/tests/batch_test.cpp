// Inserts gathered in batches: when other processes see them, what a killed process leaves, and the
// in-memory state kept from a close to the next open of the same file.

#include "platform/btrieve/internal/store.h"
#include "platform/btrieve/tests/test_support.h"

#include <sqlite3.h>

#include <cctype>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace btrtest;
namespace st = btr::status;

namespace {

// A run of the test writer; its output when it exits with 0, else "exit N".
std::string writer(const std::vector<std::string> &args)
{
    std::string text;
    const int code = runWriter(args, &text);
    if (code < 0) return "did not run";
    if (code != 0) return "exit " + std::to_string(code);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string countElsewhere(const std::string &path) { return writer({path, "count"}); }

std::string numbered(int i)
{
    char w[16];
    std::snprintf(w, sizeof w, "w%06d", i);
    return w;
}

Rec numberedRecord(int i) { return Rec{numbered(i), '0', "0000001", '0', '0', "explanation of " + numbered(i)}; }

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("dict.qv5");
        ASSERT_EQ(create(path, dictionarySpec()), st::Ok);
        ASSERT_EQ(block.open(path), st::Ok);
    }
    TempFolder dir;
    std::string path;
    Block block;
};

}  // namespace

TEST_F(BatchTest, AnyOtherUseOfTheFileCommitsTheInsertsBeforeIt)
{
    enum Use { Read, OpenSecond, UpdateThroughSecond, DeleteThroughSecond, CloseFirst };
    struct Step {
        const char *name;
        Use use;
        int records;  // on the file afterwards, as another process sees it
    };
    const Step steps[] = {
        {"a read through the inserting block", Read, 3},
        {"the open of a second block", OpenSecond, 6},
        {"an update through the second block", UpdateThroughSecond, 9},
        {"a delete through the second block", DeleteThroughSecond, 11},
        {"the close of the inserting block", CloseFirst, 14},
    };
    Block second;
    std::string record;
    int inserted = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        if (s.use == UpdateThroughSecond || s.use == DeleteThroughSecond) {
            ASSERT_EQ(second.first(0, "w", &record), st::Ok);
        }
        for (int i = 0; i < 3; ++i) ASSERT_EQ(block.insert(numberedRecord(inserted++)), st::Ok);
        switch (s.use) {
        case Read: ASSERT_EQ(block.first(0, ""), st::Ok); break;
        case OpenSecond: ASSERT_EQ(second.open(path), st::Ok); break;
        case UpdateThroughSecond: ASSERT_EQ(second.update(record), st::Ok); break;
        case DeleteThroughSecond: ASSERT_EQ(second.erase(), st::Ok); break;
        case CloseFirst: ASSERT_EQ(block.close(), st::Ok); break;
        }
        EXPECT_EQ(countElsewhere(path), std::to_string(s.records));
    }
}

TEST_F(BatchTest, ABatchIsCommittedWhenItIsFullWithoutAnyOtherCall)
{
    const int total = btr::detail::kBatchInserts + 3;
    for (int i = 0; i < total; ++i) ASSERT_EQ(block.insert(numberedRecord(i)), st::Ok);
    const std::string seen = countElsewhere(path);
    ASSERT_FALSE(seen.empty());
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(seen[0]))) << seen;
    // A slow machine may also commit on the clock, so the count seen can stop short of a full batch;
    // what must hold is that no more than one batch is ever left uncommitted.
    EXPECT_GT(std::stoi(seen), total - btr::detail::kBatchInserts);
    EXPECT_LE(std::stoi(seen), total);
}

// A process killed in the middle of a batch leaves a file that opens, passes SQLite's own check and
// holds the records of its committed batches, whole and in order.
TEST_F(BatchTest, AProcessKilledMidBatchLeavesAReadablePrefix)
{
    constexpr int kClosedBefore = 100;
    ASSERT_EQ(block.close(), st::Ok);
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(progress[0]);
        Block b;
        int i = 0;
        if (b.open(path) != st::Ok) _exit(10);
        for (; i < kClosedBefore; ++i) {
            if (b.insert(numberedRecord(i)) != st::Ok) _exit(11);
        }
        if (b.close() != st::Ok || b.open(path) != st::Ok) _exit(12);
        for (; i < 1000000; ++i) {
            if (b.insert(numberedRecord(i)) != st::Ok) _exit(13);
            if (i % 500 == 0 && write(progress[1], &i, sizeof i) != sizeof i) _exit(14);
        }
        _exit(15);
    }
    close(progress[1]);
    // Killed well inside the second batch.
    int reached = 0;
    while (reached < btr::detail::kBatchInserts + 2500 &&
           read(progress[0], &reached, sizeof reached) == sizeof reached) {
    }
    kill(pid, SIGKILL);
    close(progress[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << WEXITSTATUS(status);

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt *check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);

    ASSERT_EQ(block.open(path), st::Ok);
    std::string record;
    int kept = 0;
    for (int16_t s = block.first(0, "", &record); s == st::Ok; s = block.next(0, &record), ++kept) {
        ASSERT_EQ(record, recordBytes(numberedRecord(kept))) << "record " << kept;
    }
    EXPECT_GE(kept, kClosedBefore);
    EXPECT_LE(kept, reached + btr::detail::kBatchInserts);
    EXPECT_EQ(block.insert(numberedRecord(kept)), st::Ok) << "the file takes writes again";
}

// The state of a closed file stays for its next open, but only while the file is as it was.
TEST_F(BatchTest, AKeptStateSeesWhatOtherProcessesDidMeanwhile)
{
    for (const char *h : {"apple", "banana", "cherry"}) ASSERT_EQ(block.insert(Rec{h}), st::Ok);
    ASSERT_EQ(scan(block, 0).size(), 3u);
    ASSERT_EQ(block.close(), st::Ok);

    ASSERT_EQ(writer({path, "insert", "avocado", "0", "0000009"}), "");
    ASSERT_EQ(block.open(path), st::Ok);
    EXPECT_EQ(scan(block, 0), (std::vector<std::string>{"apple", "avocado", "banana", "cherry"}));
    ASSERT_EQ(block.close(), st::Ok);

    ASSERT_EQ(writer({path, "delete", "banana"}), "");
    ASSERT_EQ(block.open(path), st::Ok);
    EXPECT_EQ(scan(block, 0), (std::vector<std::string>{"apple", "avocado", "cherry"}));
    ASSERT_EQ(block.close(), st::Ok);

    ASSERT_EQ(writer({path, "count"}), "3") << "a reader changes nothing";
    const uint64_t before = btr::sqlStatementCount();
    ASSERT_EQ(block.open(path), st::Ok);
    EXPECT_EQ(scan(block, 0).size(), 3u);
    ASSERT_EQ(block.close(), st::Ok);
    const uint64_t kept = btr::sqlStatementCount() - before;
    ASSERT_EQ(writer({path, "insert", "date", "0", "0000010"}), "");
    const uint64_t before2 = btr::sqlStatementCount();
    ASSERT_EQ(block.open(path), st::Ok);
    EXPECT_EQ(scan(block, 0).size(), 4u);
    ASSERT_EQ(block.close(), st::Ok);
    EXPECT_LT(kept, btr::sqlStatementCount() - before2) << "the unchanged file was read from the kept state";
}
