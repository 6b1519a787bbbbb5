/*
 * Checks how a caret position is mapped to a row of the occurrence list, and how the window's
 * hit-list button uses that row to select the occurrence in the box and in the lists. fill writes
 * the occurrences in reverse row order, so the lookup cannot rely on row order, and gives each
 * occurrence its own term row. The caret cases set the rule: the hit whose range, end included,
 * covers the caret, otherwise the next hit after it, otherwise the last hit. An empty list gives
 * 0. The window tests run the same places through the window fixture and check the box selection
 * and both lists' selected rows.
 */
#include "main/textwin/tests/textwin_fixture.h"

#include "main/engine/listRows.h"
#include "main/textwin/hitCheck.h"
#include "platform/grid/gridview.h"

namespace {

using namespace textwin_test;

// Occurrence rows of the given (開始位置, 用語長さ) in a scrambled order, each its own term row.
void fill(grid::GridModel &hits, grid::GridModel &terms, const std::vector<std::pair<int, int>> &places)
{
    HitListRow_SetUp(hits, DocWindow::Text);
    TermListRow_SetUp(terms);
    const ListCols h(hits);
    const ListCols t(terms);
    // n sets the size of both lists; with no places both lists have no rows.
    const int n = static_cast<int>(places.size());
    hits.setMaxRows(n);
    terms.setMaxRows(n);
    for (int i = 0; i < n; ++i) {
        const int row = n - i;  // reversed: the check sorts by 開始位置 first
        hits.setValue(h[ListColumn::KaishiIchi], row, QString::number(places[i].first));
        hits.setValue(h[ListColumn::YougoNagasa], row, QString::number(places[i].second));
        hits.setValue(h[ListColumn::HitYougo], row, u"term"_s + QString::number(i));
        // The occurrence's HitKakuninId and its term row's IdNo are both i + 1, and both rows name
        // term<i>, which is what lets the window test expect term1 for the hit at 20.
        hits.setValue(h[ListColumn::HitKakuninId], row, QString::number(i + 1));
        // The term rows are reversed in the same way as the occurrence rows.
        terms.setValue(t[ListColumn::IdNo], n - i, QString::number(i + 1));
        terms.setValue(t[ListColumn::HitYougo], n - i, u"term"_s + QString::number(i));
    }
}

struct CaretCase {
    const char *name;
    int caret;
    int start;  // of the hit found
};

// Hits at 10-12, 20-23, 40-41, 60-65 (start and length: the end is start + length, inclusive).
const std::vector<std::pair<int, int>> kPlaces = {{10, 2}, {20, 3}, {40, 1}, {60, 5}};

// Worked cases: caret 30 lies after 20–23 and before 40, so the hit at 40 is found; caret 13 is
// one past 10's inclusive end of 12, so the hit at 20 is found.
const CaretCase kCarets[] = {
    {"before the first hit: the first", 0, 10},
    {"on the start of a hit", 20, 20},
    {"just behind the last character of a hit (the end is inclusive)", 23, 20},
    {"between two hits: the later one", 30, 40},
    {"inside the last hit", 63, 60},
    {"behind every hit: the last", 90, 60},
    {"just behind the first hit", 12, 10},
    {"one behind the first hit's end", 13, 20},
};

TEST(RichFindHitRow, FindsTheHitAtOrAfterTheCaret)
{
    for (const CaretCase &c : kCarets) {
        SCOPED_TRACE(c.name);
        grid::GridModel hits, terms;
        fill(hits, terms, kPlaces);
        const int32_t row = Rich_FindHitRow(hits, c.caret);
        ASSERT_GE(row, 1);
        EXPECT_EQ(hits.value(ListCols(hits)[ListColumn::KaishiIchi], row).toInt(), c.start);
    }
}

TEST(RichFindHitRow, SearchesLongListsAndSingleRows)
{
    // Counts of 1, 2, 3, 7, 64 and 101 cover a single row, small odd and even sizes, and long
    // lists.
    for (int count : {1, 2, 3, 7, 64, 101}) {
        SCOPED_TRACE(count);
        std::vector<std::pair<int, int>> places;
        // There is a hit every 10 characters, each 3 long, so i*10+2 is the inclusive end of hit i
        // and i*10+5 falls in the gap after it.
        for (int i = 0; i < count; ++i) places.emplace_back(i * 10, 3);
        grid::GridModel hits, terms;
        fill(hits, terms, places);
        const ListCols h(hits);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(hits.value(h[ListColumn::KaishiIchi], Rich_FindHitRow(hits, i * 10 + 2)).toInt(), i * 10);
            // In a gap the next hit is found, except after the last hit, where the last one comes
            // back: with count 3 and i 2, caret 25 gives min(3, 2)*10 = 20.
            const int later = std::min(i + 1, count - 1) * 10;
            EXPECT_EQ(hits.value(h[ListColumn::KaishiIchi], Rich_FindHitRow(hits, i * 10 + 5)).toInt(), later);
        }
    }
}

TEST(RichFindHitRow, AnEmptyListFindsNothing)
{
    grid::GridModel hits, terms;
    fill(hits, terms, {});
    // 0 is the no-row result; the caret value of 5 plays no part when there are no rows.
    EXPECT_EQ(Rich_FindHitRow(hits, 5), 0);
}

struct HitListWindow : WindowFixture {
    HitListWindow()
    {
        // 100 characters, so every hit place up to 65 lies inside the text.
        w().RichTextBox1.setText(QString(100, u'あ'));
        fill(w().vaSpread1, w().vaSpread2, kPlaces);
    }
};

TEST(CmdHitList, SelectsTheHitAndItsRows)
{
    HitListWindow f;
    // 21 lies inside 20–23, so the click must select that whole hit: start 20, length 3.
    f.w().RichTextBox1.setSelStart(21);
    f.w().cmdHitList_Click();
    EXPECT_EQ(f.w().RichTextBox1.SelStart(), 20);
    EXPECT_EQ(f.w().RichTextBox1.SelLength(), 3);
    // selBlockRow is the row selected in the occurrence list, and its KaishiIchi must name the
    // same hit.
    const int32_t row = f.w().vaSpread1.selBlockRow();
    EXPECT_EQ(f.w().vaSpread1.value(ListCols(f.w().vaSpread1)[ListColumn::KaishiIchi], row), u"20"_s);
    // The used-term list, in front, selects the term of that occurrence.
    const int32_t term = f.w().vaSpread2.selBlockRow();
    ASSERT_GE(term, 1);
    EXPECT_EQ(f.w().vaSpread2.text(ListCols(f.w().vaSpread2)[ListColumn::HitYougo], term), u"term1"_s);
}

TEST(CmdHitList, LeavesTheUsedTermListAloneWhileTheOccurrencesShow)
{
    HitListWindow f;
    // With the occurrence view shown in place of the used-term view, the click must leave the term
    // list's selection at 0.
    f.w().vaSpread2View->hide();
    f.w().vaSpread1View->show();
    f.w().RichTextBox1.setSelStart(61);
    f.w().cmdHitList_Click();
    EXPECT_EQ(f.w().RichTextBox1.SelStart(), 60);
    EXPECT_EQ(f.w().vaSpread2.selBlockRow(), 0);
}

TEST(CmdHitList, DoesNothingWithoutOccurrences)
{
    WindowFixture f;
    f.w().RichTextBox1.setText(u"電圧"_s);
    // No fill runs here, so the lists are empty and the selection 1,1 must survive the click.
    f.w().RichTextBox1.select(1, 1);
    f.w().cmdHitList_Click();
    EXPECT_EQ(f.w().RichTextBox1.SelStart(), 1);
    EXPECT_EQ(f.w().RichTextBox1.SelLength(), 1);
}

}  // namespace
