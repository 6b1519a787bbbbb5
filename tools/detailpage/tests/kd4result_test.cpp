// Kd4Result end to end: a dictionary built from a small source text, the program run as the launchers
// run it, and the pages it writes compared line for line.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "testsupport/base/killed_writer.h"
#include "tools/detailpage/tests/test_support.h"

using namespace testing_kd4;
namespace fs = std::filesystem;

namespace {

// Builds one tab-separated source line of 15 columns, with the missing columns empty. Two values
// give those two and 13 empty columns, joined by 14 tabs.
std::string columns(std::initializer_list<std::string> values)
{
    std::vector<std::string> all(values);
    all.resize(15);
    std::string line;
    for (std::size_t i = 0; i < all.size(); ++i) line += (i == 0 ? "" : "\t") + all[i];
    return line;
}

// Twenty synonyms of 150 letters each (a to t), then "z", each ended by a backslash. The page
// shows only the first 19.
std::string longSynonyms()
{
    std::string list;
    for (int i = 0; i < 20; ++i) list += std::string(150, static_cast<char>('a' + i)) + "\\";
    return list + "z\\";
}

// Entries 1 to 6 of the fixture dictionary, in this order.
std::vector<std::string> fixtureEntries()
{
    // Entry 2 has one figure, entry 3 three figures, and entry 4 notations carrying the
    // missing-translation mark. Entry 5 has markup and "*?water", and entry 6 the overlong synonym
    // list.
    return {
        columns({"でんあつ", "電圧", "", "電位差\\", "voltage", "", "", "", "tension\\", "電位の差。", "", "", "", "",
                 "C9335-2-201-3"}),
        columns({"ていこう", "抵抗", "", "抵抗値\\電気抵抗\\", "resistance", "", "ohmic resistance", "",
                 "resistor\\R\\", "電流を妨げる<B>性質</B>。", "fig1\\", "", "", "", "B3700-1-9"}),
        columns({"ひょうじき", "表示器", "", "", "display", "", "", "", "", "表示する装置。", "表示1\\図表\\fig3\\", "",
                 "", "", "Q14009-1"}),
        columns({"", "*?!6", "", "", "*?!6"}),
        columns({"すいいん", "H<sub>2</sub>O", "", "", "*?water", "", "", "", "", "", "", "", "", "", "JIS A0201"}),
        columns({"ちょう", "長い同義語", "", longSynonyms(), "long"}),
    };
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    // at moves past the inserted text, so a replacement that contains from is not scanned again.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The text after the last LF is the last line, even when it is empty: "a\n" gives {"a", ""}.
    lines.push_back(text.substr(start));
    return lines;
}

bool hasLine(const std::string &page, const std::string &line)
{
    for (const std::string &l : linesOf(page))
        if (l == line) return true;
    return false;
}

class Kd4ResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes kikaku.txt naming "fixture" as 用語集, which gives the top frame its title. The
        // three GIFs have their extensions in different case to exercise Img_ResolveFile.
        dictionary_ = sandbox_.root() / "fixture.qv5";
        ASSERT_EQ(buildDictionary(dictionary_, fixtureEntries()), 0);
        writeBytes(sandbox_.data() / "kikaku.txt", sjis("other,Other glossary\r\nfixture,用語集\r\n"));
        // 700 wide gives the frame 660, 表示1 is 1 × 1, and fig3 is 330 × 400.
        writeBytes(sandbox_.img() / "fig1.gif", gifBytes(700, 20));
        writeBytes(sandbox_.img() / "表示1.GIF", gifBytes(1, 1));
        writeBytes(sandbox_.img() / "fig3.Gif", gifBytes(330, 400));
    }

    RunResult run(const std::string &entry, const std::string &mode)
    {
        // Passes the dictionary path, the entry number and the mode, in the order the launchers
        // use.
        return runKd4Result({dictionary_.string(), entry, mode});
    }

    std::string page(std::string_view name) { return readPage(sandbox_.data() / std::string(name)); }

    // An expected page of tests/data/pages, as a browser gets it (after decoding), with the sandbox's
    // folders filled in: @IMG@ stands for the figure folder with its closing "/", @DIC@ for the dictionary.
    std::string expected(std::string_view file)
    {
        // Without TERMA_TEST_SOURCE_DIR the expected pages are searched under the current
        // directory.
        const char *source = std::getenv("TERMA_TEST_SOURCE_DIR");
        const fs::path pages = fs::path(source ? source : ".") / "tests" / "data" / "pages";
        // A missing expected file reads as empty text, so the comparison fails instead of
        // throwing.
        return replaceAll(replaceAll(readBytes(pages / std::string(file)).value_or(std::string()), "@IMG@",
                                     sandbox_.img().string() + "/"),
                          "@DIC@", dictionary_.string());
    }

    // The page Kd4Result wrote under name, line for line against the expected page file.
    void expectPage(std::string_view name, std::string_view file)
    {
        SCOPED_TRACE(std::string(name) + " against " + std::string(file));
        // Comparing the lines as vectors makes a failure show the lines that differ.
        EXPECT_EQ(linesOf(page(name)), linesOf(expected(file)));
    }

    Sandbox sandbox_;
    fs::path dictionary_;
};

TEST_F(Kd4ResultTest, EntryWithOneFigureAndSynonymsInJapaneseMode)
{
    // A successful run prints nothing on standard output.
    const RunResult result = run("0000002", "0");
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    expectPage("詳細.htm", "entry2_frameset.htm");
    expectPage("frame-top.htm", "entry2_top.htm");
    expectPage("frame-left.htm", "entry2_left.htm");
    expectPage("frame-right.htm", "entry2_right.htm");
    expectPage("frame-img.htm", "entry2_img.htm");
}

TEST_F(Kd4ResultTest, FirstEntryWithoutFiguresInEnglishModeLeavesFigurePagesAlone)
{
    // Entry 1 has no figures, so these files must survive the run byte for byte.
    writeBytes(sandbox_.data() / "frame-right.htm", "earlier right");
    writeBytes(sandbox_.data() / "frame-img.htm", "earlier img");
    ASSERT_EQ(run("0000001", "1").exitCode, 0);
    expectPage("詳細.htm", "entry1_frameset.htm");
    expectPage("frame-top.htm", "entry1_top.htm");
    expectPage("frame-left.htm", "entry1_left.htm");
    EXPECT_EQ(readBytes(sandbox_.data() / "frame-right.htm"), "earlier right");
    EXPECT_EQ(readBytes(sandbox_.data() / "frame-img.htm"), "earlier img");
}

TEST_F(Kd4ResultTest, ThreeFiguresInListOrderWithTheirSizes)
{
    ASSERT_EQ(run("0000003", "0").exitCode, 0);
    expectPage("frame-right.htm", "entry3_right.htm");
    expectPage("frame-img.htm", "entry3_img.htm");
    // Entry 3's Bunya "Q14009-1" matches no row, so the title is empty and only the parentheses
    // remain.
    EXPECT_TRUE(hasLine(page("frame-top.htm"), "\t<TD ALIGN=\"CENTER\"><B>用語集()</B></TD>"))
        << "a number without a title gives empty parentheses";
}

struct LineCase {
    const char *name;
    const char *entry;
    const char *mode;
    std::vector<std::string> lines;  // lines that frame-top.htm must hold
};

TEST_F(Kd4ResultTest, TopFrameLines)
{
    // The 19 items that fit, letters a to s, joined with ", ".
    const std::string lastEntrySynonyms = [] {
        std::string list;
        for (int i = 0; i < 19; ++i) list += (i ? ", " : "") + std::string(150, static_cast<char>('a' + i));
        return list;
    }();
    // The missing entry 0000099 still links back to 0000098: the previous number is derived from
    // the entry number, not looked up. Mode "abc" behaves as mode 0, and mode 2 keeps its value in
    // the lang field. Entry 2 in mode 1 lists the English variants, then the column-7 text.
    const LineCase cases[] = {
        {"missing translations, empty lists and Bunya",
         "0000004",
         "0",
         {"\t\t<TD><FONT COLOR=\"white\"><NOBR><BIG><B>対訳なし<BR></B></BIG></NOBR></FONT></TD>",
          "\t\t<TD><FONT COLOR=\"white\">対訳なし<BR></FONT></TD>", "\t<TD ALIGN=\"CENTER\"><B>用語集(<BR>)</B></TD>",
          "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL><BR></SMALL></TD>",
          "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL></SMALL></SMALL></TD>"}},
        {"markup of a notation takes effect; *? alone is no mark",
         "0000005",
         "0",
         {"\t\t<TD><FONT COLOR=\"white\"><NOBR><BIG><B>H<sub>2</sub>O</B></BIG></NOBR></FONT></TD>",
          "\t\t<TD><FONT COLOR=\"white\">*?water</FONT></TD>",
          "\t<TD ALIGN=\"CENTER\"><B>用語集(A0201 建築用内外装材料用語)</B></TD>"}},
        {"mode text without digits is mode 0",
         "0000005",
         "abc",
         {"\t\t<TD><FONT COLOR=\"white\"><NOBR><SMALL>[&emsp;すいいん&emsp;]</SMALL></NOBR></FONT></TD>",
          "<INPUT TYPE=\"hidden\" NAME=\"lang\" VALUE=\"0\">"}},
        {"mode 2 is the English layout",
         "0000005",
         "2",
         {"\t\t<TD><FONT COLOR=\"white\"><BIG><B>*?water</B></BIG></FONT></TD>",
          "\t\t<TD><FONT COLOR=\"white\"><NOBR>H<sub>2</sub>O</NOBR></FONT></TD>",
          "<INPUT TYPE=\"hidden\" NAME=\"lang\" VALUE=\"2\">"}},
        {"last entry: no next link; a long list ends at the last whole item",
         "0000006",
         "0",
         {"\t<TD ALIGN=\"LEFT\"  WIDTH=\"100\"><A HREF=\"JavaScript:go('0000005')\">前ページ</A></TD>",
          "\t<TD ALIGN=\"RIGHT\" WIDTH=\"100\"><A HREF=\"JavaScript:go('')\"></A></TD>",
          "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL>" + lastEntrySynonyms + "</SMALL></TD>"}},
        {"entry the dictionary lacks",
         "0000099",
         "0",
         {"\t<TD ALIGN=\"LEFT\"  WIDTH=\"100\"><A HREF=\"JavaScript:go('0000098')\">前ページ</A></TD>",
          "\t<TD ALIGN=\"RIGHT\" WIDTH=\"100\"><A HREF=\"JavaScript:go('')\"></A></TD>",
          "\t\t<TD><FONT COLOR=\"white\"><NOBR><BIG><B></B></BIG></NOBR></FONT></TD>"}},
        {"entry 9999999: the successor is not looked up",
         "9999999",
         "0",
         {"\t<TD ALIGN=\"LEFT\"  WIDTH=\"100\"><A HREF=\"JavaScript:go('9999998')\">前ページ</A></TD>",
          "\t<TD ALIGN=\"RIGHT\" WIDTH=\"100\"><A HREF=\"JavaScript:go('')\"></A></TD>"}},
        {"second entry: previous is the first",
         "0000002",
         "1",
         {"\t<TD ALIGN=\"LEFT\"  WIDTH=\"100\"><A HREF=\"JavaScript:go('0000001')\">前ページ</A></TD>",
          "\t<TD ALIGN=\"RIGHT\" WIDTH=\"100\"><A HREF=\"JavaScript:go('0000003')\">次ページ</A></TD>",
          "    <TD BGCOLOR=\"white\"  WIDTH=\"150\"><SMALL>resistor, R, ohmic resistance</SMALL></TD>"}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every run rewrites frame-top.htm, so each case reads its own page.
        ASSERT_EQ(run(c.entry, c.mode).exitCode, 0);
        const std::string top = page("frame-top.htm");
        for (const std::string &line : c.lines) EXPECT_TRUE(hasLine(top, line)) << line << "\n--- page ---\n" << top;
    }
}

struct ExitCase {
    const char *name;
    std::vector<std::string> arguments;
    int exitCode;
    bool pagesWritten;
};

TEST_F(Kd4ResultTest, ExitCodes)
{
    const std::string dic = dictionary_.string();
    const std::string missingDir = (sandbox_.root() / "missing").string() + "/";
    // Bad arguments end with 255: fewer than three, a path of 256 bytes, a path Shift-JIS cannot
    // hold, or an eight-character entry number. A dictionary that cannot be opened ends with its
    // status, 12, and a 250-byte path still gets that far. Arguments after the third are ignored.
    const ExitCase cases[] = {
        {"all pages written", {dic, "0000001", "0"}, 0, true},
        {"arguments after the third are ignored", {dic, "0000001", "0", "extra"}, 0, true},
        {"no arguments", {}, 255, false},
        {"two arguments", {dic, "0000001"}, 255, false},
        {"dictionary that cannot be opened: its status", {missingDir + "none.qv5", "0000001", "0"}, 12, false},
        {"long path within the limit reaches the dictionary",
         {missingDir + std::string(250 - missingDir.size(), 'p'), "0000001", "0"},
         12,
         false},
        {"path of 256 bytes", {missingDir + std::string(256 - missingDir.size(), 'p'), "0000001", "0"}, 255, false},
        {"path that Shift-JIS cannot hold", {missingDir + "\xF0\x9F\x98\x80.qv5", "0000001", "0"}, 255, false},
        {"entry number of eight characters", {dic, "00000001", "0"}, 255, false},
    };
    for (const ExitCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The pages are removed first, so their presence shows what this run wrote.
        for (const char *name : {"詳細.htm", "frame-top.htm", "frame-left.htm"}) fs::remove(sandbox_.data() / name);
        const RunResult result = runKd4Result(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(fs::exists(sandbox_.data() / "詳細.htm"), c.pagesWritten);
        EXPECT_EQ(fs::exists(sandbox_.data() / "frame-top.htm"), c.pagesWritten);
        // With fewer than three arguments the message goes to standard output.
        if (c.arguments.size() < 3) {
            EXPECT_EQ(result.out, "パラメーターが足りません。\n");
        }
    }
}

// Run by hand on an account that never ran the main program, the data folder does not exist yet.
TEST_F(Kd4ResultTest, AMissingDataFolderIsMadeAndOneThatCannotBeEndsWithMinusTwo)
{
    // Two levels of folders that do not exist yet; the run must create both.
    const fs::path fresh = sandbox_.root() / "new" / "data";
    sandbox_.writeIni(fresh, sandbox_.img());
    EXPECT_EQ(run("0000001", "0").exitCode, 0);
    EXPECT_TRUE(fs::exists(fresh / "詳細.htm"));

    writeBytes(sandbox_.root() / "a-file", "x");
    // A data folder below a plain file cannot be made. The first page write fails, and -2 shows as
    // the exit code 254.
    sandbox_.writeIni(sandbox_.root() / "a-file" / "data", sandbox_.img());
    EXPECT_EQ(run("0000001", "0").exitCode, 254);
}

// The names in folder that start with a dot: the new files of page writes that never got in place.
std::vector<std::string> hiddenFiles(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Names starting with a dot are the new files of page writes that never reached their
        // place.
        if (name.front() == '.') names.push_back(name);
    }
    return names;
}

// A page the disk refuses ends the run with -2 and names the page and the system's reason; the page
// of the earlier run stays whole and nothing is left beside it.
TEST_F(Kd4ResultTest, APageTheDiskRefusesEndsWithMinusTwoAndSaysWhy)
{
    struct Case {
        const char *name;
        rlim_t limit;
        const char *page;
    };
    // A file-size limit of 64 bytes already refuses 詳細.htm; 1024 lets it through and refuses
    // frame-top.htm.
    const Case cases[] = {{"the first page", 64, "詳細.htm"}, {"a later page", 1024, "frame-top.htm"}};
    // A full run of entry 2 leaves earlier pages to compare against.
    ASSERT_EQ(run("0000002", "0").exitCode, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> before = readBytes(sandbox_.data() / c.page);
        // A write past the size limit fails with EFBIG. The path of the refused page and EFBIG's
        // system text must both appear on standard error.
        const RunResult result = runKd4Result({dictionary_.string(), "0000001", "0"}, c.limit);
        EXPECT_EQ(result.exitCode, 254);
        EXPECT_NE(result.err.find((sandbox_.data() / c.page).string()), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(std::strerror(EFBIG)), std::string::npos) << result.err;
        // The earlier page is unchanged because the new file never replaced it.
        EXPECT_EQ(readBytes(sandbox_.data() / c.page), before);
        EXPECT_EQ(hiddenFiles(sandbox_.data()), std::vector<std::string>{});
    }
}

// Kd4Result killed as it is about to put a page in place leaves that page's new file beside it; the
// next run removes it.
TEST_F(Kd4ResultTest, WhatAKilledRunLeftGoesAtTheNextRun)
{
    const std::vector<std::string> arguments{dictionary_.string(), "0000001", "0"};
    const char *const pages[] = {"詳細.htm", "frame-top.htm", "frame-left.htm"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(pages[n - 1]);
        // Stops the n-th rename of the run. For n = 1 that comes before 詳細.htm is in place, and so
        // on in the order of pages.
        const testsupport::KillOutcome outcome = testsupport::killAtRename(n, [&] { execKd4Result(arguments); });
        if (outcome == testsupport::KillOutcome::CannotTrace)
            GTEST_SKIP() << "this system lets no process trace its child";
        ASSERT_EQ(outcome, testsupport::KillOutcome::KilledAtRename);
        const std::vector<std::string> left = hiddenFiles(sandbox_.data());
        ASSERT_EQ(left.size(), 1u);
        // The leftover's name starts with "." plus the page name plus ".", for example
        // ".frame-top.htm.".
        EXPECT_EQ(left[0].rfind("." + std::string(pages[n - 1]) + ".", 0), 0u) << left[0];

        // The next successful run must remove the leftover.
        EXPECT_EQ(run("0000001", "0").exitCode, 0);
        EXPECT_EQ(hiddenFiles(sandbox_.data()), std::vector<std::string>{});
    }
}

TEST(Kd4ResultEscaping, PathsAndFigureNamesCannotOpenMarkup)
{
    // The figure folder is named with & < and >, and the dictionary folder with " < & and >, so
    // every escape shows in the pages.
    Sandbox sandbox("data", "img&<x>");
    const fs::path folder = sandbox.root() / "d\"<&>";
    fs::create_directories(folder);
    const fs::path dictionary = folder / "esc.qv5";
    // The explanation carries markup that must stay live; the figure name a"<b>&c holds the markup
    // characters that must be escaped.
    ASSERT_EQ(buildDictionary(dictionary,
                              {columns({"", "名前", "", "", "name", "", "", "", "", "<I>説明</I>", "a\"<b>&c\\"})}),
              0);
    ASSERT_EQ(runKd4Result({dictionary.string(), "0000001", "0"}).exitCode, 0);

    // The escaped forms the pages must contain.
    const std::string img = sandbox.root().string() + "/img&amp;&lt;x&gt;/";
    const std::string dic = sandbox.root().string() + "/d&quot;&lt;&amp;&gt;/esc.qv5";
    const std::string name = "a&quot;&lt;b&gt;&amp;c";
    EXPECT_TRUE(hasLine(readPage(sandbox.data() / "frame-top.htm"),
                        "<INPUT TYPE=\"hidden\" NAME=\"dic\"  VALUE=\"" + dic + "\">"));
    const std::string left = readPage(sandbox.data() / "frame-left.htm");
    EXPECT_TRUE(hasLine(left, "<BASE HREF=\"" + img + "\">"));
    EXPECT_TRUE(hasLine(left, "<I>説明</I>")) << "the explanation is markup";
    const std::string right = readPage(sandbox.data() / "frame-right.htm");
    EXPECT_TRUE(hasLine(right, "<BASE HREF=\"" + img + "\">"));
    // The figure file does not exist, so its path keeps ".GIF". The folder and the name are
    // escaped in both the value and the text.
    EXPECT_TRUE(hasLine(right, "<OPTION VALUE=\"" + img + name + ".GIF\">" + name + "</OPTION>")) << right;
    // One figure, so its name also appears as the caption.
    EXPECT_NE(right.find("<SMALL>" + name + "</SMALL>"), std::string::npos);
    EXPECT_TRUE(
        hasLine(readPage(sandbox.data() / "frame-img.htm"),
                "<IMG ID=\"img1\" src=\"" + img + name + ".GIF\" STYLE=\"position:absolute; left:10; right:60\">"));
}

}  // namespace
