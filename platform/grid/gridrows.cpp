// Whole rows of the grid: heights and their fitting, insertion and deletion, block values, sorting.

#include "platform/grid/internal/gridmodel_p.h"

#include <algorithm>
#include <numeric>

namespace grid {

double GridModel::rowHeight(int32_t row) const
{
    // Outside the grid this reads -1, the same as a row that has the default height.
    if (row < 1 || row > maxRows()) return -1;
    return sheet_->rows[row - 1].height();
}

bool GridModel::setRowHeight(int32_t row, double points)
{
    // Heights above 10000 points are refused; any negative height is stored as -1 (one line of the
    // grid font), so -5 becomes -1.
    if (row < 1 || row > maxRows() || points > 10'000) return false;
    Row &r = sheet_->rows[row - 1];
    const double next = points < 0 ? -1 : points;
    // An unchanged height succeeds without a signal.
    if (r.height() == next) return true;
    r.setHeight(next);
    // With redraw off, no signal for the single row is sent; the pending reset stands in for it
    // when redraw is switched on again.
    if (redraw_)
        emit rowHeightChanged(row);
    else
        pendingReset_ = true;
    return true;
}

void GridModel::setTextMeasure(std::shared_ptr<const TextMeasure> measure)
{
    // A null measure puts back the character-unit measure for the sheet's font size; ownMeasure_
    // records whether a caller installed its own.
    ownMeasure_ = measure != nullptr;
    measure_ = measure ? std::move(measure) : makeCharUnitMeasure(sheet_->fontSize);
}

const TextMeasure &GridModel::textMeasure() const { return *measure_; }

double GridModel::fittedHeight(const Row &row) const
{
    int lines = 1;
    for (std::size_t c = 0; c < sheet_->columns.size(); ++c) {
        const Column &column = sheet_->columns[c];
        const CellRead cell = sheet_->read(row, static_cast<int32_t>(c) + 1);
        // Hidden columns are skipped, and so are cells that have neither a slot nor any text.
        if (column.hidden || (!cell.slot && cell.cell->text.isEmpty())) continue;
        const CellFormat &format = cell.cell->own ? *cell.cell->own : column.format;
        // Only multi-line edit and static cells wrap; every other cell counts as one line.
        if ((format.type != CellType::Edit && format.type != CellType::Static) || !format.multiLine) continue;
        lines = std::max(lines, measure_->lineCount(sheet_->outsideText(row, cell), column.width));
    }
    // With lineHeight 12 and lineStep 10, a row whose tallest text takes 3 lines gets 12 + 2 × 10
    // = 32 points; a single line gives -1, the default height.
    return lines <= 1 ? -1 : measure_->lineHeight() + (lines - 1) * measure_->lineStep();
}

void GridModel::fitRows()
{
    bool changed = false;
    for (Row &row : sheet_->rows) {
        const double height = fittedHeight(row);
        if (row.height() != height) {
            row.setHeight(height);
            changed = true;
        }
    }
    // Any number of changed rows sends one rowHeightChanged with kAll.
    if (!changed) return;
    if (redraw_)
        emit rowHeightChanged(kAll);
    else
        pendingReset_ = true;
}

bool GridModel::insertRows(int32_t before, int32_t count)
{
    // The count is checked against the room left below the limit, and this form of the check
    // cannot overflow: with 9,999,990 rows, at most 10 rows can be added.
    if (before < 1 || before > maxRows() + 1 || count < 1 || count > kMaxRowsLimit - maxRows()) return false;
    std::vector<Row> fresh(static_cast<std::size_t>(count));
    auto &rows = sheet_->rows;
    rows.insert(rows.begin() + (before - 1), std::make_move_iterator(fresh.begin()),
                std::make_move_iterator(fresh.end()));
    sheet_->makeWhole(before - 1, before - 1 + count);
    // The size is read again before the signal, so that listeners already see the new row count.
    sizeChanged();
    if (redraw_)
        emit rowsInserted(before, count);
    else
        pendingReset_ = true;
    return true;
}

bool GridModel::deleteRows(int32_t first, int32_t count)
{
    if (first < 1 || first > maxRows() || count < 1) return false;
    // The count is cut to the rows that exist: first 8 and count 10 with 10 rows deletes rows 8 to
    // 10, and rowsRemoved reports 3.
    count = std::min(count, maxRows() - first + 1);
    auto &rows = sheet_->rows;
    rows.erase(rows.begin() + (first - 1), rows.begin() + (first - 1 + count));
    sizeChanged();
    // Once no rows remain, the whole texts kept for cells written by setValuePiece are let go.
    if (rows.empty()) sheet_->clearKept();
    // The rows that were selected are gone; keeping the block would select their neighbours.
    if (selection_) {
        selection_.reset();
        emit selectionChanged();
    }
    // Called after sizeChanged, so the current and active cells are held within the smaller size.
    clampPositions();
    if (redraw_)
        emit rowsRemoved(first, count);
    else
        pendingReset_ = true;
    return true;
}

QList<QStringList> GridModel::blockValues(const Block &block) const
{
    QList<QStringList> values;
    const int32_t row1 = std::min(block.row1, block.row2), row2 = std::max(block.row1, block.row2);
    const int32_t col1 = std::min(block.col1, block.col2), col2 = std::max(block.col1, block.col2);
    // A block spanning more rows or columns than any grid can have returns an empty list instead
    // of looping over it.
    if (row2 - row1 >= kMaxRowsLimit || col2 - col1 >= kMaxColsLimit) return values;
    for (int32_t row = row1; row <= row2; ++row) {
        QStringList line;
        for (int32_t col = col1; col <= col2; ++col) line << value(col, row);
        values << line;
    }
    return values;
}

void GridModel::setBlockValues(int32_t col, int32_t row, const QList<QStringList> &values)
{
    int32_t lastCol = col;
    for (qsizetype r = 0; r < values.size(); ++r) {
        const int32_t targetRow = row + static_cast<int32_t>(r);
        // Rows past the end stop the write; columns past the end are not written, because cellAt
        // has no cell there.
        if (targetRow > maxRows()) break;
        for (qsizetype c = 0; c < values[r].size(); ++c) {
            const int32_t targetCol = col + static_cast<int32_t>(c);
            Cell *cell = cellAt(targetCol, targetRow);
            if (cell) writeValue(targetCol, *cell, values[r][c]);
            settleCell(targetCol, targetRow);
            lastCol = std::max(lastCol, targetCol);
        }
    }
    // One notification covers the rectangle from (col, row) to the widest row's last column and
    // the last row of values.
    if (!values.isEmpty()) notifyCells(col, row, lastCol, row + static_cast<int32_t>(values.size()) - 1);
}

namespace {

// One sort key, read out of the rows once so that the comparisons touch no format.
struct KeyColumn {
    bool descending = false;
    bool numeric = false;
    // Indexed by the row's position before the sort; numbers and isNumber are filled only for an
    // integer column.
    std::vector<QString> texts;  // a number of a pasted row's slot is written out
    std::vector<qlonglong> numbers;
    std::vector<char> isNumber;
};

// Numbers compare by value; a non-number sorts before a number; two non-numbers compare by text.
// So "" vs "5" gives -1, and "05" vs "5" gives 0, so the stable sort keeps their order.
int compareKey(const KeyColumn &key, uint32_t a, uint32_t b)
{
    if (key.numeric) {
        const bool na = key.isNumber[a], nb = key.isNumber[b];
        if (na && nb) return key.numbers[a] < key.numbers[b] ? -1 : (key.numbers[a] > key.numbers[b] ? 1 : 0);
        if (na != nb) return na ? 1 : -1;
    }
    return QString::compare(key.texts[a], key.texts[b], Qt::CaseSensitive);
}

}  // namespace

void GridModel::sortRows(std::span<const SortKey> keys)
{
    auto &rows = sheet_->rows;
    std::vector<KeyColumn> columns;
    for (const SortKey &key : keys) {
        // Only the first four usable keys count; skipped keys do not use up a place.
        if (columns.size() == 4) break;
        if (key.col < 1 || key.col > maxCols()) continue;
        if (key.order != SortOrder::Ascending && key.order != SortOrder::Descending) continue;
        KeyColumn column;
        column.descending = key.order == SortOrder::Descending;
        // Whether a key is numeric depends on the column's format only; a cell's own integer
        // format does not count.
        column.numeric = sheet_->columns[key.col - 1].format.type == CellType::Integer;
        column.texts.reserve(rows.size());
        for (const Row &row : rows) column.texts.push_back(sheet_->text(row, sheet_->read(row, key.col)));
        if (column.numeric) {
            column.numbers.resize(rows.size());
            column.isNumber.resize(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                bool ok = false;
                // Surrounding spaces are ignored, so " 42 " reads as 42; a text that does not fit
                // in 64 bits is not a number.
                column.numbers[i] = QStringView(column.texts[i]).trimmed().toLongLong(&ok);
                column.isNumber[i] = ok;
            }
        }
        columns.push_back(std::move(column));
    }
    if (columns.empty() || rows.size() < 2) return;

    // Positions are sorted instead of rows, so comparisons read only the arrays built above. A
    // descending key reverses only unequal results, so tied rows keep their order either way.
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&columns](uint32_t a, uint32_t b) {
        for (const KeyColumn &key : columns) {
            const int c = compareKey(key, a, b);
            if (c != 0) return key.descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    // Each row is moved, not copied, into the new order, and then the vectors are swapped.
    for (uint32_t index : order) sorted.push_back(std::move(rows[index]));
    rows.swap(sorted);
    notifyReset();
}

bool GridModel::reorderRows(std::span<const int32_t> order)
{
    auto &rows = sheet_->rows;
    if (order.size() != rows.size()) return false;
    std::vector<char> seen(rows.size(), 0);
    for (const int32_t row : order) {
        // The count check and this check together make order a permutation: no row is out of range
        // or named twice.
        if (row < 1 || row > maxRows() || seen[row - 1]) return false;
        seen[row - 1] = 1;
    }
    // In place, cycle by cycle: a second row vector would be the largest allocation of a long list.
    std::fill(seen.begin(), seen.end(), 0);
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (seen[start]) continue;
        Row held = std::move(rows[start]);
        std::size_t at = start;
        while (true) {
            seen[at] = 1;
            // Position at takes the row order[at] names. With order {2,3,1}, position 0 takes old
            // row 2, position 1 takes old row 3, and then the cycle returns to start, so position
            // 2 takes the held old row 1.
            const std::size_t from = static_cast<std::size_t>(order[at] - 1);
            if (from == start) break;
            rows[at] = std::move(rows[from]);
            at = from;
        }
        rows[at] = std::move(held);
    }
    notifyReset();
    return true;
}

}  // namespace grid
