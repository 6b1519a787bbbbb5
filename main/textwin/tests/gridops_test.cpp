// The list events of the text window apart from the window (the candidate step, the header sort, the
// jump, the part store) and the format switches.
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

int32_t col(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

void combo(grid::GridModel &grid, ListColumn which, const QStringList &items)
{
    const int32_t c = col(grid, which);
    grid.setCellType(c, 1, grid::CellType::Combo);
    grid.setComboEditable(c, 1, true);
    grid.setComboItemList(c, 1, items);
    grid.setValue(c, 1, u"0"_s);
}

// One row whose candidates (候補選択 of the used-term list, 訳語 of the occurrence list) are three
// entries with their field/source labels and entry numbers, item 0 chosen.
void candidateRow(grid::GridModel &grid, RichList list, const QStringList &candidates)
{
    if (list == RichList::Terms)
        TermListRow_SetUp(grid);
    else
        HitListRow_SetUp(grid, DocWindow::Text);
    grid.setMaxRows(1);
    combo(grid, list == RichList::Terms ? L::KouhoSentaku : L::Yakugo, candidates);
    combo(grid, L::KikakuNo, {u"電気"_s, u"機械"_s, u"化学"_s});
    combo(grid, L::HyoukiNo, {u"0000001"_s, u"0000002"_s, u"0000003"_s});
    grid.setText(col(grid, L::Bunya), 1, u"電気"_s);
}

const QStringList kEntries = {u"[電気           ] 抵抗"_s, u"[機械           ] 抵抗器"_s, u"[化学           ] レジスト"_s};

TEST(CandidateStep, KeepsTheParallelCellsOnOneEntry)
{
    const struct {
        const char *name;
        RichList list;
        QStringList candidates;
        int32_t chosen;
        QString shown, field, number;
    } cases[] = {
        {"third candidate of a used-term row", RichList::Terms, kEntries, 2, u"レジスト"_s, u"化学"_s, u"0000003"_s},
        {"second translated word of an occurrence row", RichList::Occurrences, kEntries, 1, u"抵抗器"_s, u"機械"_s,
         u"0000002"_s},
        {"an index below 0 counts as 0", RichList::Terms, kEntries, -1, u"抵抗"_s, u"電気"_s, u"0000001"_s},
        {"an item without \"]\" is only trimmed", RichList::Occurrences,
         {u"  voltage　"_s, u"tension"_s, u"potential"_s}, 0, u"voltage"_s, u"電気"_s, u"0000001"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid::GridModel grid;
        candidateRow(grid, c.list, c.candidates);
        const int32_t chosenCol = col(grid, c.list == RichList::Terms ? L::KouhoSentaku : L::Yakugo);
        grid.setValue(chosenCol, 1, QString::number(std::max(c.chosen, 0)));  // the user's choice

        EXPECT_TRUE(Grid_CandidateStep(grid, c.list, chosenCol, 1, c.chosen));
        EXPECT_EQ(grid.text(chosenCol, 1), c.shown);
        EXPECT_EQ(grid.text(col(grid, L::KikakuNo), 1), c.field);
        EXPECT_EQ(grid.text(col(grid, L::Bunya), 1), c.field);
        EXPECT_EQ(grid.text(col(grid, L::HyoukiNo), 1), c.number);
    }
}

TEST(CandidateStep, OtherColumnsChangeNothing)
{
    grid::GridModel grid;
    candidateRow(grid, RichList::Occurrences, kEntries);
    EXPECT_FALSE(Grid_CandidateStep(grid, RichList::Occurrences, col(grid, L::KikakuNo), 1, 2));
    EXPECT_FALSE(Grid_CandidateStep(grid, RichList::Occurrences, col(grid, L::KouhoSentaku), 1, 2));
    EXPECT_EQ(grid.text(col(grid, L::HyoukiNo), 1), u"0000001"_s);
    EXPECT_EQ(grid.text(col(grid, L::Bunya), 1), u"電気"_s);
}

TEST(CandidateStep, CutsTheEntryLabel)
{
    const struct {
        const char *name;
        QString text, cut;
    } cases[] = {
        {"label and blanks go", u"[電気    ] 抵抗"_s, u"抵抗"_s},
        {"only the first \"]\" ends the label", u"[a]b]c"_s, u"b]c"_s},
        {"a \"]\" at the first character is no label end", u"]abc "_s, u"]abc"_s},
        {"ideographic blanks are trimmed", u"　抵抗　"_s, u"抵抗"_s},
        {"a label alone leaves nothing", u"[電気]"_s, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Grid_CutCandidate(c.text), c.cut);
    }
}

// --- header sort ---

std::vector<QString> column(grid::GridModel &grid, ListColumn which)
{
    std::vector<QString> values;
    for (int32_t r = 1; r <= grid.maxRows(); ++r)
        values.push_back(grid.value(col(grid, which), r));
    return values;
}

TEST(HeaderSort, FlipsTheSharedOrderFirst)
{
    grid::GridModel hits, terms;
    HitListRow_SetUp(hits, DocWindow::Text);
    hits.setMaxRows(3);
    const QString starts[] = {u"30"_s, u"5"_s, u"12"_s}, words[] = {u"b"_s, u"c"_s, u"a"_s};
    for (int32_t r = 1; r <= 3; ++r) {
        hits.setValue(col(hits, L::KaishiIchi), r, starts[r - 1]);
        hits.setValue(col(hits, L::HitYougo), r, words[r - 1]);
    }
    TermListRow_SetUp(terms);
    terms.setMaxRows(3);
    const QString kinds[] = {u"12"_s, u"22"_s, u"12"_s}, candidates[] = {u"b"_s, u"a"_s, u"a"_s};
    for (int32_t r = 1; r <= 3; ++r) {
        terms.setValue(col(terms, L::KouhoShubetu), r, kinds[r - 1]);
        Spr_SetCellType(terms, col(terms, L::KouhoSentaku), r, SprTypeEdit);
        terms.setText(col(terms, L::KouhoSentaku), r, candidates[r - 1]);
    }

    int16_t order = 1;  // as each window's loading leaves it
    const struct {
        const char *name;
        grid::GridModel &grid;
        RichList list;
        ListColumn clicked;
        int16_t order;
        ListColumn shown;
        std::vector<QString> values;
    } steps[] = {
        {"first click: 使用箇所 sorts by position, descending", hits, RichList::Occurrences, L::Shiyou, 2,
         L::KaishiIchi, {u"30"_s, u"12"_s, u"5"_s}},
        {"second click: ascending, by number", hits, RichList::Occurrences, L::Shiyou, 1, L::KaishiIchi,
         {u"5"_s, u"12"_s, u"30"_s}},
        {"another column sorts by itself", hits, RichList::Occurrences, L::HitYougo, 2, L::HitYougo,
         {u"c"_s, u"b"_s, u"a"_s}},
        {"the order is shared with the used-term list: 候補選択 sorts by kind, then candidate", terms,
         RichList::Terms, L::KouhoSentaku, 1, L::KouhoShubetu, {u"12"_s, u"12"_s, u"22"_s}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        Grid_HeaderSort(s.grid, s.list, col(s.grid, s.clicked), order);
        EXPECT_EQ(order, s.order);
        EXPECT_EQ(column(s.grid, s.shown), s.values);
    }
    EXPECT_EQ(terms.text(col(terms, L::KouhoSentaku), 1), u"a"_s);

    order = 7;  // anything but 1 becomes 1
    Grid_HeaderSort(hits, RichList::Occurrences, col(hits, L::Shiyou), order);
    EXPECT_EQ(order, 1);
}

// --- jump and part store ---

TEST(GridJump, SelectsTheOccurrenceAndKeepsWhatAnEmptyCellLeaves)
{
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
        richtext::RichTextBox box;
        box.setText(u"0123456789"_s);
        box.select(1, 2);
        Grid_Jump(hits, 1, box);
        EXPECT_EQ(box.SelStart(), c.selStart);
        EXPECT_EQ(box.SelLength(), c.selLength);
    }
}

TEST(PartStore, WritesBothListsOfThePartIntoAFolderItMakes)
{
    QTemporaryDir temp;
    const QString folder = temp.filePath(u"devide/"_s);
    grid::GridModel hits, terms;
    HitListRow_SetUp(hits, DocWindow::Text);
    TermListRow_SetUp(terms);
    hits.setMaxRows(2);
    hits.setValue(col(hits, L::HitYougo), 2, u"電流"_s);
    terms.setMaxRows(1);
    terms.setValue(col(terms, L::HitKaisuu), 1, u"2"_s);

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
        box.select(0, 2);
        a.set(box, true);

        box.select(0, 4);  // partly on
        Rich_ToggleSel(box, a.attribute);
        EXPECT_EQ(a.get(box), true);
        Rich_ToggleSel(box, a.attribute);  // all on
        EXPECT_EQ(a.get(box), false);
        Rich_ToggleSel(box, a.attribute);  // all off
        EXPECT_EQ(a.get(box), true);
        box.select(4, 2);
        EXPECT_EQ(a.get(box), false);  // outside the selection nothing changed
    }
}

}  // namespace
