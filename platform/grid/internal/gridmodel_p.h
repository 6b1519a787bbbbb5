#pragma once
// Storage of GridModel, shared by the files that implement it.

#include "platform/grid/gridmodel.h"

#include <memory>
#include <vector>

namespace grid {

struct GridModel::Cell {
    QString text;                      // the value of every type but combo, whose value is comboIndex
    // None: the column's format. Cells pasted from one copy share it; a change replaces it unless the
    // cell is its only holder.
    SharedFormat own;
    int32_t comboIndex = -1;
};

struct GridModel::Column {
    QString caption;
    double width = kDefaultColumnWidth;
    bool hidden = false;
    CellFormat format;
};

struct GridModel::Row {
    std::vector<Cell> cells;  // cells[0] is column 1
    double height = -1;       // points; negative: default
};

struct GridModel::Sheet {
    std::vector<Column> columns;  // columns[0] is column 1
    std::vector<Row> rows;        // rows[0] is row 1
    QString fontFamily = kDefaultFontFamily;
    double fontSize = kDefaultFontSize;
};

}  // namespace grid
