// The console build of a dictionary over an existing one: it puts a new dictionary in place only when
// the build succeeded, leaves no file behind when it fails (a full disk included), never reports
// success without a dictionary, and neither takes the target from a program that has it open nor
// overwrites what a build that finished first put there.

#include "lib/dictdb/dllqv5.h"
#include "platform/btrieve/btrieve.h"
#include "platform/host/temporary_files.h"
#include "testsupport/base/files.h"
#include "testsupport/base/killed_writer.h"
#include "testsupport/small_disk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A source of two header lines and `entries` entry lines named term0, term1, ... (plain ASCII).
std::string writeSource(const testsupport::TempFolder &folder, const std::string &name, int entries)
{
    const std::string path = folder.file(name);
    std::ofstream out(path, std::ios::binary);
    out << "header one\r\nheader two\r\n";
    for (int i = 0; i < entries; ++i) {
        out << "yomi" << i << "\tja" << i << "\t\t\tterm" << i << "\t\t\t\t\texplanation of term " << i
            << "\t\t\t\t\tfield\r\n";
    }
    return path;
}

struct CliRun {
    int exit = -1;
    std::string errors;
};

// Runs the console build in a process of its own; with `fileLimit`, that process may write no file
// beyond that size, as on a full disk.
CliRun build(const std::string &source, const std::string &target, rlim_t fileLimit = RLIM_INFINITY)
{
    const std::string program =
        std::string(std::getenv("TERMA_BIN_DIR") ? std::getenv("TERMA_BIN_DIR") : ".") + "/dicbuild_cli";
    // Beside the source: the target may lie on a disk that is full.
    const std::string errors = source + ".errors.txt";
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        if (!freopen(errors.c_str(), "w", stderr)) _exit(120);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileLimit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
        execl(program.c_str(), program.c_str(), source.c_str(), target.c_str(), static_cast<char *>(nullptr));
        _exit(122);
    }
    CliRun run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exit = WEXITSTATUS(status);
    run.errors = testsupport::readBytes(errors).value_or(std::string());
    fs::remove(errors);
    return run;
}

class Dictionary {
public:
    explicit Dictionary(const std::string &path) { status_ = DBIO_Open(path.c_str(), pos_.Bytes); }
    ~Dictionary()
    {
        if (status_ == DbioOk) DBIO_Close(pos_.Bytes);
    }
    int32_t status() const { return status_; }
    // The headwords of key 4 (entry number order) of the Japanese records.
    std::vector<std::string> japanese()
    {
        std::vector<std::string> out;
        DicRecord record;
        int16_t length = 0;
        for (int32_t st = DBIO_GetFirstExtKey(pos_.Bytes, &record, &length, "", KeyJETyp); st == DbioOk;
             st = DBIO_GetNextExtKey(pos_.Bytes, &record, &length, "", KeyJETyp)) {
            if (record.JE[0] == '0' && record.Typ[0] == '0') out.push_back(record.Midashi);
        }
        return out;
    }

private:
    PosBlock pos_{};
    int32_t status_ = -1;
};

std::vector<std::string> japaneseOf(const std::string &path)
{
    Dictionary d(path);
    if (d.status() != DbioOk) return {"(does not open: " + std::to_string(d.status()) + ")"};
    return d.japanese();
}

const std::vector<std::string> kOld = {"ja0", "ja1", "ja2"};

std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class DicbuildCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = folder.file("D.qv5");
        ASSERT_EQ(build(writeSource(folder, "old.txt", 3), target).exit, 0);
        ASSERT_EQ(japaneseOf(target), kOld);
        fs::remove(folder.file("old.txt"));
    }
    testsupport::TempFolder folder{"dicbuild-cli"};
    std::string target;
};

}  // namespace

TEST_F(DicbuildCli, ABuildThatWritesNoDictionaryNeverSucceedsAndChangesNothing)
{
    struct Case {
        const char *name;
        int entries;
        rlim_t fileLimit;
        const char *says;
    };
    const Case cases[] = {
        {"a source of header lines only", 0, RLIM_INFINITY, "no dictionary was written"},
        // Full at 8 MB, the log holds committed batches that cannot be folded into the file.
        {"a disk that fills up early in the build", 10000, 2 << 20, "is unchanged"},
        {"a disk that fills up late in the build", 30000, 8 << 20, "is unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = writeSource(folder, "new.txt", c.entries);
        const CliRun run = build(source, target, c.fileLimit);
        EXPECT_NE(run.exit, 0);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        fs::remove(source);
        EXPECT_EQ(folder.names(), std::set<std::string>{"D.qv5"}) << "nothing left behind";
        EXPECT_EQ(japaneseOf(target), kOld);
    }
}

// A file system with no room left, as the user meets it: the build says that the disk is full and
// names the dictionary the user gave, never the hidden name it was built under, and leaves nothing
// beside the old dictionary, which stays as it was.
TEST_F(DicbuildCli, ABuildOnAFullDiskNamesTheDiskAndTheDictionaryAndLeavesNothingBeside)
{
    const std::string source = writeSource(folder, "new.txt", 200);
    const std::string small = folder.file("small");
    fs::create_directory(small);
    const std::string old = small + "/old.qv5";
    const std::string oldBytes = testsupport::readBytes(target).value_or("");
    const int code = testsupport::runOnSmallDisk(small, 512, [&] {
        if (!testsupport::writeBytes(old, oldBytes) || !testsupport::fillLeaving(small, 0)) return 1;
        const CliRun run = build(source, old);
        if (run.exit != btr::status::DiskFull) return 2;
        if (run.errors.find("ディスクの空き容量が不足しています。") == std::string::npos) return 3;
        if (run.errors.find("[" + old + "]") == std::string::npos || run.errors.find("termaqv5~") != std::string::npos)
            return 4;
        fs::remove(small + "/filler");
        if (namesIn(small) != std::set<std::string>{"old.qv5"}) return 5;
        return testsupport::readBytes(old) == oldBytes && japaneseOf(old) == kOld ? 0 : 6;
    });
    if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
    EXPECT_EQ(code, 0) << "1: no full disk made, 2: not the status of a full disk, 3: the disk is not named, 4: the "
                          "dictionary is not named, or the temporary one is, 5: a file left beside the old "
                          "dictionary, 6: the old dictionary changed";
}

TEST_F(DicbuildCli, ABuildOverADictionaryThatIsOpenIsRefusedAsInUse)
{
    const std::string source = writeSource(folder, "new.txt", 5);
    {
        Dictionary held(target);
        ASSERT_EQ(held.status(), DbioOk);
        const CliRun run = build(source, target);
        EXPECT_EQ(run.exit, btr::status::FileInUse);
        EXPECT_NE(run.errors.find("in use"), std::string::npos) << run.errors;
        EXPECT_EQ(held.japanese(), kOld);
    }
    EXPECT_EQ(folder.names(), (std::set<std::string>{"D.qv5", "new.txt"}));
    EXPECT_EQ(build(source, target).exit, 0);
    EXPECT_EQ(japaneseOf(target).size(), 5u);
}

TEST_F(DicbuildCli, OfTwoBuildsOfOneDictionaryTheFirstToFinishWinsAndTheOtherSaysInUse)
{
    // This process's build begins first and finishes last.
    btr::Rebuild mine;
    ASSERT_EQ(btr::beginRebuild(target.c_str(), mine), btr::status::Ok);
    const std::string mySource = writeSource(folder, "mine.txt", 7);
    DicCreateResult result{};
    ASSERT_EQ(DicCreate(0, mySource.c_str(), mine.temporary.c_str(), &result), DicCreateOk);

    const CliRun other = build(writeSource(folder, "theirs.txt", 5), target);
    EXPECT_EQ(other.exit, 0) << other.errors;

    EXPECT_EQ(btr::finishRebuild(mine), btr::status::FileInUse);
    EXPECT_EQ(japaneseOf(target).size(), 5u) << "the dictionary of the build that succeeded";
    EXPECT_EQ(folder.names(), (std::set<std::string>{"D.qv5", "mine.txt", "theirs.txt"}));
}

TEST_F(DicbuildCli, ABuildThatSkippedLinesIsKeptAndSaysSo)
{
    const std::string source = folder.file("skips.txt");
    {
        std::ofstream out(source, std::ios::binary);
        out << "header one\r\nheader two\r\n";
        out << "yomi0\tja0\t\t\tterm0\t\t\t\t\texplanation\t\t\t\t\tfield\r\n";
        out << "yomi1\t\t\t\t\t\t\t\t\texplanation\t\t\t\t\tfield\r\n";  // no standard notation
        out << "yomi2\tja2\t\t\tterm2\t\t\t\t\texplanation\t\t\t\t\tfield\r\n";
    }
    const CliRun run = build(source, target);
    EXPECT_EQ(run.exit, 3);
    EXPECT_NE(run.errors.find("skipped"), std::string::npos) << run.errors;
    EXPECT_EQ(japaneseOf(target), (std::vector<std::string>{"ja0", "ja2"}));
}

TEST_F(DicbuildCli, ALinkToNothingIsReportedAsSuch)
{
    const std::string link = folder.file("link.qv5");
    fs::create_symlink(folder.file("nowhere/D.qv5"), link);
    const CliRun run = build(writeSource(folder, "new.txt", 2), link);
    EXPECT_EQ(run.exit, btr::status::FileNotFound);
    EXPECT_NE(run.errors.find("does not exist"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("in use"), std::string::npos) << run.errors;
}

TEST_F(DicbuildCli, TheTemporaryFilesOfAKilledBuildGoAtTheNextBuild)
{
    const std::string left = folder.file(host::temporaryNameFor("D.qv5", testsupport::endedProcess(), "1"));
    std::ofstream(left) << "half a dictionary";
    std::ofstream(left + "-wal") << "its log";
    EXPECT_EQ(build(writeSource(folder, "new.txt", 2), target).exit, 0);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"D.qv5", "new.txt"}));
}

TEST_F(DicbuildCli, ASourceSavedAsUtf8IsBuiltFromItsCodePage932Form)
{
    struct Case {
        const char *name;
        std::string bytes;
        int exit;
        std::vector<std::string> japanese;  // as the dictionary holds them, in code page 932
        const char *says;
    };
    const std::string body = "header one\r\nheader two\r\n\t試験\t\t\ttest\r\n\t電子\t\t\telectron\r\n";
    const Case cases[] = {
        {"UTF-8", body, 0, {"\x8E\x8E\x8C\xB1", "\x93\x64\x8E\x71"}, ""},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + body, 0, {"\x8E\x8E\x8C\xB1", "\x93\x64\x8E\x71"}, ""},
        {"a character code page 932 lacks", body + "\t5 €\t\t\tfive euro\r\n", 4, kOld, "line 5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = folder.file("utf8.txt");
        std::ofstream(source, std::ios::binary) << c.bytes;
        const CliRun run = build(source, target);
        EXPECT_EQ(run.exit, c.exit) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(japaneseOf(target), c.japanese);
        EXPECT_EQ(folder.names(), (std::set<std::string>{"D.qv5", "utf8.txt"})) << "nothing left behind";
        if (c.exit == 0) {
            ASSERT_EQ(build(writeSource(folder, "old.txt", 3), target).exit, 0);
        }
        fs::remove(folder.file("old.txt"));
    }
}
