/*
 * Tests how the engine turns the current dictionary match into the text and grid cells of a
 * candidate list. It covers the padded label and bare text of a list item, the choice between the
 * two English notation columns, the translated word, and the candidate, translation, source and
 * standard-number cells. Most tests are tables run in a loop, with SCOPED_TRACE naming each row.
 * The HitCells fixture adds three records to the suite's ten-entry dictionary and resets a
 * one-cell grid before each test. Its hit helper applies the modes, finds the match at position 1
 * and classifies it, and only then are the cell setters called.
 */
#include "main/engine/mdlMakeListStr.h"
#include "main/engine/tests/suite_dictionary_fixture.h"

#include "common/mdlSpr.h"

namespace {

using C = CandidateColumn;
using engine_test::Entry;
using engine_test::Modes;

// --- the fixed-width label and the bare text ---

struct LabelCase {
    // Reported by SCOPED_TRACE, so a failing row names the rule it pins.
    const char *name;
    QString text;
    QString label;
};

// Each row pairs a text with the exact label ListStr_PadLabel must return, blanks included. The
// row names state the rule being pinned: wide characters take more room than narrow ones, and a
// long text is cut instead of padded.
const LabelCase kLabels[] = {
    {"an empty text gives 15 blanks", u""_s, QString(15, u' ')},
    {"three narrow characters and 11 blanks", u"JIS"_s, u"JIS"_s + QString(11, u' ')},
    {"twelve narrow characters give the first ten, no blank", u"ABCDEFGHIJKL"_s, u"ABCDEFGHIJ"_s},
    {"two kanji and 11 blanks", u"機械"_s, u"機械"_s + QString(11, u' ')},
    {"six kanji give the first five and 5 blanks", u"電気機械工学"_s, u"電気機械工"_s + QString(5, u' ')},
    {"narrow then wide: five characters and 5 blanks", u"JIS機械"_s, u"JIS機械"_s + QString(5, u' ')},
    {"half-width katakana count as wide", u"ｱｲｳ"_s, u"ｱｲｳ"_s + QString(9, u' ')},
    {"eight narrow characters: 16 units, no blank", u"C5201-1-"_s, u"C5201-1-"_s},
    {"seven narrow characters: 3 blanks", u"B0106-2"_s, u"B0106-2"_s + QString(3, u' ')},
};

TEST(ListStrPadLabel, PadsToTheColumn)
{
    for (const LabelCase &c : kLabels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListStr_PadLabel(c.text), c.label);
    }
}

TEST(ListStrBareText, TakesTheTextAfterTheLabel)
{
    EXPECT_EQ(ListStr_BareText(u"[JIS           ] ﾎﾟﾝﾌﾟ"_s), u"ﾎﾟﾝﾌﾟ"_s);
    EXPECT_EQ(ListStr_BareText(u"[A] B] C "_s), u"B] C"_s) << "the first \"] \" only";
    EXPECT_EQ(ListStr_BareText(u"] x] 　y　"_s), u"y"_s) << "a \"] \" at the first character does not count";
    EXPECT_EQ(ListStr_BareText(u"[x]"_s), u"[x]"_s);
}

// --- the English notation of a Japanese term ---

struct PickCase {
    const char *name;
    const char16_t *first, *second;
    bool particle;
    const char16_t *column;
};

// Each row sets the part-of-speech codes of notation 1 and notation 2 and whether a particle
// follows, and names the column Hit_PickEnglishStd must return. When neither code fits, or both
// do, notation 1's column 英標 wins.
const PickCase kPicks[] = {
    {"noun before a particle: notation 1", u"1", u"4", true, u"英標"},
    {"noun without a particle, verb fits: notation 2", u"1", u"4", false, u"英標２"},
    {"proper noun without particle, adjective fits", u"2", u"5", false, u"英標２"},
    {"noun and verb always fits", u"3", u"4", false, u"英標"},
    {"the wide mixes always fit", u"0", u"1", true, u"英標"},
    {"neither fits: notation 1", u"4", u"5", true, u"英標"},
    {"both fit: notation 1", u"8", u"9", false, u"英標"},
    {"no part of speech never fits", u"", u"7", false, u"英標２"},
    {"a verb before a particle does not fit, a noun does", u"6", u"2", true, u"英標２"},
    {"an unknown code never fits", u"12", u"", true, u"英標"},
};

TEST(HitPickEnglishStd, ByPartOfSpeechAndParticle)
{
    // One row is enough: every case overwrites the two part-of-speech cells of row 1 before
    // picking.
    frmHitBuff buff;
    buff.vaSpread1.setMaxRows(1);
    for (const PickCase &c : kPicks) {
        SCOPED_TRACE(c.name);
        buff.vaSpread1.setValue(buff.col(C::EnStdHinshi), 1, QString::fromUtf16(c.first));
        buff.vaSpread1.setValue(buff.col(C::EnStd2Hinshi), 1, QString::fromUtf16(c.second));
        EXPECT_EQ(Hit_PickEnglishStd(buff, 1, c.particle), QString::fromUtf16(c.column));
    }
}

TEST(HitColumns, StandardAndTranslationColumns)
{
    // A language flag of "0" gives the Japanese column whatever the code. Otherwise the code
    // chooses between the English columns, and empty input falls to notation 1. Hit_YakuColumn
    // returns the column of the opposite language to its flag.
    EXPECT_EQ(Hit_StdColumn(u"0"_s, u"2"_s), u"日標"_s);
    EXPECT_EQ(Hit_StdColumn(u"1"_s, u"2"_s), u"英標２"_s);
    EXPECT_EQ(Hit_StdColumn(u"1"_s, u"5"_s), u"英標２"_s);
    EXPECT_EQ(Hit_StdColumn(u"1"_s, u"3"_s), u"英標"_s);
    EXPECT_EQ(Hit_StdColumn(u""_s, u""_s), u"英標"_s);
    EXPECT_EQ(Hit_YakuColumn(u"0"_s), u"英標"_s);
    EXPECT_EQ(Hit_YakuColumn(u"1"_s), u"日標"_s);
}

// --- cells of a match ---

struct CellEntries {
    // Numbered 1 to 10 in this order. Entries 4 and 5 share the English word "battery" (one as
    // notation, one as synonym). Entry 6 carries markup for the HITWITHFONT cases, and entry 10's
    // notation is one the translation shows as 対訳なし.
    static std::vector<Entry> entries()
    {
        return {
            /* 1 */ Entry(u"ポンプ"_s, u"pump"_s).field(u"JIS"_s),
            /* 2 */ Entry(u"計算"_s, u"calculation"_s).jaPos(u"12"_s).jaSynonyms(u"演算[12]\\"_s).field(u"数学"_s),
            /* 3 */ Entry(u"停止"_s, u"stop"_s).jaSynonyms(u"休止[12]\\"_s),
            /* 4 */ Entry(u"電池"_s, u"battery"_s).field(u"C8201-1-40"_s),
            /* 5 */ Entry(u"蓄電池"_s, u"accumulator"_s).enSynonyms(u"battery\\"_s).field(u"C8201-1-41"_s),
            /* 6 */ Entry(u"水"_s, u"H<sub>2</sub>O"_s).enPos(u"7"_s),
            /* 7 */ Entry(u"圧縮"_s, u"compression"_s).jaPos(u"12"_s).english2(u"compress"_s, u"4"_s),
            /* 8 */ Entry(u"制御"_s, u"control"_s).jaPos(u"12"_s).enPos(u"3"_s).english2(u"regulate"_s, u"4"_s),
            /* 9 */ Entry(u"送風機"_s, u"blower"_s),
            /* 10 */ Entry(u"未訳"_s, u"*?!001"_s),
        };
    }
};

// Shares one built dictionary across the suite. The grid and the engine's particle list are reset
// per test.
class HitCells : public engine_test::SuiteDictionaryTest<CellEntries> {
protected:
    static void SetUpTestSuite()
    {
        // insertRecords works on the dictionary_ that the base setup provides, so the base must
        // run first. The duplicated entry-5 record shows that repeated candidates collapse into
        // one combo item.
        SuiteDictionaryTest::SetUpTestSuite();
        // One headword that is a synonym twice in entry 5 and once in entry 9.
        engine_test::insertRecords(*dictionary_, {{u"ﾌﾞﾛﾜ"_s, "0", "0000005", "1", "10"},
                                                  {u"ﾌﾞﾛﾜ"_s, "0", "0000005", "1", "10"},
                                                  {u"ﾌﾞﾛﾜ"_s, "0", "0000009", "1", "10"}});
    }

    // Every test starts from a single cell at column 1, row 1. The particles are loaded so that a
    // match followed by を is told apart from one followed by する.
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        grid.setMaxCols(1);
        grid.setMaxRows(1);
        engine.Hit_LoadParticles();
    }

    // The current match at position 1 of text, classified by its text as the marking would.
    void hit(const Modes &modes, const QString &text)
    {
        // Hit_ClassifyText stores the class in txtIrowakeId. The cell setters read it to choose
        // between an edit cell, a combo, or leaving the text as it is.
        apply(modes);
        ASSERT_TRUE(hitAt(text, 1)) << text.toStdString();
        engine.Hit_ClassifyText();
    }

    // The cells under test, addressed as (column, row) from 1.
    grid::GridModel grid;
};

// Half-width Japanese matching, the default of Modes::japanese.
const Modes kJa = Modes::japanese();
const Modes kEn = Modes::english(u"Ａ方式");

// A cell as the tests compare it: its type, items and text.
struct Cell {
    grid::CellType type;
    QStringList items;
    QString text;
    bool operator==(const Cell &) const = default;
};

// Lets gtest print a failing Cell as its type, its items joined by " | ", and its text.
std::ostream &operator<<(std::ostream &out, const Cell &c)
{
    return out << (c.type == grid::CellType::Combo ? "combo [" : "edit [") << c.items.join(u" | "_s).toStdString()
               << "] " << c.text.toStdString();
}

Cell cellOf(const grid::GridModel &grid)
{
    const grid::CellFormat f = grid.format(1, 1);
    // An edit cell may keep the item list of an earlier combo, so the list is cleared to keep it
    // out of the comparison.
    return {f.type, f.type == grid::CellType::Combo ? f.items : QStringList(), grid.text(1, 1)};
}

using T = grid::CellType;

struct CandCase {
    const char *name;
    Modes modes;
    QString text;
    const char16_t *hitWithFont;
    Cell cell;
};

// Worked example for ﾌﾞﾛﾜ: its rows are entries 5, 5 and 9. The repeated 5 collapses, leaving two
// items, each "[" + the padded field + "] " + notation. Entry 9 has no field, so its label is 15
// blanks, as ListStr_PadLabel gives for an empty text. The cell text is the bare text of the first
// item.
const CandCase kCandidates[] = {
    {"class 1, one entry: an edit cell with the notation", kJa, u"ポンプ"_s, u"TRUE", {T::Edit, {}, u"ﾎﾟﾝﾌﾟ"_s}},
    {"class 2, entries 5, 5 and 9: a combo of two",
     kJa,
     u"ﾌﾞﾛﾜ"_s,
     u"TRUE",
     {T::Combo, {u"[C8201-1-41] 蓄電池"_s, u"["_s + QString(15, u' ') + u"] 送風機"_s}, u"蓄電池"_s}},
    {"Japanese ending kept when the parts of speech agree", kJa, u"演算する"_s, u"TRUE", {T::Edit, {}, u"計算する"_s}},
    {"Japanese ending dropped when they differ", kJa, u"休止する"_s, u"TRUE", {T::Edit, {}, u"停止"_s}},
    {"English stem of notation 1 takes the ending, a synonym's entry its notation",
     kEn,
     u"Batteries"_s,
     u"TRUE",
     {T::Combo, {u"[C8201-1-40] batteries"_s, u"[C8201-1-41] accumulator"_s}, u"batteries"_s}},
    {"English ending on a notation without markup", kEn, u"h2os"_s, u"FALSE", {T::Edit, {}, u"H2Os"_s}},
    {"HITWITHFONT: the markup notation, no ending", kEn, u"h2os"_s, u"TRUE", {T::Edit, {}, u"H<sub>2</sub>O"_s}},
};

TEST_F(HitCells, CandidateCell)
{
    for (const CandCase &c : kCandidates) {
        SCOPED_TRACE(c.name);
        config.setHitWithFont(QString::fromUtf16(c.hitWithFont));
        hit(c.modes, c.text);
        // Dropping the row and adding it back clears the previous case's cell, so no format or
        // text carries over.
        grid.setMaxRows(0);
        grid.setMaxRows(1);
        engine.Hit_SetCandCell(grid, 1, 1);
        EXPECT_EQ(cellOf(grid), c.cell);
        EXPECT_EQ(grid.currentCol(), 1);
        EXPECT_EQ(grid.currentRow(), 1);
        // Combos open at their first item, accept typing up to 256 characters, and drop down as
        // many lines as the hit buffer has rows.
        if (c.cell.type == T::Combo) {
            EXPECT_EQ(grid.comboIndex(1, 1), 0);
            EXPECT_TRUE(grid.format(1, 1).editable);
            EXPECT_EQ(grid.format(1, 1).maxLength, 256);
            EXPECT_EQ(grid.format(1, 1).maxDrop, engine.hitBuff().vaSpread1.maxRows());
        } else {
            EXPECT_EQ(grid.format(1, 1).maxLength, 256);
            EXPECT_TRUE(grid.format(1, 1).multiLine);
        }
    }
}

// An exact match (class 0) leaves the candidate text alone, while the source and standard-number
// cells still list the match's entry.
TEST_F(HitCells, ClassZeroKeepsTheCandidateTextButListsSourcesAndNumbers)
{
    hit(kJa, u"ﾎﾟﾝﾌﾟ"_s);
    ASSERT_EQ(buff().txtIrowakeId.Text, u"0"_s);
    // Starting from a combo shows that Hit_SetCandCell turns the cell back into an edit cell.
    Spr_SetCellType(grid, 1, 1, SprTypeCombo);
    grid.setText(1, 1, QString());
    engine.Hit_SetCandCell(grid, 1, 1);
    EXPECT_EQ(cellOf(grid), (Cell{T::Edit, {}, u""_s}));
    grid.setText(1, 1, u"earlier"_s);
    engine.Hit_SetCandCell(grid, 1, 1);
    EXPECT_EQ(grid.text(1, 1), u"earlier"_s) << "class 0 leaves the text untouched";
    engine.Hit_SetSourceCell(grid, 1, 1);
    EXPECT_EQ(cellOf(grid), (Cell{T::Combo, {u"JIS"_s}, u"JIS"_s}));
    engine.Hit_SetStdNoCell(grid, 1, 1);
    EXPECT_EQ(cellOf(grid), (Cell{T::Combo, {u"0000001"_s}, u"0000001"_s}));
}

// The four setters list the same candidates in the same order, so item i of any column belongs to
// the same entry. Here that is entry 5, then entry 9.
TEST_F(HitCells, FourCellsStayAligned)
{
    hit(kJa, u"ﾌﾞﾛﾜ"_s);
    grid.setMaxCols(4);
    engine.Hit_SetCandCell(grid, 1, 1);
    engine.Hit_SetYakugoCell(grid, 2, 1);
    engine.Hit_SetSourceCell(grid, 3, 1);
    engine.Hit_SetStdNoCell(grid, 4, 1);
    EXPECT_EQ(grid.format(2, 1).items,
              (QStringList{u"[C8201-1-41] accumulator"_s, u"["_s + QString(15, u' ') + u"] blower"_s}));
    EXPECT_EQ(grid.text(2, 1), u"accumulator"_s);
    EXPECT_EQ(grid.format(3, 1).items, (QStringList{u"C8201-1-41"_s, u""_s})) << "an empty source keeps its place";
    EXPECT_EQ(grid.format(4, 1).items, (QStringList{u"0000005"_s, u"0000009"_s}));
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(grid.format(col, 1).items.size(), 2) << col;
        EXPECT_EQ(grid.comboIndex(col, 1), 0) << col;
    }
}

struct YakugoCase {
    const char *name;
    Modes modes;
    QString text;
    const char16_t *hitWithFont;
    QString word;
};

// The particle after the stem decides the notation, as in Hit_PickEnglishStd. Entry 7's notation 2
// is a verb and is used before する, while entry 8's notation 1 code always fits.
const YakugoCase kYakugo[] = {
    {"a noun before を: notation 1", kJa, u"圧縮を"_s, u"TRUE", u"compression"_s},
    {"no particle after the stem (する follows): notation 2", kJa, u"圧縮する"_s, u"TRUE", u"compress"_s},
    {"notation 1 of noun and verb always", kJa, u"制御する"_s, u"TRUE", u"control"_s},
    {"an English term: the Japanese notation", kEn, u"pump"_s, u"TRUE", u"ﾎﾟﾝﾌﾟ"_s},
    {"HITWITHFONT: the markup of a notation that has it", kJa, u"水を"_s, u"TRUE", u"H<sub>2</sub>O"_s},
    {"without HITWITHFONT: the plain notation", kJa, u"水を"_s, u"FALSE", u"H2O"_s},
    {"a notation the dictionary cannot translate", kJa, u"未訳"_s, u"TRUE", u"対訳なし"_s},
};

TEST_F(HitCells, TranslatedWord)
{
    for (const YakugoCase &c : kYakugo) {
        SCOPED_TRACE(c.name);
        config.setHitWithFont(QString::fromUtf16(c.hitWithFont));
        hit(c.modes, c.text);
        // Hit_YakugoText gives the word for candidate row 1, and the translation cell must show
        // that same word as an edit cell.
        EXPECT_EQ(engine.Hit_YakugoText(1), c.word);
        engine.Hit_SetYakugoCell(grid, 1, 1);
        EXPECT_EQ(cellOf(grid), (Cell{T::Edit, {}, c.word}));
    }
}

// A stored notation that starts with the three marks, in full width, half width or a mix, is shown
// as 対訳なし. Two marks alone, or the marks later in the text, leave the notation as stored.
TEST_F(HitCells, NoTranslationMarkInEitherWidth)
{
    hit(kJa, u"圧縮を"_s);
    grid::GridModel &rows = buff().vaSpread1;
    const std::pair<QString, QString> cases[] = {
        {u"＊？！ｘ"_s, u"対訳なし"_s}, {u"*?!"_s, u"対訳なし"_s}, {u"*？!9"_s, u"対訳なし"_s}, {u"*?"_s, u"*?"_s},
        {u"x*?!"_s, u"x*?!"_s},
    };
    for (const auto &[stored, shown] : cases) {
        SCOPED_TRACE(stored.toStdString());
        // Overwrites row 1's notation directly, with no new match, to test the display rule alone.
        rows.setValue(buff().col(C::EnStd), 1, stored);
        EXPECT_EQ(engine.Hit_YakugoText(1), shown);
    }
}

// Rows that repeat the previous row's entry are skipped, starting from glngCandRow. For ﾌﾞﾛﾜ the
// rows hold entries 5, 5, 9, giving rows {1, 3}, or {2, 3} when starting at row 2.
TEST_F(HitCells, CandidateEntriesFollowTheChosenRow)
{
    hit(kJa, u"ﾌﾞﾛﾜ"_s);
    EXPECT_EQ(Hit_CandidateEntries(buff()), (std::vector<int32_t>{1, 3}));
    buff().glngCandRow = 2;
    EXPECT_EQ(Hit_CandidateEntries(buff()), (std::vector<int32_t>{2, 3}));
    // Unsorted rows (the English fallback load): an entry comes back after another.
    buff().vaSpread1.setValue(buff().col(C::StdNo), 2, u"0000009"_s);
    buff().vaSpread1.setValue(buff().col(C::StdNo), 3, u"0000005"_s);
    buff().glngCandRow = 1;
    EXPECT_EQ(Hit_CandidateEntries(buff()), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
