// mdlSpr: the grid procedures.

#include "common/mdlSpr.h"

#include <initializer_list>
#include <vector>

using grid::GridModel;

namespace {

// Holds the grid's current cell on (col, row) for one step and puts the remembered one back. A move the
// grid refuses leaves the current cell where it was; the step itself always names its cell, so it never
// lands on the remembered cell by mistake.
class AtCell {
public:
    // The current cell is read in the initialiser list, before the constructor body moves it, so
    // the remembered cell is the caller's.
    AtCell(GridModel &grid, int32_t col, int32_t row) : grid_(grid), col_(grid.currentCol()), row_(grid.currentRow())
    {
        grid_.setCurrentCell(col, row);
    }
    // The destructor puts the cell back on every return path, including an early return such as
    // Spr_SetCellType with an unknown type.
    ~AtCell() { grid_.setCurrentCell(col_, row_); }
    // Copies are forbidden because each copy would restore the cell a second time.
    AtCell(const AtCell &) = delete;
    AtCell &operator=(const AtCell &) = delete;

private:
    GridModel &grid_;
    int32_t col_, row_;
};

void sortByKeys(GridModel &grid, std::initializer_list<int32_t> cols, int16_t order)
{
    // The current row and column are set to all before the order is checked, so even a rejected
    // order leaves them at all.
    grid.setCurrentRow(grid::kAll);
    grid.setCurrentCol(grid::kAll);
    if (order != SprSortAscending && order != SprSortDescending) return;
    std::vector<grid::SortKey> keys;
    // The order number is cast straight to SortOrder; only 1 and 2 get this far.
    for (int32_t col : cols) keys.push_back({col, static_cast<grid::SortOrder>(order)});
    grid.sortRows(keys);
}

}  // namespace

void Spr_SetValue(GridModel &grid, int32_t col, int32_t row, const QString &value)
{
    AtCell at(grid, col, row);
    grid.setValue(col, row, value);
}

void Spr_SetText(GridModel &grid, int32_t col, int32_t row, const QString &text)
{
    AtCell at(grid, col, row);
    grid.setText(col, row, text);
}

QString Spr_GetValue(GridModel &grid, int32_t col, int32_t row)
{
    AtCell at(grid, col, row);
    return grid.value(col, row);
}

void Spr_LockCell(GridModel &grid, int32_t col, int32_t row)
{
    AtCell at(grid, col, row);
    grid.setLocked(col, row, true);
}

void Spr_SetCellType(GridModel &grid, int32_t col, int32_t row, int16_t type)
{
    AtCell at(grid, col, row);
    const auto cellType = grid::cellTypeFromNumber(type);
    // An unknown type number returns here, and AtCell still restores the current cell.
    if (!cellType) return;
    grid.setCellType(col, row, *cellType);
    if (*cellType == grid::CellType::Edit) {
        // Edit cells also get a maximum length of 256 and multi-line entry.
        grid.setMaxLength(col, row, 256);
        grid.setMultiLine(col, row, true);
    }
}

int16_t Spr_GetCellType(GridModel &grid, int32_t col, int32_t row)
{
    AtCell at(grid, col, row);
    const auto type = grid.cellType(col, row);
    // A cell with no type, such as one outside the grid, gives 0.
    return type ? static_cast<int16_t>(*type) : int16_t{0};
}

// This takes a const grid and uses no AtCell, so the current cell never moves.
QString Spr_GetText(const GridModel &grid, int32_t col, int32_t row) { return grid.text(col, row); }

int32_t Spr_FindCol(GridModel &grid, const QString &caption)
{
    // Each caption read moves the current cell and restores it. The first match wins: if columns 3
    // and 5 both match, the result is 3.
    for (int32_t col = 1; col <= grid.maxCols(); ++col)
        if (Spr_GetValue(grid, col, 0) == caption) return col;
    return 0;
}

void Spr_Sort1Key(GridModel &grid, int32_t col, int16_t order) { sortByKeys(grid, {col}, order); }

void Spr_Sort2Keys(GridModel &grid, int32_t col1, int32_t col2, int16_t order)
{
    sortByKeys(grid, {col1, col2}, order);
}

void Spr_Sort3Keys(GridModel &grid, int32_t col1, int32_t col2, int32_t col3, int16_t order)
{
    sortByKeys(grid, {col1, col2, col3}, order);
}

void Spr_Sort4Keys(GridModel &grid, int32_t col1, int32_t col2, int32_t col3, int32_t col4, int16_t order)
{
    sortByKeys(grid, {col1, col2, col3, col4}, order);
}

void Spr_CopyCell(GridModel &target, int32_t targetCol, int32_t targetRow, GridModel &source, int32_t sourceCol,
                  int32_t sourceRow)
{
    // Unlike the AtCell procedures, these moves are not undone, so both grids stay on the copied
    // cells.
    target.setCurrentCell(targetCol, targetRow);
    source.setCurrentCell(sourceCol, sourceRow);
    // The combo settings are copied only when the source cell is a combo; the target's type is not
    // checked.
    if (source.cellType(sourceCol, sourceRow) == grid::CellType::Combo) {
        const grid::CellFormat from = source.format(sourceCol, sourceRow);
        target.setComboMaxDrop(targetCol, targetRow, from.maxDrop);
        target.setComboEditable(targetCol, targetRow, from.editable);
        target.setMaxLength(targetCol, targetRow, from.maxLength);
        target.setComboItemList(targetCol, targetRow, from.items);
    }
    // The text is copied whether or not the source is a combo, but only when the source address is
    // inside its grid.
    if (source.isCell(sourceCol, sourceRow)) target.setText(targetCol, targetRow, source.text(sourceCol, sourceRow));
}

void Spr_SelectRows(GridModel &grid, int32_t firstRow, int32_t lastRow)
{
    grid.setCurrentRow(firstRow);
    // goToCell needs a column: a current column below 1 is replaced by all, and the first row is
    // centred in view.
    grid.goToCell(grid.currentCol() >= 1 ? grid.currentCol() : grid::kAll, firstRow, grid::ViewPosition::Center);
    grid.setCurrentCol(grid::kAll);
    grid.selectRows(firstRow, lastRow);
}
