// The build run: result codes, messages, counts, column limits, numbering, quoting and the reading of
// sources good and bad.

#include "lib/dictdb/tests/diccreate_fixture.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace diccreate_test;

namespace {

std::string good(const std::string &japanese, const std::string &english)
{
    return row({"", japanese, "", "", english});
}

// Messages are compared as raw CP932 bytes, so expected text written in UTF-8 is converted first.
std::string cp932Bytes(const std::string &utf8) { return cp932::fromUtf8(utf8); }

struct RunCase {
    const char *name;
    std::vector<std::string> lines;
    int32_t code;
    std::string messages;
    // The trailing 77 passed to build shows which counts a run leaves untouched.
    uint32_t je, ej, entries;  // after a data-length error: 0 and the preset 77 twice
    bool fileMade;
};

// "voltage" ends in e and so also yields the stem "voltag". That gives the skipped-line case three
// English records for two entries.
TEST(DicCreateRun, ResultCodesMessagesAndCounts)
{
    const std::string overlongKanji = repeat("漢", 101);
    // 101 kanji make 202 CP932 bytes, over the 200 limit, and the cleared notation then also
    // reports as missing. 150 full-width letters narrow to 150 bytes and fit. A too-long notation
    // leaves no file, while a too-long explanation leaves an empty file.
    const RunCase cases[] = {
        {"only the header lines: nothing to build", {}, DicCreateOk, "", 0, 0, 0, false},
        {"one entry with both standard notations", {good("電流", "current")}, DicCreateOk, "", 1, 1, 1, true},
        {"an empty line has no Japanese standard notation",
         {""},
         DicCreateWarning,
         "[3] 行目：　日本語標準表記なし。\n",
         0,
         0,
         0,
         false},
        {"no line has English standard notation 1: no file",
         {row({"", "電流"}), row({"", "電圧", "", "", ""})},
         DicCreateWarning,
         "[3] 行目：　英語標準表記１なし。\n[4] 行目：　英語標準表記１なし。\n",
         0,
         0,
         0,
         false},
        {"a skipped line between two entries",
         {good("電流", "current"), "", good("電圧", "voltage"), row({"", "", "", "", "x"})},
         DicCreateWarning,
         "[4] 行目：　日本語標準表記なし。\n[6] 行目：　日本語標準表記なし。\n",
         2,
         3,
         2,
         true},
        {"101 kanji are too long and leave the notation empty",
         {good(overlongKanji, "x")},
         DicCreateError,
         "[3] 行目：　データ長エラー [日本語標準表記]\n[3] 行目：　日本語標準表記なし。\n",
         0,
         77,
         77,
         false},
        {"standard notations of blanks only are none",
         {row({"", "   ", "", "", "current"}), row({"", "　", "", "", "voltage"}), row({"", "電流", "", "", "  "})},
         DicCreateWarning,
         "[3] 行目：　日本語標準表記なし。\n[4] 行目：　日本語標準表記なし。\n[5] 行目：　英語標準表記１なし。\n",
         0,
         0,
         0,
         false},
        {"150 full-width letters narrow to 150 bytes", {good(repeat("Ａ", 150), "x")}, DicCreateOk, "", 1, 1, 1, true},
        {"an explanation of 3000 bytes",
         {row({"", "電流", "", "", "x", "", "", "", "", repeat("a", 3000)})},
         DicCreateOk,
         "",
         1,
         1,
         1,
         true},
        {"an explanation of 3001 bytes: the file is made but stays empty",
         {row({"", "電流", "", "", "x", "", "", "", "", repeat("a", 3001)})},
         DicCreateError,
         "[3] 行目：　データ長エラー [解説]\n",
         0,
         77,
         77,
         true},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.name);
        BuildFolder folder;
        // Flag 0 numbers entries by count, and the counts start preset to 77.
        const BuildOutcome out = build(folder, source(c.lines), 0, 77);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(out.result.JeCount, c.je);
        EXPECT_EQ(out.result.EjCount, c.ej);
        EXPECT_EQ(out.result.LineCount, c.entries);
        // When no line is written, no file exists at all.
        ASSERT_EQ(std::filesystem::exists(folder.dictionaryFile()), c.fileMade);
        // After a successful run the file holds one record per counted record. A file left by an
        // error run must hold none.
        if (c.fileMade && c.code != DicCreateError) {
            EXPECT_EQ(readAll(folder.dictionaryPath()).size(), c.je + c.ej);
        } else if (c.fileMade) {
            EXPECT_TRUE(readAll(folder.dictionaryPath()).empty());
        }
    }
}

// A line whose columns hold sensible values, one of them replaced.
std::string lineWith(int column, const std::string &value)
{
    // Each value here passes its limit. Index 0 is the reading, 1 the notation, 4 English notation
    // 1, 9 the explanation, 10 the figure names and 14 the field or source, and one column is
    // overwritten per case.
    std::vector<std::string> columns = {"でんりゅう", "電流", "12", "", "current", "3", "",         "3",
                                        "",           "",     "",   "", "",        "",  "C0617-1-3"};
    columns[column] = value;
    std::string utf8;
    // Columns are joined with TABs and never quoted, so a value containing a TAB would shift the
    // later columns.
    for (std::size_t i = 0; i < columns.size(); ++i) utf8 += (i ? "\t" : "") + columns[i];
    return cp932::fromUtf8(utf8);
}

struct LimitCase {
    const char *name;
    int column;
    std::string value;
    std::string messages;  // empty: the value is within its limit
};

// A Japanese part of speech may have two bytes and an English one only one. The hide markers do
// not count toward notation 2's limit. The synonym limit applies to each item, as "ok" then 201
// bytes shows. The messages differ slightly: the reading's has no ideographic space, and the
// Japanese synonym part-of-speech message has a space before its closing bracket.
TEST(DicCreateRun, ColumnLimitsAndTheirMessages)
{
    const std::string a200 = repeat("a", 200);
    const std::string a201 = repeat("a", 201);
    const LimitCase cases[] = {
        {"reading at 200 bytes", 0, a200, ""},
        {"reading over 200 bytes", 0, a201, "[3] 行目：データ長エラー [日本語読み]\n"},
        {"Japanese notation at 200 bytes", 1, a200, ""},
        {"Japanese notation of 200 full-width letters", 1, repeat("Ａ", 200), ""},
        {"Japanese notation over 200 bytes", 1, a201,
         "[3] 行目：　データ長エラー [日本語標準表記]\n[3] 行目：　日本語標準表記なし。\n"},
        {"Japanese part of speech of 3 bytes", 2, "123", "[3] 行目：　データ長エラー [品詞 (日本語標準表記)]\n"},
        {"Japanese synonym at 200 bytes", 3, a200 + "\\", ""},
        {"Japanese synonym over 200 bytes", 3, "ok\\" + a201 + "\\", "[3] 行目：　データ長エラー [日本語異表記]\n"},
        {"Japanese synonym's part of speech of 3 bytes", 3, "a[123]\\",
         "[3] 行目：　データ長エラー [品詞 (日本語異表記) ]\n"},
        {"English notation 1 over 200 bytes", 4, a201,
         "[3] 行目：　データ長エラー [英語標準表記１]\n[3] 行目：　英語標準表記１なし。\n"},
        {"English part of speech 1 of 2 bytes", 5, "12", "[3] 行目：　データ長エラー [品詞 (英１)]\n"},
        {"English notation 2 at 200 bytes besides its hide markers", 6, "<hide>" + a200 + "</hide>", ""},
        {"English notation 2 over 200 bytes", 6, a201, "[3] 行目：　データ長エラー [英語標準表記２]\n"},
        {"English part of speech 2 of 2 bytes", 7, "12", "[3] 行目：　データ長エラー [品詞 (英２)]\n"},
        {"English synonym over 200 bytes", 8, a201 + "\\", "[3] 行目：　データ長エラー [英語異表記]\n"},
        {"English synonym's part of speech of 2 bytes", 8, "a[12]\\",
         "[3] 行目：　データ長エラー [品詞 (英語異表記)]\n"},
        {"explanation over 3000 bytes", 9, repeat("a", 3001), "[3] 行目：　データ長エラー [解説]\n"},
        {"figure names at 255 bytes", 10, repeat("a", 255), ""},
        {"figure names over 255 bytes", 10, repeat("a", 256), "[3] 行目：　データ長エラー [備考]\n"},
        {"an unused column is never judged", 12, repeat("a", 5000), ""},
        {"field or source at 50 bytes", 14, repeat("a", 50), ""},
        {"field or source over 50 bytes", 14, repeat("a", 51), "[3] 行目：　データ長エラー [分野・出典]\n"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        BuildFolder folder;
        const BuildOutcome out = build(folder, source({lineWith(c.column, c.value)}));
        EXPECT_EQ(out.messages, c.messages);
        // Every non-empty message in this table comes from a length error, so the code must be
        // DicCreateError.
        EXPECT_EQ(out.code, c.messages.empty() ? DicCreateOk : DicCreateError);
    }
}

TEST(DicCreateRun, MessagesKeepTheirBytes)
{
    // The reading's message has no ideographic space after the colon; the others do.
    BuildFolder folder;
    const BuildOutcome out = build(folder, source({lineWith(0, repeat("a", 201)), lineWith(9, repeat("a", 3001))}));
    const std::string expected = "[3] \x8d\x73\x96\xda\x81\x46\x83\x66\x81\x5b\x83\x5e\x92\xb7\x83\x47\x83\x89\x81\x5b"
                                 " [\x93\xfa\x96\x7b\x8c\xea\x93\xc7\x82\xdd]\n"
                                 "[4] \x8d\x73\x96\xda\x81\x46\x81\x40\x83\x66\x81\x5b\x83\x5e\x92\xb7\x83\x47\x83\x89"
                                 "\x81\x5b [\x89\xf0\x90\xe0]\n";
    EXPECT_EQ(std::string(out.result.Messages), expected);
}

TEST(DicCreateRun, DataLengthErrorStopsWritingButNotChecking)
{
    BuildFolder folder;
    const BuildOutcome out = build(folder,
                                   source({good("電流", "current"), lineWith(10, repeat("a", 256)),
                                           good("電圧", "voltage"), row({"", "抵抗"}), lineWith(14, repeat("a", 51))}),
                                   0, 77);
    EXPECT_EQ(out.code, DicCreateError);
    EXPECT_EQ(out.messages, "[4] 行目：　データ長エラー [備考]\n"
                            "[6] 行目：　英語標準表記１なし。\n"
                            "[7] 行目：　データ長エラー [分野・出典]\n");
    // An error zeroes JeCount but leaves EjCount and LineCount at the preset 77.
    EXPECT_EQ(out.result.JeCount, 0u);
    EXPECT_EQ(out.result.EjCount, 77u);
    EXPECT_EQ(out.result.LineCount, 77u);
    EXPECT_EQ(shapes(readAll(folder.dictionaryPath())), (std::vector<std::string>{"電流/00", "current/10"}));
}

TEST(DicCreateRun, EntryNumbersByLineOrByCount)
{
    const std::vector<std::string> lines = {good("電流", "current"), "", good("電圧", "volt")};
    for (int32_t flag : {0, 1, 7}) {
        SCOPED_TRACE(flag);
        BuildFolder folder;
        // The empty line only warns, so the run returns DicCreateWarning.
        ASSERT_EQ(build(folder, source(lines), flag).code, DicCreateWarning);
        std::vector<std::string> numbers;
        for (const Record &r : readAll(folder.dictionaryPath())) numbers.push_back(r.no);
        const std::vector<std::string> expected =
            flag ? std::vector<std::string>{"0000003", "0000003", "0000005", "0000005"}
                 : std::vector<std::string>{"0000001", "0000001", "0000002", "0000002"};
        EXPECT_EQ(numbers, expected);
    }
}

TEST(DicCreateRun, CollectorEndsWithNoticeAndTheRunGoesOn)
{
    std::vector<std::string> lines(100, "");
    lines.push_back(good("電流", "current"));
    BuildFolder folder;
    const BuildOutcome out = build(folder, source(lines));

    std::string expected;
    // Mirrors the collector: messages are appended while the total stays under 921 bytes. The
    // first message that would reach 921 is replaced by the closing notice, and nothing is added
    // after it.
    for (int line = 3; line < 103; ++line) {
        const std::string message = cp932Bytes("[" + std::to_string(line) + "] 行目：　日本語標準表記なし。\n");
        if (expected.size() + message.size() >= 921) {
            expected += cp932Bytes("エラーが多すぎて,処理が続行できません。");
            break;
        }
        expected += message;
    }
    EXPECT_EQ(std::string(out.result.Messages), expected);
    // The collected text, notice included, fits in the 959 bytes checked here.
    EXPECT_LE(expected.size(), 959u);
    EXPECT_EQ(out.code, DicCreateWarning);
    EXPECT_EQ(out.result.LineCount, 1u);
    EXPECT_EQ(readAll(folder.dictionaryPath()).size(), 2u);
}

struct QuoteCase {
    const char *name;
    std::string column;   // the explanation column as written
    std::string kaisetu;  // as stored
};

TEST(DicCreateRun, ColumnQuoting)
{
    // Quotes are removed only when they enclose the whole column, and doubled quotes collapse
    // anywhere. A lone quote counts as enclosing itself and leaves the column empty. Double-byte
    // characters inside the quotes stay intact.
    const QuoteCase cases[] = {
        {"enclosing quotes go, a doubled quote becomes one", "\"a\"\"b\"", "a\"b"},
        {"a quote only at the start stays", "\"abc", "\"abc"},
        {"a quote only at the end stays", "abc\"", "abc\""},
        {"one quote alone becomes empty", "\"", ""},
        {"two quotes become empty", "\"\"", ""},
        {"four quotes become one", "\"\"\"\"", "\""},
        {"doubled quotes inside an unquoted column", "a\"\"b", "a\"b"},
        {"double-byte characters are kept whole", "\"表\"\"示\"", "表\"示"},
    };
    for (const QuoteCase &c : cases) {
        SCOPED_TRACE(c.name);
        BuildFolder folder;
        ASSERT_EQ(build(folder, source({lineWith(9, c.column)})).code, DicCreateOk);
        EXPECT_EQ(readAll(folder.dictionaryPath()).at(0).kaisetu, c.kaisetu);
    }
}

TEST(DicCreateRun, QuotesProtectNoTabAndTheLastColumnHasNoLineEnd)
{
    BuildFolder folder;
    const std::string line =
        row({"", "電流", "", "", "current", "", "", "", "", "\"a\tb\"", "fig.gif\\", "", "", "", "abc"});
    // Quotes do not protect a TAB. The TAB splits the explanation, leaving "\"a" (a quote only at
    // the start stays) and moving "b\"" into the figure names. The figure names are pushed past
    // the last read column, so bunya ends up empty.
    ASSERT_EQ(build(folder, source({line})).code, DicCreateOk);
    const Record r = readAll(folder.dictionaryPath()).at(0);
    EXPECT_EQ(r.kaisetu, "\"a");
    EXPECT_EQ(r.imgFiles, "b\"");
    // The TAB inside the quotes made one column more: the field text went past the fifteenth column.
    EXPECT_EQ(r.bunya, "");

    BuildFolder second;
    // A quoted last column is unwrapped like any other, so its stored length is the offset plus 3
    // bytes.
    ASSERT_EQ(build(second, source({lineWith(14, "\"abc\"")})).code, DicCreateOk);
    const Record s = readAll(second.dictionaryPath()).at(0);
    EXPECT_EQ(s.bunya, "abc");
    EXPECT_EQ(s.storedLength, DicOffBunya + 3);
}

struct SourceCase {
    const char *name;
    std::string bytes;  // the whole source
    int32_t code;
    std::string messages;
    std::vector<std::string> shapes;
};

TEST(DicCreateRun, SourceLinesAndStopBytes)
{
    // The entry as CP932 bytes with no line end, so each case chooses its own line end.
    const std::string entry = cp932Bytes("\t電流\t\t\tcurrent");
    // NUL, 0x1A and a lone CR each end the scan of their line, and the rest of that line is
    // ignored. A trailing 0x1A after the last line is no line. A lead byte followed by a TAB or a
    // line end counts as a single byte and reads back as a replacement character, while a real
    // trail byte 0x5C stays inside its character.
    const SourceCase cases[] = {
        {"a last line without a line end is read", kHeader + entry, DicCreateOk, "", {"電流/00", "current/10"}},
        {"line feeds alone end lines", "h1\nh2\n" + entry + "\n", DicCreateOk, "", {"電流/00", "current/10"}},
        {"an end-of-file mark after the last line is no line",
         kHeader + entry + "\r\n\x1A",
         DicCreateOk,
         "",
         {"電流/00", "current/10"}},
        {"a line of TABs only",
         kHeader + "\t\t\t\t\t\t\r\n",
         DicCreateWarning,
         "[3] 行目：　日本語標準表記なし。\n",
         {}},
        {"a NUL ends the scan of its line",
         kHeader + entry + std::string("\0\tx", 3) + "\r\n" + entry,
         DicCreateOk,
         "",
         {"電流/00", "current/10", "電流/00", "current/10"}},
        {"0x1A ends the scan of its line",
         kHeader + cp932Bytes("\t電流\t\t\tcur") + "\x1A" + "rent\r\n",
         DicCreateOk,
         "",
         {"電流/00", "cur/10"}},
        {"a lone CR ends the scan of its line",
         kHeader + cp932Bytes("\t電流\t\t\tcur") + "\rrent\r\n",
         DicCreateOk,
         "",
         {"電流/00", "cur/10"}},
        {"a lead byte without its trail byte counts alone",
         kHeader + "\t\x93\x64\x88\t\t\tx\r\n",
         DicCreateOk,
         "",
         {"電\xEF\xBF\xBD/00", "x/10"}},
        {"a lead byte before the line end",
         kHeader + "\t\x93\x64\t\t\tx\x88\r\n",
         DicCreateOk,
         "",
         {"電/00", "x\xEF\xBF\xBD/10"}},
        {"a trail byte 0x5C stays in its character",
         kHeader + "\t\x8d\x5c\t\t\tx\r\n",
         DicCreateOk,
         "",
         {"構/00", "x/10"}},
    };
    for (const SourceCase &c : cases) {
        SCOPED_TRACE(c.name);
        BuildFolder folder;
        const BuildOutcome out = build(folder, c.bytes);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.messages, c.messages);
        // An empty shape list stands for a run that writes nothing, so no dictionary file may
        // exist.
        if (c.shapes.empty()) {
            EXPECT_FALSE(std::filesystem::exists(folder.dictionaryFile()));
        } else {
            EXPECT_EQ(shapes(readAll(folder.dictionaryPath())), c.shapes);
        }
    }
}

TEST(DicCreateRun, AnOverlongLineIsOneLine)
{
    BuildFolder folder;
    const BuildOutcome out =
        build(folder, source({good("電流", "current"), lineWith(9, repeat("a", 45000)), "", good("電圧", "voltage")}));
    EXPECT_EQ(out.code, DicCreateError);
    EXPECT_EQ(out.messages, "[4] 行目：　データ長エラー [解説]\n[5] 行目：　日本語標準表記なし。\n");
    EXPECT_EQ(shapes(readAll(folder.dictionaryPath())), (std::vector<std::string>{"電流/00", "current/10"}));
}

TEST(DicCreateRun, ALongSynonymListIsNarrowedWhole)
{
    // Over 40000 bytes of full-width synonyms, more than one narrowing call takes.
    std::string list;
    // Each item is 81 full-width characters of two bytes each, 162 bytes, and 250 items make 40500
    // bytes. Each narrows to an 80-byte item.
    for (int i = 0; i < 250; ++i) list += repeat("Ａ", 79) + "Ｂ￥";
    BuildFolder folder;
    const BuildOutcome out = build(folder, source({lineWith(3, list)}));
    ASSERT_EQ(out.code, DicCreateOk);
    // 251 Japanese records are the standard notation plus 250 synonyms, so record 250 is the last
    // synonym.
    EXPECT_EQ(out.result.JeCount, 251u);
    const std::vector<Record> records = readAll(folder.dictionaryPath());
    EXPECT_EQ(records.at(250).midashi, repeat("A", 79) + "B");
    EXPECT_EQ(records.at(250).typ, "1");
}

TEST(DicCreateRun, SourcesThatCannotBeRead)
{
    BuildFolder folder;
    // A source file that was never written, and the folder itself: both fail to open. The run
    // returns DicCreateError, the message names the path, and no dictionary is created.
    for (const std::filesystem::path &path : {folder.sourceFile(), folder.sourceFile().parent_path()}) {
        SCOPED_TRACE(path.string());
        DicCreateResult result{};
        const std::string sourcePath = cp932::fromUtf8(path.string());
        EXPECT_EQ(DicCreate(0, sourcePath.c_str(), folder.dictionaryPath().c_str(), &result), DicCreateError);
        EXPECT_EQ(std::string(result.Messages),
                  cp932Bytes("辞書ソース [" + path.string() + "] がオープンできません\n"));
        EXPECT_FALSE(std::filesystem::exists(folder.dictionaryFile()));
    }
}

TEST(DicCreateRun, ADictionaryThatCannotBeCreated)
{
    BuildFolder folder;
    folder.writeSource(source({good("電流", "current")}));
    // The parent folder "missing" does not exist, so creating the dictionary fails.
    const std::string dictionary = cp932::fromUtf8((folder.sourceFile().parent_path() / "missing" / "d.qv5").string());
    DicCreateResult result{};
    const int32_t code = DicCreate(0, folder.sourcePath().c_str(), dictionary.c_str(), &result);
    // The failure code is none of the three run codes, and the message repeats that code. The
    // message ends with "] " and no line end.
    EXPECT_NE(code, DicCreateOk);
    EXPECT_NE(code, DicCreateError);
    EXPECT_NE(code, DicCreateWarning);
    EXPECT_EQ(std::string(result.Messages),
              cp932Bytes("DBIO_Createでエラー。rc=[" + std::to_string(code) + "] 辞書名 [") + dictionary + "] ");
}

TEST(DicCreateRun, TheSourceIsNeverBuiltOver)
{
    BuildFolder folder;
    const std::string bytes = source({good("電流", "current")});
    folder.writeSource(bytes);
    // Using the source path as the dictionary, plain or wrapped in quotes, returns 85 and leaves
    // every byte of the source as written.
    for (const std::string &dictionary : {folder.sourcePath(), "\"" + folder.sourcePath() + "\""}) {
        SCOPED_TRACE(dictionary);
        DicCreateResult result{};
        const int32_t code = DicCreate(0, folder.sourcePath().c_str(), dictionary.c_str(), &result);
        EXPECT_EQ(code, 85);
        EXPECT_EQ(std::string(result.Messages),
                  cp932Bytes("DBIO_Createでエラー。rc=[85] 辞書名 [") + dictionary + "] ");
        std::ifstream in(folder.sourceFile(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
}

TEST(DicCreateRun, BinarySourcesEndCleanly)
{
    // Random bytes from fixed seeds make runs repeatable. Each run must end with one of the three
    // codes and a NUL-terminated message buffer. If a non-error run wrote a file, the counts must
    // match its records.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string bytes(200000, '\0');
        for (char &b : bytes) b = static_cast<char>(random() & 0xFF);
        BuildFolder folder;
        const BuildOutcome out = build(folder, bytes);
        EXPECT_TRUE(out.code == DicCreateOk || out.code == DicCreateError || out.code == DicCreateWarning) << out.code;
        EXPECT_LT(strnlen(out.result.Messages, sizeof out.result.Messages), sizeof out.result.Messages);
        if (std::filesystem::exists(folder.dictionaryFile())) {
            const std::vector<Record> records = readAll(folder.dictionaryPath());
            if (out.code != DicCreateError) {
                EXPECT_EQ(records.size(), out.result.JeCount + out.result.EjCount);
            }
        }
    }
}

TEST(DicCreateRun, NullArgumentsAreRefused)
{
    // A null result is refused before anything is read. Null paths are reported as a source with
    // an empty name.
    EXPECT_EQ(DicCreate(0, "a", "b", nullptr), DicCreateError);
    DicCreateResult result{};
    EXPECT_EQ(DicCreate(0, nullptr, nullptr, &result), DicCreateError);
    EXPECT_EQ(std::string(result.Messages), cp932Bytes("辞書ソース [] がオープンできません\n"));
}

TEST(DicCreateRun, ResultRecordLayout)
{
    // The three 4-byte counts come first, and Messages starts at offset 12, leaving 960 bytes up
    // to the 972-byte end.
    static_assert(sizeof(DicCreateResult) == 972);
    EXPECT_EQ(offsetof(DicCreateResult, JeCount), 0u);
    EXPECT_EQ(offsetof(DicCreateResult, EjCount), 4u);
    EXPECT_EQ(offsetof(DicCreateResult, LineCount), 8u);
    EXPECT_EQ(offsetof(DicCreateResult, Messages), 12u);
}

}  // namespace

namespace {

TEST(DicCreateRun, LineNumbersBeyondSevenDigitsAreRefused)
{
    // Line 10000000 would need an eight-digit entry number: writing stops there. (The empty lines before
    // it have filled the messages long before, so its own message is not among them.)
    std::string bytes = kHeader + std::string(9999996, '\n');
    bytes += cp932::fromUtf8("\t電流\t\t\tcurrent\n\t電圧\t\t\tvolt\n");
    BuildFolder folder;
    const BuildOutcome out = build(folder, bytes, 1);
    EXPECT_EQ(out.code, DicCreateError);
    // The run ends in an error, so JeCount is zeroed even though 電流's two records were written.
    EXPECT_EQ(out.result.JeCount, 0u);
    const std::vector<Record> records = readAll(folder.dictionaryPath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].no, "9999999");
}

}  // namespace
