// The Word edit operations over the fixture document: marks by class, clearing, the colour of the
// selection, and unification of occurrence rows.
#include "main/wordwin/mdlWord.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/engine/qbColor.h"
#include "main/wordwin/tests/wordwin_fixture.h"
#include "platform/wordlayer/charformat.h"

namespace {

using L = ListColumn;
using wordlayer::CharFormat;

// Each test starts from the fixture document opened in a `wordlayer::Document`, with the engine
// started and Japanese modes applied; `config`, `engine` and `buff()` come from the suite base and
// carry the class tables the marks are checked against.
class MdlWordTest : public engine_test::SuiteDictionaryTest<wordwin_test::FixtureEntries> {
protected:
    // The order matters: the base suite must be set up before the engine starts and modes apply,
    // and the document opens last. A failed open is fatal in `SetUp`, so no test body runs against
    // an empty document.
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        engine_test::startUp(*this);
        apply(engine_test::Modes::japanese(u"全角"));  // katakana as written
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
    }

    // Paragraphs are 1-based. Their text keeps the terminator: "\r" for a body paragraph, "\a" for
    // a table cell.
    QString paragraphText(int number) { return doc.range().paragraphs().item(number).text(); }

    // Makes the match at 1-based position of paragraph number current and marks it.
    int16_t markAt(int number, int32_t position)
    {
        const wordlayer::Range paragraph = doc.range().paragraphs().item(number);
        // This is an `EXPECT`, not an `ASSERT`, so the mark is still attempted when the hit is not
        // found. The failure message names paragraph and position.
        EXPECT_TRUE(hitAt(paragraph.text(), position)) << number << ":" << position;
        // Only the paragraph's document offset is passed. The class id the mark chose is returned,
        // and later tests use it to index the config's class tables.
        return Word_MarkHit(engine, doc, paragraph.start());
    }

    // Positions are 0-based document offsets. The one-character range is copied and its first
    // character's format read, so a position just past a mark shows that mark's neighbour.
    CharFormat formatAt(int32_t position) { return doc.range(position, position + 1).copy().formatAt(0); }

    std::optional<QRgb> classColour(int16_t id)
    {
        // The class id indexes the configured colour table. The stored value is mapped to a Word
        // colour index and then to RGB, and the result is compared against `formatAt(...).color`.
        return wordlayer::colorOfIndex(Comm_WordColorIndex(config.gintClrIrowake()[static_cast<std::size_t>(id)]));
    }

    wordlayer::Document doc;
};

// Guards the offsets the other tests hard-code. For example, `MarkHit` expects paragraph 4 to
// start at 24 and paragraph 9 at 37, and the font-comparison cases need offset 4 bold and 24
// plain.
TEST_F(MdlWordTest, FixtureHasTheParagraphsItsTestsCountOn)
{
    const wordlayer::Paragraphs paragraphs = doc.range().paragraphs();
    ASSERT_EQ(paragraphs.count(), 9);
    EXPECT_EQ(paragraphText(1), u"電動機のダイオードを接地する。\r"_s);
    EXPECT_EQ(paragraphs.item(4).start(), 24);
    EXPECT_EQ(paragraphText(4), u"ダイオード\a"_s);
    EXPECT_EQ(paragraphs.item(9).start(), 37);
    EXPECT_TRUE(formatAt(4).bold);
    EXPECT_FALSE(formatAt(24).bold);
}

// `position` is 1-based within the paragraph, `documentStart` the 0-based document offset it
// should map to, and `expected` the class id `Word_MarkHit` must return.
struct MarkCase {
    const char *name;
    const char16_t *hitWithFont;
    int paragraph;
    int32_t position;
    int32_t documentStart;
    int16_t expected;
};

class MarkHit : public MdlWordTest, public ::testing::WithParamInterface<MarkCase> {};

// The class decides the colour and underline of exactly the hit's characters, and the hit stays
// selected. With fonts compared, the bold headword is standard only where the document has it bold.
TEST_P(MarkHit, ClassifiesAndColoursTheHit)
{
    const MarkCase &c = GetParam();
    config.setHitWithFont(QString::fromUtf16(c.hitWithFont));
    const int16_t id = markAt(c.paragraph, c.position);
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(buff().txtIrowakeId.Text, QString::number(c.expected));
    // The span checked is the length of the headword the buffer shows, not a length stored in the
    // case.
    const int32_t length = static_cast<int32_t>(buff().txtMidashi.Text.size());
    EXPECT_EQ(doc.selection().start(), c.documentStart);
    EXPECT_EQ(doc.selection().end(), c.documentStart + length);
    for (int32_t p = c.documentStart; p < c.documentStart + length; ++p) {
        EXPECT_EQ(formatAt(p).color, classColour(id)) << p;
        EXPECT_EQ(formatAt(p).underline, config.gintUdlIrowake()[static_cast<std::size_t>(id)]) << p;
    }
    // The characters just before and just after the span must stay uncoloured, so the colouring
    // covers exactly the hit.
    EXPECT_EQ(formatAt(c.documentStart - 1).color, std::nullopt);
    EXPECT_EQ(formatAt(c.documentStart + length).color, std::nullopt);
    EXPECT_EQ(engine.glngHitCount, 1);
}

// Example: paragraph 1 starts at 0, and its 1-based position 5 is ダ at offset 4. Paragraph 9
// starts at 37, so position 4 lands at 40. Each case's `name` becomes the test name.
INSTANTIATE_TEST_SUITE_P(Cases, MarkHit,
                         ::testing::Values(MarkCase{"BoldAsTheHeadword", u"TRUE", 1, 5, 4, 0},
                                           MarkCase{"PlainWhereTheHeadwordIsBold", u"TRUE", 4, 1, 24, 1},
                                           MarkCase{"PlainWithoutFontComparison", u"FALSE", 4, 1, 24, 0},
                                           MarkCase{"StandardInATableCell", u"FALSE", 2, 1, 16, 0},
                                           MarkCase{"VariantAfterText", u"TRUE", 9, 4, 40, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// Bold and italic mark the classes only while fonts do not count (HITWITHFONT not "TRUE"); while they
// count, marking and clearing leave the document's own bold and italic.
TEST_F(MdlWordTest, BoldAndItalicAreTouchedOnlyWhileFontsDoNotCount)
{
    // With fonts compared, `gblnUseBoldItalic` is off. Marking and clearing must then leave the
    // document's own bold at offset 4.
    config.setHitWithFont(u"TRUE"_s);
    ASSERT_FALSE(config.gblnUseBoldItalic());
    markAt(1, 5);  // bold in the document
    markAt(4, 1);  // plain
    EXPECT_TRUE(formatAt(4).bold);
    EXPECT_FALSE(formatAt(24).bold);
    Word_ClearDocFont(config, doc);
    EXPECT_TRUE(formatAt(4).bold);

    config.setHitWithFont(u"FALSE"_s);
    ASSERT_TRUE(config.gblnUseBoldItalic());
    const int16_t id = markAt(4, 1);
    EXPECT_EQ(formatAt(24).bold, config.gintBldIrowake()[static_cast<std::size_t>(id)] != 0);
    EXPECT_EQ(formatAt(24).italic, config.gintItcIrowake()[static_cast<std::size_t>(id)] != 0);
    // Bold and italic are set by hand here, so the clear below must remove them even where no mark
    // put them.
    doc.range(24, 29).font().setBold(true);
    doc.range(24, 29).font().setItalic(true);
    Word_ClearDocFont(config, doc);
    EXPECT_FALSE(formatAt(4).bold);
    EXPECT_FALSE(formatAt(24).bold);
    EXPECT_FALSE(formatAt(24).italic);
}

TEST_F(MdlWordTest, ClearingTheDocumentLeavesBlackWithoutUnderline)
{
    config.setHitWithFont(u"FALSE"_s);
    markAt(1, 1);
    markAt(9, 4);
    // The selection is collapsed first. Offsets 40 and 42, far from it, still come back black, so
    // the clearing covers the whole document.
    Word_SelectAt(doc, 0);
    Word_ClearDocFont(config, doc);
    for (int32_t p : {0, 2, 40, 42}) {
        EXPECT_EQ(formatAt(p).color, wordlayer::colorOfIndex(1)) << p;
        EXPECT_EQ(formatAt(p).underline, 0) << p;
    }
}

TEST_F(MdlWordTest, SelectionColourAndItsClearing)
{
    // The range end is exclusive: 19 to 22 colours offsets 19–21, and 22 stays untouched.
    doc.range(19, 22).select();
    Word_SetSelColor(doc, QColor(1, 2, 3));  // not a palette colour
    EXPECT_EQ(formatAt(19).color, qRgb(1, 2, 3));
    EXPECT_EQ(formatAt(22).color, std::nullopt);
    Word_SetSelColor(doc, *QBColor(12));
    EXPECT_EQ(formatAt(21).color, QBColor(12)->rgb());
    doc.range(19, 22).font().setUnderline(1);
    // Clearing the selection resets both the explicit RGB colour and the underline, to colour
    // index 1 and underline 0.
    Word_ClearSelFont(config, doc);
    EXPECT_EQ(formatAt(20).color, wordlayer::colorOfIndex(1));
    EXPECT_EQ(formatAt(20).underline, 0);
}

TEST_F(MdlWordTest, SelectAtCollapsesTheSelection)
{
    doc.range(3, 9).select();
    Word_SelectAt(doc, 19);
    EXPECT_EQ(doc.selection().start(), 19);
    EXPECT_EQ(doc.selection().end(), 19);
}

// Occurrence rows as a term check of the fixture leaves them.
class ReplaceHit : public MdlWordTest {
protected:
    void SetUp() override
    {
        MdlWordTest::SetUp();
        // Lays out the occurrence-list columns for the Word window, so `ListCols` can resolve the
        // columns `addRow` fills.
        HitListRow_SetUp(grid, DocWindow::Word);
    }

    // Appends a 1-based row after `maxRows`. `start` is a 0-based offset within the paragraph, and
    // the length is taken from `hit.size()` in UTF-16 units. The row is flagged as a work target
    // ("1").
    int32_t addRow(int32_t paragraph, int32_t start, const QString &hit, const QString &candidate,
                   const QString &irowakeId)
    {
        const ListCols c(grid);
        const int32_t row = grid.maxRows() + 1;
        grid.setMaxRows(row);
        grid.setValue(c[L::DanrakuNo], row, QString::number(paragraph));
        grid.setValue(c[L::KaishiIchi], row, QString::number(start));
        grid.setValue(c[L::YougoNagasa], row, QString::number(hit.size()));
        grid.setValue(c[L::HitYougo], row, hit);
        // The candidate column is made an edit cell so the candidate is held as its text, which
        // the replacement reads back and later empties.
        Spr_SetCellType(grid, c[L::KouhoSentaku], row, SprTypeEdit);
        grid.setText(c[L::KouhoSentaku], row, candidate);
        grid.setValue(c[L::IrowakeId], row, irowakeId);
        grid.setValue(c[L::SagyouTaishou], row, u"1"_s);
        return row;
    }

    QString cell(L column, int32_t row) { return grid.value(ListCols(grid)[column], row); }

    grid::GridModel grid;
};

TEST_F(ReplaceHit, TwoOccurrencesOfOneParagraphInAscendingOrder)
{
    config.setFontSize(u"10.5"_s);
    config.setHitWithFont(u"FALSE"_s);  // bold and italic on for unified text
    // The counters for classes 2 and 3 start at 1, so their decrement to 0 per replaced row can be
    // seen.
    engine.glngIroCount2 = 1;
    engine.glngIroCount3 = 1;
    // モータ (3) becomes 電動機械 (4), a shift of 1. The second row's start 7 then reads 8, and the
    // markup replacement 揚水機2 (4 for 3) makes the shift 2.
    const int32_t first = addRow(9, 3, u"モータ"_s, u"電動機械"_s, u"2"_s);
    const int32_t second = addRow(9, 7, u"ポンプ"_s, u"<b>揚水</b>機<sup>2</sup>"_s, u"3"_s);
    engine.glngHitShift = 0;
    EXPECT_TRUE(Word_ReplaceHit(engine, grid, first, doc.range()));
    EXPECT_EQ(engine.glngHitShift, 1);
    EXPECT_TRUE(Word_ReplaceHit(engine, grid, second, doc.range()));
    EXPECT_EQ(engine.glngHitShift, 2);
    EXPECT_EQ(paragraphText(9), u"最後に電動機械と揚水機2\r"_s);

    EXPECT_EQ(cell(L::KaishiIchi, first), u"3"_s);
    EXPECT_EQ(cell(L::KaishiIchi, second), u"8"_s);
    EXPECT_EQ(cell(L::YougoNagasa, second), u"4"_s);
    EXPECT_EQ(cell(L::HitYougo, second), u"揚水機2"_s);
    // A replaced row becomes class 0, loses its candidate and work-target flag, and is locked.
    // Hence `glngIroCount0` rises to 2 while the class 2 and 3 counters fall to 0.
    EXPECT_EQ(cell(L::IrowakeId, second), u"0"_s);
    EXPECT_EQ(cell(L::SagyouTaishou, second), u"0"_s);
    EXPECT_EQ(grid.text(ListCols(grid)[L::KouhoSentaku], second), QString());
    EXPECT_TRUE(grid.isLocked(ListCols(grid)[L::KouhoSentaku], second));
    EXPECT_TRUE(grid.isLocked(ListCols(grid)[L::SagyouTaishou], second));
    EXPECT_EQ(engine.glngIroCount0, 2);
    EXPECT_EQ(engine.glngIroCount2, 0);
    EXPECT_EQ(engine.glngIroCount3, 0);

    // The unified style, markup formats kept: 37 + 8 is 揚, 37 + 11 the raised 2.
    const CharFormat yo = formatAt(45);
    EXPECT_TRUE(yo.bold);
    EXPECT_TRUE(yo.italic);
    // Font size "10.5" gives 20 half-points, not 21: only the whole points count, as
    // `WholeFontSize` shows for 10.5 and 11.
    EXPECT_EQ(yo.sizeHalfPoints, 20);
    EXPECT_EQ(yo.fontName, config.gstrFontName());
    EXPECT_EQ(yo.color, QBColor(config.gintClrOkikae())->rgb());
    EXPECT_EQ(yo.underline, config.gintUdlOkikae() != 0 ? 1 : 0);
    EXPECT_EQ(formatAt(48).vertAlign, wordlayer::VertAlign::Superscript);
    EXPECT_EQ(formatAt(44).color, std::nullopt);  // と untouched
}

TEST_F(ReplaceHit, WholeFontSize)
{
    for (const auto &[size, halfPoints] : {std::pair{u"10.5"_s, 20}, std::pair{u"11"_s, 22}}) {
        SCOPED_TRACE(size.toStdString());
        // Each pass reopens the fixture and resets the rows and shift, because the previous pass
        // already replaced 軸受. Paragraph 2 starts at 16, so offset 17 is inside the new text.
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        config.setFontSize(size);
        grid.setMaxRows(0);
        engine.glngHitShift = 0;
        const int32_t row = addRow(2, 0, u"軸受"_s, u"軸受け"_s, u"1"_s);
        ASSERT_TRUE(Word_ReplaceHit(engine, grid, row, doc.range()));
        EXPECT_EQ(paragraphText(2), u"軸受け\a"_s);
        EXPECT_EQ(formatAt(17).sizeHalfPoints, halfPoints);
    }
}

TEST_F(ReplaceHit, ClassZeroLeavesTheCountersAlone)
{
    engine.glngIroCount1 = 1;
    // Class 0 has no counter to move down: `glngIroCount0` stays 0 and the class 1 counter is
    // untouched.
    const int32_t row = addRow(3, 0, u"ポンプ"_s, u"揚水機"_s, u"0"_s);
    ASSERT_TRUE(Word_ReplaceHit(engine, grid, row, doc.range()));
    EXPECT_EQ(engine.glngIroCount0, 0);
    EXPECT_EQ(engine.glngIroCount1, 1);
}

// A row whose place no longer reads its term (the user typed into the paragraph), or that points
// past its paragraph, replaces nothing and keeps counters and shift.
TEST_F(ReplaceHit, StalePlaceReplacesNothing)
{
    struct Case {
        const char *name;
        int32_t paragraph, start;
        const char16_t *hit;
    };
    // TypedOver overwrites offset 40, the first character of モータ in paragraph 9.
    // PastTheParagraph's hit runs over the cell end of paragraph 2. NoSuchParagraph asks for
    // paragraph 12 of 9.
    for (const Case &c : {Case{"TypedOver", 9, 3, u"モータ"}, Case{"PastTheParagraph", 2, 1, u"受\a軸"},
                          Case{"NoSuchParagraph", 12, 0, u"軸受"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        // The typing is done in every case, so each sees the same edited document. A one-for-one
        // replacement keeps all offsets.
        ASSERT_EQ(doc.typeText(40, 41, u"ミ"_s), wordlayer::PasteStatus::Ok);
        const QString before = doc.range().text();
        grid.setMaxRows(0);
        engine.glngIroCount1 = 1;
        engine.glngIroCount0 = 0;
        engine.glngHitShift = 2;
        const int32_t row = addRow(c.paragraph, c.start, QString::fromUtf16(c.hit), u"電動機"_s, u"1"_s);
        EXPECT_FALSE(Word_ReplaceHit(engine, grid, row, doc.range()));
        EXPECT_EQ(doc.range().text(), before);
        EXPECT_EQ(engine.glngHitShift, 2);
        EXPECT_EQ(engine.glngIroCount1, 1);
        EXPECT_EQ(engine.glngIroCount0, 0);
        // Even with nothing replaced, the row's start is still moved by the pending shift of 2.
        EXPECT_EQ(cell(L::KaishiIchi, row), QString::number(c.start + 2));
        EXPECT_EQ(cell(L::IrowakeId, row), u"1"_s);
    }
}

}  // namespace

namespace {

// A notation the document cannot take (here one holding an object character) is refused by the paste:
// the row is treated as a stale one.
TEST_F(ReplaceHit, RefusedPasteReplacesNothing)
{
    engine.glngIroCount1 = 1;
    engine.glngHitShift = 0;
    const QString before = doc.range().text();
    // The candidate holds a \x01 character. The paste is refused, so the row keeps its hit text
    // and class, and neither the shift nor the counters move.
    const int32_t row = addRow(2, 0, u"軸受"_s, u"軸\x01受"_s, u"1"_s);
    EXPECT_FALSE(Word_ReplaceHit(engine, grid, row, doc.range()));
    EXPECT_EQ(doc.range().text(), before);
    EXPECT_EQ(engine.glngHitShift, 0);
    EXPECT_EQ(engine.glngIroCount1, 1);
    EXPECT_EQ(cell(L::HitYougo, row), u"軸受"_s);
    EXPECT_EQ(cell(L::IrowakeId, row), u"1"_s);
}

}  // namespace
