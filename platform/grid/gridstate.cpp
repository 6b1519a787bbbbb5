// The grid's positions (current cell, active cell, selection), drawing switch, font, print settings and
// the exchange of its whole content.

#include "platform/grid/internal/gridmodel_p.h"

#include <algorithm>

namespace grid {

// Keeps the grid's cursor state and settings around its Sheet. The current cell, active cell and
// selection are checked against maxCols and maxRows, and the active cell and selection signal only
// on a real change. clampPositions pulls them back after the grid shrinks. replaceContent takes
// another model's sheet, zeroes the positions and announces a reset. A font change rebuilds the
// measure unless ownMeasure_ is set, and while redraw is off a pending reset is held back until it
// is turned on again.
int32_t GridModel::currentCol() const { return currentCol_; }
int32_t GridModel::currentRow() const { return currentRow_; }

bool GridModel::setCurrentCol(int32_t col)
{
    // Values from kAll through the last column are accepted; the current position need not be a
    // real cell.
    if (col < kAll || col > maxCols()) return false;
    currentCol_ = col;
    return true;
}

bool GridModel::setCurrentRow(int32_t row)
{
    if (row < kAll || row > maxRows()) return false;
    currentRow_ = row;
    return true;
}

bool GridModel::setCurrentCell(int32_t col, int32_t row)
{
    if (col < kAll || col > maxCols() || row < kAll || row > maxRows()) return false;
    currentCol_ = col;
    currentRow_ = row;
    return true;
}

int32_t GridModel::activeCol() const { return activeCol_; }
int32_t GridModel::activeRow() const { return activeRow_; }

void GridModel::setActiveCell(int32_t col, int32_t row)
{
    // Only a real cell can be active, and setting the same cell again emits nothing.
    if (!isCell(col, row) || (col == activeCol_ && row == activeRow_)) return;
    activeCol_ = col;
    activeRow_ = row;
    emit activeCellChanged(col, row);
}

bool GridModel::goToCell(int32_t col, int32_t row, ViewPosition position)
{
    if (row < 1 || row > maxRows() || maxCols() < 1) return false;
    // kAll picks the first visible column, or column 1 when every column is hidden.
    if (col == kAll) {
        col = 1;
        for (int32_t c = 1; c <= maxCols(); ++c) {
            if (!isColumnHidden(c)) {
                col = c;
                break;
            }
        }
    }
    if (col < 1 || col > maxCols()) return false;
    setActiveCell(col, row);
    // The cell is made active before views are asked to scroll to it.
    emit goToRequested(col, row, position);
    return true;
}

std::optional<Block> GridModel::selection() const { return selection_; }

bool GridModel::selectBlock(const Block &block)
{
    Block b = block;
    const bool allCols = b.col1 == kAll && b.col2 == kAll;
    const bool allRows = b.row1 == kAll && b.row2 == kAll;
    // Unless both column bounds are kAll, they are swapped into order and the end is clipped to
    // the grid; columns 8 to 3 on a five-column grid become 3 to 5, and a start past the grid is
    // refused.
    if (!allCols) {
        if (b.col1 < 1 || b.col2 < 1) return false;
        if (b.col1 > b.col2) std::swap(b.col1, b.col2);
        if (b.col1 > maxCols()) return false;
        b.col2 = std::min(b.col2, maxCols());
    } else if (maxCols() < 1) {
        return false;
    }
    if (!allRows) {
        if (b.row1 < 1 || b.row2 < 1) return false;
        if (b.row1 > b.row2) std::swap(b.row1, b.row2);
        if (b.row1 > maxRows()) return false;
        b.row2 = std::min(b.row2, maxRows());
    } else if (maxRows() < 1) {
        return false;
    }
    // In single-row mode only the first row is kept, across all columns, and a selection of all
    // rows is refused.
    if (selectionMode_ == SelectionMode::SingleRow) {
        if (allRows) return false;
        b = Block{kAll, b.row1, kAll, b.row1};
    }
    if (selection_ != b) {
        selection_ = b;
        emit selectionChanged();
    }
    return true;
}

bool GridModel::selectRows(int32_t firstRow, int32_t lastRow)
{
    return selectBlock(Block{kAll, firstRow, kAll, lastRow});
}

void GridModel::clearSelection()
{
    if (!selection_) return;
    selection_.reset();
    emit selectionChanged();
}

int32_t GridModel::selBlockRow() const { return selection_ ? selection_->row1 : 0; }
int32_t GridModel::selBlockRow2() const { return selection_ ? selection_->row2 : 0; }
int32_t GridModel::selBlockCol() const { return selection_ ? selection_->col1 : 0; }
int32_t GridModel::selBlockCol2() const { return selection_ ? selection_->col2 : 0; }

SelectionMode GridModel::selectionMode() const { return selectionMode_; }

void GridModel::setSelectionMode(SelectionMode mode)
{
    if (mode == selectionMode_) return;
    selectionMode_ = mode;
    if (mode == SelectionMode::SingleRow && selection_) {
        const int32_t row = selection_->row1;
        selection_.reset();
        // A selection whose first row is below 1 is dropped rather than reduced.
        if (row >= 1)
            selectRows(row, row);
        else
            emit selectionChanged();
    }
    emit selectionModeChanged();
}

// Positions past the end of a shrunk grid move back to its last row or column.
void GridModel::clampPositions()
{
    currentCol_ = std::min(currentCol_, maxCols());
    currentRow_ = std::min(currentRow_, maxRows());
    // The active cell moves only when it is no longer a cell, and then to the last row or column
    // in range.
    if (!isCell(activeCol_, activeRow_)) {
        activeCol_ = std::min(activeCol_, maxCols());
        activeRow_ = std::min(activeRow_, maxRows());
    }
    if (!selection_) return;
    Block &b = *selection_;
    const bool colsGone = b.col1 != kAll && b.col1 > maxCols();
    const bool rowsGone = b.row1 != kAll && b.row1 > maxRows();
    // A selection starting past the grid, or any selection in an empty grid, is dropped; otherwise
    // its ends are clipped without a signal.
    if (colsGone || rowsGone || maxRows() < 1 || maxCols() < 1) {
        selection_.reset();
        emit selectionChanged();
        return;
    }
    if (b.col2 != kAll) b.col2 = std::min(b.col2, maxCols());
    if (b.row2 != kAll) b.row2 = std::min(b.row2, maxRows());
}

bool GridModel::redraw() const { return redraw_; }

void GridModel::setRedraw(bool on)
{
    if (on == redraw_) return;
    redraw_ = on;
    // A reset held back while drawing was off is sent now.
    if (on && pendingReset_) {
        pendingReset_ = false;
        emit modelReset();
    }
}

QString GridModel::fontFamily() const { return sheet_->fontFamily; }
double GridModel::fontSize() const { return sheet_->fontSize; }

void GridModel::setFont(const QString &family, double pointSize)
{
    // The negated test also refuses NaN; sizes up to 400 points are accepted.
    if (!(pointSize > 0) || pointSize > 400) return;
    sheet_->fontFamily = family;
    sheet_->fontSize = pointSize;
    if (!ownMeasure_) measure_ = makeCharUnitMeasure(pointSize);
    emit fontChanged();
}

const PrintSettings &GridModel::printSettings() const { return print_; }
PrintSettings &GridModel::printSettings() { return print_; }

void GridModel::replaceContent(GridModel &source)
{
    const bool fontDiffers =
        source.sheet_->fontFamily != sheet_->fontFamily || source.sheet_->fontSize != sheet_->fontSize;
    // The source keeps a new empty sheet, and both models report their new size.
    sheet_ = std::move(source.sheet_);
    source.sheet_ = std::make_unique<Sheet>();
    sizeChanged();
    source.sizeChanged();
    currentCol_ = currentRow_ = 0;
    activeCol_ = activeRow_ = 0;
    if (selection_) {
        selection_.reset();
        emit selectionChanged();
    }
    // fontChanged is sent only when the font differs, after the measure is rebuilt.
    if (fontDiffers) {
        if (!ownMeasure_) measure_ = makeCharUnitMeasure(sheet_->fontSize);
        emit fontChanged();
    }
    notifyReset();
}

}  // namespace grid
