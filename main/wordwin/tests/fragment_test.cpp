// The conversions between layer fragments and rich-text boxes: what the classifier compares (text,
// bold, italic, raised and lowered) survives both ways.
#include "main/wordwin/wordFragment.h"

#include "common/mdlApiMarkup.h"
#include "platform/richtext/richtextbox.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using wordlayer::CharFormat;
using wordlayer::VertAlign;

CharFormat bold()
{
    CharFormat f;
    f.bold = true;
    return f;
}
CharFormat italic()
{
    CharFormat f;
    f.italic = true;
    return f;
}
CharFormat super()
{
    CharFormat f;
    f.vertAlign = VertAlign::Superscript;
    return f;
}
// Sets a raise by position rather than by vertical alignment; the cases below expect the box to
// show it with the same offset, 60, as superscript.
CharFormat raised()
{
    CharFormat f;
    f.positionHalfPoints = 6;
    return f;
}
CharFormat sub()
{
    CharFormat f;
    f.vertAlign = VertAlign::Subscript;
    return f;
}
// The lowered counterpart; the cases expect offset -60, the same as subscript.
CharFormat lowered()
{
    CharFormat f;
    f.positionHalfPoints = -4;
    return f;
}

// The name becomes the instance's test name; bold, italic and offset are the readings expected
// from the box with only the formatted character selected.
struct ToBoxCase {
    const char *name;
    CharFormat format;
    bool bold, italic;
    int offset;
};

class FragmentToBox : public ::testing::TestWithParam<ToBoxCase> {};

// A plain character, then one of the case's format, then a plain one again: the format stays on its
// character and does not leak.
TEST_P(FragmentToBox, KeepsTheFormatOnItsCharacter)
{
    const ToBoxCase &c = GetParam();
    wordlayer::Fragment fragment;
    fragment.append(u"a"_s, {});
    fragment.append(u"語"_s, c.format);
    fragment.append(u"b"_s, {});
    richtext::RichTextBox box;
    // The box starts with other text, so the text check below shows that the conversion replaces
    // the content instead of adding to it.
    box.setText(u"old text"_s);
    Word_FragmentToBox(fragment, box);
    ASSERT_EQ(box.Text(), u"a語b"_s);
    // Index 1 is the formatted character; 語 is one UTF-16 unit, so the plain neighbours sit at 0
    // and 2.
    box.select(1, 1);
    EXPECT_EQ(box.SelBold(), c.bold);
    EXPECT_EQ(box.SelItalic(), c.italic);
    EXPECT_EQ(box.SelCharOffset(), c.offset);
    for (int plain : {0, 2}) {
        box.select(plain, 1);
        EXPECT_EQ(box.SelBold(), false);
        EXPECT_EQ(box.SelItalic(), false);
        EXPECT_EQ(box.SelCharOffset(), 0);
    }
}

// The lambda names each instance after its case, for example
// Formats/FragmentToBox.KeepsTheFormatOnItsCharacter/Bold.
INSTANTIATE_TEST_SUITE_P(Formats, FragmentToBox,
                         ::testing::Values(ToBoxCase{"Bold", bold(), true, false, 0},
                                           ToBoxCase{"Italic", italic(), false, true, 0},
                                           ToBoxCase{"Superscript", super(), false, false, 60},
                                           ToBoxCase{"RaisedPosition", raised(), false, false, 60},
                                           ToBoxCase{"Subscript", sub(), false, false, -60},
                                           ToBoxCase{"LoweredPosition", lowered(), false, false, -60}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both boxes hold the same text, so only where bold ends can tell them apart: bold over ダイ
// matches, and moving the edge one character to ダイオ must not match.
TEST(FragmentToBox, TwoRunsOfOneFragmentMeetsTheMarkupRenderingOfTheSameNotation)
{
    wordlayer::Fragment fragment;
    fragment.append(u"ダイ"_s, bold());
    fragment.append(u"オード"_s, {});
    richtext::RichTextBox fromDocument, fromMarkup;
    Word_FragmentToBox(fragment, fromDocument);
    Api_MarkupToRich(fromMarkup, u"<b>ダイ</b>オード"_s);
    EXPECT_TRUE(Api_SameFormat(fromDocument, fromMarkup));
    // The same box is filled again; the mismatch expected below shows that the second markup
    // replaces the first.
    Api_MarkupToRich(fromMarkup, u"<b>ダイオ</b>ード"_s);
    EXPECT_FALSE(Api_SameFormat(fromDocument, fromMarkup));
}

TEST(FragmentOfBox, MarkupBecomesRunsWithoutItsTags)
{
    richtext::RichTextBox box;
    // 𠀋 is a surrogate pair, so the checks stop at index 6, its first unit, where the italic that
    // covers O at 5 must already have ended.
    Api_MarkupToRich(box, u"m<sup>2</sup>と<b>H</b><sub>2</sub><i>O</i>𠀋"_s);
    const wordlayer::Fragment fragment = Word_FragmentOfBox(box);
    ASSERT_EQ(fragment.text(), u"m2とH2O𠀋"_s);
    EXPECT_EQ(fragment.formatAt(0).vertAlign, VertAlign::Baseline);
    EXPECT_EQ(fragment.formatAt(1).vertAlign, VertAlign::Superscript);
    EXPECT_FALSE(fragment.formatAt(2).bold);
    EXPECT_TRUE(fragment.formatAt(3).bold);
    EXPECT_EQ(fragment.formatAt(4).vertAlign, VertAlign::Subscript);
    EXPECT_TRUE(fragment.formatAt(5).italic);
    EXPECT_FALSE(fragment.formatAt(6).italic);
    // The box's selection is put back.
    EXPECT_EQ(box.SelStart(), box.TextLength());
    // Together with the start check, this expects a collapsed caret at the end of the text.
    EXPECT_EQ(box.SelLength(), 0);
}

// Stretches of one format are read as a whole: every character keeps its own format across the ends of
// the stretches and a line end.
TEST(FragmentOfBox, StretchesAndLineEndsKeepEachCharactersFormat)
{
    richtext::RichTextBox box;
    // The box counts the line end as two characters, so its positions 5 and 7 to 8 become fragment
    // positions 4 and 6 to 7 once the line end turns into a single \v.
    box.setText(u"電動機\r\n械類です"_s);
    box.select(1, 2);
    box.setSelBold(true);
    box.select(5, 1);
    box.setSelUnderline(true);
    box.select(7, 2);
    box.setSelItalic(true);
    const wordlayer::Fragment fragment = Word_FragmentOfBox(box);
    ASSERT_EQ(fragment.text(), u"電動機\v械類です"_s);
    // These arrays are indexed by fragment position: bold on 1 and 2, underline on 4 (械), italic
    // on 6 and 7.
    const bool bolds[] = {false, true, true, false, false, false, false, false};
    const int underlines[] = {0, 0, 0, 0, 1, 0, 0, 0};
    const bool italics[] = {false, false, false, false, false, false, true, true};
    for (int i = 0; i < 8; ++i) {
        if (i == 3) continue;  // the line break takes the format the box gives its line end
        SCOPED_TRACE(i);
        EXPECT_EQ(fragment.formatAt(i).bold, bolds[i]);
        EXPECT_EQ(fragment.formatAt(i).underline, underlines[i]);
        EXPECT_EQ(fragment.formatAt(i).italic, italics[i]);
    }
}

TEST(FragmentOfBox, StyledBoxGivesFontSizeColourAndUnderline)
{
    richtext::RichTextBox box;
    // Markup without tags gives plain text, so only the styling set below shows up in the format.
    Api_MarkupToRich(box, u"統一"_s);
    box.select(0, 2);
    box.setSelFontName(u"IPAGothic"_s);
    box.setSelFontSize(11);
    box.setSelColor(QColor(255, 0, 0));
    box.setSelUnderline(true);
    // Index 1 is the second of the two selected characters, so the styling covers the whole
    // selection and not just its first character.
    const CharFormat f = Word_FragmentOfBox(box).formatAt(1);
    EXPECT_EQ(f.fontName, u"IPAGothic"_s);
    // One font name set on the box is expected in both the regular and the far-east name.
    EXPECT_EQ(f.fontNameFarEast, u"IPAGothic"_s);
    // 11 points reads as 11 × 2 = 22 half-points.
    EXPECT_EQ(f.sizeHalfPoints, 22);
    ASSERT_TRUE(f.color.has_value());
    EXPECT_EQ(*f.color, qRgb(255, 0, 0));
    // Underline is held as a number, and a single underline reads as 1.
    EXPECT_EQ(f.underline, 1);
}

}  // namespace
