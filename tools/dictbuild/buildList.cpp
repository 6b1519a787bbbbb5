// The build list's columns and the appending of a source.

#include "tools/dictbuild/buildList.h"

#include "common/mdlSpr.h"
#include "tools/listwindow/listColumns.h"

using namespace buildlist;

// Each entry gives a column's caption, cell kind, limit and width, and ｴﾗｰﾒｯｾｰｼﾞ alone carries the
// flag that lets its row grow; 作業者 and ﾊﾞｰｼﾞｮﾝ情報 have width 0, which leaves them unseen.
void BuildList_SetUp(grid::GridModel &grid)
{
    // ｴﾗｰﾒｯｾｰｼﾞ holds the library's messages one a line; its row grows to show them all.
    const ListColumn columns[] = {
        {k作業対象, grid::CellType::CheckBox, 0, 6.5}, {k重複ﾁｪｯｸ, grid::CellType::Edit, 60, 6.87},
        {k処理状況, grid::CellType::Edit, 60, 6.5},    {kExcel辞書名, grid::CellType::Edit, 256, 26.62},
        {k起動, grid::CellType::Button, 0, 4.12},      {kQV5辞書名, grid::CellType::Edit, 256, 24.12},
        {k日英件数, grid::CellType::Integer, 0, 6.5},  {k英日件数, grid::CellType::Integer, 0, 6.5},
        {k取込行数, grid::CellType::Integer, 0, 6.37}, {kｴﾗｰﾒｯｾｰｼﾞ, grid::CellType::Edit, 999, 23, true},
        {k作業者, grid::CellType::Edit, 60, 0},        {kﾊﾞｰｼﾞｮﾝ情報, grid::CellType::Edit, 60, 0},
    };
    ListColumns_SetUp(grid, columns);
}

// Only five cells are filled, each named by caption, so the order of this list need not follow the
// column order.
int32_t BuildList_AppendSource(grid::GridModel &grid, const QString &source, const QString &dictionary)
{
    return ListColumns_AppendRow(grid, {{k作業対象, QStringLiteral("1")},
                                        {k重複ﾁｪｯｸ, kUnprocessed},
                                        {k処理状況, kUnprocessed},
                                        {kExcel辞書名, source},
                                        {kQV5辞書名, dictionary}});
}

void BuildList_MoveRow(grid::GridModel &grid, int16_t direction)
{
    // Example: with row 5 selected, direction 0 gives to = 4 and any other direction gives to = 6.
    const int32_t from = grid.selBlockRow();
    const int32_t checkCol = Spr_FindCol(grid, k重複ﾁｪｯｸ);
    const int32_t to = direction == 0 ? from - 1 : from + 1;
    // Both cells are copied whole before the move, because Spr_MoveRow carries values only and
    // would leave a 重複有り button at row 5.
    const grid::CellCopy moving = grid.copyCell(checkCol, from);
    const grid::CellCopy neighbour = grid.copyCell(checkCol, to);
    Spr_MoveRow(grid, direction);
    // A row that could not move, such as the top row moved up, leaves the selection elsewhere, and
    // the cells are then left as they were.
    if (grid.selBlockRow() != to || grid.selBlockRow2() != to) return;  // nothing moved
    grid.pasteCell(checkCol, to, moving);
    grid.pasteCell(checkCol, from, neighbour);
}
