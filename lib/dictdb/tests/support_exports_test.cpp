/*
 * Checks the library's exported Shift-JIS helpers, path getters and logs, feeding them Shift-JIS
 * bytes converted from UTF-8 literals and comparing the results byte for byte. ConfigFolder makes
 * a test read a TERMAQV5.INI written into a temporary folder, which it names through the
 * TERMAQV5_CONFIG_DIR environment variable. That variable is shared by the whole process, so two
 * ConfigFolder objects must not be alive at once. The last test rewrites the INI between calls to
 * check that an unreachable TMPPATH neither fails nor creates the folder.
 */
#include "lib/dictdb/tests/dictionary_fixture.h"

#include <cstdlib>
#include <fstream>

using namespace dictdb_test;

namespace {

// The library takes and returns Shift-JIS, so texts written here in UTF-8 pass through this before
// use.
std::string sjis(const std::string &utf8) { return cp932::fromUtf8(utf8); }

// Points the library at a TERMAQV5.INI of the test's own.
class ConfigFolder {
public:
    explicit ConfigFolder(const std::string &iniText)
    {
        // The folder member is already built when the body runs, so its path exists before the
        // variable points at it and the INI is written.
        setenv("TERMAQV5_CONFIG_DIR", folder.path().c_str(), 1);
        testsupport::writeBytes(folder.path() / "TERMAQV5.INI", iniText);
    }
    // Runs before the folder member is destroyed, so the variable never outlives the folder it
    // names.
    ~ConfigFolder() { unsetenv("TERMAQV5_CONFIG_DIR"); }
    TempFolder folder;
};

}  // namespace

TEST(CommonZentoHan, NarrowsByItsOwnTable)
{
    struct Case {
        const char *name;
        std::string input;  // UTF-8
        std::string output;
    };
    const Case cases[] = {
        {"full-width letters and digits", "ＡＢＣ１２３", "ABC123"},
        {"voiced katakana becomes two bytes", "ガ", "ｶﾞ"},
        {"full-width space", "a　b", "a b"},
        {"tilde, kanji and hiragana stay", "～漢字ひらがな", "～漢字ひらがな"},
        {"characters outside the table stay full-width", "、・ヴ＾＂", "、・ヴ＾＂"},
        {"the less obvious pairs", "’‘￥－「」゛。ー", "'`\\-｢｣ﾞ｡ｰ"},
        {"semi-voiced and small katakana", "パッケージ", "ﾊﾟｯｹｰｼﾞ"},
        {"single bytes are copied", "abc ｱ", "abc ｱ"},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // CommonZentoHan returns its own static area, which it clears on every call, so the result
        // is copied into a std::string before the next call.
        EXPECT_EQ(std::string(CommonZentoHan(sjis(c.input).c_str())), sjis(c.output));
    }
    EXPECT_EQ(std::string(CommonZentoHan("ab\x82")), "ab\x82") << "a lone lead byte at the end is copied";
    const std::string huge(50000, 'x');
    // 39999 is the 40000-byte result area less the byte kept for the terminating zero; plain ASCII
    // has no two-byte character that could move the cut.
    EXPECT_EQ(std::strlen(CommonZentoHan(huge.c_str())), 39999u) << "input is cut at 39999 bytes";
}

TEST(CommonConvUpToLow, LowersSingleByteLettersOnly)
{
    struct Case {
        const char *name;
        std::string input;  // Shift-JIS
        std::string output;
    };
    // In the last case, 199 letters plus a two-byte kanji make 201 bytes; the kanji would straddle
    // the 200-byte limit, so it is dropped whole and 199 bytes remain.
    const Case cases[] = {
        {"letters", "ABC def", "abc def"},
        {"trail byte in A-Z stays", sjis("植A"), sjis("植a")},
        {"half-width katakana stays", sjis("ｱB"), sjis("ｱb")},
        {"at most 200 bytes", std::string(250, 'Q'), std::string(200, 'q')},
        {"never half a character at the limit", std::string(199, 'A') + sjis("植"), std::string(199, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char output[256];
        // Filling with 0x7F makes a missing terminator or an unwritten byte show up in the
        // compared string instead of hiding behind leftover zeros.
        std::memset(output, 0x7F, sizeof output);
        CommonConvUpToLow(c.input.c_str(), output);
        EXPECT_EQ(std::string(output), c.output);
    }
}

TEST(CommonJstrstr, MatchesOnlyAtCharacterStarts)
{
    const std::string so = sjis("ソ") + "\\";  // ソ is 0x83 0x5C
    // A byte-wise search would stop at offset 1, inside ソ; the expected match is the real
    // backslash after its two bytes.
    EXPECT_EQ(CommonJstrstr(so.c_str(), "\\"), so.c_str() + 2) << "the trail byte of ソ is not a backslash";
    const std::string text = sjis("電子計算機");
    // Each kanji is two bytes, so 計算 starts after 電子 at offset 4.
    EXPECT_EQ(CommonJstrstr(text.c_str(), sjis("計算").c_str()), text.c_str() + 4);
    EXPECT_EQ(CommonJstrstr(text.c_str(), sjis("算機器").c_str()), nullptr);
    EXPECT_EQ(CommonJstrstr(text.c_str(), ""), text.c_str()) << "an empty text to find matches at the start";
    // Unlike std::strstr, which returns the text itself for an empty needle, this gives nullptr
    // when the text is empty.
    EXPECT_EQ(CommonJstrstr("", ""), nullptr) << "nothing is found in an empty text";
    EXPECT_EQ(CommonJstrstr("abc", "abcd"), nullptr);
}

TEST(PathGetters, ReadThePathSectionWithDefaultsOfTheDataFolder)
{
    {
        // Path and instpath are written in mixed case here, while the second block uses PATH and
        // INSTPATH; both are expected to be found, so names match regardless of case.
        ConfigFolder config("[Path]\ninstpath = /opt/data/辞書\nTMPPATH=/var/tmp/qv\n");
        EXPECT_EQ(std::string(CommonGetInstallPath()), sjis("/opt/data/辞書")) << "UTF-8 in the INI, Shift-JIS out";
        EXPECT_EQ(std::string(CommonGetTempPath()), "/var/tmp/qv");
        EXPECT_EQ(std::string(CommonGetDicPath()), sjis("/opt/data/辞書/DIC")) << "a missing key: its default";
        EXPECT_EQ(std::string(CommonGetKd4ImgPath()), sjis("/opt/data/辞書/IMG"));
    }
    {
        ConfigFolder config("[PATH]\nINSTPATH=\n");
        const std::string dataFolder =
            std::string(std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "") + "/termaqv5";
        // The data folder is only known here when XDG_DATA_HOME is set, so the exact paths are
        // checked only then.
        if (std::getenv("XDG_DATA_HOME")) {
            EXPECT_EQ(std::string(CommonGetInstallPath()), dataFolder) << "an empty key gives the data folder";
            EXPECT_EQ(std::string(CommonGetTempPath()), dataFolder + "/TMP");
        }
        EXPECT_NE(std::string(CommonGetTempPath()), "") << "never the file-system root";
    }
    {
        ConfigFolder config("[PATH]\nKD4DICPATH=" + std::string(300, 'd') + "\n");
        EXPECT_EQ(std::strlen(CommonGetDicPath()), 255u) << "a longer value is cut to 255 bytes";
    }
}

TEST(Logs, FirstCallStartsAfreshLaterCallsAppend)
{
    ConfigFolder config("");
    // The INI is rewritten after construction so that TMPPATH names the test's own folder, where
    // both logs are then expected.
    setenv("TERMAQV5_CONFIG_DIR", config.folder.path().c_str(), 1);
    std::ofstream(config.folder.path() / "TERMAQV5.INI") << "[PATH]\nTMPPATH=" << config.folder.path().string() << "\n";
    const auto debugLog = config.folder.path() / "qv4debuglog.log";
    // Stale lines are planted so that it shows whether the first call replaces them or appends to
    // them.
    std::ofstream(debugLog) << "old line 1\nold line 2\n";

    CommonDEBUG_log("src.c", 7, "first");
    // The line number is right-aligned in four columns, so 7 becomes three spaces and a 7, while
    // 12345 below is wider and printed whole.
    EXPECT_EQ(testsupport::readBytes(debugLog), "src.c -    7" + sjis("行目: ") + "first\n");
    CommonDEBUG_log("src.c", 12345, sjis("二番目").c_str());
    EXPECT_EQ(testsupport::readBytes(debugLog),
              "src.c -    7" + sjis("行目: ") + "first\nsrc.c - 12345" + sjis("行目: ") + sjis("二番目") + "\n");

    CommonError_log("e.c", 1, "error");
    EXPECT_EQ(testsupport::readBytes(config.folder.path() / "qv4errorlog.log"),
              "e.c -    1" + sjis("行目: ") + "error\n");

    std::ofstream(config.folder.path() / "TERMAQV5.INI") << "[PATH]\nTMPPATH=/nonexistent/folder\n";
    CommonError_log("e.c", 2, "skipped");  // must neither fail nor write elsewhere
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/folder"));
}
