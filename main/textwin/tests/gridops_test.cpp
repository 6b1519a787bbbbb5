// The list events of the text window apart from the window (the jump, the part store) and the format
// switches.
#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/textwin/richModeFormat.h"
#include "main/textwin/richModeGrid.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using L = ListColumn;

// Finds a column by the caption ListCaption gives it, so the cases do not depend on where the
// column sits; the index then goes to setValue and value.
int32_t col(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// --- jump and part store ---

TEST(GridJump, SelectsTheOccurrenceAndKeepsWhatAnEmptyCellLeaves)
{
    // Each case fills the two cells of row 1 as strings, and the blank string is the empty cell
    // the case name speaks of; selStart and selLength are what the box must show after the jump.
    const struct {
        const char *name;
        QString start, length;
        int selStart, selLength;
    } cases[] = {
        {"both cells", u"5"_s, u"3"_s, 5, 3},
        {"no position: the start stays", u""_s, u"4"_s, 1, 4},
        {"no length: the caret goes, nothing selected", u"6"_s, u""_s, 6, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid::GridModel hits;
        HitListRow_SetUp(hits, DocWindow::Text);
        hits.setMaxRows(1);
        hits.setValue(col(hits, L::KaishiIchi), 1, c.start);
        hits.setValue(col(hits, L::YougoNagasa), 1, c.length);
        // The box starts with start 1, length 2 selected, so each case shows which half the jump
        // replaces: with no position, the start 1 stays and only the length becomes 4.
        richtext::RichTextBox box;
        box.setText(u"0123456789"_s);
        box.select(1, 2);
        // Row 1 is the only row, since setMaxRows(1) made one.
        Grid_Jump(hits, 1, box);
        EXPECT_EQ(box.SelStart(), c.selStart);
        EXPECT_EQ(box.SelLength(), c.selLength);
    }
}

TEST(PartStore, WritesBothListsOfThePartIntoAFolderItMakes)
{
    QTemporaryDir temp;
    // The folder lies inside the temporary directory and does not exist yet, so the store has to
    // create it.
    const QString folder = temp.filePath(u"devide/"_s);
    grid::GridModel hits, terms;
    HitListRow_SetUp(hits, DocWindow::Text);
    TermListRow_SetUp(terms);
    // There are two occurrence rows but only row 2 is filled, so the round trip also proves that
    // row numbers survive: 電流 must come back in row 2.
    hits.setMaxRows(2);
    hits.setValue(col(hits, L::HitYougo), 2, u"電流"_s);
    terms.setMaxRows(1);
    terms.setValue(col(terms, L::HitKaisuu), 1, u"2"_s);

    // Part number 3 is used both to save and to load; the loaders find the files only under the
    // same folder and number.
    EXPECT_TRUE(Grid_StoreParts(hits, terms, folder, 3));
    grid::GridModel hitsBack, termsBack;
    ASSERT_TRUE(Split_LoadHits(hitsBack, folder, 3));
    ASSERT_TRUE(Split_LoadTerms(termsBack, folder, 3));
    EXPECT_EQ(hitsBack.value(col(hitsBack, L::HitYougo), 2), u"電流"_s);
    EXPECT_EQ(termsBack.value(col(termsBack, L::HitKaisuu), 1), u"2"_s);
}

// --- format switches ---

TEST(FormatToggle, MixedOrOffSwitchesOnWholeSwitchesOff)
{
    // Each attribute carries its setter and getter as std::function so one loop body covers all
    // three; the getter's optional result is compared with plain true or false.
    struct Attribute {
        const char *name;
        RichAttribute attribute;
        std::function<bool(richtext::RichTextBox &, bool)> set;
        std::function<std::optional<bool>(const richtext::RichTextBox &)> get;
    };
    const Attribute attributes[] = {
        {"bold", RichAttribute::Bold, &richtext::RichTextBox::setSelBold, &richtext::RichTextBox::SelBold},
        {"italic", RichAttribute::Italic, &richtext::RichTextBox::setSelItalic, &richtext::RichTextBox::SelItalic},
        {"underline", RichAttribute::Underline, &richtext::RichTextBox::setSelUnderline,
         &richtext::RichTextBox::SelUnderline},
    };
    for (const Attribute &a : attributes) {
        SCOPED_TRACE(a.name);
        richtext::RichTextBox box;
        box.setText(u"abcdef"_s);
        // Characters 0 and 1 get the attribute first, so the selection of 0 to 3 below is the
        // mixed case.
        box.select(0, 2);
        a.set(box, true);

        box.select(0, 4);  // partly on
        Rich_ToggleSel(box, a.attribute);
        EXPECT_EQ(a.get(box), true);
        Rich_ToggleSel(box, a.attribute);  // all on
        EXPECT_EQ(a.get(box), false);
        Rich_ToggleSel(box, a.attribute);  // all off
        EXPECT_EQ(a.get(box), true);
        // Characters 4 and 5 never got the attribute and lie outside every toggled selection, so
        // they must still read false.
        box.select(4, 2);
        EXPECT_EQ(a.get(box), false);  // outside the selection nothing changed
    }
}

}  // namespace
