// The merge list's columns and the appending of a source.

#include "tools/dictmerge/mergeList.h"

#include "tools/listwindow/listColumns.h"

using namespace mergelist;

void MergeList_SetUp(grid::GridModel &grid)
{
    // A long source path wraps rather than hiding its file name.
    const ListColumn columns[] = {
        {k作業対象, grid::CellType::CheckBox, 0, 7},
        {k処理状況, grid::CellType::Edit, 60, 7.37},
        {k統合元QV5辞書名, grid::CellType::Edit, 256, 36.5, true},
        {kｴﾗｰﾒｯｾｰｼﾞ, grid::CellType::Edit, 999, 19.37, true},
        {k作業者, grid::CellType::Edit, 60, 0},
        {k統合先DB名, grid::CellType::Edit, 256, 0},
        {kﾊﾞｰｼﾞｮﾝ情報, grid::CellType::Edit, 60, 0},
    };
    ListColumns_SetUp(grid, columns);
}

int32_t MergeList_AppendSource(grid::GridModel &grid, const QString &source)
{
    return ListColumns_AppendRow(
        grid, {{k作業対象, QStringLiteral("1")}, {k処理状況, kUnprocessed}, {k統合元QV5辞書名, source}});
}
