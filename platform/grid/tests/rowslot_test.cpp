// A pasted row keeps a few pieces of kept texts and whole numbers in the row itself: whatever the mix of
// writes (more than fit, pieces of two texts, numbers that only look like numbers, values written back,
// formats changed afterwards), the rows read, view, copy, sort and save as rows written cell by cell.

#include "platform/grid/gridfiles.h"
#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using grid::CellType;
using grid::GridModel;
using gridtest::everyCell;
using gridtest::fileBytes;

namespace {

// Columns 1-4 and 9 edit, 5-6 integer, 7 combo, 8 check box.
constexpr int32_t kCols = 9;
constexpr int32_t kRows = 4;

void layOut(GridModel &g)
{
    g.setMaxCols(kCols);
    g.setMaxRows(kRows);
    grid::CellFormat integer, combo, check;
    integer.type = CellType::Integer;
    combo.type = CellType::Combo;
    combo.items = QStringList{u"甲"_qs, u"乙"_qs};
    check.type = CellType::CheckBox;
    g.setColumnFormat(5, integer);
    g.setColumnFormat(6, integer);
    g.setColumnFormat(7, combo);
    g.setColumnFormat(8, check);
}

void writeFirstRow(GridModel &g, const QString &text)
{
    for (int32_t col : {1, 2, 3, 4, 9}) g.setValue(col, 1, u"基"_qs + QString::number(col));
    g.setValuePiece(2, 1, text, 0, 4);
    g.setValue(5, 1, u"7"_qs);
    g.setValue(6, 1, u"-3"_qs);
    g.setValue(7, 1, u"1"_qs);
    g.setValue(8, 1, u"1"_qs);
}

using Writes = std::function<void(GridModel &g, int32_t row, const QString &a, const QString &b)>;


}  // namespace

TEST(GridRowSlots, AnyMixOfPiecesAndNumbersReadsAsWrittenCells)
{
    struct Case {
        const char *name;
        Writes writes;
    };
    const Case cases[] = {
        {"more than fit",
         [](GridModel &g, int32_t r, const QString &a, const QString &) {
             for (int32_t col : {1, 2, 3, 4}) g.setValuePiece(col, r, a, col * 3, 5);
             g.setValue(5, r, QString::number(r * 1000));
             g.setValue(6, r, u"-12"_qs);
             g.setValue(9, r, u"42"_qs);
         }},
        {"pieces of two texts",
         [](GridModel &g, int32_t r, const QString &a, const QString &b) {
             g.setValuePiece(1, r, a, r, 6);
             g.setValuePiece(3, r, b, r, 6);
             g.setValuePiece(4, r, a, 20, 2);
         }},
        {"texts that only look like numbers",
         [](GridModel &g, int32_t r, const QString &, const QString &) {
             const QString texts[] = {u"-0"_qs, u"007"_qs, u"+3"_qs, u"2147483648"_qs, u"12a"_qs, u"-"_qs};
             g.setValue(1, r, texts[r % 6]);
             g.setValue(3, r, texts[(r + 2) % 6]);
             g.setValue(4, r, u"-2147483648"_qs);
             g.setValue(9, r, u"2147483647"_qs);
             g.setValue(5, r, u"007"_qs);  // an integer cell writes it as 7
         }},
        {"values written back",
         [](GridModel &g, int32_t r, const QString &a, const QString &) {
             g.setValue(5, r, u"99"_qs);
             g.setValuePiece(1, r, a, 2, 3);
             g.setValue(5, r, u"7"_qs);       // the first row's value again
             g.setValuePiece(2, r, a, 0, 4);  // the first row's piece again
             g.setValue(1, r, u"5"_qs);       // a piece overwritten by a number
             g.setValuePiece(9, r, a, r, 2);
             g.setValue(9, r, u"基9"_qs);  // and a piece by the first row's text
         }},
        {"formats changed after",
         [](GridModel &g, int32_t r, const QString &a, const QString &) {
             g.setValuePiece(1, r, a, r, 4);
             g.setValue(3, r, u"31"_qs);
             g.setValue(6, r, u"8"_qs);
             g.setLocked(1, r, true);
             g.setCellType(3, r, CellType::Combo);
             g.setComboItemList(3, r, {u"31"_qs, u"x"_qs});
             g.setValue(3, r, u"0"_qs);
             g.setBlockValues(5, r, {{u"11"_qs, u"12"_qs}});
             g.restoreCell(4, r, u"12"_qs, -1, std::nullopt);
         }},
    };
    int heldNumbers = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Texts of their own (kept by the grid), made anew for every case.
        const QString a = u"文書の本文に用語が並ぶ。"_qs.repeated(3), b = u"別の文書の文"_qs.repeated(2);
        GridModel plain, shared;
        layOut(plain);
        layOut(shared);
        writeFirstRow(plain, a);
        writeFirstRow(shared, a);
        const grid::RowCopy copy = shared.copyRow(1);
        for (int32_t row = 2; row <= kRows; ++row) {
            for (int32_t col = 1; col <= kCols; ++col) plain.pasteCell(col, row, plain.copyCell(col, 1));
            ASSERT_TRUE(shared.pasteRow(row, copy));
            c.writes(plain, row, a, b);
            c.writes(shared, row, a, b);
        }
        ASSERT_EQ(everyCell(shared), everyCell(plain));

        // Views, also of numbers viewed many at a time, read as the texts.
        std::vector<grid::CellView> cellViews, rowViews;
        for (int32_t row = 1; row <= kRows; ++row)
            for (int32_t col = 1; col <= kCols; ++col) cellViews.push_back(shared.viewCell(col, row));
        for (int32_t row = 1; row <= kRows; ++row) {
            ASSERT_TRUE(shared.viewRow(row, rowViews));
            for (int32_t col = 1; col <= kCols; ++col) {
                SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
                EXPECT_EQ(rowViews[static_cast<std::size_t>(col - 1)].text, plain.text(col, row));
                EXPECT_EQ(cellViews[static_cast<std::size_t>((row - 1) * kCols + col - 1)].text, plain.text(col, row));
            }
        }

        // A number held as a number reads as the cell's value; every other cell holds none.
        for (int32_t row = 1; row <= kRows; ++row)
            for (int32_t col = 1; col <= kCols; ++col)
                if (const std::optional<int32_t> number = shared.heldNumber(col, row)) {
                    ++heldNumbers;
                    EXPECT_EQ(QString::number(*number), plain.value(col, row)) << col << "," << row;
                    EXPECT_EQ(plain.columnFormat(col).type == CellType::Combo, false) << col;
                }
        EXPECT_FALSE(shared.heldNumber(5, 1)) << "a row of its own";
        EXPECT_FALSE(shared.heldNumber(kCols + 1, 2)) << "outside the grid";

        // A copy of a pasted row, taken to another grid after this one has gone.
        GridModel other;
        layOut(other);
        {
            const grid::RowCopy second = shared.copyRow(2);
            shared.setMaxRows(0);
            ASSERT_TRUE(other.pasteRow(1, second));
        }
        for (int32_t col = 1; col <= kCols; ++col) EXPECT_EQ(other.text(col, 1), plain.text(col, 2)) << col;
    }
    EXPECT_GT(heldNumbers, 10);
}

TEST(GridRowSlots, SortColumnsAndFilesSeePastedRowsAsWritten)
{
    const QString a = u"0123456789文脈の文字列"_qs.repeated(2);
    GridModel plain, shared;
    for (GridModel *g : {&plain, &shared}) {
        layOut(*g);
        writeFirstRow(*g, a);
    }
    const grid::RowCopy copy = shared.copyRow(1);
    for (int32_t row = 2; row <= kRows; ++row) {
        for (int32_t col = 1; col <= kCols; ++col) plain.pasteCell(col, row, plain.copyCell(col, 1));
        shared.pasteRow(row, copy);
        for (GridModel *g : {&plain, &shared}) {
            g->setValuePiece(1, row, a, 10 - row, 4);
            g->setValue(5, row, QString::number(100 - 30 * row));
            g->setValue(9, row, QString::number(row % 2 ? -row : row * 10));
        }
    }
    const grid::SortKey keys[][2] = {{{5, grid::SortOrder::Ascending}, {1, grid::SortOrder::Ascending}},
                                     {{9, grid::SortOrder::Descending}, {5, grid::SortOrder::Ascending}},
                                     {{1, grid::SortOrder::Descending}, {9, grid::SortOrder::Ascending}}};
    for (const auto &key : keys) {
        plain.sortRows(key);
        shared.sortRows(key);
        EXPECT_EQ(everyCell(shared), everyCell(plain));
    }
    // The list files of both, byte for byte.
    QTemporaryDir dir;
    QByteArray saved[2];
    for (GridModel *g : {&plain, &shared}) {
        const QString path = dir.filePath(g == &plain ? u"plain.lst"_qs : u"shared.lst"_qs);
        ASSERT_TRUE(grid::saveListFile(*g, path, u"test"_qs));
        saved[g == &shared] = fileBytes(path);
    }
    EXPECT_FALSE(saved[0].isEmpty());
    EXPECT_EQ(saved[1], saved[0]);
    for (const int32_t cols : {kCols - 2, kCols + 1}) {
        plain.setMaxCols(cols);
        shared.setMaxCols(cols);
        EXPECT_EQ(everyCell(shared), everyCell(plain)) << cols;
    }
}

// Threads that make list lines of one grid at once each read their own rows' numbers.
TEST(GridRowSlots, ThreadsViewRowsOfOneGridAtOnce)
{
    constexpr int32_t rows = 3000;
    GridModel g;
    g.setMaxCols(2);
    g.setMaxRows(rows);
    grid::CellFormat integer;
    integer.type = CellType::Integer;
    g.setColumnFormat(2, integer);
    g.setValue(1, 1, u"語"_qs);
    const grid::RowCopy copy = g.copyRow(1);
    QStringList expected{QString()};
    for (int32_t row = 1; row <= rows; ++row) {
        g.pasteRow(row, copy);
        g.setValue(2, row, QString::number(row * 7919));
        expected << QString::number(row * 7919);
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&g, &expected, &wrong, t] {
            std::vector<grid::CellView> views;
            for (int pass = 0; pass < 3; ++pass)
                for (int32_t row = 1 + t; row <= rows; ++row) {
                    g.viewRow(row, views);
                    if (views[1].text != expected[row]) ++wrong;
                }
        });
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
