// Clearing marks: a selection cleared at once ends as the format setters, one after the other, leave it.
#include "main/engine/mdlRichMark.h"

#include "main/engine/tests/engine_fixture.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/samedocument.h"

#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Two paragraphs with formats of their own and marks of two classes, some of them adjacent.
void fillMarked(richtext::RichTextBox &box)
{
    // The first line is 13 characters, then CR LF, then 13 more, so the text spans 28 positions.
    // The bold-italic run covers positions 3 and 4, and the larger size covers 16 to 20.
    box.setText(u"軸受と接地、軸受の電動機。\r\nポンプと揚水機を接地する。"_s);
    box.select(3, 2);
    box.setSelBold(true);
    box.setSelItalic(true);
    box.select(16, 5);
    box.setSelFontSize(14);
    // There are two mark styles, a cyan one and a red one, and each leaves some settings unset.
    const richtext::CharStyle marks[] = {{QColor(0, 255, 255), true, std::nullopt, std::nullopt},
                                         {QColor(255, 0, 0), false, true, true}};
    // Each range gives a start, a length and a style index. Several ranges touch end to start,
    // such as 6–7, then 8, then 9–11.
    const richtext::StyledRange ranges[] = {{0, 2, 0}, {3, 2, 1},  {6, 2, 0}, {8, 1, 1},
                                            {9, 3, 0}, {15, 3, 1}, {19, 3, 0}};
    box.mergeStyles(marks, ranges);
}

}  // namespace

TEST(RichMarks, ClearingASelectionEqualsTheSettersOneAfterTheOther)
{
    engine_test::ConfigFixture f;
    struct Case {
        const char *name;
        bool boldItalic;
        int start, length;
    };
    const Case cases[] = {
        {"the whole text, bold and italic kept", false, 0, 28},
        {"the whole text, bold and italic cleared", true, 0, 28},
        {"across the line end and formats", true, 4, 14},
        {"inside one mark", false, 10, 1},
        {"from the middle of a mark to the end", true, 7, 21},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting reads inverted: "FALSE" turns bold-italic use on, which the assertion
        // confirms before the case relies on it.
        f.config.setHitWithFont(c.boldItalic ? u"FALSE"_s : u"TRUE"_s);
        ASSERT_EQ(f.config.gblnUseBoldItalic(), c.boldItalic);
        richtext::RichTextBox cleared, bySetters;
        for (richtext::RichTextBox *box : {&cleared, &bySetters}) {
            fillMarked(*box);
            box->select(c.start, c.length);
        }
        // The twin box gets the plain setters in this order; bold and italic are reset only when
        // the config uses them.
        Rich_ClearSelFont(f.config, cleared);
        bySetters.setSelColor(Qt::black);
        bySetters.setSelUnderline(false);
        if (c.boldItalic) {
            bySetters.setSelBold(false);
            bySetters.setSelItalic(false);
        }
        richtext_test::expectSameDocument(*cleared.document(), *bySetters.document());
        // Clearing must leave the selection where it was.
        EXPECT_EQ(cleared.SelStart(), c.start);
        EXPECT_EQ(cleared.SelLength(), c.length);
    }
}

// A long text with marks on every other character or two, cleared in parts and then whole.
TEST(RichMarks, ClearingDenseMarksEqualsTheSetters)
{
    engine_test::ConfigFixture f;
    f.config.setHitWithFont(u"FALSE"_s);
    QString text;
    for (int line = 0; line < 40; ++line)
        text += u"軸受と接地、軸受の電動機。ポンプと揚水機。"_s.left(5 + line % 17) + u"\r\n"_s;
    const richtext::CharStyle marks[] = {{QColor(0, 255, 255), true, std::nullopt, std::nullopt},
                                         {QColor(255, 0, 0), false, true, true}};
    std::vector<richtext::StyledRange> ranges;
    // Steps alternate between 2 and 3 and lengths cycle from 1 to 3, so some ranges touch or
    // overlap the next one. Every fifth range gets the red style, because the true bool converts
    // to index 1.
    for (int at = 0, k = 0; at < text.size(); at += 2 + k % 2, ++k) ranges.push_back({at, 1 + k % 3, k % 5 == 0});
    richtext::RichTextBox cleared, bySetters;
    for (richtext::RichTextBox *box : {&cleared, &bySetters}) {
        box->setText(text);
        box->mergeStyles(marks, ranges);
    }
    // The selections are cleared in turn on the same pair of boxes, so each one starts from the
    // result of the ones before it. The last selection covers the whole text.
    const std::pair<int, int> selections[] = {{37, 101}, {300, 200}, {0, static_cast<int>(text.size())}};
    for (const auto &[start, length] : selections) {
        SCOPED_TRACE(start);
        cleared.select(start, length);
        Rich_ClearSelFont(f.config, cleared);
        bySetters.select(start, length);
        bySetters.setSelColor(Qt::black);
        bySetters.setSelUnderline(false);
        bySetters.setSelBold(false);
        bySetters.setSelItalic(false);
        richtext_test::expectSameDocument(*cleared.document(), *bySetters.document());
    }
}

TEST(RichMarks, ClearingWithoutASelectionClearsTheTextTypedNext)
{
    engine_test::ConfigFixture f;
    f.config.setHitWithFont(u"FALSE"_s);
    richtext::RichTextBox box;
    fillMarked(box);
    // With an empty selection the clear can only change the format for what is typed at the
    // cursor, and the inserted x then shows that format.
    box.select(1, 0);  // inside a cyan, underlined mark
    Rich_ClearSelFont(f.config, box);
    box.setSelText(u"x"_s);
    box.select(1, 1);
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
    EXPECT_EQ(box.SelUnderline(), false);
    EXPECT_EQ(box.SelBold(), false);
    box.select(0, 1);
    EXPECT_EQ(box.SelColor(), QColor(0, 255, 255)) << "the text around stays marked";
}
