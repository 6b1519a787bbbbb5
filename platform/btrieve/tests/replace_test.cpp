// Replacing a file that others use: a create or a rebuild never takes a file away from a process that
// holds it open, and of two rebuilds of one target the first to finish wins while the other fails.

#include "platform/btrieve/tests/test_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

// Passed to posix_spawn so that the holder process gets this process's environment.
extern char **environ;

using namespace btrtest;
namespace st = btr::status;

namespace {

// Another process that keeps a record file open until told to let go.
class Holder {
public:
    // Spawns the test writer with the "hold" op, its standard input fed from one pipe and its
    // standard output read through another. The constructor blocks until the child writes a line,
    // so a test goes on only once the child reports the file open.
    explicit Holder(const std::string &path)
    {
        int in[2], out[2];
        // If either pipe fails, pid_ stays -1 and opened_ stays false, and letGo returns -1.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child drops its copy of the pipe's write end; otherwise it would hold that end
        // itself and never see end-of-file when the parent closes input_.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = BTRIEVE_TEST_WRITER, file = path, op = "hold";
        char *argv[] = {program.data(), file.data(), op.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // The parent keeps only the write end; closing it is how letGo tells the child to finish.
        input_ = in[1];
        char line[8] = {};
        // A single read of at most 7 bytes, which leaves the last byte of line as a terminator. If
        // the child exits without writing, n is 0 and opened_ stays false.
        const ssize_t n = ::read(out[0], line, sizeof line - 1);
        ::close(out[0]);
        opened_ = pid_ > 0 && n > 0 && std::string(line) == "open\n";
    }
    // Makes sure the child is waited for even when a test stops early.
    ~Holder() { letGo(); }
    bool opened() const { return opened_; }
    // Ends the other process; its exit code (its read of the file after the wait, then its close).
    int letGo()
    {
        // Closing the write end gives the child end-of-file on its standard input.
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        // Once the child has been waited for, or was never spawned, the stored exit_ is returned,
        // so letGo followed by the destructor waits only once.
        if (pid_ <= 0) return exit_;
        int status = 0;
        // exit_ stays -1 when the child ended without a normal exit, for example by a signal.
        if (waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) exit_ = WEXITSTATUS(status);
        pid_ = -1;
        return exit_;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool opened_ = false;
    int exit_ = -1;
};

// Runs a complete rebuild in another process; the tests compare its exit code with status codes.
int rebuildElsewhere(const std::string &path, const std::string &headword)
{
    return runWriter({path, "rebuild", headword});
}

// A one-element marker is returned when the file does not open, so a failed open cannot match an
// expected empty list.
std::vector<std::string> headwords(const std::string &path)
{
    Block b;
    if (b.open(path) != st::Ok) return {"(does not open)"};
    return scan(b, 0);
}

// Creates the file anew, opens it, inserts each headword and closes, returning the first non-zero
// status. On an early return, the Block's destructor closes it.
int16_t fill(const std::string &path, const std::vector<std::string> &words)
{
    if (const int16_t s = create(path, dictionarySpec())) return s;
    Block b;
    if (const int16_t s = b.open(path)) return s;
    for (const std::string &w : words) {
        if (const int16_t s = b.insert(Rec{w})) return s;
    }
    // The close status is returned so that a failed close also fails the fill.
    return b.close();
}

class ReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("dict.qv5");
        ASSERT_EQ(fill(path, {"apple", "banana", "cherry"}), st::Ok);
    }
    TempFolder dir;
    std::string path;
};

}  // namespace

TEST_F(ReplaceTest, CreateOverAFileAnotherProcessHoldsOpenIsRefused)
{
    Holder other(path);
    ASSERT_TRUE(other.opened());
    const std::set<std::string> before = dir.names();
    // While another process holds the file, create must refuse rather than replace it.
    EXPECT_EQ(create(path, dictionarySpec()), st::FileInUse);
    EXPECT_EQ(dir.names(), before) << "the file, its log and its shared memory stay";
    EXPECT_EQ(headwords(path), (std::vector<std::string>{"apple", "banana", "cherry"}));
    // An exit code of 0 means the holder's read after the refused create still succeeded.
    EXPECT_EQ(other.letGo(), 0) << "the other process still reads its file";

    EXPECT_EQ(create(path, dictionarySpec()), st::Ok);
    EXPECT_EQ(headwords(path), std::vector<std::string>{});
    // With no holder, create succeeds and leaves only the record file, with no side files.
    EXPECT_EQ(dir.names(), std::set<std::string>{"dict.qv5"});
}

TEST_F(ReplaceTest, TwoRebuildsOfOneTargetTheFirstToFinishWins)
{
    btr::Rebuild mine;
    // beginRebuild sets mine.temporary, the name our rebuilt file is written to.
    ASSERT_EQ(btr::beginRebuild(path.c_str(), mine), st::Ok);
    EXPECT_EQ(std::filesystem::path(mine.temporary).parent_path(), dir.path()) << "beside the target";

    // The other process begins and finishes a whole rebuild between our begin and our finish.
    EXPECT_EQ(rebuildElsewhere(path, "theirs"), st::Ok) << "the other run began later and finished first";
    ASSERT_EQ(fill(mine.temporary, {"mine"}), st::Ok);
    // Our later finish finds the target already replaced and fails.
    EXPECT_EQ(btr::finishRebuild(mine), st::FileInUse);

    EXPECT_EQ(headwords(path), std::vector<std::string>{"theirs"});
    EXPECT_EQ(dir.names(), std::set<std::string>{"dict.qv5"}) << "the failed run leaves nothing behind";
}

TEST_F(ReplaceTest, TwoRebuildsOfANewTargetTheFirstToFinishWins)
{
    // A target that does not exist yet; the first finish still wins.
    const std::string fresh = dir.file("new.qv5");
    btr::Rebuild mine;
    ASSERT_EQ(btr::beginRebuild(fresh.c_str(), mine), st::Ok);
    EXPECT_EQ(rebuildElsewhere(fresh, "theirs"), st::Ok);
    ASSERT_EQ(fill(mine.temporary, {"mine"}), st::Ok);
    EXPECT_EQ(btr::finishRebuild(mine), st::FileInUse);
    EXPECT_EQ(headwords(fresh), std::vector<std::string>{"theirs"});
}

TEST_F(ReplaceTest, ARebuildDoesNotReplaceAFileAnotherProcessHoldsOpen)
{
    btr::Rebuild mine;
    ASSERT_EQ(btr::beginRebuild(path.c_str(), mine), st::Ok);
    ASSERT_EQ(fill(mine.temporary, {"mine"}), st::Ok);
    {
        // The inner scope ends the holder before the target is read back.
        Holder other(path);
        ASSERT_TRUE(other.opened());
        EXPECT_EQ(btr::finishRebuild(mine), st::FileInUse);
        EXPECT_EQ(other.letGo(), 0);
    }
    EXPECT_EQ(headwords(path), (std::vector<std::string>{"apple", "banana", "cherry"}));
    EXPECT_EQ(dir.names(), std::set<std::string>{"dict.qv5"});
}

TEST_F(ReplaceTest, ARebuildDoesNotReplaceAFileChangedWhileItRan)
{
    btr::Rebuild mine;
    ASSERT_EQ(btr::beginRebuild(path.c_str(), mine), st::Ok);
    ASSERT_EQ(fill(mine.temporary, {"mine"}), st::Ok);
    {
        // The inner scope closes the writer before finishRebuild runs.
        Block writer;
        ASSERT_EQ(writer.open(path), st::Ok);
        ASSERT_EQ(writer.insert(Rec{"date"}), st::Ok);
    }
    // The target changed after beginRebuild, so the rebuilt file must not replace it.
    EXPECT_EQ(btr::finishRebuild(mine), st::FileInUse);
    EXPECT_EQ(headwords(path), (std::vector<std::string>{"apple", "banana", "cherry", "date"}));
}

TEST_F(ReplaceTest, ARebuildPutsAWholeFileInPlace)
{
    btr::Rebuild mine;
    ASSERT_EQ(btr::beginRebuild(path.c_str(), mine), st::Ok);
    ASSERT_EQ(fill(mine.temporary, {"mine"}), st::Ok);
    EXPECT_EQ(btr::finishRebuild(mine), st::Ok);
    EXPECT_EQ(headwords(path), std::vector<std::string>{"mine"});
    EXPECT_EQ(dir.names(), std::set<std::string>{"dict.qv5"});
}

TEST_F(ReplaceTest, ARebuildThatWroteNoWholeFileFailsAndLeavesNothing)
{
    struct Case {
        const char *name;
        // The cases' lambdas capture nothing, so they convert to this plain function pointer.
        void (*build)(const std::string &temporary);
    };
    const Case cases[] = {
        {"nothing written: the reserved name stays empty", [](const std::string &) {}},
        {"the temporary file removed", [](const std::string &t) { std::filesystem::remove(t); }},
        {"some other bytes",
         [](const std::string &t) {
             // "w" truncates the temporary file and leaves a single byte that is not a record
             // file.
             std::FILE *f = std::fopen(t.c_str(), "w");
             std::fputs("x", f);
             std::fclose(f);
         }},
        {"a record file with a page of its tables wiped",
         [](const std::string &t) {
             std::vector<std::string> words;
             for (int i = 0; i < 2000; ++i) words.push_back("word" + std::to_string(i));
             // ASSERT is allowed here because the lambda returns void.
             ASSERT_EQ(fill(t, words), st::Ok);
             const std::string zeros(4096, '\0');
             std::FILE *f = std::fopen(t.c_str(), "r+");
             // Half the file size, rounded down to a multiple of 4096: a 1,000,000-byte file gives
             // 500,000, and 122 * 4096 = 499,712, so a whole aligned 4096-byte page is
             // overwritten.
             std::fseek(f, static_cast<long>(std::filesystem::file_size(t) / 2 / 4096 * 4096), SEEK_SET);
             std::fwrite(zeros.data(), 1, zeros.size(), f);
             std::fclose(f);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        btr::Rebuild mine;
        ASSERT_EQ(btr::beginRebuild(path.c_str(), mine), st::Ok);
        c.build(mine.temporary);
        // Each kind of incomplete output must give the same status, leaving the target untouched.
        EXPECT_EQ(btr::finishRebuild(mine), st::NotARecordFile);
        EXPECT_EQ(headwords(path), (std::vector<std::string>{"apple", "banana", "cherry"}));
        EXPECT_EQ(dir.names(), std::set<std::string>{"dict.qv5"});
    }
}

TEST_F(ReplaceTest, AnAbandonedRebuildLeavesNothing)
{
    btr::Rebuild mine;
    ASSERT_EQ(btr::beginRebuild(path.c_str(), mine), st::Ok);
    ASSERT_EQ(create(mine.temporary, dictionarySpec()), st::Ok);
    Block built;
    ASSERT_EQ(built.open(mine.temporary), st::Ok);
    ASSERT_EQ(built.insert(Rec{"half"}), st::Ok);
    // The half-built file is closed before abandoning, so the abandon must also remove a complete
    // record file.
    ASSERT_EQ(built.close(), st::Ok);
    // Nothing is finished, so the temporary file must go and the target keep its three records.
    btr::abandonRebuild(mine);
    EXPECT_EQ(dir.names(), std::set<std::string>{"dict.qv5"});
    EXPECT_EQ(headwords(path), (std::vector<std::string>{"apple", "banana", "cherry"}));
}
