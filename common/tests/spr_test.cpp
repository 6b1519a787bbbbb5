// The grid procedures: caption look-up, the current cell around each procedure, value versus text,
// cell types, sorts, combo copies, row selection.

#include "common/mdlSpr.h"
#include "testsupport/qt_print.h"

#include <gtest/gtest.h>

#include <functional>

using grid::GridModel;

namespace {

// An occurrence list in small: captions in row 0, three rows.
void occurrences(GridModel &g)
{
    const QStringList captions = {QStringLiteral("使用箇所"), QStringLiteral("ﾋｯﾄ用語"), QStringLiteral("色分けID"),
                                  QStringLiteral("開始位置"), QStringLiteral("ﾋｯﾄ用語"), QStringLiteral("候補選択"),
                                  QStringLiteral("規格番号")};
    // The column count comes from the seven captions, and captions are set from column 1. The
    // second and fifth captions are the same, which the look-up test uses to check that the lower
    // column wins.
    g.setMaxCols(static_cast<int32_t>(captions.size()));
    for (int c = 1; c <= captions.size(); ++c) g.setCaption(c, captions[c - 1]);
    // Columns 3 and 4 are integer cells, so sorts on them compare numbers. That is why the
    // ascending case expects 5,8,9,10,30,50,70,100 rather than a text order that would put 100
    // after 10.
    grid::CellFormat integer;
    integer.type = grid::CellType::Integer;
    g.setColumnFormat(3, integer);
    g.setColumnFormat(4, integer);
    // Eight data rows, so row 9 is the first row past the end, which the targets and the selection
    // cases use.
    g.setMaxRows(8);
    const QStringList terms = {QStringLiteral("電子"), QStringLiteral("計算"), QStringLiteral("電子"),
                               QStringLiteral("機械"), QStringLiteral("電子"), QStringLiteral("計算"),
                               QStringLiteral("機械"), QStringLiteral("電子")};
    const QStringList classes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"),
                                 QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")};
    const QStringList starts = {QStringLiteral("50"), QStringLiteral("9"),  QStringLiteral("30"), QStringLiteral("100"),
                                QStringLiteral("10"), QStringLiteral("70"), QStringLiteral("5"),  QStringLiteral("8")};
    // Data starts at row 1 because row 0 holds the captions. Only columns 2 to 4 are filled, so
    // cell (1, 2) stays empty for the current-cell test.
    for (int r = 1; r <= 8; ++r) {
        g.setValue(2, r, terms[r - 1]);
        g.setValue(3, r, classes[r - 1]);
        g.setValue(4, r, starts[r - 1]);
    }
}

// Joins the text of rows 1 to maxRows with commas, giving one string per column to compare after a
// sort.
QString column(GridModel &g, int col)
{
    QStringList texts;
    for (int r = 1; r <= g.maxRows(); ++r) texts << Spr_GetText(g, col, r);
    return texts.join(QLatin1Char(','));
}

TEST(SprFindCol, ExactCaptionLowestColumn)
{
    struct Case {
        const char *name;
        QString caption;
        int32_t col;
    };
    // Column 0 means no column has exactly that caption; full-width and half-width katakana,
    // full-width letters and letter case all count as different captions.
    const Case cases[] = {
        {"caption in two columns gives the lower", QStringLiteral("ﾋｯﾄ用語"), 2},
        {"exact caption", QStringLiteral("開始位置"), 4},
        {"last column is searched", QStringLiteral("規格番号"), 7},
        {"full-width katakana is another caption", QStringLiteral("ヒット用語"), 0},
        {"full-width letters are another caption", QStringLiteral("ＩＤ"), 0},
        {"letter case counts", QStringLiteral("id"), 0},
        {"a caption nobody has", QStringLiteral("訳語"), 0},
    };
    GridModel g;
    occurrences(g);
    // Column 3 is renamed so that the letter-case and full-width cases have a caption to miss.
    g.setCaption(3, QStringLiteral("ID"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Spr_FindCol(g, c.caption), c.col);
    }
    // An empty grid, looked up with a null caption, also gives 0.
    GridModel empty;
    EXPECT_EQ(Spr_FindCol(empty, QString()), 0) << "a grid without columns";
}

TEST(SprCellProcedures, PutTheCurrentCellBackAndNeverWriteElsewhere)
{
    struct Case {
        const char *name;
        std::function<void(GridModel &, int32_t col, int32_t row)> call;
    };
    const Case cases[] = {
        {"Spr_SetValue", [](GridModel &g, int32_t c, int32_t r) { Spr_SetValue(g, c, r, QStringLiteral("7")); }},
        {"Spr_SetText", [](GridModel &g, int32_t c, int32_t r) { Spr_SetText(g, c, r, QStringLiteral("7")); }},
        {"Spr_GetValue", [](GridModel &g, int32_t c, int32_t r) { Spr_GetValue(g, c, r); }},
        {"Spr_LockCell", [](GridModel &g, int32_t c, int32_t r) { Spr_LockCell(g, c, r); }},
        {"Spr_SetCellType", [](GridModel &g, int32_t c, int32_t r) { Spr_SetCellType(g, c, r, SprTypeCombo); }},
        {"Spr_GetCellType", [](GridModel &g, int32_t c, int32_t r) { Spr_GetCellType(g, c, r); }},
    };
    struct Target {
        const char *name;
        int32_t col, row;
    };
    // Column 0 is what Spr_FindCol returns for a missing caption, and row 9 lies past the eight
    // rows.
    const Target targets[] = {
        {"cell (3, 7)", 3, 7}, {"column 0 from a caption not found", 0, 7}, {"row past the end", 3, 9}};
    for (const auto &c : cases) {
        for (const auto &t : targets) {
            SCOPED_TRACE(std::string(c.name) + " on " + t.name);
            GridModel g;
            occurrences(g);
            // The ASSERT stops the whole test if the current cell cannot be set. After each call,
            // cell (1, 2) must still be current, empty, unlocked and of the default edit type.
            ASSERT_TRUE(g.setCurrentCell(1, 2));
            c.call(g, t.col, t.row);
            EXPECT_EQ(g.currentCol(), 1);
            EXPECT_EQ(g.currentRow(), 2);
            EXPECT_EQ(Spr_GetValue(g, 1, 2), QString()) << "the remembered cell is never written";
            EXPECT_FALSE(g.isLocked(1, 2));
            EXPECT_EQ(Spr_GetCellType(g, 1, 2), SprTypeEdit);
        }
    }
}

TEST(SprCellProcedures, ValueTextTypesAndLocks)
{
    GridModel g;
    occurrences(g);
    // The sixth caption, so cand is 6.
    const int32_t cand = Spr_FindCol(g, QStringLiteral("候補選択"));
    Spr_SetCellType(g, cand, 1, SprTypeCombo);
    EXPECT_EQ(Spr_GetCellType(g, cand, 1), SprTypeCombo);
    EXPECT_TRUE(g.format(cand, 1).items.isEmpty()) << "type 8 sets only the type";
    // The items are tab-separated, giving two items with indexes 0 and 1.
    g.setComboItems(cand, 1, QStringLiteral("[JIS] 電子\t[ISO] 電算"));
    // The value is the zero-based item index, so value 1 reads back as 1 while the text is the
    // second item.
    Spr_SetValue(g, cand, 1, QStringLiteral("1"));
    EXPECT_EQ(Spr_GetValue(g, cand, 1), QStringLiteral("1"));
    EXPECT_EQ(Spr_GetText(g, cand, 1), QStringLiteral("[ISO] 電算"));

    // Setting the edit type also sets a maximum length of 256 and multi-line input.
    Spr_SetCellType(g, cand, 2, SprTypeEdit);
    const grid::CellFormat edit = g.format(cand, 2);
    EXPECT_EQ(edit.maxLength, 256);
    EXPECT_TRUE(edit.multiLine);
    // Type number 4 is not a known type, so the cell keeps its default edit type.
    Spr_SetCellType(g, cand, 3, 4);
    EXPECT_EQ(Spr_GetCellType(g, cand, 3), SprTypeEdit) << "a number naming no type changes nothing";
    // Column 0 gives type 0 and empty text, and row 0 gives the caption as the value.
    EXPECT_EQ(Spr_GetCellType(g, 0, 1), 0);
    EXPECT_EQ(Spr_GetText(g, 0, 1), QString());
    EXPECT_EQ(Spr_GetValue(g, cand, 0), QStringLiteral("候補選択"));

    // Only the named cell is locked; the cell below stays unlocked.
    Spr_LockCell(g, 2, 3);
    EXPECT_TRUE(g.isLocked(2, 3));
    EXPECT_FALSE(g.isLocked(2, 4));
}

TEST(SprCellProcedures, GetTextLeavesTheCurrentCell)
{
    GridModel g;
    occurrences(g);
    // Row 3 of column 2 holds the third term, which the look-up reads without moving the current
    // cell away from (2, 5).
    g.setCurrentCell(2, 5);
    EXPECT_EQ(Spr_GetText(g, 2, 3), QStringLiteral("電子"));
    EXPECT_EQ(g.currentCol(), 2);
    EXPECT_EQ(g.currentRow(), 5);
}

TEST(SprSort, KeysOrdersAndCurrentCell)
{
    struct Case {
        const char *name;
        std::function<void(GridModel &)> sort;
        QString starts;  // 開始位置 after the sort
    };
    // The expected orders are traced from the rows' term, class and start. With two descending
    // keys, the 電子 rows come first (class 3: 30, 8; class 1: 50, 10), then 計算 (9, 70), then 機械
    // (100, 5). Rows with equal keys keep their order, as 30 before 8 shows. With three ascending
    // keys, 機械 (5, 100) comes first, then 計算 (9, 70), then 電子 class 1 (10, 50) and class 3 (8,
    // 30). The four-key case adds the empty column 1, which ties everywhere and so changes
    // nothing.
    const Case cases[] = {
        {"one integer key ascending", [](GridModel &g) { Spr_Sort1Key(g, 4, SprSortAscending); },
         QStringLiteral("5,8,9,10,30,50,70,100")},
        {"two keys both descending", [](GridModel &g) { Spr_Sort2Keys(g, 2, 3, SprSortDescending); },
         QStringLiteral("30,8,50,10,9,70,100,5")},
        {"three keys: the occurrence order", [](GridModel &g) { Spr_Sort3Keys(g, 2, 3, 4, SprSortAscending); },
         QStringLiteral("5,100,9,70,10,50,8,30")},
        {"four keys ascending", [](GridModel &g) { Spr_Sort4Keys(g, 2, 3, 1, 4, SprSortAscending); },
         QStringLiteral("5,100,9,70,10,50,8,30")},
        {"order 0 sorts nothing", [](GridModel &g) { Spr_Sort1Key(g, 4, 0); }, QStringLiteral("50,9,30,100,10,70,5,8")},
        {"a key column not found is skipped", [](GridModel &g) { Spr_Sort2Keys(g, 0, 4, SprSortDescending); },
         QStringLiteral("100,70,50,30,10,9,8,5")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        occurrences(g);
        g.setCurrentCell(2, 2);
        c.sort(g);
        EXPECT_EQ(column(g, 4), c.starts);
        // Every sort case, including order 0, ends with no current cell (-1, -1).
        EXPECT_EQ(g.currentCol(), -1);
        EXPECT_EQ(g.currentRow(), -1);
    }
}

TEST(SprCopyCell, CopiesComboSettingsItemsAndText)
{
    GridModel source, target;
    occurrences(source);
    occurrences(target);
    const int32_t col = 6;
    Spr_SetCellType(source, col, 2, SprTypeCombo);
    source.setComboItems(col, 2, QStringLiteral("[JIS]  電子\t[ISO]  電算\t[ANSI] 計算"));
    source.setComboEditable(col, 2, true);
    source.setMaxLength(col, 2, 256);
    source.setComboMaxDrop(col, 2, 3);
    source.setValue(col, 2, QStringLiteral("1"));
    // The text is set apart from the value. Value 1 alone would show the second item, but the copy
    // must carry the text 電算 as set.
    source.setText(col, 2, QStringLiteral("電算"));  // the bare notation the combo shows

    Spr_SetCellType(target, col, 5, SprTypeCombo);
    // The target grid and cell come first and the source second.
    Spr_CopyCell(target, col, 5, source, col, 2);
    const grid::CellFormat copied = target.format(col, 5);
    EXPECT_EQ(copied.type, grid::CellType::Combo);
    EXPECT_EQ(copied.items.size(), 3);
    EXPECT_TRUE(copied.editable);
    EXPECT_EQ(copied.maxLength, 256);
    EXPECT_EQ(copied.maxDrop, 3);
    EXPECT_EQ(Spr_GetText(target, col, 5), QStringLiteral("電算"));
    // Unlike the other procedures, the copy leaves each grid's current cell on the copied cell.
    EXPECT_EQ(target.currentCol(), col);
    EXPECT_EQ(target.currentRow(), 5);
    EXPECT_EQ(source.currentCol(), col);
    EXPECT_EQ(source.currentRow(), 2);

    // Row 6 of the target was never made a combo, so the copy brings neither the type nor the
    // items. Value 2 in the source gives the text of the third item, which the copy carries.
    Spr_SetValue(source, col, 2, QStringLiteral("2"));
    Spr_CopyCell(target, col, 6, source, col, 2);
    EXPECT_EQ(Spr_GetCellType(target, col, 6), SprTypeEdit) << "the copy does not set the type";
    EXPECT_TRUE(target.format(col, 6).items.isEmpty());
    EXPECT_EQ(Spr_GetText(target, col, 6), QStringLiteral("[ANSI] 計算"));
}

TEST(SprSelectRows, SelectsWholeRowsAndBringsTheFirstIntoView)
{
    struct Case {
        const char *name;
        int32_t first, last;
        int32_t row1, row2;  // selected rows afterwards, 0 for none
    };
    // A first row past row 8 selects nothing, shown as 0, while a last row past the end is cut
    // back to row 8.
    const Case cases[] = {
        {"a single row", 5, 5, 5, 5},
        {"a block of rows", 2, 4, 2, 4},
        {"a first row past the end selects nothing", 9, 9, 0, 0},
        {"a last row past the end stops at the last row", 7, 12, 7, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        occurrences(g);
        g.setCurrentCell(3, 1);
        Spr_SelectRows(g, c.first, c.last);
        EXPECT_EQ(g.selBlockRow(), c.row1);
        EXPECT_EQ(g.selBlockRow2(), c.row2);
        // A made selection spans every column (kAll). The current column becomes -1, and both the
        // current row and the active row become the first selected row.
        if (c.row1 > 0) {
            EXPECT_EQ(g.selBlockCol(), grid::kAll);
            EXPECT_EQ(g.selBlockCol2(), grid::kAll);
            EXPECT_EQ(g.currentCol(), -1);
            EXPECT_EQ(g.currentRow(), c.first);
            EXPECT_EQ(g.activeRow(), c.first);
        }
    }
}

}  // namespace
