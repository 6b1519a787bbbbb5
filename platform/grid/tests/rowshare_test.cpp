// Rows pasted from one row copy: they read as the copied row, share its cells, and every write changes
// the one cell of the one row written; what the grid does with rows (sort, reorder, files, columns) sees
// no difference from rows written cell by cell.

#include "platform/grid/gridfiles.h"
#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using grid::CellType;
using grid::GridModel;
using grid::RowCopy;

namespace {

constexpr int32_t kCols = 5;

// Row `row` written cell by cell as an occurrence row: a per-row text and number, a term, a combo with
// items, a locked check box.
void writeRow(GridModel &g, int32_t row, const QString &context, int32_t start)
{
    g.setValue(1, row, context);
    g.setValue(2, row, u"用語"_qs);
    g.setValue(3, row, QString::number(start));
    g.setCellType(4, row, CellType::Combo);
    g.setComboItemList(4, row, {u"[JIS] 用語"_qs, u"[ISO] 用語"_qs});
    g.setValue(4, row, u"1"_qs);
    g.setValue(5, row, u"1"_qs);
    g.setLocked(5, row, true);
}

void layOut(GridModel &g, int32_t rows)
{
    g.setMaxCols(kCols);
    g.setMaxRows(rows);
    for (int32_t col = 1; col <= kCols; ++col) g.setCaption(col, QString::number(col));
    grid::CellFormat integer;
    integer.type = CellType::Integer;
    g.setColumnFormat(3, integer);
    grid::CellFormat check;
    check.type = CellType::CheckBox;
    g.setColumnFormat(5, check);
}

using gridtest::everyCell;
using gridtest::fileBytes;


// The same four rows twice: written cell by cell, and rows 2 to 4 pasted from row 1 with their
// per-row cells written afterwards.
struct TwoGrids : ::testing::Test {
    void SetUp() override
    {
        layOut(plain, 4);
        layOut(shared, 4);
        for (int32_t row = 1; row <= 4; ++row) writeRow(plain, row, u"前"_qs + QString::number(row), 40 - row);
        writeRow(shared, 1, u"前1"_qs, 39);
        copy = shared.copyRow(1);
        ASSERT_TRUE(copy);
        for (int32_t row = 2; row <= 4; ++row) {
            ASSERT_TRUE(shared.pasteRow(row, copy));
            shared.setValue(1, row, u"前"_qs + QString::number(row));
            shared.setValue(3, row, QString::number(40 - row));
        }
    }
    GridModel plain, shared;
    RowCopy copy;
};

}  // namespace

TEST_F(TwoGrids, PastedRowsReadAsRowsWrittenCellByCell) { EXPECT_EQ(everyCell(shared), everyCell(plain)); }

TEST_F(TwoGrids, AWriteChangesOneCellOfOneRow)
{
    // Texts, choices and formats, in a pasted row and in the row the copy was taken from.
    struct Edit {
        const char *name;
        void (*apply)(GridModel &, int32_t row);
    };
    const Edit edits[] = {
        {"text", [](GridModel &g, int32_t r) { g.setValue(2, r, u"別"_qs); }},
        {"choice", [](GridModel &g, int32_t r) { g.setValue(4, r, u"0"_qs); }},
        {"items", [](GridModel &g, int32_t r) { g.setComboItemList(4, r, {u"x"_qs}); }},
        {"lock", [](GridModel &g, int32_t r) { g.setLocked(5, r, false); }},
        {"type", [](GridModel &g, int32_t r) { g.setCellType(4, r, CellType::Edit); }},
        {"block",
         [](GridModel &g, int32_t r) {
             g.setBlockValues(1, r, {{u"a"_qs, u"b"_qs}});
         }},
        {"paste cell", [](GridModel &g, int32_t r) { g.pasteCell(4, r, g.copyCell(4, 4)); }},
    };
    for (const Edit &edit : edits)
        for (const int32_t row : {1, 3}) {
            SCOPED_TRACE(std::string(edit.name) + " in row " + std::to_string(row));
            SetUp();
            edit.apply(plain, row);
            edit.apply(shared, row);
            EXPECT_EQ(everyCell(shared), everyCell(plain));
        }
    // The copy itself stays as it was taken: pasted again, it gives row 1's first cells.
    shared.setValue(2, 1, u"変更"_qs);
    ASSERT_TRUE(shared.pasteRow(4, copy));
    EXPECT_EQ(shared.text(2, 4), u"用語"_qs);
    EXPECT_EQ(shared.text(1, 4), u"前1"_qs);
}

TEST_F(TwoGrids, ARowHoldsTheCopyUntilWritten)
{
    EXPECT_TRUE(shared.holdsRow(1, copy)) << "the row copied shares the copy";
    EXPECT_FALSE(shared.holdsRow(2, copy)) << "cells of its own written after the paste";
    ASSERT_TRUE(shared.pasteRow(2, copy));
    EXPECT_TRUE(shared.holdsRow(2, copy));
    EXPECT_FALSE(shared.holdsRow(2, shared.copyRow(3))) << "another copy";
    shared.setValue(4, 2, u"0"_qs);
    EXPECT_FALSE(shared.holdsRow(2, copy));
    shared.setValue(4, 2, u"1"_qs);
    EXPECT_TRUE(shared.holdsRow(2, copy)) << "written back as the copy has it";
    EXPECT_FALSE(shared.holdsRow(0, copy));
    EXPECT_FALSE(shared.holdsRow(5, copy));
    EXPECT_FALSE(shared.holdsRow(1, RowCopy{}));
    shared.setMaxCols(kCols + 1);
    EXPECT_FALSE(shared.holdsRow(1, copy)) << "the copy no longer fits";
}

TEST_F(TwoGrids, CellAndRowViewsReadAsCopies)
{
    shared.setLocked(2, 3, true);  // a pasted row with an own cell in the middle too
    for (GridModel *g : {&plain, &shared}) {
        std::vector<grid::CellView> row;
        for (int32_t r = 1; r <= 4; ++r) {
            ASSERT_TRUE(g->viewRow(r, row));
            ASSERT_EQ(row.size(), static_cast<std::size_t>(kCols));
            for (int32_t col = 1; col <= kCols; ++col) {
                SCOPED_TRACE(std::to_string(col) + "," + std::to_string(r));
                const grid::CellCopy copied = g->copyCell(col, r);
                for (const grid::CellView &view : {g->viewCell(col, r), row[static_cast<std::size_t>(col - 1)]}) {
                    EXPECT_EQ(view.text, copied.text);
                    EXPECT_EQ(view.comboIndex, copied.comboIndex);
                    ASSERT_EQ(view.format != nullptr, static_cast<bool>(copied.format));
                    if (view.format) {
                        EXPECT_EQ(*view.format, *copied.format);
                    }
                }
            }
        }
        EXPECT_FALSE(g->viewRow(5, row)) << "outside the grid";
        EXPECT_TRUE(row.empty());
        EXPECT_FALSE(g->viewRow(0, row));
    }
    EXPECT_TRUE(shared.viewCell(1, 5).text.isEmpty()) << "outside the grid";
    EXPECT_EQ(shared.viewCell(0, 1).format, nullptr);
}

TEST_F(TwoGrids, SortReorderAndListFilesSeeNoDifference)
{
    const grid::SortKey byStart{3, grid::SortOrder::Ascending};
    plain.sortRows({&byStart, 1});
    shared.sortRows({&byStart, 1});
    EXPECT_EQ(everyCell(shared), everyCell(plain));
    EXPECT_EQ(gridtest::columnTexts(shared, 1), u"前4,前3,前2,前1"_qs);

    const std::vector<int32_t> order{2, 4, 1, 3};
    ASSERT_TRUE(plain.reorderRows(order));
    ASSERT_TRUE(shared.reorderRows(order));
    EXPECT_EQ(everyCell(shared), everyCell(plain));
    EXPECT_EQ(gridtest::columnTexts(shared, 1), u"前3,前1,前4,前2"_qs);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString a = dir.filePath(u"plain.lst"_qs), b = dir.filePath(u"shared.lst"_qs);
    ASSERT_TRUE(grid::saveListFile(plain, a, u"test"_qs));
    ASSERT_TRUE(grid::saveListFile(shared, b, u"test"_qs));
    EXPECT_EQ(fileBytes(a), fileBytes(b));
    GridModel loaded;
    ASSERT_TRUE(grid::loadListFile(loaded, b, u"test"_qs));
    EXPECT_EQ(everyCell(loaded), everyCell(plain));
    ASSERT_TRUE(grid::saveTabFile(plain, a));
    ASSERT_TRUE(grid::saveTabFile(shared, b));
    EXPECT_EQ(fileBytes(a), fileBytes(b));
}

TEST_F(TwoGrids, ColumnsAddedOrDroppedAfterPasting)
{
    for (const int32_t cols : {3, 7}) {
        SCOPED_TRACE(cols);
        SetUp();
        plain.setMaxCols(cols);
        shared.setMaxCols(cols);
        EXPECT_EQ(everyCell(shared), everyCell(plain));
        // A copy taken with the old number of columns no longer fits.
        EXPECT_FALSE(shared.pasteRow(2, copy));
        // Back to the old size: the dropped columns come back empty, not from the shared cells.
        plain.setMaxCols(kCols);
        shared.setMaxCols(kCols);
        EXPECT_EQ(everyCell(shared), everyCell(plain));
    }
}

TEST(GridRowCopy, RefusedPastesAndOrders)
{
    GridModel g;
    layOut(g, 3);
    writeRow(g, 1, u"前"_qs, 1);
    const RowCopy copy = g.copyRow(1);
    EXPECT_FALSE(g.pasteRow(1, RowCopy{})) << "an empty copy";
    EXPECT_FALSE(g.pasteRow(0, copy));
    EXPECT_FALSE(g.pasteRow(4, copy));
    EXPECT_FALSE(g.copyRow(4)) << "outside the grid";
    EXPECT_EQ(g.text(1, 2), QString());

    for (const std::vector<int32_t> &order :
         std::vector<std::vector<int32_t>>{{1, 2}, {1, 2, 2}, {0, 1, 2}, {1, 2, 4}}) {
        EXPECT_FALSE(g.reorderRows(order));
    }
    EXPECT_EQ(gridtest::columnTexts(g, 1), u"前,,"_qs);
}

// Cells cut from one text read as copies of their pieces, and what leaves the grid (reads, cell and row
// copies) stays readable after the text, the rows and the grid are gone.
TEST(GridPieces, PiecesReadAsTextsAndOutliveTheirSources)
{
    auto g = std::make_unique<GridModel>();
    layOut(*g, 3);
    QString read;
    grid::CellCopy cell;
    RowCopy row;
    {
        QString text = u"0123456789前後の文脈"_qs;
        ASSERT_TRUE(g->setValuePiece(1, 1, text, 10, 5));
        ASSERT_TRUE(g->setValuePiece(1, 2, text, 8, 100)) << "a length beyond the text is cut";
        ASSERT_TRUE(g->setValuePiece(1, 3, text, 40, 3)) << "a start beyond the text gives nothing";
        ASSERT_TRUE(g->setValuePiece(3, 1, text, 3, 2)) << "an integer cell takes the piece's value";
        EXPECT_FALSE(g->setValuePiece(3, 2, text, 10, 2)) << "and refuses a piece that is no number";
        text.fill(u'x');  // the caller's text changes: the grid kept its own
        read = g->text(1, 1);
        cell = g->copyCell(1, 2);
        row = g->copyRow(1);
    }
    EXPECT_EQ(gridtest::columnTexts(*g, 1), u"前後の文脈,89前後の文脈,"_qs);
    EXPECT_EQ(g->viewCell(1, 2).text, u"89前後の文脈"_qs) << "a view reads the piece";
    EXPECT_EQ(g->value(3, 1), u"34"_qs);
    EXPECT_EQ(g->text(3, 2), QString());

    const grid::SortKey key{1, grid::SortOrder::Descending};
    g->sortRows({&key, 1});
    EXPECT_EQ(gridtest::columnTexts(*g, 1), u"前後の文脈,89前後の文脈,"_qs);

    GridModel other;
    layOut(other, 2);
    g->setMaxRows(0);
    g.reset();
    EXPECT_EQ(read, u"前後の文脈"_qs);
    EXPECT_EQ(cell.text, u"89前後の文脈"_qs);
    ASSERT_TRUE(other.pasteRow(1, row));
    ASSERT_TRUE(other.pasteRow(2, row));
    row = RowCopy{};
    other.setValue(2, 2, u"別"_qs);
    EXPECT_EQ(gridtest::columnTexts(other, 1), u"前後の文脈,前後の文脈"_qs);
    EXPECT_EQ(gridtest::columnTexts(other, 3), u"34,34"_qs);
}

// Rows appended one at a time move to larger storage again and again: pasted rows (with slots, cells of
// their own and heights) and rows of their own keep what they hold, as in a grid sized once.
TEST(GridRowCopy, RowsAppendedOneAtATimeKeepWhatTheyHold)
{
    constexpr int32_t kRows = 300;
    GridModel once, grown;
    layOut(once, kRows);
    layOut(grown, 0);
    writeRow(once, 1, u"前1"_qs, 1);
    RowCopy onceCopy = once.copyRow(1);
    ASSERT_TRUE(grown.setMaxRows(1));
    writeRow(grown, 1, u"前1"_qs, 1);
    RowCopy grownCopy = grown.copyRow(1);
    const auto fill = [](GridModel &g, const RowCopy &copy, int32_t row) {
        if (row % 3 == 0) {
            writeRow(g, row, u"自"_qs + QString::number(row), row);
        } else {
            ASSERT_TRUE(g.pasteRow(row, copy));
            g.setValue(1, row, u"前"_qs + QString::number(row));
            g.setValue(3, row, QString::number(row * 7));
            if (row % 5 == 0) g.setValue(2, row, u"別の用語"_qs);
        }
        if (row % 4 == 0) g.setRowHeight(row, 20 + row % 7);
    };
    for (int32_t row = 2; row <= kRows; ++row) {
        fill(once, onceCopy, row);
        ASSERT_TRUE(grown.setMaxRows(row));
        fill(grown, grownCopy, row);
    }
    onceCopy = RowCopy();
    grownCopy = RowCopy();
    EXPECT_EQ(everyCell(grown), everyCell(once));
    for (int32_t row = 1; row <= kRows; ++row) EXPECT_EQ(grown.rowHeight(row), once.rowHeight(row)) << row;
    ASSERT_TRUE(grown.setMaxRows(2));
    ASSERT_TRUE(grown.setMaxRows(kRows * 2));
    EXPECT_EQ(grown.text(1, 2), u"前2"_qs);
    EXPECT_EQ(grown.text(1, kRows * 2), QString());
}
