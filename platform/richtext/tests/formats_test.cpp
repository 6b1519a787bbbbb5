// Reading and setting the formats of a selection, mixed selections included.
#include "platform/richtext/richtextbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using richtext::Alignment;
using richtext::RichTextBox;

namespace {

// "plain BOLD plain" with the middle word in every attribute the box knows.
void fillMixed(RichTextBox &box)
{
    // In "plain WORD plain" the word takes positions 6 to 9, so select(6, 4) covers exactly it.
    // Every setter below acts on that one selection, and both "plain" words keep the box's default
    // format.
    box.setText(u"plain WORD plain"_qs);
    box.select(6, 4);
    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelUnderline(true);
    box.setSelColor(QColor(255, 0, 255));
    box.setSelFontName(u"ＭＳ ゴシック"_qs);
    box.setSelFontSize(12.5);
    box.setSelCharOffset(60);
}

}  // namespace

TEST(Formats, UniformSelectionsReadTheirValueAndMixedOnesReadNothing)
{
    RichTextBox box;
    fillMixed(box);
    struct Case {
        const char *name;
        int start;
        int length;
        bool mixed;
    };
    const Case cases[] = {
        {"the formatted word", 6, 4, false},   {"one formatted character", 7, 1, false},
        {"plain text only", 0, 5, false},      {"across the word's start", 4, 4, true},
        {"across the word's end", 9, 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box.select(c.start, c.length);
        // A case is formatted only when it lies inside 6..10. For example, {7, 1} gives 7 >= 6 and
        // 8 <= 10, so it reads the word's values. {0, 5} fails the first test, so it reads the
        // defaults.
        const bool formatted = c.start >= 6 && c.start + c.length <= 10;
        // A mixed selection gives an empty optional from every getter. {4, 4} covers "n WO", half
        // plain and half formatted.
        if (c.mixed) {
            EXPECT_FALSE(box.SelBold().has_value());
            EXPECT_FALSE(box.SelItalic().has_value());
            EXPECT_FALSE(box.SelUnderline().has_value());
            EXPECT_FALSE(box.SelColor().has_value());
            EXPECT_FALSE(box.SelFontName().has_value());
            EXPECT_FALSE(box.SelFontSize().has_value());
            EXPECT_FALSE(box.SelCharOffset().has_value());
            continue;
        }
        EXPECT_EQ(box.SelBold(), formatted);
        EXPECT_EQ(box.SelItalic(), formatted);
        EXPECT_EQ(box.SelUnderline(), formatted);
        // The plain values here are the box's defaults as these tests read them: black, ＭＳ 明朝,
        // 10.5 and offset 0.
        EXPECT_EQ(box.SelColor(), formatted ? QColor(255, 0, 255) : QColor(Qt::black));
        EXPECT_EQ(box.SelFontName(), formatted ? u"ＭＳ ゴシック"_qs : u"ＭＳ 明朝"_qs);
        EXPECT_EQ(box.SelFontSize(), formatted ? 12.5 : 10.5);
        EXPECT_EQ(box.SelCharOffset(), formatted ? 60 : 0);
    }
}

TEST(Formats, AnEmptySelectionReadsAndSetsTheInsertionPoint)
{
    RichTextBox box;
    box.setText(u"ab"_qs);
    // The text is new, so the selection is empty at 1. Formats set now belong to the insertion
    // point, and the cases below show that setSelText gives them to the inserted X only, while a
    // and b stay plain.
    box.setSelStart(1);
    EXPECT_EQ(box.SelBold(), false);
    box.setSelBold(true);
    box.setSelCharOffset(-60);
    EXPECT_EQ(box.SelBold(), true);
    box.setSelText(u"X"_qs);
    EXPECT_EQ(box.Text(), u"aXb"_qs);
    struct Case {
        const char *name;
        int pos;
        bool bold;
        int offset;
    };
    const Case cases[] = {{"before", 0, false, 0}, {"inserted", 1, true, -60}, {"after", 2, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box.select(c.pos, 1);
        EXPECT_EQ(box.SelBold(), c.bold);
        EXPECT_EQ(box.SelCharOffset(), c.offset);
    }
}

TEST(Formats, ReplacementTextTakesTheFormatOfTheFirstSelectedCharacter)
{
    RichTextBox box;
    box.setText(u"abcd"_qs);
    box.select(1, 1);
    box.setSelBold(true);
    // All three replacing characters take bold from b, the first character replaced, and not the
    // plain format of c.
    box.select(1, 2);  // bold b, plain c
    box.setSelText(u"XYZ"_qs);
    box.select(1, 3);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.Text(), u"aXYZd"_qs);
}

TEST(Formats, SettersChangeOnlyTheSelection)
{
    struct Case {
        const char *name;
        std::function<void(RichTextBox &)> set;
        std::function<bool(const RichTextBox &)> isSet;
    };
    const Case cases[] = {
        {"colour", [](RichTextBox &b) { b.setSelColor(QColor(0, 255, 255)); },
         [](const RichTextBox &b) { return b.SelColor() == QColor(0, 255, 255); }},
        {"bold", [](RichTextBox &b) { b.setSelBold(true); }, [](const RichTextBox &b) { return b.SelBold() == true; }},
        {"italic", [](RichTextBox &b) { b.setSelItalic(true); },
         [](const RichTextBox &b) { return b.SelItalic() == true; }},
        {"underline", [](RichTextBox &b) { b.setSelUnderline(true); },
         [](const RichTextBox &b) { return b.SelUnderline() == true; }},
        {"font", [](RichTextBox &b) { b.setSelFontName(u"IPAGothic"_qs); },
         [](const RichTextBox &b) { return b.SelFontName() == u"IPAGothic"_qs; }},
        {"fractional size", [](RichTextBox &b) { b.setSelFontSize(10.5 * 2); },
         [](const RichTextBox &b) { return b.SelFontSize() == 21.0; }},
        {"lowered", [](RichTextBox &b) { b.setSelCharOffset(-60); },
         [](const RichTextBox &b) { return b.SelCharOffset() == -60; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(u"ab\r\ncd"_qs);
        // In "ab\r\ncd" the characters are a0 b1 CR2 LF3 c4 d5. Each case builds a fresh box so
        // that one setter's result cannot make the next case pass.
        box.select(1, 4);  // b, the line end, c
        c.set(box);
        EXPECT_TRUE(c.isSet(box));
        box.select(0, 1);
        EXPECT_FALSE(c.isSet(box)) << "a changed";
        box.select(5, 1);
        EXPECT_FALSE(c.isSet(box)) << "d changed";
        box.select(1, 1);
        EXPECT_TRUE(c.isSet(box)) << "b not changed";
        box.select(4, 1);
        EXPECT_TRUE(c.isSet(box)) << "c not changed";
    }
}

TEST(Formats, LineEndsDoNotMakeASelectionMixed)
{
    RichTextBox box;
    box.setText(u"ab\r\ncd\r\n"_qs);
    box.select(0, 2);
    box.setSelBold(true);
    box.select(4, 2);
    box.setSelBold(true);
    // This selection also holds both CR LF pairs, which were never made bold. SelBold still reads
    // true, so line ends do not count when the box checks for a mixed format.
    box.select(0, 8);
    EXPECT_EQ(box.SelBold(), true);
}

TEST(Formats, TheToggleRuleOfTheFormatMenuWorksOnMixedSelections)
{
    // On when off or mixed, off when on everywhere.
    RichTextBox box;
    box.setText(u"abcd"_qs);
    box.select(0, 2);
    box.setSelBold(true);
    box.select(0, 4);
    // This is an ASSERT because the toggle below only means something when it starts from a mixed
    // selection. value_or(false) counts mixed as off, so the first toggle makes everything bold.
    ASSERT_FALSE(box.SelBold().has_value());
    box.setSelBold(!box.SelBold().value_or(false));
    EXPECT_EQ(box.SelBold(), true);
    box.setSelBold(!box.SelBold().value_or(false));
    EXPECT_EQ(box.SelBold(), false);
}

TEST(Formats, TheAutomaticColourReadsAsBlackAndMatchesExplicitBlack)
{
    RichTextBox box;
    box.setText(u"ab"_qs);
    box.select(0, 1);
    // Only the first character gets an explicit black, and the second keeps the automatic colour.
    // Reading both as one black shows the two are treated as the same colour.
    box.setSelColor(QColor(0, 0, 0));
    box.select(0, 2);
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
}

TEST(Formats, RefusedValuesChangeNothing)
{
    RichTextBox box;
    box.setText(u"ab"_qs);
    box.select(0, 2);
    // Each refused value makes its setter return false: a size of zero or below, an empty font
    // name, an invalid colour. The getters afterwards still read the defaults.
    EXPECT_FALSE(box.setSelFontSize(0));
    EXPECT_FALSE(box.setSelFontSize(-3));
    EXPECT_FALSE(box.setSelFontName(QString()));
    EXPECT_FALSE(box.setSelColor(QColor()));
    EXPECT_EQ(box.SelFontSize(), 10.5);
    EXPECT_EQ(box.SelFontName(), u"ＭＳ 明朝"_qs);
}

TEST(Formats, ParagraphAlignmentOfTheParagraphsTouched)
{
    RichTextBox box;
    // "two" starts at 5, so select(5, 1) centres the second paragraph only. {2, 4} covers
    // "e\r\nt", reaching into two paragraphs, so it reads nullopt. {5, 5} ends at 10, where
    // "three" begins, and still counts as one line.
    box.setText(u"one\r\ntwo\r\nthree"_qs);
    box.select(5, 1);
    box.setSelAlignment(Alignment::Center);
    struct Case {
        const char *name;
        int start;
        int length;
        std::optional<Alignment> want;
    };
    const Case cases[] = {
        {"caret in the centred line", 6, 0, Alignment::Center},
        {"first line", 0, 3, Alignment::Left},
        {"across two lines", 2, 4, std::nullopt},
        {"selection ending at the next line's start stays in one line", 5, 5, Alignment::Center},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box.select(c.start, c.length);
        EXPECT_EQ(box.SelAlignment(), c.want);
    }
}

TEST(Formats, ClearingTheTextStartsAgainFromTheDefaultFormat)
{
    RichTextBox box;
    box.setText(u"x"_qs);
    box.select(0, 1);
    box.setSelBold(true);
    box.setSelColor(Qt::red);
    // After the text is cleared, a newly typed y reads the default format, not the bold red of the
    // deleted x.
    box.setText(QString());
    box.setSelText(u"y"_qs);
    box.select(0, 1);
    EXPECT_EQ(box.SelBold(), false);
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
    EXPECT_EQ(box.SelFontSize(), 10.5);
}

TEST(Formats, StylesMergedAtOnceEqualTheSettersRangeByRange)
{
    using richtext::CharStyle;
    using richtext::StyledRange;
    // The reference loop below sets only the members of each style that hold a value, so a nullopt
    // leaves that attribute as it was.
    const CharStyle styles[] = {
        {QColor(255, 0, 0), true, std::nullopt, std::nullopt},
        {QColor(0, 0, 255), false, true, false},
        {std::nullopt, true, std::nullopt, true},
    };
    struct Case {
        const char *name;
        std::vector<StyledRange> ranges;
    };
    const Case cases[] = {
        {"disjoint ranges on one line", {{0, 5, 0}, {6, 4, 1}, {11, 5, 2}}},
        {"ranges across a line end and on the next line", {{3, 6, 2}, {16, 4, 0}, {22, 3, 1}}},
        {"a range over formatted and plain text", {{4, 8, 1}}},
        {"a range cut at the end of the text", {{24, 50, 0}}},
        {"empty, outside and unknown-style ranges change nothing", {{2, 0, 0}, {400, 3, 1}, {1, 2, 7}, {-1, 3, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox batched, oneByOne;
        for (RichTextBox *box : {&batched, &oneByOne}) {
            fillMixed(*box);
            // Both boxes get the same text: the mixed text with "\r\nsecond line" added at its end
            // (16), 29 characters in all. The selection is then set to (1, 2), which lets the test
            // check that mergeStyles leaves the selection where it was.
            box->select(16, 0);
            box->setSelText(u"\r\nsecond line"_qs);
            box->select(1, 2);
        }
        batched.mergeStyles(styles, c.ranges);
        for (const StyledRange &r : c.ranges) {
            // The ranges skipped here are those mergeStyles is expected to ignore: a style index
            // outside the three, a negative start, a length of zero or less, or a start at or past
            // the end. {24, 50, 0} is cut to 29 - 24 = 5 characters.
            if (r.style < 0 || r.style >= 3 || r.start < 0 || r.length <= 0 || r.start >= oneByOne.TextLength())
                continue;
            oneByOne.select(r.start, std::min(r.length, oneByOne.TextLength() - r.start));
            const CharStyle &s = styles[r.style];
            if (s.color) oneByOne.setSelColor(*s.color);
            if (s.underline) oneByOne.setSelUnderline(*s.underline);
            if (s.bold) oneByOne.setSelBold(*s.bold);
            if (s.italic) oneByOne.setSelItalic(*s.italic);
        }
        // oneByOne moved its selection for each range, so it is put back to (1, 2) to match
        // batched before the two are compared.
        oneByOne.select(1, 2);
        // Comparing the RTF of the two boxes checks the text and every character format in one
        // step.
        EXPECT_EQ(batched.TextRTF(), oneByOne.TextRTF());
        EXPECT_EQ(batched.SelStart(), 1);
        EXPECT_EQ(batched.SelLength(), 2);
    }
}
