// Positions, paragraphs, ranges and the selection over the sample: two paragraphs (a tab, a picture, a
// field), a 2x2 table whose cell A2 holds two paragraphs and whose cell B2 is empty, a last paragraph.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wordlayer;

namespace {

// start..end is half-open and includes the paragraph's final mark.
struct ParagraphCase {
    const char *name;
    int number;  // 1-based
    int start;
    int end;
    QString text;
};

// Paragraph 2 has seven positions: one for the picture, two for the field result 12, none for the
// field code; the ten paragraphs together span 0..35.
const ParagraphCase kParagraphs[] = {
    {"runs, a tab, a styled run", 1, 0, 10, QStringLiteral("電子計算機の\t設計\r")},
    {"picture is one position, field code none", 2, 10, 17, QStringLiteral("図\x01と12頁\r")},
    {"cell A1 ends in a cell mark", 3, 17, 20, QStringLiteral("A1\a")},
    {"cell B1", 4, 20, 23, QStringLiteral("B1\a")},
    {"row end of row 1 is a paragraph", 5, 23, 24, QStringLiteral("\a")},
    {"first paragraph of cell A2 ends in a paragraph mark", 6, 24, 27, QStringLiteral("A2\r")},
    {"last paragraph of cell A2", 7, 27, 29, QStringLiteral("x\a")},
    {"empty cell B2 is its cell mark", 8, 29, 30, QStringLiteral("\a")},
    {"row end of row 2", 9, 30, 31, QStringLiteral("\a")},
    {"paragraph after the table", 10, 31, 35, QStringLiteral("終わり\r")},
};

class Positions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok); }
    Document doc;
};

}  // namespace

TEST_F(Positions, ParagraphsOfTheWholeDocument)
{
    const Paragraphs paragraphs = doc.range().paragraphs();
    ASSERT_EQ(paragraphs.count(), 10);
    EXPECT_EQ(doc.characterCount(), 35);
    EXPECT_EQ(doc.range().end(), 35);
    for (const ParagraphCase &c : kParagraphs) {
        SCOPED_TRACE(c.name);
        const Range r = paragraphs.item(c.number);
        EXPECT_EQ(r.start(), c.start);
        EXPECT_EQ(r.end(), c.end);
        EXPECT_EQ(r.text(), c.text);
    }
}

TEST_F(Positions, ParagraphsOfRanges)
{
    struct Case {
        const char *name;
        int start, end;
        int count, first;
    };
    // An empty range at 10 belongs to paragraph 2, not to the end of paragraph 1; 0..10 ends just
    // after the mark and is still one paragraph, while 0..11 reaches into a second; 5..21 touches
    // paragraphs 1 through 4.
    const Case cases[] = {
        {"empty range at the start", 0, 0, 1, 1},
        {"empty range on a paragraph mark", 9, 9, 1, 1},
        {"empty range at the next paragraph's start", 10, 10, 1, 2},
        {"range ending just after the first mark", 0, 10, 1, 1},
        {"range ending one character into paragraph 2", 0, 11, 2, 1},
        {"middle of paragraph 1 into cell B1", 5, 21, 4, 1},
        {"the row end alone", 23, 24, 1, 5},
        {"the two paragraphs of cell A2", 24, 29, 2, 6},
        {"whole document", 0, 35, 10, 1},
        {"empty range at the document's end", 35, 35, 1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Paragraphs p = doc.range(c.start, c.end).paragraphs();
        EXPECT_EQ(p.count(), c.count);
        EXPECT_EQ(p.firstNumber(), c.first);
        // item(1) starts where the whole paragraph starts, not where the range starts; for 5..21
        // that is 0.
        EXPECT_EQ(p.item(1).start(), kParagraphs[c.first - 1].start);
    }
}

TEST_F(Positions, TextLengthEqualsRangeLength)
{
    struct Case {
        const char *name;
        int start, end;
        QString text;
    };
    const Case cases[] = {
        {"across a tab, a mark and the picture", 5, 12, QStringLiteral("の\t設計\r図\x01")},
        {"field result only", 13, 15, QStringLiteral("12")},
        {"a cell mark and the row end", 21, 24, QStringLiteral("1\a\a")},
        {"empty", 4, 4, QString()},
        {"clamped past the end", 33, 99, QStringLiteral("り\r")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Range r = doc.range(c.start, c.end);
        EXPECT_EQ(r.text(), c.text);
        // Every position, marks and the picture included, is one UTF-16 unit of the text, so the
        // length equals end minus start; 33..99 is clamped to 33..35.
        EXPECT_EQ(r.text().size(), r.end() - r.start());
    }
}

TEST_F(Positions, MovesAndCollapses)
{
    struct Case {
        const char *name;
        void (*act)(Range &);
        int start, end;
    };
    // Every case starts from 3..6: moveStart(5) gives start 8 past end 6, so end follows to 8;
    // moveEnd(-5) gives end 1 before start 3, so start follows; setRange(10, 5) raises the end to
    // 10.
    const Case cases[] = {
        {"move start forward", [](Range &r) { r.moveStart(2); }, 5, 6},
        {"move start past the end drags the end", [](Range &r) { r.moveStart(5); }, 8, 8},
        {"move start back past 0 clamps", [](Range &r) { r.moveStart(-10); }, 0, 6},
        {"move end forward past the document clamps", [](Range &r) { r.moveEnd(100); }, 3, 35},
        {"move end before the start drags the start", [](Range &r) { r.moveEnd(-5); }, 1, 1},
        {"collapse to the start", [](Range &r) { r.collapse(); }, 3, 3},
        {"collapse to the end", [](Range &r) { r.collapse(Range::Direction::End); }, 6, 6},
        {"set clamps both ends", [](Range &r) { r.setRange(-4, 99); }, 0, 35},
        {"set with the end before the start", [](Range &r) { r.setRange(10, 5); }, 10, 10},
        {"flush point: end - 1 of a paragraph",
         [](Range &r) {
             r.setRange(10, 17);
             r.setRange(r.end() - 1, r.end() - 1);
         },
         16, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Range r = doc.range(3, 6);
        c.act(r);
        EXPECT_EQ(r.start(), c.start);
        EXPECT_EQ(r.end(), c.end);
    }
    Range r = doc.range(3, 6);
    // The moves return the distance actually moved after clamping: from 3 only 3 back, from 6
    // forward 29 to reach 35.
    EXPECT_EQ(r.moveStart(-10), -3);
    EXPECT_EQ(r.moveEnd(100), 29);
}

TEST_F(Positions, SelectionFollowsRangesBothWays)
{
    QSignalSpy spy(&doc, &Document::selectionChanged);
    doc.range(12, 15).select();
    EXPECT_EQ(doc.selection().start(), 12);
    EXPECT_EQ(doc.selection().end(), 15);
    EXPECT_EQ(doc.selection().text(), QStringLiteral("と12"));
    EXPECT_EQ(spy.count(), 1);
    // The selection is live: collapsing this range moves the document's selection to 12..12 and
    // emits a second signal.
    Range sel = doc.selection();
    sel.collapse();
    EXPECT_EQ(doc.selection().end(), 12);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(doc.selection().characterCount(), 0);
}

TEST_F(Positions, ParagraphAtFindsEveryPosition)
{
    for (const ParagraphCase &c : kParagraphs) {
        SCOPED_TRACE(c.name);
        // paragraphAt counts from 0, hence number - 1; every position of the paragraph, its mark
        // included, must map to it.
        for (int pos = c.start; pos < c.end; ++pos) EXPECT_EQ(doc.paragraphAt(pos), c.number - 1);
    }
}
