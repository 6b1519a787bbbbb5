// Sorting rows: stability, numeric columns, up to four keys, both orders.

#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

using grid::GridModel;
using grid::SortKey;
using grid::SortOrder;

namespace {

// Columns: 1 term (text), 2 class (integer), 3 position (integer), 4 tag (text, shows the original row).
void occurrences(GridModel &g)
{
    // Captions for the four columns come first with an empty row list; the rows are written only
    // after columns 2 and 3 are made integer columns, so the numbers below land in integer cells.
    gridtest::fill(
        g, {QStringLiteral("ﾋｯﾄ用語"), QStringLiteral("色分けID"), QStringLiteral("開始位置"), QStringLiteral("tag")},
        {});
    grid::CellFormat integer;
    integer.type = grid::CellType::Integer;
    g.setColumnFormat(2, integer);
    g.setColumnFormat(3, integer);
    // The tags in column 4 show where each row came from: with column 3 ascending, e (empty) comes
    // before d (9), then c and f (both 10, kept in their written order), then b (30) and a (50).
    const QList<QStringList> rows = {
        {QStringLiteral("電子"), QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("a")},
        {QStringLiteral("電子"), QStringLiteral("3"), QStringLiteral("30"), QStringLiteral("b")},
        {QStringLiteral("電子"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("c")},
        {QStringLiteral("計算"), QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("d")},
        {QStringLiteral("計算"), QStringLiteral("2"), QString(), QStringLiteral("e")},
        {QStringLiteral("電子"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("f")},
    };
    // Sized from the list, six rows, before any cell is written.
    g.setMaxRows(static_cast<int32_t>(rows.size()));
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 1; c <= 4; ++c) g.setValue(c, r, rows[r - 1][c - 1]);
}

// One sort to check: the keys in the order they apply, and the tags the rows must end up in.
struct SortCase {
    const char *name;
    std::vector<SortKey> keys;
    QString tags;  // column 4 after the sort
};

TEST(GridSort, KeysOrdersAndStability)
{
    // Three keys, traced: the two 計算 rows are both class 2, so position decides e (empty) before d
    // (9); among 電子, class 1 gives c and f (10, in their order) then a (50), and class 3 gives b
    // last.
    const SortCase cases[] = {
        {"integer column by number, empty first", {{3, SortOrder::Ascending}}, QStringLiteral("e,d,c,f,b,a")},
        {"descending keeps equal rows in their order", {{3, SortOrder::Descending}}, QStringLiteral("a,b,c,f,d,e")},
        {"text column keeps equal rows in their order", {{1, SortOrder::Ascending}}, QStringLiteral("d,e,a,b,c,f")},
        {"three keys as the used-term build sorts",
         {{1, SortOrder::Ascending}, {2, SortOrder::Ascending}, {3, SortOrder::Ascending}},
         QStringLiteral("e,d,c,f,a,b")},
        {"four keys in one descending order",
         {{1, SortOrder::Descending},
          {2, SortOrder::Descending},
          {3, SortOrder::Descending},
          {4, SortOrder::Descending}},
         QStringLiteral("b,a,f,c,d,e")},
        {"a key naming no column is skipped",
         {{0, SortOrder::Ascending}, {3, SortOrder::Ascending}},
         QStringLiteral("e,d,c,f,b,a")},
        {"no usable key leaves the order",
         {{0, SortOrder::Ascending}, {9, SortOrder::Ascending}},
         QStringLiteral("a,b,c,d,e,f")},
        {"a fifth key is not used",
         {{2, SortOrder::Ascending},
          {2, SortOrder::Ascending},
          {2, SortOrder::Ascending},
          {2, SortOrder::Ascending},
          {4, SortOrder::Descending}},
         QStringLiteral("a,c,f,d,e,b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        occurrences(g);
        g.sortRows(c.keys);
        EXPECT_EQ(gridtest::columnTexts(g, 4), c.tags);
    }
}

// In a column that is not an integer column, the digits compare character by character, so "100"
// sorts between "10" and "9".
TEST(GridSort, NumbersInTextColumnsSortAsText)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("n")}, {{QStringLiteral("10")}, {QStringLiteral("9")}, {QStringLiteral("100")}});
    const SortKey key{1, SortOrder::Ascending};
    g.sortRows({&key, 1});
    EXPECT_EQ(gridtest::columnTexts(g, 1), QStringLiteral("10,100,9"));
}

TEST(GridSort, RowsTakeTheirFormatsCombosAndHeightsAlong)
{
    GridModel g;
    gridtest::fill(g, {QStringLiteral("k"), QStringLiteral("c")},
                   {{QStringLiteral("2"), QString()}, {QStringLiteral("1"), QString()}});
    // Items are split at the tab, so value 1 shows "y"; after the sort the row keyed "2" moves to
    // row 2 and keeps its combo, lock and height, while row 1 is left unlocked.
    g.setCellType(2, 1, grid::CellType::Combo);
    g.setComboItems(2, 1, QStringLiteral("x\ty"));
    g.setValue(2, 1, QStringLiteral("1"));
    g.setLocked(1, 1, true);
    g.setRowHeight(1, 40);
    const SortKey key{1, SortOrder::Ascending};
    g.sortRows({&key, 1});
    EXPECT_EQ(g.value(2, 2), QStringLiteral("1"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("y"));
    EXPECT_TRUE(g.isLocked(1, 2));
    EXPECT_FALSE(g.isLocked(1, 1));
    EXPECT_DOUBLE_EQ(g.rowHeight(2), 40);
}

}  // namespace
