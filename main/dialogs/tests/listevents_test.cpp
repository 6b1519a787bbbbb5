// What both document windows do on the events of their lists: the candidate step, the header sort in
// either window's document order, the halving search of ﾋｯﾄ確認.
#include "main/dialogs/listEvents.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "platform/grid/gridmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using L = ListColumn;

// Looks a column up by its caption, so the helpers work on both lists and both windows even though
// their column sets differ.
int32_t col(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// Makes row 1 of the column an editable combo holding items, with value "0" choosing item 0. The
// rows below get three such combos whose items run in parallel.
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
void candidateRow(grid::GridModel &grid, ListKind list, const QStringList &candidates,
                  DocWindow window = DocWindow::Text)
{
    // The window only matters for the occurrence list; the used-term list is set up without one.
    if (list == ListKind::Terms)
        TermListRow_SetUp(grid);
    else
        HitListRow_SetUp(grid, window);
    // A single row, addressed as row 1: rows here count from 1 up to maxRows.
    grid.setMaxRows(1);
    combo(grid, list == ListKind::Terms ? L::KouhoSentaku : L::Yakugo, candidates);
    // Item i of the field and entry-number combos belongs to candidate i, which is what the step
    // is expected to keep in line.
    combo(grid, L::KikakuNo, {u"電気"_s, u"機械"_s, u"化学"_s});
    combo(grid, L::HyoukiNo, {u"0000001"_s, u"0000002"_s, u"0000003"_s});
    // Bunya starts at the first field, so a case that picks another entry shows it change.
    grid.setText(col(grid, L::Bunya), 1, u"電気"_s);
}

// Each entry is a bracketed, blank-padded field label followed by the term. The shown text is
// expected to be the term alone.
const QStringList kEntries = {u"[電気           ] 抵抗"_s, u"[機械           ] 抵抗器"_s,
                              u"[化学           ] レジスト"_s};

TEST(CandidateStep, KeepsTheParallelCellsOnOneEntry)
{
    // shown is the chosen cell's expected text and field the expected text of both KikakuNo and
    // Bunya. number is the expected text of HyoukiNo. window defaults to the text window.
    const struct {
        const char *name;
        ListKind list;
        QStringList candidates;
        int32_t chosen;
        QString shown, field, number;
        DocWindow window = DocWindow::Text;
    } cases[] = {
        {"third candidate of a used-term row", ListKind::Terms, kEntries, 2, u"レジスト"_s, u"化学"_s, u"0000003"_s},
        {"second translated word of an occurrence row", ListKind::Occurrences, kEntries, 1, u"抵抗器"_s, u"機械"_s,
         u"0000002"_s},
        {"an index below 0 counts as 0", ListKind::Terms, kEntries, -1, u"抵抗"_s, u"電気"_s, u"0000001"_s},
        {"an item without \"]\" is only trimmed",
         ListKind::Occurrences,
         {u"  voltage　"_s, u"tension"_s, u"potential"_s},
         0,
         u"voltage"_s,
         u"電気"_s,
         u"0000001"_s},
        {"third translated word of a Word occurrence row (段落番号 among its columns)", ListKind::Occurrences, kEntries,
         2, u"レジスト"_s, u"化学"_s, u"0000003"_s, DocWindow::Word},
        {"first candidate again in the Word window's used-term list", ListKind::Terms, kEntries, 0, u"抵抗"_s,
         u"電気"_s, u"0000001"_s, DocWindow::Word},
    };
    // A fresh grid per case, so no case sees another's cells.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid::GridModel grid;
        candidateRow(grid, c.list, c.candidates, c.window);
        const int32_t chosenCol = col(grid, c.list == ListKind::Terms ? L::KouhoSentaku : L::Yakugo);
        // The stored choice is clamped to 0, while the raw index, possibly -1, goes to the step.
        // So the -1 case expects item 0: 抵抗, 電気, 0000001.
        grid.setValue(chosenCol, 1, QString::number(std::max(c.chosen, 0)));  // the user's choice

        // True marks a column the step handles; the cells are then checked against the one chosen
        // entry.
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
    candidateRow(grid, ListKind::Occurrences, kEntries);
    // Neither the field column nor the used-term list's candidate column is the occurrence list's
    // candidate column. So both calls return false, and the parallel cells keep their first entry.
    EXPECT_FALSE(Grid_CandidateStep(grid, ListKind::Occurrences, col(grid, L::KikakuNo), 1, 2));
    EXPECT_FALSE(Grid_CandidateStep(grid, ListKind::Occurrences, col(grid, L::KouhoSentaku), 1, 2));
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
    // Traced: "[a]b]c" ends its label at the first "]", index 2, leaving "b]c". In "]abc " the "]"
    // sits at index 0, so nothing is cut and only the blank goes.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Grid_CutCandidate(c.text), c.cut);
    }
}

// --- header sort ---

std::vector<QString> column(grid::GridModel &grid, ListColumn which)
{
    // The column's values in row order, to compare against the expected sort.
    std::vector<QString> values;
    for (int32_t r = 1; r <= grid.maxRows(); ++r) values.push_back(grid.value(col(grid, which), r));
    return values;
}

// The order flag is one int16_t shared by both lists. Each click flips it, 1 to 2 and 2 to 1; 2
// sorts descending and 1 ascending.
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
    // Traced: positions 30, 5, 12 sort descending to 30, 12, 5, then numerically ascending to 5,
    // 12, 30 rather than the text order 12, 30, 5. The fourth step flips 2 back to 1 and sorts the
    // term rows (12,b), (22,a), (12,a) to (12,a), (12,b), (22,a).
    const struct {
        const char *name;
        grid::GridModel &grid;
        ListKind list;
        ListColumn clicked;
        int16_t order;
        ListColumn shown;
        std::vector<QString> values;
    } steps[] = {
        {"first click: 使用箇所 sorts by position, descending",
         hits,
         ListKind::Occurrences,
         L::Shiyou,
         2,
         L::KaishiIchi,
         {u"30"_s, u"12"_s, u"5"_s}},
        {"second click: ascending, by number",
         hits,
         ListKind::Occurrences,
         L::Shiyou,
         1,
         L::KaishiIchi,
         {u"5"_s, u"12"_s, u"30"_s}},
        {"another column sorts by itself",
         hits,
         ListKind::Occurrences,
         L::HitYougo,
         2,
         L::HitYougo,
         {u"c"_s, u"b"_s, u"a"_s}},
        {"the order is shared with the used-term list: 候補選択 sorts by kind, then candidate",
         terms,
         ListKind::Terms,
         L::KouhoSentaku,
         1,
         L::KouhoShubetu,
         {u"12"_s, u"12"_s, u"22"_s}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // Clicking 使用箇所 sorts by KaishiIchi, so the checked column can differ from the clicked
        // one.
        Grid_HeaderSort(s.grid, DocWindow::Text, s.list, col(s.grid, s.clicked), order);
        EXPECT_EQ(order, s.order);
        EXPECT_EQ(column(s.grid, s.shown), s.values);
    }
    // Row 1 holding "a" shows the candidate breaking the tie between the two kind-12 rows.
    EXPECT_EQ(terms.text(col(terms, L::KouhoSentaku), 1), u"a"_s);

    // A value outside 1 and 2 still becomes 1, so the sort that follows is ascending.
    order = 7;  // anything but 1 becomes 1
    Grid_HeaderSort(hits, DocWindow::Text, ListKind::Occurrences, col(hits, L::Shiyou), order);
    EXPECT_EQ(order, 1);
}

TEST(HeaderSort, TheWordWindowsPlaceButtonSortsByParagraphThenOffset)
{
    grid::GridModel hits;
    HitListRow_SetUp(hits, DocWindow::Word);
    const struct {
        const char *paragraph, *start;
    } rows[] = {{"2", "15"}, {"10", "3"}, {"2", "4"}, {"1", "20"}};
    // Rows as paragraph:start are 2:15, 10:3, 2:4, 1:20.
    hits.setMaxRows(4);
    for (int32_t r = 1; r <= 4; ++r) {
        hits.setValue(col(hits, L::DanrakuNo), r, QString::fromLatin1(rows[r - 1].paragraph));
        hits.setValue(col(hits, L::KaishiIchi), r, QString::fromLatin1(rows[r - 1].start));
    }
    auto places = [&hits] {
        std::vector<QString> out;
        for (int32_t r = 1; r <= hits.maxRows(); ++r)
            out.push_back(hits.value(col(hits, L::DanrakuNo), r) + u':' + hits.value(col(hits, L::KaishiIchi), r));
        return out;
    };
    int16_t order = 1;
    // Descending by paragraph, then by start: 10:3, 2:15, 2:4, 1:20.
    Grid_HeaderSort(hits, DocWindow::Word, ListKind::Occurrences, col(hits, L::Shiyou), order);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(places(), (std::vector<QString>{u"10:3"_s, u"2:15"_s, u"2:4"_s, u"1:20"_s}));
    // Numbers, not texts: paragraph 10 comes after paragraph 2.
    Grid_HeaderSort(hits, DocWindow::Word, ListKind::Occurrences, col(hits, L::Shiyou), order);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(places(), (std::vector<QString>{u"1:20"_s, u"2:4"_s, u"2:15"_s, u"10:3"_s}));
    // Another header sorts by its column alone, the order flipping again.
    Grid_HeaderSort(hits, DocWindow::Word, ListKind::Occurrences, col(hits, L::KaishiIchi), order);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(places(), (std::vector<QString>{u"1:20"_s, u"2:15"_s, u"2:4"_s, u"10:3"_s}));
}

// --- the halving search of ﾋｯﾄ確認 ---

TEST(FindPlaceRow, FindsTheOccurrenceAtOrAfterTheCaretAskingFewPlaces)
{
    // Occurrences [10,12] [20,23] [40,41] [60,65] [70,72], ends inclusive.
    const std::vector<std::pair<int32_t, int32_t>> places = {{10, 12}, {20, 23}, {40, 41}, {60, 65}, {70, 72}};
    // Five occurrences take at most three probes when each probe halves the rows. A caret inside
    // an occurrence, or at its inclusive end, finds that row; one between two occurrences finds
    // the next. One behind every occurrence still gives the last row, 5.
    const struct {
        const char *name;
        int32_t caret, row;
    } cases[] = {
        {"before the first", 0, 1},  {"on a start", 20, 2},        {"just behind an occurrence", 23, 2},
        {"between two", 30, 3},      {"inside the third", 40, 3},  {"inside the last", 71, 5},
        {"behind every one", 99, 5}, {"one behind an end", 13, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // The callback counts probes and maps row r to places[r - 1]. at() throws on a probe
        // outside rows 1 to 5, which fails the case.
        const int32_t row = Grid_FindPlaceRow(static_cast<int32_t>(places.size()), c.caret, [&](int32_t r) {
            ++asked;
            return places.at(static_cast<std::size_t>(r - 1));
        });
        EXPECT_EQ(row, c.row);
        EXPECT_LE(asked, 3);
    }
    // An empty list gives 0, whatever the callback would return.
    EXPECT_EQ(Grid_FindPlaceRow(0, 5, [](int32_t) { return std::pair{0, 0}; }), 0);
}

TEST(FindTermRow, TheOccurrencesTermNumberIsARowOfTheBuildOrder)
{
    grid::GridModel hits, terms;
    HitListRow_SetUp(hits, DocWindow::Word);
    TermListRow_SetUp(terms);
    // Three term rows whose groups began at occurrence rows 1, 4 and 6, now in another order (as a
    // header click leaves them); the occurrence belongs to the third term row of the build.
    terms.setMaxRows(3);
    // Term rows carry ID番号 6, 1, 4. Their groups began at occurrence rows 1, 4 and 6, so build
    // order is 1, 4, 6.
    const char *ids[] = {"6", "1", "4"};
    for (int32_t r = 1; r <= 3; ++r) terms.setValue(col(terms, L::IdNo), r, QString::fromLatin1(ids[r - 1]));
    hits.setMaxRows(7);
    const struct {
        const char *name;
        QString termNumber;
        int32_t hitRow, found;
        const char *idNo;
    } cases[] = {
        {"the third term row of the build, not ID番号 3", u"3"_s, 6, 3, "6"},
        {"the first", u"1"_s, 2, 1, "1"},
        {"a number beyond the list", u"4"_s, 6, 0, nullptr},
        {"no occurrence row", u"1"_s, 0, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // HitKakuninId of the occurrence row holds the term number. Writes stay in the grid from
        // case to case; hitRow 0 writes nothing and expects 0.
        if (c.hitRow > 0) hits.setValue(col(hits, L::HitKakuninId), c.hitRow, c.termNumber);
        const int32_t found = Grid_FindTermRow(terms, hits, c.hitRow);
        EXPECT_EQ(found, c.found);
        // For row 3 to hold ID番号 6 when it began as 4, the call is expected to leave the term rows
        // back in build order: 1, 4, 6.
        if (c.idNo) {
            EXPECT_EQ(terms.value(col(terms, L::IdNo), found), QString::fromLatin1(c.idNo));
        }
    }
}

}  // namespace
