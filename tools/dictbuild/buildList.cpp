// The build list's columns and the appending of a source.

#include "tools/dictbuild/buildList.h"

#include "common/mdlSpr.h"

using namespace buildlist;

namespace {

struct ColumnSpec {
    const QString &caption;
    grid::CellType type;
    int32_t maxLength;  // text cells
    double width;       // characters; 0: hidden
};

}  // namespace

void BuildList_SetUp(grid::GridModel &grid)
{
    const ColumnSpec columns[] = {
        {k作業対象, grid::CellType::CheckBox, 0, 6.5},
        {k重複ﾁｪｯｸ, grid::CellType::Edit, 60, 6.87},
        {k処理状況, grid::CellType::Edit, 60, 6.5},
        {kExcel辞書名, grid::CellType::Edit, 256, 26.62},
        {k起動, grid::CellType::Button, 0, 4.12},
        {kQV5辞書名, grid::CellType::Edit, 256, 24.12},
        {k日英件数, grid::CellType::Integer, 0, 6.5},
        {k英日件数, grid::CellType::Integer, 0, 6.5},
        {k取込行数, grid::CellType::Integer, 0, 6.37},
        {kｴﾗｰﾒｯｾｰｼﾞ, grid::CellType::Edit, 999, 23},
        {k作業者, grid::CellType::Edit, 60, 0},
        {kﾊﾞｰｼﾞｮﾝ情報, grid::CellType::Edit, 60, 0},
    };
    grid.setMaxRows(0);
    grid.setMaxCols(int32_t(std::size(columns)));
    int32_t col = 1;
    for (const ColumnSpec &spec : columns) {
        grid::CellFormat format;
        format.type = spec.type;
        if (spec.maxLength > 0)
            format.maxLength = spec.maxLength;
        if (spec.type == grid::CellType::Button)
            format.buttonCaption = k起動;
        // The library's messages come one a line; the row grows to show them all.
        if (spec.caption == kｴﾗｰﾒｯｾｰｼﾞ)
            format.multiLine = true;
        if (spec.type == grid::CellType::Integer) {
            format.minimum = -99'999'999;
            format.maximum = 99'999'999;
        }
        grid.setCaption(col, spec.caption);
        grid.setColumnFormat(col, format);
        if (spec.width > 0)
            grid.setColumnWidth(col, spec.width);
        grid.setColumnHidden(col, spec.width == 0);
        ++col;
    }
}

int32_t BuildList_AppendSource(grid::GridModel &grid, const QString &source, const QString &dictionary)
{
    const int32_t row = grid.maxRows() + 1;
    grid.setMaxRows(row);
    Spr_SetValue(grid, Spr_FindCol(grid, k作業対象), row, QStringLiteral("1"));
    Spr_SetValue(grid, Spr_FindCol(grid, k重複ﾁｪｯｸ), row, kUnprocessed);
    Spr_SetValue(grid, Spr_FindCol(grid, k処理状況), row, kUnprocessed);
    Spr_SetValue(grid, Spr_FindCol(grid, kExcel辞書名), row, source);
    Spr_SetValue(grid, Spr_FindCol(grid, kQV5辞書名), row, dictionary);
    return row;
}

void BuildList_MoveRow(grid::GridModel &grid, int16_t direction)
{
    const int32_t from = grid.selBlockRow();
    const int32_t checkCol = Spr_FindCol(grid, k重複ﾁｪｯｸ);
    const int32_t to = direction == 0 ? from - 1 : from + 1;
    const grid::CellCopy moving = grid.copyCell(checkCol, from);
    const grid::CellCopy neighbour = grid.copyCell(checkCol, to);
    Spr_MoveRow(grid, direction);
    if (grid.selBlockRow() != to || grid.selBlockRow2() != to)
        return;  // nothing moved
    grid.pasteCell(checkCol, to, moving);
    grid.pasteCell(checkCol, from, neighbour);
}
