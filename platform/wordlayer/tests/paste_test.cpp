// Copying ranges to fragments and pasting fragments over ranges: inserted characters carry exactly
// the fragment's formats, positions and paragraph numbers stay right, pastes that would break a
// paragraph, a table or an object are refused and change nothing.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordlayer;

namespace {

// Sets bold, italic, underline, color, both font names and size together, so a paste that drops,
// replaces or merges any one of them makes the formatAt comparison in the tests fail.
CharFormat unified()
{
    CharFormat f;
    f.bold = true;
    f.italic = true;
    f.underline = 1;
    f.color = qRgb(255, 0, 255);
    f.fontName = QStringLiteral("IPAGothic");
    f.fontNameFarEast = QStringLiteral("IPAGothic");
    f.sizeHalfPoints = 20;
    return f;
}

// Superscript with a raised position, a smaller size and different Latin and far-east fonts; in
// the two-format case the second character's format differs from the first's in nearly every
// property.
CharFormat raised()
{
    CharFormat f;
    f.vertAlign = VertAlign::Superscript;
    f.positionHalfPoints = 3;
    f.sizeHalfPoints = 16;
    f.fontName = QStringLiteral("Century");
    f.fontNameFarEast = QStringLiteral("IPAMincho");
    return f;
}

// Appends the runs in the given order, so the fragment's text is the runs' texts joined and each
// position takes its run's format.
Fragment fragmentOf(std::initializer_list<FragmentRun> runs)
{
    Fragment f;
    for (const FragmentRun &r : runs) f.append(r.text, r.format);
    return f;
}

// Paragraph numbers run from 1 through count inclusive; the list is the whole document's text,
// paragraph by paragraph, for before-and-after comparisons.
QStringList paragraphTexts(Document &doc)
{
    QStringList out;
    const Paragraphs p = doc.range().paragraphs();
    for (int n = 1; n <= p.count(); ++n) out << p.item(n).text();
    return out;
}

// Each test opens the sample again, so edits made in one test never shift the positions another
// test relies on.
class Paste : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok); }
    Document doc;
};

}  // namespace

TEST_F(Paste, InsertedCharactersCarryTheFragmentsFormats)
{
    // start..end is the range the fragment replaces; paragraph is the number of the paragraph
    // whose text is checked afterwards.
    struct Case {
        const char *name;
        int start, end;
        Fragment fragment;
        int paragraph;  // 1-based
        QString text;
    };
    const Case cases[] = {
        {"replace a word", 2, 5, fragmentOf({{QStringLiteral("電算"), unified()}}), 1,
         QStringLiteral("電子電算の\t設計\r")},
        {"two formats, raised text", 2, 5,
         fragmentOf({{QStringLiteral("H"), unified()}, {QStringLiteral("2"), raised()}}), 1,
         QStringLiteral("電子H2の\t設計\r")},
        {"insert inside a run", 3, 3, fragmentOf({{QStringLiteral("型"), unified()}}), 1,
         QStringLiteral("電子計型算機の\t設計\r")},
        {"insert at a paragraph's start", 10, 10, fragmentOf({{QStringLiteral("※"), unified()}}), 2,
         QStringLiteral("※図\x01と12頁\r")},
        {"insert right after the picture", 12, 12, fragmentOf({{QStringLiteral("絵"), unified()}}), 2,
         QStringLiteral("図\x01絵と12頁\r")},
        {"replace the field result", 13, 15, fragmentOf({{QStringLiteral("99"), unified()}}), 2,
         QStringLiteral("図\x01と99頁\r")},
        {"insert into an empty cell", 29, 29, fragmentOf({{QStringLiteral("新"), unified()}}), 8,
         QStringLiteral("新\a")},
        {"insert before a cell mark", 19, 19, fragmentOf({{QStringLiteral("z"), unified()}}), 3,
         QStringLiteral("A1z\a")},
        {"tab and line break in the fragment", 31, 31, fragmentOf({{QStringLiteral("a\tb\vc"), unified()}}), 10,
         QStringLiteral("a\tb\vc終わり\r")},
        {"delete by an empty fragment", 0, 2, Fragment{}, 1, QStringLiteral("計算機の\t設計\r")},
    };
    // Each case opens its own document, so every case's positions refer to the unedited sample and
    // not to the previous case's result.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        ASSERT_EQ(d.open(test::samplePath()), OpenStatus::Ok);
        Range target = d.range(c.start, c.end);
        // The expected texts follow from the positions: "replace a word" removes 計算機 at 2..5 and
        // puts 電算 there, giving 電子電算の\t設計\r; "replace the field result" overwrites the 12 at
        // 13..15 while the picture at 11 stays.
        ASSERT_EQ(target.paste(c.fragment), PasteStatus::Ok);
        EXPECT_EQ(d.range().paragraphs().item(c.paragraph).text(), c.text);
        // No fragment holds a mark, so every paste must leave all 10 paragraphs in place.
        EXPECT_EQ(d.range().paragraphs().count(), 10);
        EXPECT_EQ(target.start(), c.start);
        // After the paste the target covers exactly the inserted text: for "replace a word" 2..5
        // becomes 2..4; for the empty fragment 0..2 collapses to 0..0.
        EXPECT_EQ(target.end(), c.start + c.fragment.length());
        // Reading the target back checks that every inserted character carries the fragment's own
        // format and nothing taken from the text around it.
        const Fragment back = target.copy();
        EXPECT_EQ(back.text(), c.fragment.text());
        for (int i = 0; i < c.fragment.length(); ++i) EXPECT_EQ(back.formatAt(i), c.fragment.formatAt(i)) << i;
        // The empty fragment still deletes two characters, so that case also counts as a
        // modification.
        EXPECT_TRUE(d.isModified());
    }
}

TEST_F(Paste, CopyAndPasteElsewhereRestoresFormats)
{
    // The bold, the red and the style's italic of paragraph 1 travel to the last paragraph.
    const Fragment copied = doc.range(0, 9).copy();
    EXPECT_EQ(copied.text(), QStringLiteral("電子計算機の\t設計"));
    // 31..34 is 終わり without its paragraph mark; the nine copied characters replace those three.
    Range target = doc.range(31, 34);
    ASSERT_EQ(target.paste(copied), PasteStatus::Ok);
    const Fragment back = target.copy();
    ASSERT_EQ(back.length(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(back.formatAt(i), copied.formatAt(i)) << i;
    // 31..40 is exactly the nine pasted characters; Mixed means italic differs among them as it
    // did in the copy rather than being set to one value for all.
    EXPECT_EQ(doc.range(31, 40).font().italic(), Tri::Mixed);
}

TEST_F(Paste, RefusedPastesChangeNothing)
{
    struct Case {
        const char *name;
        int start, end;
        QString text;
        PasteStatus status;
    };
    // Paragraph 1's mark is at 9, cell A1's mark at 19 and the picture at 11; position 23 starts
    // the row end of row 1, so even an empty range there is refused.
    const Case cases[] = {
        {"across a paragraph mark", 8, 11, QStringLiteral("x"), PasteStatus::CrossesMark},
        {"over a cell mark", 18, 21, QStringLiteral("x"), PasteStatus::CrossesMark},
        {"at a row end", 23, 23, QStringLiteral("x"), PasteStatus::CrossesMark},
        {"on the mark itself", 9, 10, QStringLiteral("x"), PasteStatus::CrossesMark},
        {"over the picture", 10, 12, QStringLiteral("x"), PasteStatus::CrossesObject},
        {"fragment with a paragraph mark", 0, 0, QStringLiteral("a\rb"), PasteStatus::CrossesMark},
        {"fragment with a line feed", 0, 0, QStringLiteral("a\nb"), PasteStatus::CrossesMark},
        {"fragment with an object", 0, 0, QStringLiteral("a\x01"), PasteStatus::CrossesObject},
        {"fragment with a lone surrogate", 0, 0, QString(QChar(0xD800)), PasteStatus::BadText},
        {"fragment with a control character", 0, 0, QStringLiteral("a\x02"), PasteStatus::BadText},
    };
    // Taken once: since every case must change nothing, the same snapshot holds before each case.
    const QStringList before = paragraphTexts(doc);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fragment f;
        f.append(c.text, CharFormat{});
        Range target = doc.range(c.start, c.end);
        EXPECT_EQ(target.paste(f), c.status);
        EXPECT_EQ(target.start(), c.start);
        EXPECT_EQ(paragraphTexts(doc), before);
    }
    // After ten refused pastes the document must still be unmodified.
    EXPECT_FALSE(doc.isModified());
}

TEST_F(Paste, LiveRangesFollowTheEdit)
{
    Range para1 = doc.range().paragraphs().item(1);
    Range para2 = doc.range().paragraphs().item(2);
    Range before = doc.range(0, 2);
    // 3..4 is 算; pasting four characters over it makes the document three characters longer.
    doc.range(3, 4).select();
    Fragment f;
    f.append(QStringLiteral("四文字だ"), CharFormat{});
    Range selection = doc.selection();
    ASSERT_EQ(selection.paste(f), PasteStatus::Ok);
    // 0..2 lies wholly before the edit, so it keeps its positions.
    EXPECT_EQ(before.start(), 0);
    EXPECT_EQ(before.end(), 2);
    EXPECT_EQ(para1.end(), 13);  // grew by 3: the range holds the edit
    EXPECT_EQ(para2.start(), 13);
    EXPECT_EQ(para2.text(), QStringLiteral("図\x01と12頁\r"));
    // The selection now covers exactly the pasted text, 3..7.
    EXPECT_EQ(doc.selection().start(), 3);
    EXPECT_EQ(doc.selection().end(), 7);
    // The flush place of a kept paragraph range: one before its end, after the edit.
    Range flush = para1;
    flush.setRange(para1.end() - 1, para1.end() - 1);
    // para1 now spans 0..13, so its flush place is 12, which holds its paragraph mark.
    EXPECT_EQ(doc.range(flush.start(), flush.start() + 1).text(), QStringLiteral("\r"));
}

TEST_F(Paste, PositionsStayRightAfterManyEditsInOneParagraph)
{
    // Two replacements in one paragraph, the second found at its offset plus the first's change.
    Range p = doc.range().paragraphs().item(1);
    Fragment longer;
    longer.append(QStringLiteral("電子式"), CharFormat{});
    // 電子 (two characters) becomes 電子式 (three), so every later position moves by one.
    ASSERT_EQ(doc.range(p.start() + 0, p.start() + 2).paste(longer), PasteStatus::Ok);
    const int shift = 1;
    Fragment shorter;
    shorter.append(QStringLiteral("機"), CharFormat{});
    // Old 2..5 (計算機) is now 3..6 and becomes the single character 機.
    ASSERT_EQ(doc.range(p.start() + 2 + shift, p.start() + 5 + shift).paste(shorter), PasteStatus::Ok);
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), QStringLiteral("電子式機の\t設計\r"));
    // The two pastes change the length by +1 and -2, so paragraph 10 moves from 31 to 30.
    EXPECT_EQ(doc.range().paragraphs().item(10).start(), 30);
}

TEST_F(Paste, TypingTakesTheFormatOfThePreviousCharacter)
{
    // The character before position 2 is bold, so the typed 式 comes out bold.
    ASSERT_EQ(doc.typeText(2, 2, QStringLiteral("式")), PasteStatus::Ok);
    EXPECT_EQ(doc.range(2, 3).font().bold(), Tri::True);
    ASSERT_EQ(doc.typeText(0, 1, QString()), PasteStatus::Ok);
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), QStringLiteral("子式計算機の\t設計\r"));
    // 9..10 is paragraph 1's mark, so typing over it is refused.
    EXPECT_EQ(doc.typeText(9, 10, QString()), PasteStatus::CrossesMark);
}

TEST_F(Paste, SurrogatePairsAreNeverCutInTwo)
{
    // 𠮷 is two UTF-16 positions; a run cut between them could not be written as UTF-8.
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");
    Fragment f;
    f.append(yoshi + yoshi, CharFormat{});
    // Each 𠮷 takes positions 0..2 and 2..4.
    ASSERT_EQ(doc.range(0, 0).paste(f), PasteStatus::Ok);
    // Positions 1 and 3 both fall between the two halves of a pair.
    doc.range(1, 3).font().setBold(true);  // starts and ends inside a pair
    // An empty paste at 3 sits inside the second pair; the check below shows both pairs still
    // whole.
    doc.range(3, 3).paste(Fragment{});
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), yoshi + yoshi + QStringLiteral("電子計算機の\t設計\r"));
    QTemporaryDir dir;
    // Saving and reopening shows the runs were split only between pairs, so the text reads back
    // unchanged.
    ASSERT_EQ(doc.saveAs(dir.filePath("pairs.docx")), SaveStatus::Ok);
    Document back;
    ASSERT_EQ(back.open(dir.filePath("pairs.docx")), OpenStatus::Ok);
    EXPECT_EQ(back.range().text(), doc.range().text());
}

TEST_F(Paste, APasteInsideASurrogatePairGoesBeforeThePair)
{
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");
    Fragment pair;
    pair.append(yoshi, CharFormat{});
    ASSERT_EQ(doc.range(0, 0).paste(pair), PasteStatus::Ok);
    Fragment x;
    x.append(QStringLiteral("x"), CharFormat{});
    // Position 1 lies between the two halves of 𠮷.
    Range inside = doc.range(1, 1);
    ASSERT_EQ(inside.paste(x), PasteStatus::Ok);
    // The paste lands at 0, so the range moves there and covers only the x.
    EXPECT_EQ(inside.start(), 0);
    EXPECT_EQ(inside.text(), QStringLiteral("x"));
    EXPECT_EQ(doc.range(0, 4).text(), QStringLiteral("x") + yoshi + QStringLiteral("電"));
}
