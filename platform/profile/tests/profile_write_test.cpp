/*
 * Checks the writer: the exact bytes it leaves, what it refuses, the errors it reports, and that
 * the old file survives every failure whole. EditsOnlyWhatItMust runs kWrites from a removed file
 * each time, compares the whole file, reads the value back and counts files left beside the
 * profile. Other tests make the write fail in several ways, from a size limit, an unwritable file
 * or folder, a small disk of its own, or a writer killed before its rename, and expect the old
 * bytes to remain each time. The last tests check replacement by a new inode, writing through a
 * symbolic link and four threads writing at once.
 */
#include "platform/profile/profile.h"
#include "platform/profile/tests/temp_folder.h"
#include "testsupport/base/killed_writer.h"
#include "testsupport/base/unwritable.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/small_disk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct WriteCase {
    const char *name;
    std::optional<std::string> before;  // nothing: no file yet
    const char *section;
    const char *key;
    std::string value;
    std::string after;
};

// Each case traces one path of withValue: a missing section goes at the end after one blank line,
// a missing key after the section's last non-blank line, a found key keeps all up to its value.
// The last case writes the value the line already holds, yet its trailing blank goes with the old
// value, so "k = v " becomes "k = v" and the file does change.
const WriteCase kWrites[] = {
    {"creates the file", std::nullopt, "FLG", "JE", "日本語", "[FLG]\nJE=日本語\n"},
    {"empty value", std::nullopt, "DUZOVED", "PATH", "", "[DUZOVED]\nPATH=\n"},
    {"appends a missing section after a blank line", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"appends a section to a file without final line end", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"appends a section after a closing blank line", "[A]\nx=1\n\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"appends a section to an empty file", "", "B", "y", "2", "[B]\ny=2\n"},
    {"adds a key before the blank lines that close its section", "[A]\nx=1\n\n\n[B]\nz=3\n", "A", "y", "2",
     "[A]\nx=1\ny=2\n\n\n[B]\nz=3\n"},
    {"adds a key to the last section without final line end", "[A]\nx=1", "a", "y", "2", "[A]\nx=1\ny=2\n"},
    {"adds a key to an empty section", "[A]\n[B]\n", "A", "y", "2", "[A]\ny=2\n[B]\n"},
    {"adds a key after a comment closing its section", "[A]\nx=1\n; end of A\n\n[B]\n", "A", "y", "2",
     "[A]\nx=1\n; end of A\ny=2\n\n[B]\n"},
    {"a comment that looks like the key is not replaced", "[A]\n;k=1\n", "A", "k", "2", "[A]\n;k=1\nk=2\n"},
    {"replaces the value in place keeping the key's spelling", "; c\n[flg]\n  Je = old  \nX=1\n", "FLG", "JE", "new",
     "; c\n[flg]\n  Je = new\nX=1\n"},
    {"replaces an empty value", "[A]\nk=\nz=1\n", "A", "k", "v", "[A]\nk=v\nz=1\n"},
    {"replaces only the first line of a key", "[A]\nk=1\nk=2\n", "A", "K", "9", "[A]\nk=9\nk=2\n"},
    {"writes into the first section of a name", "[A]\nx=1\n[B]\n[a]\nk=2\n", "A", "k", "3",
     "[A]\nx=1\nk=3\n[B]\n[a]\nk=2\n"},
    {"matches the section in any case and keeps its header", "[PATH]\nKD4DICPATH=/d\n", "Path", "INSTPATH", "/i",
     "[PATH]\nKD4DICPATH=/d\nINSTPATH=/i\n"},
    {"keeps the byte-order mark and CR LF, and uses CR LF for new lines", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "y", "2",
     "\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\r\n"},
    {"new section in a CR LF file", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
    {"replacing keeps the line's CR LF", "[A]\r\nx=1\r\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
    {"keeps every other line byte for byte",
     ";top comment\r\n\n[FLG]\nJE=英語\n\t; tabbed comment\nodd line\n\n[DIC]\nDICNAME = /a b/c.qv5 \n  \n[DOC]\nDOCPATH=/x/\n",
     "dic", "DICNAME", "/n.qv5",
     ";top comment\r\n\n[FLG]\nJE=英語\n\t; tabbed comment\nodd line\n\n[DIC]\nDICNAME = /n.qv5\n  \n[DOC]\nDOCPATH=/x/\n"},
    {"replacing drops the blanks after the old value", "[A]\nk = v \n", "A", "k", "v", "[A]\nk = v\n"},
};

class ProfileWrite : public FolderTest {};

TEST_F(ProfileWrite, EditsOnlyWhatItMust)
{
    for (const auto &c : kWrites) {
        SCOPED_TRACE(c.name);
        const auto file = folder_ / "TERMAQV5.INI";
        // Removed first, so each case starts from its own before, or from no file at all.
        std::filesystem::remove(file);
        if (c.before) writeBytes(file, *c.before);
        EXPECT_TRUE(profile::writeString(file, c.section, c.key, c.value));
        EXPECT_EQ(readBytes(file), c.after);
        // Reading back the value as written checks that withValue and the reader agree in every
        // case.
        EXPECT_EQ(profile::readValue(file, c.section, c.key), c.value);
        // A successful write must leave nothing of its own beside the profile.
        EXPECT_EQ(strayFiles(folder_, "TERMAQV5.INI"), 0);
    }
}

TEST_F(ProfileWrite, CreatesTheFolders)
{
    // Two folder levels are missing, and create_directories in writeKey makes both.
    const auto file = folder_ / "config" / "termaqv5" / "TERMAQV5.INI";
    EXPECT_TRUE(profile::writeString(file, "FLG", "ZENHAN", "半角"));
    EXPECT_EQ(readBytes(file), "[FLG]\nZENHAN=半角\n");
}

struct RefusedCase {
    const char *name;
    std::string section;
    std::string key;
    std::string value;
};

// Each case breaks one rule of isWritable; a CR LF at the end of a value is refused, not trimmed.
const RefusedCase kRefused[] = {
    {"LF in the value", "A", "k", "a\nb"},
    {"CR in the value", "A", "k", "a\rb"},
    {"CR LF at the end of the value", "A", "k", "ab\r\n"},
    {"NUL in the value", "A", "k", std::string("a\0b", 3)},
    {"LF in the key", "A", "k\n", "v"},
    {"CR in the section", "A\r", "k", "v"},
    {"empty key", "A", "", "v"},
    {"blank key", "A", " \t", "v"},
    {"empty section", "", "k", "v"},
    {"closing bracket in the section", "A]B", "k", "v"},
    {"equals sign in the key", "A", "k=x", "v"},
    {"key that reads as a comment", "A", ";k", "v"},
    {"key that reads as a section", "A", "[k", "v"},
};

TEST_F(ProfileWrite, RefusesWhatCouldNotBeReadBack)
{
    const auto file = folder_ / "TERMAQV5.INI";
    const std::string before = "[A]\nk=old\n";
    for (const auto &c : kRefused) {
        SCOPED_TRACE(c.name);
        writeBytes(file, before);
        EXPECT_FALSE(profile::writeString(file, c.section, c.key, c.value));
        // The refused write leaves the existing file byte for byte as it was.
        EXPECT_EQ(readBytes(file), before);
        const auto fresh = folder_ / "fresh.ini";
        EXPECT_FALSE(profile::writeString(fresh, c.section, c.key, c.value));
        // isWritable runs before any folder, lock or file is made, so a refused write to a new
        // path leaves no file.
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
}

TEST_F(ProfileWrite, FailedWriteKeepsTheOldFile)
{
    // A disk that takes no more: the write fails after the old file was read, the point where a
    // careless writer would already have truncated it.
    const auto file = folder_ / "TERMAQV5.INI";
    writeBytes(file, "[A]\nk=old\n");
    // A value of 4096 bytes, larger than the 1024 given as the limit, so the new file cannot be
    // written in full.
    const std::string big(4096, 'v');
    EXPECT_EQ(
        testsupport::runUnderFileSizeLimit(1024, [&] { return profile::writeString(file, "A", "k", big) ? 1 : 0; }), 0);
    EXPECT_EQ(readBytes(file), "[A]\nk=old\n");
    EXPECT_EQ(strayFiles(folder_, "TERMAQV5.INI"), 0);

    // A name that fills the system's limit still leaves room for the temporary name beside it.
    const std::string longName(250, 'n');
    const auto longFile = folder_ / "long" / longName;
    std::filesystem::create_directory(longFile.parent_path());
    writeBytes(longFile, "[A]\nk=old\n");
    EXPECT_TRUE(profile::writeString(longFile, "A", "k", "new"));
    EXPECT_EQ(readBytes(longFile), "[A]\nk=new\n");
    // Counted in the long name's own folder and against the long name.
    EXPECT_EQ(strayFiles(longFile.parent_path(), longName), 0);

    std::filesystem::create_directory(folder_ / "dir");
    // writeKey refuses a folder as the target before making anything.
    EXPECT_FALSE(profile::writeString(folder_ / "dir", "A", "k", "v"));  // a folder in place of the file
    writeBytes(folder_ / "plain", "x");
    // plain is a file, so the folder for its child path cannot be made; the file itself must stay
    // as it was.
    EXPECT_FALSE(profile::writeString(folder_ / "plain" / "TERMAQV5.INI", "A", "k", "v"));
    EXPECT_EQ(readBytes(folder_ / "plain"), "x");
}

TEST_F(ProfileWrite, UnwritableFolderOrFileKeepsTheOldFile)
{
    const auto file = folder_ / "TERMAQV5.INI";
    writeBytes(file, "[A]\nk=old\n");
    // Write access goes first from the file, then from the folder; each time the write must fail
    // and keep the old bytes.
    for (const auto &place : {file, folder_}) {
        SCOPED_TRACE(place == file ? "file" : "folder");
        const testsupport::Unwritable unwritable(place);
        // Skipped rather than passed where write access cannot be taken away.
        if (!unwritable.held()) GTEST_SKIP() << "nothing takes write access away from this process here";
        EXPECT_FALSE(profile::writeString(file, "A", "k", "new"));
        EXPECT_EQ(readBytes(file), "[A]\nk=old\n");
        EXPECT_EQ(strayFiles(folder_, "TERMAQV5.INI"), 0);
    }
}

// The reason of a failed write is the system's error of the step that failed, for the message that
// tells the user the setting was not saved.
TEST_F(ProfileWrite, AFailedWriteTellsWhy)
{
    const auto file = folder_ / "TERMAQV5.INI";
    writeBytes(file, "[A]\nk=old\n");
    // An error_code converts to true only when set, so EXPECT_FALSE here means the write
    // succeeded.
    EXPECT_FALSE(profile::writeKey(file, "A", "k", "new"));
    // A refused value gives invalid_argument before the file is read.
    EXPECT_EQ(profile::writeKey(file, "A", "k", "a\nb"), std::errc::invalid_argument);

    std::filesystem::create_directory(folder_ / "dir");
    EXPECT_EQ(profile::writeKey(folder_ / "dir", "A", "k", "v"), std::errc::is_a_directory);
    writeBytes(folder_ / "plain", "x");
    const std::error_code underAFile = profile::writeKey(folder_ / "plain" / "TERMAQV5.INI", "A", "k", "v");
    // Both codes are accepted for the folder that cannot be made under a plain file.
    EXPECT_TRUE(underAFile == std::errc::not_a_directory || underAFile == std::errc::file_exists) << underAFile.message();

    const std::string big(4096, 'v');
    // Under the limit the save's own error, file_too_large, comes back unchanged.
    EXPECT_EQ(testsupport::runUnderFileSizeLimit(1024, [&] {
                  return profile::writeKey(file, "A", "k", big) == std::errc::file_too_large ? 0 : 1;
              }),
              0);
    // Still the value of the first writeKey of this test; the failed write left it alone.
    EXPECT_EQ(readBytes(file), "[A]\nk=new\n");

    {
        const testsupport::Unwritable unwritable(folder_);
        if (unwritable.held()) {
            // The very system error the folder refusal causes must come back, not a code of the
            // writer's own.
            EXPECT_EQ(profile::writeKey(file, "A", "k", "newer").value(), unwritable.refusal());
            // withValue gives the old text back, so writeKey returns before calling saveWholeFile.
            EXPECT_FALSE(profile::writeKey(file, "A", "k", "new")) << "nothing to change, nothing to refuse";
        }
    }

    // A disk that is really full answers ENOSPC.
    const auto small = folder_ / "small";
    std::filesystem::create_directory(small);
    // The callback runs on a small disk of its own and returns 0, or the number of the step that
    // went wrong.
    const int code = testsupport::runOnSmallDisk(small.string(), 64, [&] {
        const auto ini = small / "TERMAQV5.INI";
        if (profile::writeKey(ini, "A", "k", "old")) return 1;
        if (!testsupport::fillLeaving(small.string(), 0)) return 2;
        // With the disk full, the write of 4096 bytes must report no_space_on_device and leave the
        // first value.
        if (profile::writeKey(ini, "A", "k", big) != std::errc::no_space_on_device) return 3;
        return readBytes(ini) == "[A]\nk=old\n" ? 0 : 4;
    });
    if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(code, 0);
}

// A writer killed with its new file complete but not yet renamed leaves that file; the next write into
// the folder, by any process of the suite, removes it.
TEST_F(ProfileWrite, WhatAKilledWriterLeftGoesAtTheNextWrite)
{
    const auto file = folder_ / "TERMAQV5.INI";
    writeBytes(file, "[A]\nk=old\n");
    // The outcome tells whether the writer was killed at its rename; a system that allows no
    // tracing skips the test.
    const testsupport::KillOutcome outcome =
        testsupport::killAtRename(1, [&] { profile::writeString(file, "A", "k", "killed"); });
    if (outcome == testsupport::KillOutcome::CannotTrace) GTEST_SKIP() << "this system lets no process trace its child";
    ASSERT_EQ(outcome, testsupport::KillOutcome::KilledAtRename);
    EXPECT_EQ(readBytes(file), "[A]\nk=old\n");
    ASSERT_EQ(strayFiles(folder_, "TERMAQV5.INI"), 1) << "the killed writer's new file";

    // The next successful write in the folder clears what the killed writer left, as the zero
    // count below checks.
    EXPECT_TRUE(profile::writeString(file, "A", "k", "next"));
    EXPECT_EQ(readBytes(file), "[A]\nk=next\n");
    EXPECT_EQ(strayFiles(folder_, "TERMAQV5.INI"), 0);
}

TEST_F(ProfileWrite, ReplacesTheFileWholeAndKeepsItsPermissions)
{
    const auto file = folder_ / "TERMAQV5.INI";
    writeBytes(file, "[A]\nk=old\n");
    ::chmod(file.c_str(), 0640);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ASSERT_TRUE(profile::writeString(file, "A", "k", "new"));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place, not the old one rewritten
    // The permission bits carry over to the new file.
    EXPECT_EQ(after.st_mode & 07777, 0640u);

    // The same value a second time, so withValue returns the old text.
    ASSERT_TRUE(profile::writeString(file, "A", "k", "new"));
    struct stat unchanged {};
    ASSERT_EQ(::stat(file.c_str(), &unchanged), 0);
    EXPECT_EQ(unchanged.st_ino, after.st_ino);  // nothing to change, nothing written
}

TEST_F(ProfileWrite, WritesThroughASymbolicLink)
{
    const auto real = folder_ / "real.ini";
    const auto link = folder_ / "TERMAQV5.INI";
    writeBytes(real, "[A]\nk=old\n");
    std::filesystem::create_symlink(real, link);
    // resolveTarget follows the link, so the rename replaces real.ini and the link stays a link.
    ASSERT_TRUE(profile::writeString(link, "A", "k", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[A]\nk=new\n");
}

TEST_F(ProfileWrite, ConcurrentWritersLoseNothing)
{
    const auto file = folder_ / "TERMAQV5.INI";
    // Four writers of 25 keys each, 100 keys in all; writers 0 and 2 share S0 and 1 and 3 share
    // S1, so two threads add keys to one section at once. Each FolderLock opens its own
    // descriptor, so flock serialises threads of one process as well.
    constexpr int kWriters = 4, kKeys = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // file by reference, alive until the joins; w by value, since the loop goes on changing
        // it.
        writers.emplace_back([&file, w] {
            for (int k = 0; k < kKeys; ++k)
                profile::writeString(file, "S" + std::to_string(w % 2),
                                     "K" + std::to_string(w) + "_" + std::to_string(k), std::to_string(k));
        });
    }
    for (auto &t : writers) t.join();
    // Every one of the 100 keys must read back: a writer reading text from before another thread's
    // save would drop that thread's key.
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(profile::readValue(file, "S" + std::to_string(w % 2),
                                         "K" + std::to_string(w) + "_" + std::to_string(k)),
                      std::to_string(k));
    EXPECT_EQ(strayFiles(folder_, "TERMAQV5.INI"), 0);
}

}  // namespace
