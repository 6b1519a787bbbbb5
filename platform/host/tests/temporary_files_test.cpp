// The names of the suite's temporary files and folders and the sweep of those a dead writer left: only
// names of the suite's own form, of this host, whose writer is gone, are removed; a user's hidden files
// and the temporary files of a writer on another machine stay.

#include "platform/host/temporary_files.h"

#include "testsupport/base/files.h"
#include "testsupport/base/killed_writer.h"

#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A temporary name of this host's writer pid, as the suite makes it.
std::string ours(const std::string &file, pid_t pid, const char *tag = "k3x9")
{
    return host::temporaryNameFor(file, pid, tag);
}

TEST(TemporaryNames, CarryTheSuitesWordThisHostAndTheWriter)
{
    testsupport::TempFolder folder("temporary-names");
    fs::path made;
    const int fd = host::createTemporaryBeside(folder.path() / "一覧.lst", made);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    EXPECT_EQ(made.parent_path(), folder.path());
    const std::string name = made.filename().string();
    const std::string pid = std::to_string(::getpid());
    EXPECT_TRUE(std::regex_match(name, std::regex("\\.一覧\\.lst\\.termaqv5~[^~]+~" + pid + "~[0-9a-z]+\\.tmp")))
        << name;

    char hostName[256] = {};
    ASSERT_EQ(::gethostname(hostName, sizeof hostName - 1), 0);
    EXPECT_EQ(host::hostMark(), host::hostMarkOf(hostName));
    const std::optional<host::TemporaryWriter> writer = host::writerOfTemporary(name);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->host, host::hostMark());
    EXPECT_EQ(writer->pid, ::getpid());
}

TEST(TemporaryNames, AreReadFromTheRight)
{
    struct Case {
        const char *name;
        std::optional<std::pair<std::string, pid_t>> writer;
    };
    const Case cases[] = {
        {".a.b-c.termaqv5~host.example-1~123~k3.tmp", {{"host.example-1", 123}}},
        {".x~y-2.txt.termaqv5~h~5~a.tmp-wal", {{"h", 5}}},
        {".x.termaqv5~h~5~a.tmp-shm", {{"h", 5}}},
        {".x.termaqv5~h~5~a.tmp-journal", {{"h", 5}}},
        {"..D.qv5.termaqv5~h~1~a.tmp.termaqv5~h_2~2~b.tmp", {{"h_2", 2}}},  // the temporary of a temporary
        // Hidden files of the user's, some of which an earlier form of these names took for the suite's.
        {".budget-2025-v2.tmp", std::nullopt},
        {".report.2024-final.tmp", std::nullopt},
        {".notes.123-abc.tmp", std::nullopt},
        {".notes.123-abc.tmp-wal", std::nullopt},
        {".backup-20240101-1.tmp", std::nullopt},
        {".my draft.99999-v2.tmp", std::nullopt},
        {".old.123-k.tmp", std::nullopt},
        // Near the form but not of it.
        {"x.termaqv5~h~1~a.tmp", std::nullopt},            // not hidden
        {".termaqv5~h~1~a.tmp", std::nullopt},             // no file name
        {".x.termaqv6~h~1~a.tmp", std::nullopt},           // another word
        {".x.termaqv5~~1~a.tmp", std::nullopt},            // no host
        {".x.termaqv5~h~01~a.tmp", std::nullopt},          // no process id of the system's
        {".x.termaqv5~h~1234567890~a.tmp", std::nullopt},  // too long for one
        {".x.termaqv5~h~~a.tmp", std::nullopt},
        {".x.termaqv5~h~1~A.tmp", std::nullopt},  // a tag the suite never makes
        {".x.termaqv5~h~1~.tmp", std::nullopt},
        {".x.termaqv5~h~1~a.tmp.bak", std::nullopt},
        {".x.termaqv5~h~1~a.tmp-wal-wal", std::nullopt},
        {".x.termaqv5~h x~1~a.tmp", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<host::TemporaryWriter> writer = host::writerOfTemporary(c.name);
        ASSERT_EQ(writer.has_value(), c.writer.has_value());
        if (!writer) continue;
        EXPECT_EQ(writer->host, c.writer->first);
        EXPECT_EQ(writer->pid, c.writer->second);
    }
}

TEST(TemporaryNames, AHostNameIsKeptWhenPlainAndCutWithAHashOtherwise)
{
    const std::string longName(64, 'n');
    struct Case {
        const char *name;
        std::string host;
        std::string mark;  // a regular expression
    };
    const Case cases[] = {
        {"plain", "build-7.example.org", "build-7\\.example\\.org"},
        {"a tilde and a blank", "a~b c", "a_b_c_[0-9a-f]{8}"},
        {"UTF-8", "電算機", "_{9}_[0-9a-f]{8}"},
        {"long", longName, "n{23}_[0-9a-f]{8}"},
        {"none", "", "_[0-9a-f]{8}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mark = host::hostMarkOf(c.host);
        EXPECT_TRUE(std::regex_match(mark, std::regex(c.mark))) << mark;
        EXPECT_TRUE(host::writerOfTemporary(".x.termaqv5~" + mark + "~1~a.tmp")) << mark;
    }
    EXPECT_NE(host::hostMarkOf(longName), host::hostMarkOf(longName + "2")) << "two hosts that differ late";
    EXPECT_NE(host::hostMarkOf("a~b"), host::hostMarkOf("a b"));
}

// With the longest log suffix SQLite adds, a name fits the system's 255 bytes, and a name cut to fit
// ends between two characters.
TEST(TemporaryNames, ALongFileNameIsCutBetweenTwoCharacters)
{
    for (const std::size_t characters : {60u, 81u, 84u, 100u}) {
        SCOPED_TRACE(characters);
        std::string file;
        for (std::size_t i = 0; i < characters; ++i) file += "電";
        file += ".ss1";
        const std::string name = host::temporaryNameFor(file, 4194304, "zzzzzz");
        EXPECT_LE(name.size() + std::strlen("-journal"), 255u);
        EXPECT_EQ(QString::fromUtf8(name.data(), qsizetype(name.size())).toStdString(), name) << "whole characters";
        ASSERT_TRUE(host::writerOfTemporary(name + "-journal"));
        EXPECT_EQ(host::writerOfTemporary(name)->pid, 4194304);
    }
}

void put(const fs::path &path, bool older = false)
{
    testsupport::writeBytes(path, "part");
    if (older) {
        const utimbuf times{std::time(nullptr) - 30L * 365 * 24 * 3600, std::time(nullptr) - 30L * 365 * 24 * 3600};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    }
}

TEST(StaleTemporaries, OnlyThoseOfAGoneWriterOfThisHostAreRemoved)
{
    testsupport::TempFolder folder("stale-temporaries");
    const pid_t gone = testsupport::endedProcess(), self = ::getpid(), parent = ::getppid();
    const std::string other = host::hostMark() == "elsewhere" ? "elsewhere2" : "elsewhere";
    struct Case {
        std::string name;
        bool older;  // written long before any running process began
        bool removed;
    };
    const Case cases[] = {
        {ours("list.lst", gone), false, true},
        {ours("D.qv5", gone, "4"), false, true},
        {ours("D.qv5", gone, "4") + "-wal", false, true},
        {ours("t.qv5", gone, "ab3de9") + "-shm", false, true},  // a log whose file went first
        {ours("list.lst", self), false, false},                 // this process writes it
        {ours("list.lst", parent, "7q"), false, false},         // so does a process that runs
        {ours("D.qv5", self, "7"), true, true},                 // written before this process began
        {".list.lst.termaqv5~" + other + "~" + std::to_string(gone) + "~k3x9.tmp", false, false},
        {".D.qv5.termaqv5~" + other + "~" + std::to_string(gone) + "~4.tmp-wal", false, false},
        {ours("list.lst", gone).substr(1), false, false},  // not hidden
        // The user's own hidden files, whatever their names look like and however old they are.
        {".budget-2025-v2.tmp", false, false},
        {".report.2024-final.tmp", false, false},
        {".notes.123-abc.tmp", false, false},
        {".notes.123-abc.tmp-wal", false, false},
        {".backup-20240101-1.tmp", false, false},
        {".my draft.99999-v2.tmp", false, false},
        {".old." + std::to_string(parent) + "-k.tmp", true, false},
        {".list.lst." + std::to_string(gone) + "-k3x9.tmp", false, false},
        {".btr-build-" + std::to_string(gone) + "-1.tmp", false, false},
    };
    for (const Case &c : cases) put(folder.path() / c.name, c.older);
    // A folder of the form is no file of a writer's.
    const std::string aFolder = ours("folder", gone);
    fs::create_directory(folder.path() / aFolder);

    EXPECT_EQ(host::removeStaleTemporaryFiles(folder.path()), 3) << "logs are not counted";
    for (const Case &c : cases) EXPECT_EQ(fs::exists(folder.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(folder.path() / aFolder));
}

// A writer's temporary folder: made fresh, hidden, of the suite's form and this process's, open to this
// user alone. The sweep of folders takes, whole, those whose writer is gone (its id free, or taken by a
// process that began later) and that this user made, never following a link, and leaves everything
// else, files of the form and another user's folders included.
TEST(StaleTemporaries, TheFoldersOfAGoneWriterGoWholeAndNothingElse)
{
    testsupport::TempFolder folder("stale-folders");
    const fs::path made = host::createTemporaryFolder(folder.path(), "termscan");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
    const std::optional<host::TemporaryWriter> writer = host::writerOfTemporary(made.filename().string());
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->pid, ::getpid());
    EXPECT_NE(host::createTemporaryFolder(folder.path(), "termscan"), made) << "each folder is fresh";

    const pid_t gone = testsupport::endedProcess(), parent = ::getppid();
    const std::string other = host::hostMark() == "elsewhere" ? "elsewhere2" : "elsewhere";
    testsupport::TempFolder outside("stale-folders-outside");
    put(outside.path() / "kept");
    struct Case {
        std::string name;
        bool removed;
        bool older = false;         // changed long before any running process began
        bool anotherUsers = false;  // made by this user and then given to another
    };
    std::vector<Case> folders = {
        {ours("termscan", gone), true},
        {ours("termscan", gone, "a1") + "-wal", false},  // no name a folder of ours takes
        {ours("termscan", parent), false},               // its writer runs
        {ours("termscan", parent, "r1"), true, true},    // its id was taken by a later process
        {".termscan.termaqv5~" + other + "~" + std::to_string(gone) + "~k3x9.tmp", false},
        {"termscan-" + std::to_string(gone), false},
    };
    // Only a process that may give a folder away can make one of another user's.
    if (::geteuid() == 0) folders.push_back({ours("termscan", gone, "u1"), false, true, true});
    for (const Case &c : folders) {
        const fs::path made = folder.path() / c.name;
        fs::create_directory(made);
        put(made / "TERMAQV5.INI");
        fs::create_directory_symlink(outside.path(), made / "elsewhere");
        if (c.older) {
            const time_t longAgo = std::time(nullptr) - 30L * 365 * 24 * 3600;
            const utimbuf times{longAgo, longAgo};
            ASSERT_EQ(::utime(made.c_str(), &times), 0);
        }
        if (c.anotherUsers) {
            ASSERT_EQ(::lchown(made.c_str(), 65534, 65534), 0) << std::strerror(errno);
        }
    }
    const std::string aFile = ours("list.lst", gone), aLink = ours("link", gone, "l1");
    put(folder.path() / aFile);
    fs::create_directory_symlink(outside.path(), folder.path() / aLink);

    EXPECT_EQ(host::removeStaleTemporaryFolders(folder.path()), 2);
    for (const Case &c : folders) EXPECT_EQ(fs::exists(folder.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(made)) << "this process's own";
    EXPECT_TRUE(fs::exists(folder.path() / aFile)) << "files are the other sweep's";
    EXPECT_TRUE(fs::is_symlink(folder.path() / aLink));
    EXPECT_EQ(testsupport::readBytes(outside.path() / "kept"), "part") << "no link followed";
}

}  // namespace
