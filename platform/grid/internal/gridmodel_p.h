#pragma once
// Storage of GridModel, shared by the files that implement it.
//
// A row either holds its cells itself (every column once one is written; none in a fresh row), or,
// once pasted from a RowCopy, shares the copy's block of cells (its base) and holds only the cells that
// differ from it. Reading a pasted row's cell looks in its own cells first, then in the base; writing
// copies that one cell into the row's own cells, so the base and the other rows that share it stay as
// they were. A list of many rows that repeat most of a first row (the occurrences of one term) thus
// stores each repeated cell once.

#include "platform/grid/gridmodel.h"

#include <map>
#include <memory>
#include <vector>

namespace grid {

struct GridModel::Cell {
    QString text;                      // the value of every type but combo, whose value is comboIndex
    // None: the column's format. Cells pasted from one copy share it; a change replaces it unless the
    // cell is its only holder.
    SharedFormat own;
    int32_t comboIndex = -1;
    int32_t col = 0;  // among a pasted row's own cells: the column (1-based); unused elsewhere
};

// Texts that cells refer into (setValuePiece), by the address of their first character: a cell's text
// then holds no characters of its own, so it must never leave the grid as it is (readers get a copy).
using KeptTexts = std::map<const QChar *, QString>;

// Cells of every column, shared by the rows pasted from one RowCopy, with the texts they refer into.
struct RowCells {
    std::vector<GridModel::Cell> cells;  // cells[0] is column 1
    KeptTexts kept;
};

struct GridModel::Column {
    QString caption;
    double width = kDefaultColumnWidth;
    bool hidden = false;
    CellFormat format;
};

struct GridModel::Row {
    std::shared_ptr<const RowCells> base;  // none: the row holds its cells itself
    // Without base: own[0] is column 1 (none, or every column). With base: the cells that differ from
    // it, sorted by col.
    std::vector<Cell> own;
    double height = -1;                    // points; negative: default
};

struct GridModel::Sheet {
    std::vector<Column> columns;  // columns[0] is column 1
    std::vector<Row> rows;        // rows[0] is row 1
    QString fontFamily = kDefaultFontFamily;
    double fontSize = kDefaultFontSize;
    KeptTexts kept;  // every text a cell of the rows may refer into; dropped with the last row
};

// The cell of column col (1-based, within the grid) of a row as it reads.
const GridModel::Cell &rowCell(const GridModel::Row &row, int32_t col);
// The kept text that text refers into, or kept.end().
KeptTexts::const_iterator keptHolding(const KeptTexts &kept, const QString &text);
// text itself, or a copy of its characters when it refers into one of kept.
QString outsideCopy(const KeptTexts &kept, const QString &text);

}  // namespace grid
