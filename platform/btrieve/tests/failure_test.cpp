// A write that the file system refuses: the call answers an I/O status, and the file keeps a prefix of
// the records inserted, none half-written, at least everything committed before the batch that failed.

#include "platform/btrieve/tests/test_support.h"

#include "platform/btrieve/internal/store.h"
#include "testsupport/base/integrity.h"
#include "testsupport/small_disk.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace btrtest;
namespace st = btr::status;

namespace {

std::string word(int i)
{
    char w[16];
    std::snprintf(w, sizeof w, "word%05d", i);
    return w;
}

Rec longRecord(int i) { return Rec{word(i), '0', "0000001", '0', '0', std::string(500, 'k')}; }

// The records on key 0 are word00000, word00001, ... with their explanation whole.
int prefixLength(Block &b)
{
    std::string record;
    int n = 0;
    for (int16_t status = b.first(0, "word", &record); status == st::Ok; status = b.next(0, &record), ++n) {
        if (midashiOf(record) != word(n) || record != recordBytes(longRecord(n))) return -1;
    }
    return n;
}

constexpr int kCommitted = 100;  // inserted and closed before the limit is set

// Runs in a child process, so that the file size limit does not reach the test program. Exit codes:
// 0 as expected, 10+ the step that went wrong.
[[noreturn]] void writeUntilRefused(const std::string &path)
{
    if (create(path, dictionarySpec()) != st::Ok) _exit(10);
    int inserted = 0;
    {
        Block b;
        if (b.open(path) != st::Ok) _exit(11);
        for (; inserted < kCommitted; ++inserted) {
            if (b.insert(longRecord(inserted)) != st::Ok) _exit(11);
        }
        if (b.close() != st::Ok || b.open(path) != st::Ok) _exit(11);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(12);
        int16_t status = st::Ok;
        while (inserted < 4 * btr::detail::kBatchInserts) {  // the limit refuses the first batch or so
            status = b.insert(longRecord(inserted));
            if (status != st::Ok) break;
            ++inserted;
        }
        if (status != st::IoError && status != st::DiskFull) _exit(13);
        const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &lifted);
        const int kept = prefixLength(b);
        if (kept < kCommitted || kept > inserted) _exit(14);
        if (b.insert(Rec{"after"}) != st::Ok) _exit(15);
        if (b.close() != st::Ok) _exit(16);
        Block again;
        if (again.open(path) != st::Ok) _exit(17);
        if (prefixLength(again) != kept || again.first(0, "after") != st::Ok) _exit(18);
    }
    _exit(0);
}

// A batch whose commit the file system refuses: the close answers for it, and the file holds what
// was committed before. Exit codes as above.
[[noreturn]] void closeRefused(const std::string &path)
{
    if (create(path, dictionarySpec()) != st::Ok) _exit(10);
    {
        Block b;
        if (b.open(path) != st::Ok) _exit(11);
        for (int i = 0; i < kCommitted; ++i) {
            if (b.insert(longRecord(i)) != st::Ok) _exit(11);
        }
        if (b.close() != st::Ok || b.open(path) != st::Ok) _exit(12);
        for (int i = kCommitted; i < kCommitted + 3; ++i) {
            if (b.insert(longRecord(i)) != st::Ok) _exit(13);  // in the batch, not yet on disk
        }
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(14);
        const int16_t closed = b.close();
        const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &lifted);
        if (closed != st::IoError && closed != st::DiskFull) _exit(15);
    }
    Block again;
    if (again.open(path) != st::Ok) _exit(16);
    if (prefixLength(again) != kCommitted) _exit(17);
    _exit(0);
}

// Lets the child write nothing more from here on, as on a full disk.
bool refuseWrites()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{0, RLIM_INFINITY};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void fillThree(const std::string &path)
{
    if (create(path, dictionarySpec()) != st::Ok) _exit(10);
    Block b;
    if (b.open(path) != st::Ok) _exit(10);
    for (int i = 0; i < 3; ++i) {
        if (b.insert(longRecord(i)) != st::Ok) _exit(10);
    }
    if (b.close() != st::Ok) _exit(10);
}

// A closed file on a disk that takes no more bytes: SQLite cannot make the shared-memory file that
// reading needs, yet the file opens and reads; a write answers the disk's failure.
[[noreturn]] void readOnFullDisk(const std::string &path)
{
    fillThree(path);
    if (!refuseWrites()) _exit(11);
    {
        Block b;
        if (b.open(path) != st::Ok) _exit(12);
        if (prefixLength(b) != 3) _exit(13);
        const int16_t refused = b.insert(longRecord(3));
        if (refused != st::IoError && refused != st::DiskFull) _exit(14);
    }
    _exit(0);
}

// A file whose log holds committed data, left by a writer that died, on a disk that takes no more
// bytes: the open fails as the disk fails, never as "not a record file"; with room again the file
// opens with the log's data.
[[noreturn]] void openFailsAsTheDisk(const std::string &path)
{
    fillThree(path);
    const pid_t writer = fork();
    if (writer < 0) _exit(11);
    if (writer == 0) {
        Block b;
        std::string record;
        if (b.open(path) != st::Ok || b.first(0, word(1), &record) != st::Ok) _exit(1);
        if (b.update(recordBytes(Rec{word(1), '0', "0000002"})) != st::Ok) _exit(1);
        _exit(0);  // no close: the update stays in the log
    }
    int status = 0;
    if (waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(12);
    ::unlink((path + "-shm").c_str());
    if (!refuseWrites()) _exit(13);
    {
        Block b;
        const int16_t opened = b.open(path);
        if (opened != st::IoError && opened != st::DiskFull) _exit(14);
    }
    const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &lifted);
    Block b;
    std::string record;
    if (b.open(path) != st::Ok || b.first(0, word(1), &record) != st::Ok) _exit(15);
    if (record.substr(kNo, 7) != "0000002") _exit(16);
    _exit(0);
}

void expectChildSucceeds(void (*child)(const std::string &), const std::string &path)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child(path);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10+: the step of the child that went wrong";
}

}  // namespace

TEST(Failure, AFailingCommitAtTheCloseIsTheClosesAnswer)
{
    TempFolder dir;
    expectChildSucceeds(closeRefused, dir.file("close.qv5"));
}

TEST(Failure, ARefusedWriteAnswersAnIoStatusAndKeepsAPrefix)
{
    TempFolder dir;
    expectChildSucceeds(writeUntilRefused, dir.file("full.qv5"));
}

TEST(Failure, AClosedFileOpensAndReadsOnAFullDisk)
{
    TempFolder dir;
    expectChildSucceeds(readOnFullDisk, dir.file("read.qv5"));
}

TEST(Failure, AnOpenThatTheDiskFailsSaysSoAndNotThatTheFileIsForeign)
{
    TempFolder dir;
    expectChildSucceeds(openFailsAsTheDisk, dir.file("log.qv5"));
}

// A file system that is really full, where the system answers ENOSPC: the create of a file that does
// not fit, and the inserts that outgrow the room left, answer DiskFull and never a bare I/O error, so
// that the programs can say that the disk is full.
TEST(Failure, AReallyFullDiskIsAnsweredAsFull)
{
    TempFolder dir;
    const std::string small = dir.file("small");
    ASSERT_TRUE(std::filesystem::create_directory(small));
    const int code = testsupport::runOnSmallDisk(small, 512, [&] {
        const std::string path = small + "/full.qv5";
        if (!testsupport::fillLeaving(small, 8 * 1024)) return 10;
        if (create(path, dictionarySpec()) != st::DiskFull) return 11;
        ::unlink((small + "/filler").c_str());
        if (!testsupport::fillLeaving(small, 160 * 1024)) return 12;
        if (create(path, dictionarySpec()) != st::Ok) return 13;
        Block b;
        if (b.open(path) != st::Ok) return 14;
        int16_t status = st::Ok;
        for (int i = 0; i < 1000 && status == st::Ok; ++i) status = b.insert(longRecord(i));
        if (status == st::Ok) status = b.close();
        return status == st::DiskFull ? 0 : 15;
    });
    if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
    EXPECT_EQ(code, 0) << "10, 12: the disk was not filled, 11: the create, 13, 14: the create or open with room, "
                          "15: the inserts";
}

// A create on a disk with room for the new file's log but not for the file with the log folded in: from
// too little room to enough, each create either makes a file that is whole by itself (SQLite's check of
// the file read alone, as the rename into place takes it) or answers DiskFull and makes nothing. Nothing
// is left beside the file either way.
TEST(Failure, ACreateIsWholeByItselfOrAnswersTheFullDisk)
{
    TempFolder dir;
    const std::string small = dir.file("small");
    ASSERT_TRUE(std::filesystem::create_directory(small));
    std::vector<bool> made;
    for (const unsigned kilobytes : {48u, 64u, 72u, 80u, 96u}) {
        SCOPED_TRACE(kilobytes);
        const int code = testsupport::runOnSmallDisk(small, 512, [&] {
            const std::string path = small + "/full.qv5";
            if (!testsupport::fillLeaving(small, kilobytes * 1024)) return 1;
            const int16_t created = create(path, dictionarySpec());
            ::unlink((small + "/filler").c_str());
            std::set<std::string> names;
            for (const auto &entry : std::filesystem::directory_iterator(small)) names.insert(entry.path().filename());
            if (created != st::Ok) return created == st::DiskFull && names.empty() ? 20 : 2;
            if (names != std::set<std::string>{"full.qv5"}) return 3;
            if (testsupport::integrityAlone(path) != "ok") return 4;
            Block b;
            return b.open(path) == st::Ok ? 10 : 5;
        });
        if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
        EXPECT_TRUE(code == 10 || code == 20) << code
                                              << " (1: the disk was not filled, 2: a failure other than "
                                                 "DiskFull or a file left, 3: a file left beside the new "
                                                 "one, 4, 5: a new file that is not whole by itself)";
        made.push_back(code == 10);
    }
    EXPECT_FALSE(made.front()) << "the least room holds the file: the table starts too high";
    EXPECT_TRUE(made.back()) << "the most room does not hold the file";
}

// A file only read on a really full disk: the open that would write makes an empty log and a
// shared-memory file before the disk refuses it, and reading goes on without them. What that open made
// does not stay beside the file; a companion that was there before it stays.
TEST(Failure, AFileReadOnAFullDiskLeavesNothingBesideIt)
{
    TempFolder dir;
    const std::string small = dir.file("small");
    ASSERT_TRUE(std::filesystem::create_directory(small));
    struct Case {
        const char *name;
        bool emptyLogBefore;  // left by someone else before the open
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"nothing beside the file before", false, {"read.qv5", "filler"}},
        {"an empty log there before", true, {"read.qv5", "read.qv5-wal", "filler"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int code = testsupport::runOnSmallDisk(small, 512, [&] {
            const std::string path = small + "/read.qv5";
            fillThree(path);
            if (c.emptyLogBefore && ::close(::open((path + "-wal").c_str(), O_CREAT | O_WRONLY, 0600)) != 0) return 1;
            if (!testsupport::fillLeaving(small, 0)) return 1;
            {
                Block b;
                if (b.open(path) != st::Ok) return 2;
                if (prefixLength(b) != 3) return 3;
            }
            std::set<std::string> names;
            for (const auto &entry : std::filesystem::directory_iterator(small)) names.insert(entry.path().filename());
            return names == c.after ? 0 : 4;
        });
        if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
        EXPECT_EQ(code, 0) << "1: the disk was not filled, 2, 3: the file was not read, 4: a file made beside it "
                              "was left, or one there before removed";
    }
}
