// The columns of a list and the appending of a row.

#include "tools/listwindow/listColumns.h"

#include "common/mdlSpr.h"

// Row count is cleared before the column count is set, so the grid starts with no rows. Columns
// are numbered from 1 in span order, so three specs give columns 1 to 3. A width of 0 hides a
// column; a positive width is applied and shows it; a negative width neither sets a width nor
// hides the column.
void ListColumns_SetUp(grid::GridModel &grid, std::span<const ListColumn> columns)
{
    grid.setMaxRows(0);
    grid.setMaxCols(int32_t(columns.size()));
    int32_t col = 1;
    for (const ListColumn &spec : columns) {
        grid::CellFormat format;
        format.type = spec.type;
        // A maxLength of 0 or less leaves the format's own default limit untouched.
        if (spec.maxLength > 0) format.maxLength = spec.maxLength;
        if (spec.type == grid::CellType::Button) format.buttonCaption = spec.caption;
        format.multiLine = spec.multiLine;
        if (spec.type == grid::CellType::Integer) {
            format.minimum = -99'999'999;
            format.maximum = 99'999'999;
        }
        grid.setCaption(col, spec.caption);
        grid.setColumnFormat(col, format);
        if (spec.width > 0) grid.setColumnWidth(col, spec.width);
        grid.setColumnHidden(col, spec.width == 0);
        ++col;
    }
}

// The new row is one past the current last row, e.g. a grid with 2 rows gets row 3. Each value
// goes to the column found by its caption through Spr_FindCol.
int32_t ListColumns_AppendRow(grid::GridModel &grid, std::initializer_list<std::pair<const QString &, QString>> cells)
{
    const int32_t row = grid.maxRows() + 1;
    grid.setMaxRows(row);
    for (const auto &[caption, value] : cells) Spr_SetValue(grid, Spr_FindCol(grid, caption), row, value);
    return row;
}
