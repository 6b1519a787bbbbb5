// The merge list's columns and the appending of a source.

#include "tools/dictbuild/mergeList.h"

#include "common/mdlSpr.h"

using namespace mergelist;

namespace {

// One column of the merge list, in display order; caption refers to the shared caption constant
// that MergeList_AppendSource later looks its column up by.
struct ColumnSpec {
    const QString &caption;
    grid::CellType type;
    int32_t maxLength;  // text cells
    double width;       // characters; 0: hidden
};

}  // namespace

void MergeList_SetUp(grid::GridModel &grid)
{
    const ColumnSpec columns[] = {
        {k作業対象, grid::CellType::CheckBox, 0, 7},
        {k処理状況, grid::CellType::Edit, 60, 7.37},
        {k統合元QV5辞書名, grid::CellType::Edit, 256, 36.5},
        {kｴﾗｰﾒｯｾｰｼﾞ, grid::CellType::Edit, 999, 19.37},
        {k作業者, grid::CellType::Edit, 60, 0},
        {k統合先DB名, grid::CellType::Edit, 256, 0},
        {kﾊﾞｰｼﾞｮﾝ情報, grid::CellType::Edit, 60, 0},
    };
    // The list is emptied first; columns are then numbered from 1 in table order, so the three
    // hidden columns (作業者, 統合先DB名, ﾊﾞｰｼﾞｮﾝ情報) come last.
    grid.setMaxRows(0);
    grid.setMaxCols(int32_t(std::size(columns)));
    int32_t col = 1;
    for (const ColumnSpec &spec : columns) {
        grid::CellFormat format;
        format.type = spec.type;
        // A maxLength of 0 leaves the format's own default length, as for the check-box column.
        if (spec.maxLength > 0)
            format.maxLength = spec.maxLength;
        // A long source path wraps rather than hiding its file name.
        format.multiLine = spec.caption == k統合元QV5辞書名 || spec.caption == kｴﾗｰﾒｯｾｰｼﾞ;
        grid.setCaption(col, spec.caption);
        grid.setColumnFormat(col, format);
        // A width of 0 keeps the grid's default width and hides the column.
        if (spec.width > 0)
            grid.setColumnWidth(col, spec.width);
        grid.setColumnHidden(col, spec.width == 0);
        ++col;
    }
}

int32_t MergeList_AppendSource(grid::GridModel &grid, const QString &source)
{
    // Rows are numbered from 1, so an empty list gets row 1. The new row is ticked ("1") and
    // marked kUnprocessed with the source path; its other cells are not written, and its number is
    // returned to the caller.
    const int32_t row = grid.maxRows() + 1;
    grid.setMaxRows(row);
    Spr_SetValue(grid, Spr_FindCol(grid, k作業対象), row, QStringLiteral("1"));
    Spr_SetValue(grid, Spr_FindCol(grid, k処理状況), row, kUnprocessed);
    Spr_SetValue(grid, Spr_FindCol(grid, k統合元QV5辞書名), row, source);
    return row;
}
