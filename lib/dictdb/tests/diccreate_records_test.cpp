// The records one entry line becomes: their order and fields, synonym lists with suffixes and hide
// markers, markup tags, narrowing, defaults and the English stems.

#include "lib/dictdb/tests/diccreate_fixture.h"

#include <algorithm>

using namespace diccreate_test;

namespace {

// Builds dictionaries from single source lines through the fixture's build and readAll, and checks
// each record a line turns into: headword, direction, entry number, record type, hide flag, part
// of speech, tag headword and stored length. buildOne fails the current test when the build does
// not return DicCreateOk, and then returns no records, so a later ASSERT on size or emptiness
// stops the test instead of indexing an empty vector. Most tests run tables of cases under
// SCOPED_TRACE so a failure names its case, and shapes condenses a record list for whole-sequence
// comparisons.
std::vector<Record> buildOne(const std::string &line, DicCreateResult *result = nullptr)
{
    BuildFolder folder;
    const BuildOutcome out = build(folder, source({line}));
    EXPECT_EQ(out.code, DicCreateOk) << out.messages;
    if (result) *result = out.result;
    return out.code == DicCreateOk ? readAll(folder.dictionaryPath()) : std::vector<Record>{};
}

// Stored lengths are counted in CP932 bytes, so a kanji or full-width kana adds two bytes and an
// ASCII letter adds one.
int cp932Length(const std::string &utf8) { return static_cast<int>(cp932::fromUtf8(utf8).size()); }

// Compares field by field rather than whole records, so a failure names the field that differs.
void expectRecord(const Record &actual, const Record &expected)
{
    EXPECT_EQ(actual.midashi, expected.midashi);
    EXPECT_EQ(actual.je, expected.je);
    EXPECT_EQ(actual.no, expected.no);
    EXPECT_EQ(actual.typ, expected.typ);
    EXPECT_EQ(actual.hideFlg, expected.hideFlg);
    EXPECT_EQ(actual.hinshi, expected.hinshi);
    EXPECT_EQ(actual.tagMidashiFlg, expected.tagMidashiFlg);
    EXPECT_EQ(actual.tagMidashi, expected.tagMidashi);
    EXPECT_EQ(actual.yomi, expected.yomi);
    EXPECT_EQ(actual.imgFiles, expected.imgFiles);
    EXPECT_EQ(actual.bunya, expected.bunya);
    EXPECT_EQ(actual.kaisetu, expected.kaisetu);
    EXPECT_EQ(actual.storedLength, expected.storedLength);
}

// The expected order is the Japanese standard notation, then the Japanese synonyms, then English
// notation 1 and its stem, then each English synonym followed by its own stem.
TEST(DicEntryRecords, AllRecordsOfAnEntryInOrder)
{
    const std::string kaisetu = "歯を持つ<b>車</b>。";
    DicCreateResult result{};
    const std::vector<Record> records = buildOne(row({"はぐるま", "歯車", "", "歯ぐるま\\ギヤ\\", "study", "", "", "",
                                                      "leaf[1]\\", kaisetu, "gear1.gif\\", "", "", "", "B0102-1"}),
                                                 &result);
    // Only the first record carries the reading, figures, field and explanation, so its length
    // runs to the end of the explanation. The others stop at 215 unless a stem adds its tag
    // headword, the unstemmed term: 215 + 5 for "study" gives 220, and 215 + 4 for "leaf" gives
    // 219. The full-width ギヤ is narrowed to half-width kana, and the "[1]" suffix gives leaf part
    // of speech 1.
    const std::vector<Record> expected = {
        {"歯車", "0", "0000001", "0", "0", "12", "0", "", "はぐるま", "gear1.gif\\", "B0102-1", kaisetu,
         DicOffKaisetu + cp932Length(kaisetu)},
        {"歯ぐるま", "0", "0000001", "1", "0", "12", "0", "", "", "", "", "", 215},
        {"ｷﾞﾔ", "0", "0000001", "1", "0", "12", "0", "", "", "", "", "", 215},
        {"study", "1", "0000001", "0", "0", "3", "0", "", "", "", "", "", 215},
        {"stud", "1", "0000001", "3", "0", "3", "1", "study", "", "", "", "", 220},
        {"leaf", "1", "0000001", "1", "0", "1", "0", "", "", "", "", "", 215},
        {"lea", "1", "0000001", "4", "0", "1", "1", "leaf", "", "", "", "", 219},
    };
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        expectRecord(records[i], expected[i]);
    }
    // JeCount counts the three records with je "0" and EjCount the four with je "1". LineCount
    // counts entries, not records.
    EXPECT_EQ(result.JeCount, 3u);
    EXPECT_EQ(result.EjCount, 4u);
    EXPECT_EQ(result.LineCount, 1u);
}

TEST(DicEntryRecords, EnglishStandardNotationTwoWithHideMarkers)
{
    // The hide markers match in either case. The notation-2 record and its stem "wir" both take
    // hide flag 1, the part of speech comes from the eighth column ("1"), and the stem's tag
    // headword is the unstemmed term.
    const std::vector<Record> shown = buildOne(row({"", "電線", "", "", "cable", "", "<HIDE>wire</hide>", "1"}));
    ASSERT_EQ(shapes(shown), (std::vector<std::string>{"電線/00", "cable/10", "cabl/13", "wire/12", "wir/15"}));
    EXPECT_EQ(shown[3].hideFlg, "1");
    EXPECT_EQ(shown[3].hinshi, "1");
    EXPECT_EQ(shown[3].tagMidashiFlg, "0");
    EXPECT_EQ(shown[4].hideFlg, "1");
    EXPECT_EQ(shown[4].tagMidashi, "wire");

    // With the part-of-speech column present but empty, notation 2 defaults to 3, and without
    // markers its hide flag stays 0. Neither "cord" nor "flex" yields a stem.
    const std::vector<Record> plain = buildOne(row({"", "電線", "", "", "cord", "", "flex", ""}));
    ASSERT_EQ(shapes(plain), (std::vector<std::string>{"電線/00", "cord/10", "flex/12"}));
    EXPECT_EQ(plain[2].hideFlg, "0");
    EXPECT_EQ(plain[2].hinshi, "3");

    // Nothing but markers: no second notation at all.
    EXPECT_EQ(shapes(buildOne(row({"", "電線", "", "", "cord", "", "<hide></hide>"}))),
              (std::vector<std::string>{"電線/00", "cord/10"}));
}

// One Japanese standard notation, with the headword, tag flag and tag headword it must produce.
struct TagCase {
    const char *name;
    std::string notation;  // Japanese standard notation column
    std::string midashi;
    std::string tagFlag;
    std::string tagMidashi;
};

// Only sub, sup, b and i are stripped, in any letter case. Other markup such as u stays in the
// headword with flag 0. Full-width text is narrowed before tags are looked for, so the tag
// headword holds the narrowed markup.
TEST(DicEntryRecords, MarkupTagsAreRemovedFromTheHeadword)
{
    const TagCase cases[] = {
        {"subscript", "H<sub>2</sub>O", "H2O", "1", "H<sub>2</sub>O"},
        {"tags in capitals", "<SUP>x</Sup>y", "xy", "1", "<SUP>x</Sup>y"},
        {"bold and italic", "<b>歯</b><i>車</i>", "歯車", "1", "<b>歯</b><i>車</i>"},
        {"other markup stays", "<u>x</u>", "<u>x</u>", "0", ""},
        {"full-width markup is narrowed first", "ＣＯ＜ｓｕｂ＞２＜／ｓｕｂ＞", "CO2", "1", "CO<sub>2</sub>"},
        {"no tags", "歯車", "歯車", "0", ""},
    };
    for (const TagCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Record> records = buildOne(row({"", c.notation, "", "", "x"}));
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].midashi, c.midashi);
        EXPECT_EQ(records[0].tagMidashiFlg, c.tagFlag);
        EXPECT_EQ(records[0].tagMidashi, c.tagMidashi);
        // A tag headword adds its CP932 bytes: "H<sub>2</sub>O" is 14 bytes, so that record stores
        // 229.
        EXPECT_EQ(records[0].storedLength, c.tagFlag == "1" ? 215 + cp932Length(c.tagMidashi) : 215);
    }
}

// The stem is cut from the untagged text, and its tag headword is that untagged term. So "Cabl"
// has flag 1, tag headword "Cable", and length 215 + 5.
TEST(DicEntryRecords, StemOfATaggedNotationHoldsTheUntaggedTerm)
{
    const std::vector<Record> records = buildOne(row({"", "電線", "", "", "<b>Cable</b>"}));
    ASSERT_EQ(shapes(records), (std::vector<std::string>{"電線/00", "Cable/10", "Cabl/13"}));
    EXPECT_EQ(records[1].tagMidashi, "<b>Cable</b>");
    EXPECT_EQ(records[2].tagMidashiFlg, "1");
    EXPECT_EQ(records[2].tagMidashi, "Cable");
    EXPECT_EQ(records[2].storedLength, 215 + 5);
}

struct StemCase {
    const char *name;
    std::string term;
    std::string hinshi;
    // Empty means the term yields no stem record.
    std::string stem;  // empty: no stem record
};

// The rules the cases pin down: drop a y only after a consonant, drop "ie", "fe" or a final e, and
// drop a final f only for part of speech 0 or 1. There is no stem for part of speech 6, for
// one-letter terms, or when the stem would be empty. A kanji whose second byte equals an ASCII
// letter is never read as that letter, though a real ASCII letter after the kanji still is.
TEST(DicEntryRecords, EnglishStems)
{
    const StemCase cases[] = {
        {"y after a vowel", "day", "3", ""},
        {"y after a vowel (key)", "key", "3", ""},
        {"y after a consonant", "study", "3", "stud"},
        {"ie", "tie", "3", "t"},
        {"fe", "knife", "3", "kni"},
        {"e", "make", "3", "mak"},
        {"capitals keep their case", "MAKE", "3", "MAK"},
        {"f with part of speech 1", "leaf", "1", "lea"},
        {"f with part of speech 0", "roof", "0", "roo"},
        {"f with part of speech 4", "leaf", "4", ""},
        {"no rule for g", "go", "3", ""},
        {"one letter", "e", "3", ""},
        {"part of speech 6", "make", "6", ""},
        {"a stem may not be empty", "Fe", "3", ""},
        {"trail byte y is no letter", "ab楽", "3", ""},
        {"trail byte e is no letter", "ab各", "3", ""},
        {"trail byte f is no letter", "ab掲", "3", ""},
        {"trail byte i before e: only the e goes", "格e", "3", "格"},
        {"trail byte a before y is no vowel", "径y", "3", "径"},
    };
    for (const StemCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The notation column "用語" keeps the Japanese side constant, so only the English term
        // varies.
        const std::vector<Record> records = buildOne(row({"", "用語", "", "", c.term, c.hinshi}));
        // The stem is found by record type "3" rather than by position, because terms without a
        // stem shorten the list.
        const auto stem = std::find_if(records.begin(), records.end(), [](const Record &r) { return r.typ == "3"; });
        if (c.stem.empty()) {
            EXPECT_EQ(stem, records.end());
            continue;
        }
        ASSERT_NE(stem, records.end());
        EXPECT_EQ(stem->midashi, c.stem);
        EXPECT_EQ(stem->tagMidashi, c.term);
        EXPECT_EQ(stem->hinshi, c.hinshi);
        EXPECT_EQ(stem->je, "1");
    }
}

struct ListCase {
    const char *name;
    std::string list;                // English synonym column
    // Each item is written as "headword|part of speech|hide flag".
    std::vector<std::string> items;  // "headword|part of speech|hide flag" of each synonym record
};

TEST(DicEntryRecords, SynonymListGrammar)
{
    const ListCase cases[] = {
        {"the text after the last backslash is dropped", "a\\b", {"a|3|0"}},
        {"two leading backslashes make a backslash item", "\\\\", {"\\|3|0"}},
        {"a backslash ends only a non-empty item", "a\\\\b\\", {"a|3|0", "\\b|3|0"}},
        {"hide markers hide through the closing item",
         "<hide>x\\y\\</hide>z\\w\\",
         {"x|3|1", "y|3|1", "z|3|1", "w|3|0"}},
        {"a suffix gives the part of speech", "leaf[1]\\gear\\", {"leaf|1|0", "gear|3|0"}},
        {"an empty suffix takes the standard's", "a[]\\", {"a|3|0"}},
        {"an open bracket alone cuts the text", "abc[1\\", {"abc|3|0"}},
        {"a later bracket cuts again and its suffix wins", "abc[1]def[2]\\", {"abc[1]def|2|0"}},
        {"an item of a hide marker only", "<hide>\\", {"|3|1"}},
        {"an empty list", "", {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        // English notation 1 has part of speech "3", which is what empty suffixes fall back to.
        const std::vector<Record> records = buildOne(row({"", "用語", "", "", "term", "3", "", "", c.list}));
        std::vector<std::string> items;
        for (const Record &r : records) {
            // Only English synonym records count here (je "1", typ "1"). Stems and standard
            // notations are left out.
            if (r.je == "1" && r.typ == "1") items.push_back(r.midashi + "|" + r.hinshi + "|" + r.hideFlg);
        }
        EXPECT_EQ(items, c.items);
    }
}

TEST(DicEntryRecords, JapaneseSynonymLists)
{
    // 表 and 構 end in the byte 0x5C, which is no separator inside a character; the full-width yen sign
    // narrows to a backslash and separates.
    const std::vector<Record> records =
        buildOne(row({"", "構造", "", "表示\\構成[1]\\歯車￥ギア[22]￥<hide>はぐるま\\", "x"}));
    std::vector<std::string> items;
    for (const Record &r : records) {
        if (r.je == "0" && r.typ == "1") items.push_back(r.midashi + "|" + r.hinshi + "|" + r.hideFlg);
    }
    // Japanese suffixes may have two digits ("[22]"), and the items without a suffix take the
    // default 12. ギア narrows to half-width kana.
    EXPECT_EQ(items, (std::vector<std::string>{"表示|12|0", "構成|1|0", "歯車|12|0", "ｷﾞｱ|22|0", "はぐるま|12|1"}));
}

TEST(DicEntryRecords, APartOfSpeechErrorInAListStopsAllWriting)
{
    BuildFolder folder;
    const BuildOutcome out = build(folder, source({row({"", "用語", "", "", "term", "3", "", "", "a[12]\\"}),
                                                   row({"", "電流", "", "", "current"})}));
    EXPECT_EQ(out.code, DicCreateError);
    EXPECT_EQ(out.messages, "[3] 行目：　データ長エラー [品詞 (英語異表記)]\n");
    EXPECT_TRUE(readAll(folder.dictionaryPath()).empty());
}

TEST(DicEntryRecords, NarrowingAndDefaults)
{
    // The headword is narrowed to half-width kana, but the reading and the explanation keep their
    // full-width characters. "ＭＯＴＯＲ" narrows to ASCII.
    const std::vector<Record> records =
        buildOne(row({"モーター", "モーター～", "", "", "ＭＯＴＯＲ", "", "", "", "", "全角の説明ＡＢＣ"}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].midashi, "ﾓｰﾀｰ～");
    EXPECT_EQ(records[0].yomi, "モーター");
    EXPECT_EQ(records[0].kaisetu, "全角の説明ＡＢＣ");
    EXPECT_EQ(records[0].hinshi, "12");
    EXPECT_EQ(records[1].midashi, "MOTOR");
    EXPECT_EQ(records[1].hinshi, "3");

    // A column the line lacks gets no default.
    const std::vector<Record> shortLine = buildOne(row({"", "電流", "", "", "current"}));
    ASSERT_EQ(shortLine.size(), 2u);
    EXPECT_EQ(shortLine[0].hinshi, "12");
    EXPECT_EQ(shortLine[1].hinshi, "");
    // row gives three columns, and the appended "\t\tcurrent" adds an empty fourth column and puts
    // "current" in the fifth. The Japanese part of speech "5" is kept.
    const std::vector<Record> shorter = buildOne(row({"", "電流", "5"}) + "\t\tcurrent");
    EXPECT_EQ(shorter.at(0).hinshi, "5");
}

// Only the last non-empty variable field sets the length: its offset plus its CP932 bytes. "よみ" is
// 4 bytes, "f.gif\" is 6, and "Z8301-3" is 7. With all of them empty, the length is 215.
TEST(DicEntryRecords, StoredLengthFollowsTheLastFilledField)
{
    struct LengthCase {
        const char *name;
        std::string line;
        int length;
    };
    const LengthCase cases[] = {
        {"reading only", row({"よみ", "電流", "", "", "x"}), DicOffYomi + 4},
        {"figures after the reading", row({"よみ", "電流", "", "", "x", "", "", "", "", "", "f.gif\\"}),
         DicOffImgFiles + 6},
        {"field after figures", row({"", "電流", "", "", "x", "", "", "", "", "", "f.gif\\", "", "", "", "Z8301-3"}),
         DicOffBunya + 7},
        {"nothing after the fixed part", row({"", "電流", "", "", "x"}), 215},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Record> records = buildOne(c.line);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].storedLength, c.length);
    }
}

}  // namespace
