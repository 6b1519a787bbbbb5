/*
 * Checks the reading rules of profile.h against file contents. kReads pairs a file's bytes with a
 * section, a key and the expected result, nothing meaning absent; one test writes each case into
 * the same file and checks readValue and readString against it. Further tests cover a missing
 * file, a folder in the file's place, a FIFO that must neither block a reader nor stop a writer,
 * and a change that the very next read must see.
 */
#include "platform/profile/profile.h"
#include "platform/profile/tests/temp_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {

struct ReadCase {
    const char *name;
    std::string file;
    const char *section;
    const char *key;
    std::optional<std::string> value;
};

// Each case isolates one rule. Where two sections share a name only the first is searched, even
// when the key sits in the second. Quotes go after trimming, so k= " a b " keeps its inner blanks;
// ""x"" loses only the outer pair. "[t" lacks both ']' and '=', so it stays Other and k=6 still
// belongs to [s]. The full-width case shows that folding touches only ASCII letters.
const ReadCase kReads[] = {
    {"section and key match in any letter case", "[Path]\nInstPath=/data\n", "PATH", "INSTPATH", "/data"},
    {"first key of a name wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
    {"only the first section of a name is searched", "[s]\na=1\n[S]\nk=2\n", "s", "k", std::nullopt},
    {"first section of a name wins", "[s]\nk=1\n[S]\nk=2\n", "S", "k", "1"},
    {"key of the next section is not taken", "[a]\n[b]\nk=1\n", "a", "k", std::nullopt},
    {"blanks and tabs are trimmed", "  [ s ]  \n\t k \t=  v  v \t\n", "s", "k", "v  v"},
    {"key with inner blanks", "[s]\nmy key = v\n", "s", "MY KEY", "v"},
    {"value keeps later equals signs", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"double quotes around the value are removed", "[s]\nk= \" a b \" \n", "s", "k", " a b "},
    {"single quotes around the value are removed", "[s]\nk='x'\n", "s", "k", "x"},
    {"only one pair of quotes is removed", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
    {"quotes that do not match stay", "[s]\nk=\"x'\n", "s", "k", "\"x'"},
    {"a lone quote stays", "[s]\nk=\"\n", "s", "k", "\""},
    {"empty quotes give the empty value", "[s]\nk=\"\"\n", "s", "k", ""},
    {"empty value is a value", "[s]\nk=\n", "s", "k", ""},
    {"comment lines are skipped", "[s]\n;k=1\n  ; k=2\nk=3\n", "s", "k", "3"},
    {"lines without equals sign are skipped", "[s]\nk\nk=4\n", "s", "k", "4"},
    {"keys above the first section belong to none", "k=0\n[s]\nk=1\n", "s", "k", "1"},
    {"text after the closing bracket is ignored", "[s] ; settings\nk=5\n", "s", "k", "5"},
    {"header without closing bracket leaves the key in the section above", "[s]\n[t\nk=6\n", "s", "k", "6"},
    {"byte-order mark and CR LF", "\xEF\xBB\xBF[s]\r\nk=v\r\nj=w\r\n", "s", "k", "v"},
    {"CR is not part of the value", "[s]\r\nk=v \r\n", "s", "k", "v"},
    {"last line without line end", "[s]\nk=v", "s", "k", "v"},
    {"Japanese value", "[FLG]\nJE=日本語\n", "flg", "je", "日本語"},
    {"full-width letters are not folded", "[Ａ]\nk=1\n", "ａ", "k", std::nullopt},
    {"missing section", "[s]\nk=1\n", "t", "k", std::nullopt},
    {"missing key", "[s]\nk=1\n", "s", "j", std::nullopt},
    {"empty file", "", "s", "k", std::nullopt},
    {"empty key asked", "[s]\n=1\n", "s", "", std::nullopt},
};

class ProfileRead : public FolderTest {};

TEST_F(ProfileRead, FollowsTheProfileRules)
{
    const auto file = folder_ / "TERMAQV5.INI";
    // Every case rewrites the same file, so each read sees only that case's bytes.
    for (const auto &c : kReads) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.file);
        EXPECT_EQ(profile::readValue(file, c.section, c.key), c.value);
        // The default must come back exactly when readValue gives nothing; an empty value present
        // in the file stays empty.
        EXPECT_EQ(profile::readString(file, c.section, c.key, "default"), c.value.value_or("default"));
    }
}

TEST_F(ProfileRead, MissingOrUnreadableFileGivesNothing)
{
    EXPECT_EQ(profile::readValue(folder_ / "none.ini", "s", "k"), std::nullopt);
    EXPECT_EQ(profile::readString(folder_ / "none.ini", "s", "k", "50"), "50");
    // readFile reports a folder as Failed, and readValue turns that into nothing too.
    EXPECT_EQ(profile::readValue(folder_, "s", "k"), std::nullopt);  // a folder in place of the file
}

TEST_F(ProfileRead, AFileThatIsNotARegularFileIsMissingAndNeverWaitedFor)
{
    const auto file = folder_ / "TERMAQV5.INI";
    // The FIFO has no writer, so a blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // In a process of its own, so that a read that waits for a writer shows as a failure, not a hang.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // If a call still blocks, SIGALRM ends the child after 60 seconds and the parent sees
        // death by signal instead of an exit.
        alarm(60);
        // Each failing step exits with its own code, which the parent reports.
        if (profile::readValue(file, "s", "k") != std::nullopt) _exit(1);
        if (profile::readString(file, "s", "k", "50") != "50") _exit(2);
        // The FIFO reads as Missing, so the write starts from empty text and its rename puts a
        // regular file in the FIFO's place.
        if (!profile::writeString(file, "s", "k", "v")) _exit(3);
        if (profile::readValue(file, "s", "k") != "v") _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader waited on the FIFO";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that went wrong";
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "a write makes the file";
}

TEST_F(ProfileRead, SeesAChangeAtOnce)
{
    const auto file = folder_ / "TERMAQV5.INI";
    // Each read opens the file anew, so the second value shows with no reload call.
    writeBytes(file, "[s]\nk=1\n");
    EXPECT_EQ(profile::readString(file, "s", "k", ""), "1");
    writeBytes(file, "[s]\nk=2\n");
    EXPECT_EQ(profile::readString(file, "s", "k", ""), "2");
}

}  // namespace
