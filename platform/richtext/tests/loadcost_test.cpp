// A document file is bounded by what it costs in memory, counted from its bytes: its characters, lines,
// changes of format and longest line. The counts never fall below what the loader builds, and a file
// too large is refused before it is loaded, with a message, the box keeping its text.
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/builtcost.h"
#include "testsupport/qt_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace richtext;
using richtext_test::builtFrom;

namespace {

void expectBounds(const LoadCost &bound, const LoadCost &built, FileType type)
{
    EXPECT_GE(bound.chars, built.chars);
    EXPECT_GE(bound.lines, built.lines);
    EXPECT_GE(bound.runs, built.runs);
    EXPECT_GE(bound.fonts, built.fonts);
    EXPECT_GE(bound.colors, built.colors);
    // An RTF file's longest paragraph and its formats are counted from the reader's result only.
    if (type == FileType::Text) {
        EXPECT_GE(bound.longestLine, built.longestLine);
    }
}

QByteArray rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 " + body + "}";
}

struct CountCase {
    const char *name;
    QByteArray file;
    FileType type;
    int64_t chars, lines, runs, longestLine;
};

// The exact counts of files the loader has no reason to count high. An RTF file's longest paragraph is
// not counted from its bytes.
const CountCase kCounts[] = {
    {"text: CR LF, LF and a lone CR each end a line", "a\r\nb\nc\rd", FileType::Text, 8, 3, 0, 1},
    {"text: a CR at the very end", "a\r", FileType::Text, 2, 1, 0, 1},
    {"text: no line end, one long line", "abcdef", FileType::Text, 6, 0, 0, 6},
    {"text: CR CR LF is one line end, as the reader reads it", "a\r\r\nbc\r\r\n", FileType::Text, 9, 2, 0, 2},
    {"text: CR CR CR LF is a lone CR, then CR CR LF", "a\r\r\r\nb", FileType::Text, 6, 2, 0, 1},
    {"text: U+2029 in UTF-8 ends no line: the reader shows a mark",
     "ab\xE2\x80\xA9"
     "c",
     FileType::Text, 6, 0, 0, 6},
    {"text: nor do the bytes of U+2029 in code page 932",
     "ab\xE2\x80\xA9"
     "c\xFF",
     FileType::Text, 7, 0, 0, 7},
    {"text: UTF-16 LE, a character whose bytes hold LF or CR ends no line",
     QByteArray("\xFF\xFE"
                "a\0"
                "\x0A\x4E"
                "\x0D\x4E"
                "b\0"
                "\r\0\n\0"
                "c\0",
                16),
     FileType::Text, 16, 1, 0, 8},
    {"text: UTF-16 LE, CR CR LF is one line end",
     QByteArray("\xFF\xFE"
                "a\0"
                "\r\0\r\0\n\0"
                "b\0"
                "c\0",
                14),
     FileType::Text, 14, 1, 0, 4},
    {"text: UTF-16 BE, a lone CR and a byte left over",
     QByteArray("\xFE\xFF"
                "\x4E\x0A"
                "\0\r"
                "\0a"
                "\x30",
                9),
     FileType::Text, 9, 1, 0, 3},
    {"RTF: each \\par is a paragraph, the text before it a run", "{\\rtf1 a\\par bb\\par\r\nc\\par}", FileType::RTF, 4,
     3, 3, 0},
    {"RTF: \\line, \\sect, \\row and \\nestrow end paragraphs too", "{\\rtf1 a\\line b\\sect c\\row d\\nestrow e}",
     FileType::RTF, 5, 4, 5, 0},
    {"RTF: \\pard and \\parx are other words", "{\\rtf1\\pard a\\parx b}", FileType::RTF, 2, 0, 1, 0},
    {"RTF: line ends of the file are no paragraphs", "{\\rtf1 a\r\nb\r\n}", FileType::RTF, 2, 0, 1, 0},
    {"RTF: a backslash before a line end is one", "{\\rtf1 a\\\nb}", FileType::RTF, 2, 1, 2, 0},
    {"RTF: every bold run and the text between", "{\\rtf1 {\\b x}y{\\b x}y}", FileType::RTF, 4, 0, 4, 0},
    {"RTF: \\b and \\b0 switch runs without groups", "{\\rtf1 \\b x\\b0 y\\b x\\b0 y}", FileType::RTF, 4, 0, 4, 0},
    {"RTF: words the reader passes over end no run", "{\\rtf1 a\\insrsid5 b\\lang1041 c}", FileType::RTF, 3, 0, 1, 0},
    {"RTF: a picture and a field instruction cost nothing",
     "{\\rtf1 {\\*\\shppict{\\pict\\pngblip 89504e47{}}}{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt y}}}",
     FileType::RTF, 1, 0, 1, 0},
    {"RTF: \\'0d, \\u10 and \\u8233 end paragraphs as the reader decodes them", "{\\rtf1 a\\'0db\\u10 c\\u8233 d\\'0A}",
     FileType::RTF, 4, 4, 4, 0},
    {"RTF: \\'0d\\'0d\\'0a is three paragraph ends, as the reader decodes them", "{\\rtf1 a\\'0d\\'0d\\'0ab}",
     FileType::RTF, 2, 3, 2, 0},
    {"RTF: Japanese in \\'xx pairs and \\u with its fallback", "{\\rtf1 \\'93\\'64\\u38651\\'88\\'b3}", FileType::RTF,
     5, 0, 1, 0},
};

TEST(LoadCost, CountsWhatTheLoaderWillBuild)
{
    for (const CountCase &c : kCounts) {
        SCOPED_TRACE(c.name);
        const LoadCost cost = loadCostOf(c.file, c.type);
        EXPECT_EQ(cost.bytes, c.file.size());
        EXPECT_EQ(cost.chars, c.chars);
        EXPECT_EQ(cost.lines, c.lines);
        EXPECT_EQ(cost.runs, c.runs);
        EXPECT_EQ(cost.longestLine, c.longestLine);
        const LoadCost built = builtFrom(c.file, c.type);
        expectBounds(cost, built, c.type);
        // A line counted that the reader does not make would refuse documents that load.
        EXPECT_EQ(cost.lines, built.lines);
    }
}

// The lines a refusal tells: every line end, and a last line without one; none for a file without text.
TEST(LoadCost, TellsLinesAsLines)
{
    const struct {
        const char *name;
        QByteArray file;
        FileType type;
        int64_t textLines;
    } cases[] = {
        {"text: empty", "", FileType::Text, 0},
        {"text: one line without a line end", "abcdef", FileType::Text, 1},
        {"text: one line with its line end", "abcdef\r\n", FileType::Text, 1},
        {"text: two lines, the last without a line end", "ab\ncd", FileType::Text, 2},
        {"text: an empty line between two", "ab\r\n\r\ncd\r\n", FileType::Text, 3},
        {"text: line ends only", "\n\n\n", FileType::Text, 3},
        {"text: UTF-16 LE, one line without a line end",
         QByteArray("\xFF\xFE"
                    "a\0b\0",
                    6),
         FileType::Text, 1},
        {"text: UTF-16 LE, its byte-order mark only", "\xFF\xFE", FileType::Text, 0},
        {"RTF: one paragraph", rtf("abc"), FileType::RTF, 1},
        {"RTF: two paragraphs, the last without \\par", rtf("ab\\par cd"), FileType::RTF, 2},
        {"RTF: one paragraph with its \\par", rtf("ab\\par "), FileType::RTF, 1},
        {"RTF: no text", rtf(""), FileType::RTF, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t fromBytes = loadCostOf(c.file, c.type).textLines;
        if (c.type == FileType::Text) {
            EXPECT_EQ(fromBytes, c.textLines);
            continue;
        }
        // An RTF file is counted exactly from the reader's result; its bytes, like its other counts, at most.
        EXPECT_EQ(builtFrom(c.file, c.type).textLines, c.textLines);
        EXPECT_GE(fromBytes, c.textLines);
        EXPECT_LE(fromBytes, c.textLines + 1);
    }

    // As the refusal of a shown box says it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("line.txt"));
    ASSERT_TRUE(testsupport::writeFile(file, QByteArray(6 << 20, 'a')));
    RichTextBox box;
    box.setDisplayed(true);
    const FileResult r = box.LoadFile(file, FileType::Text);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("（6.0MB、1行、"))) << r.message.toStdString();
}

struct TableCase {
    const char *name;
    QByteArray file;
    int64_t fonts, colors;
};

// The reader holds an entry for every font number its font table names and for every ";" of its colour
// table, from the word that opens the table to the end of the group the word stands in.
const TableCase kTables[] = {
    {"every number a font table names, and no font the text chooses",
     "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 B;}\\f2}\\f0 x\\f7 y}", 3, 0},
    {"every entry of a colour table, and no ; of the text", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;;}\\cf1 a;b}",
     0, 3},
    {"a table that opens inside a group ends with it", "{\\rtf1{\\b x\\colortbl;;}y;\\par}", 0, 2},
    {"a skipped group inside a table holds no entries", "{\\rtf1{\\colortbl;{\\*\\x ;;};}{\\fonttbl{\\*\\f9 \\f8;}}x}",
     0, 2},
    {"a brace read as a trail byte leaves the table open", "{\\rtf1\\ansicpg932{\\fonttbl{\\f1 \x95}\\f2;}\\f3}\\f4 x}",
     3, 0},
    {"a brace in \\bin data leaves the table open", "{\\rtf1{\\fonttbl\\bin1}\\f1;}\\f2 x}", 1, 0},
    // The reader reads a group deeper than it follows as a part of the deepest one it follows, so the
    // table goes on in that one.
    {"a table deeper than the reader follows",
     "{\\rtf1" + QByteArray(299, '{') + "\\fonttbl\\f1;" + QByteArray(44, '}') + "\\f2;" + QByteArray(256, '}'), 2, 0},
};

TEST(LoadCost, CountsTheEntriesOfFontAndColourTables)
{
    for (const TableCase &c : kTables) {
        SCOPED_TRACE(c.name);
        const LoadCost cost = loadCostOf(c.file, FileType::RTF);
        const LoadCost built = builtFrom(c.file, FileType::RTF);
        EXPECT_EQ(cost.fonts, c.fonts);
        EXPECT_EQ(cost.colors, c.colors);
        EXPECT_EQ(built.fonts, c.fonts);
        EXPECT_EQ(built.colors, c.colors);
        expectBounds(cost, built, FileType::RTF);
    }
}

// A document of n fonts, each of them used by a word; a paragraph every 20 words.
QByteArray fontsUsed(int n)
{
    QByteArray table = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    QByteArray body;
    for (int i = 0; i < n; ++i) {
        const QByteArray number = QByteArray::number(i);
        table += "{\\f" + number + "\\fnil Font" + number + ";}";
        body += "{\\f" + number + " x }" + (i % 20 == 19 ? "\\par " : "");
    }
    return table + "}" + body + "}";
}

TEST(LoadCost, CountsTheFormatsOfTheReadDocument)
{
    const struct {
        const char *name;
        QByteArray file;
        int64_t formats;
    } cases[] = {
        {"bold runs take two formats", "{\\rtf1 " + QByteArray("{\\b x}y").repeated(50) + "}", 2},
        {"each font used is a format", fontsUsed(300), 300},
        {"each colour and size, and each pair of them",
         "{\\rtf1{\\colortbl;\\red1;\\red2;}a\\cf1 b\\cf2 c\\fs30 d\\cf1 e}", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(builtFrom(c.file, FileType::RTF).formats, c.formats);
        EXPECT_EQ(loadCostOf(c.file, FileType::RTF).formats, 0) << "not known before the file is read";
    }
}

struct BoundCase {
    const char *name;
    QByteArray file;
};

// Files on which a pass that knows no code page and no state could count lower than the reader reads.
const BoundCase kBounds[] = {
    {"a backslash as the trail byte of a character, then a word the reader reads as text",
     rtf("\x95\\par and \x95\\b bold \x95\\'82 \x95\\pict x")},
    {"a brace as a trail byte does not close a group", rtf("{\\b \x95} still bold} plain")},
    {"a trail-byte brace before \\* skips the enclosing group", rtf("{\\b a\x95{\\*\\x y} z}")},
    {"a literal backslash before letters", rtf("\\\\par \\\\b x\\\\\\b y")},
    {"escaped braces and backslashes, and the same after a possible lead byte",
     rtf("\\\\\\{x\\}\\\\{\\b y}\x95\\\\{\\b z}\x95\\{\\par w}")},
    {"a brace after a backslash that may be a trail byte keeps the font table open",
     "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 M\x95\\{\\f1 A;}}{\\f2 B;}{\\f3 C;}}\\f0 x}"},
    {"\\bin data the reader skips holds braces", rtf("{\\*\\x \\bin3 {}{} shown\\par} after")},
    {"\\bin after \\* skips no group", rtf("{\\*\\bin2 {} shown\\par text}")},
    {"\\bin that the reader takes for text", rtf("\x95\\bin5 {\\*\\x y}zz\\par more")},
    {"\\bin data that ends inside a word", "{\\rtf\\bin5 1\\ansicpg932 a\\782}"},
    {"a skipped destination inside a group deeper than the reader follows",
     rtf(QByteArray(300, '{') + "{\\*\\x a}b\\par c" + QByteArray(300, '}') + "d\\par e")},
    {"a \\u that is a CR or a line separator", rtf("a\\u13 b\\u-65523 c\\u8233 d\\u65546 e")},
    {"hex line ends inside a double-byte character", rtf("\\'82\\'0a\\'0d\\'95")},
    {"a font table and colour table hold no runs", rtf("{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red\\cf0 black")},
    {"UTF-8 as the document's code page", "{\\rtf1\\ansicpg65001 a\xE2\x80\xA9"
                                          "b\xE2\x80\xA9"
                                          "c}"},
    {"UTF-16 through \\cpg", "{\\rtf1{\\fonttbl{\\f1\\cpg1200 U;}}\\f1 ) ) ) )}"},
    {"a file cut off inside a word", "{\\rtf1 a\\par b\\"},
    {"a literal backslash before a line-end \\u", "{\\rtf1 a\\u-560?b\\\\u8233?c\\u65532?}"},
    {"a \\par that is a \\u's fallback", "{\\rtf1 a\\u1234\\par b}"},
};

TEST(LoadCost, NeverCountsLessThanTheReaderBuilds)
{
    for (const BoundCase &c : kBounds) {
        SCOPED_TRACE(c.name);
        expectBounds(loadCostOf(c.file, FileType::RTF), builtFrom(c.file, FileType::RTF), FileType::RTF);
    }
    // The fixtures of real producers.
    const QDir fixtures(
        QDir(QString::fromLocal8Bit(std::getenv("TERMA_TEST_SOURCE_DIR"))).filePath(QStringLiteral("tests/data/rtf")));
    const QStringList names = fixtures.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = testsupport::fileBytes(fixtures.filePath(name));
        ASSERT_FALSE(bytes.isEmpty());
        const LoadCost bound = loadCostOf(bytes, FileType::RTF);
        const LoadCost built = builtFrom(bytes, FileType::RTF);
        expectBounds(bound, built, FileType::RTF);
        // Tight enough that real documents are not refused for markup they do not show.
        EXPECT_LE(bound.runs, 4 * built.runs + 8);
        EXPECT_LE(bound.chars, 4 * built.chars + 64);
    }
}

// Documents that once loaded past the limit: an RTF of 20 MB in 2.9 million bold runs and a text of
// one 100 MB line, each loaded in more than a gigabyte.
QByteArray boldRuns(int64_t bytes)
{
    const QByteArray unit("{\\b x}y");
    return "{\\rtf1\\ansi " + unit.repeated(static_cast<qsizetype>(bytes / unit.size())) + "}";
}

TEST(LoadCost, DocumentsThatOnceLoadedPastTheLimitAreRefused)
{
    // A sample counts what the reader builds, run for run.
    const QByteArray sample = boldRuns(7000);
    const LoadCost sampleCost = loadCostOf(sample, FileType::RTF);
    EXPECT_EQ(sampleCost.runs, builtFrom(sample, FileType::RTF).runs);
    EXPECT_EQ(sampleCost.runs, 2000);

    const struct {
        const char *name;
        QByteArray file;
        FileType type;
    } cases[] = {
        {"20 MB of bold runs", boldRuns(20 << 20), FileType::RTF},
        {"a text of one 100 MB line", QByteArray(100 << 20, 'a'), FileType::Text},
        // 1.0 to 1.65 GB: a colour for every ";", and 240 MB counted.
        {"a colour table of 30 MB of bare entries", "{\\rtf1{\\colortbl" + QByteArray(30 << 20, ';') + "}x}",
         FileType::RTF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadCost cost = loadCostOf(c.file, c.type);
        EXPECT_GT(cost.memoryBytes(false), kMaxLoadMemoryBytes);
        EXPECT_GT(cost.memoryBytes(true), kMaxLoadMemoryBytes);
    }
    EXPECT_EQ(loadCostOf(cases[0].file, FileType::RTF).runs, (20 << 20) / 7 * 2);
}

// Fonts each used by a word: the reader holds the font table while it reads, and the document a format
// for every font. Reading 838,860 of them (32 MB) took 403 MB, the load 944 MB: the count from the bytes
// lets such a file be read, and the count of what was read, its formats known, refuses it.
TEST(LoadCost, DocumentsOfManyFontsAreCountedByTheirFonts)
{
    const struct {
        const char *name;
        int fonts;
    } cases[] = {
        {"700,000 fonts", 700000},
        {"400,000 fonts", 400000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = fontsUsed(c.fonts);
        const LoadCost unread = loadCostOf(file, FileType::RTF);
        EXPECT_EQ(unread.fonts, c.fonts);
        EXPECT_LE(unread.memoryBytes(false), kMaxLoadMemoryBytes);
        const LoadCost read = builtFrom(file, FileType::RTF);
        EXPECT_EQ(read.formats, c.fonts);
        EXPECT_GT(read.memoryBytes(false), kMaxLoadMemoryBytes);
    }
}

// A 6 MB RTF laid out as a word processor saves a manual: a group per stretch of one script, Japanese
// in \uN with its fallback, a paragraph every 100 characters or so, bold words now and then.
QByteArray savedManual(int64_t bytes)
{
    QByteArray body;
    int n = 0;
    while (body.size() < bytes) {
        body += "\\pard\\plain \\s28\\loch\\sb0\\sa283\\ql\\ltrpar";
        for (int group = 0; group < 12; ++group) {
            body += ++n % 9 ? "{\\dbch\r\n" : "{\\dbch\\ab\\b\r\n";
            for (int k = 0; k < 8; ++k) body += "\\u38651\\'3f";
            body += "}{\\loch\r\nJIS}";
        }
        body += "\r\n\\par ";
    }
    return "{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3\\froman DejaVu Serif;}}{\\*\\generator x;}" + body + "}";
}

TEST(LoadCost, OrdinaryLargeDocumentsStillLoad)
{
    QByteArray text;
    while (text.size() < (1 << 20)) text += QByteArray("\x93\x64\x88\xb3\x82\xc6\x93\x64\x97\xac").repeated(6) + "\r\n";
    const struct {
        const char *name;
        QByteArray file;
        FileType type;
    } cases[] = {
        {"a 1 MB Japanese text of 17,000 lines", text, FileType::Text},
        {"a 6 MB RTF manual", savedManual(6 << 20), FileType::RTF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(loadCostOf(c.file, c.type).memoryBytes(true), kMaxLoadMemoryBytes / 4);
    }
}

TEST(LoadCost, BoundsEveryCountAsWellAsBytes)
{
    const struct {
        const char *name;
        LoadCost cost;
        bool inBox, shown;
    } cases[] = {
        {"a 1 MB Japanese document of 20,000 lines", {1 << 20, 1 << 20, 20000, 0, 200}, true, true},
        {"100 MB of text in long lines", {100 << 20, 100 << 20, 500000, 0, 400}, false, false},
        {"10 MB of nothing but line ends", {10 << 20, 10 << 20, 5 << 20, 0, 0}, false, false},
        {"an RTF of a million runs", {16 << 20, 2 << 20, 1000, 1000000, 4000}, true, true},
        {"an RTF of three million runs", {20 << 20, 6 << 20, 0, 3000000, 100}, false, false},
        {"a text of a 5 MB line, held but not shown", {5 << 20, 5 << 20, 0, 0, 5 << 20}, true, false},
        {"the largest file that may be read at all, nothing in it shown", {kMaxFileBytes, 0, 0, 0, 0}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cost.memoryBytes(false) <= kMaxLoadMemoryBytes, c.inBox);
        EXPECT_EQ(c.cost.memoryBytes(true) <= kMaxLoadMemoryBytes, c.shown);
    }
}

// A shown document is laid out by Qt a paragraph whole at a time: a long paragraph costs a shown box
// many times what it costs a box nobody sees. Its length is counted from a text's bytes, and from the
// reader's result for an RTF file, before any of it goes into the document.
TEST(LoadCost, ADocumentTooLargeForMemoryIsRefusedBeforeItIsLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        QString file;
        QByteArray bytes;
        FileType type;
        bool onlyShown;  // a box nobody sees loads it
    };
    // Each within the byte cap, each far beyond the memory bound once loaded.
    const Case cases[] = {
        {"plain text of line ends only", dir.filePath("ends.txt"), QByteArray(4 << 20, '\n'), FileType::Text, false},
        {"RTF of empty paragraphs only", dir.filePath("pars.rtf"),
         "{\\rtf1" + QByteArray("\\par").repeated(1 << 22) + "}", FileType::RTF, false},
        {"RTF of bold runs only", dir.filePath("bold.rtf"), boldRuns(8 << 20), FileType::RTF, false},
        {"RTF of line breaks only", dir.filePath("lines.rtf"), rtf(QByteArray("\\line").repeated(3 << 20)),
         FileType::RTF, false},
        {"a text of one 6 MB line", dir.filePath("line.txt"), QByteArray(6 << 20, 'a'), FileType::Text, true},
        {"an RTF of one 6 MB paragraph", dir.filePath("line.rtf"), rtf(QByteArray("abcdefgh").repeated(6 << 17)),
         FileType::RTF, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeFile(c.file, c.bytes));
        RichTextBox box;
        box.setDisplayed(true);
        box.setText(QStringLiteral("kept"));
        const FileResult r = box.LoadFile(c.file, c.type);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.startsWith(c.file + u": 文書が大きすぎるため開けません。"_qs)) << r.message.toStdString();
        EXPECT_EQ(box.Text(), QStringLiteral("kept"));

        RichTextBox hidden;
        EXPECT_EQ(static_cast<bool>(hidden.LoadFile(c.file, c.type)), c.onlyShown);
    }
}

}  // namespace
