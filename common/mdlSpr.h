#pragma once
// mdlSpr: the grid procedures. Callers address a cell by column and row (row 0 holds the column
// captions; data rows and columns count from 1), find a column by its caption, and sort or select
// whole rows in one call.
//
// The six cell procedures remember the grid's current cell, move it to the given cell for their step
// and put it back, so that a caller's own position survives the call; Spr_GetText never moves it. A
// step the grid refuses (an address outside the grid such as column 0 from a caption not found, a
// setting the cell type does not have) is skipped and the procedure goes on: a failed read gives "" or
// 0, a failed write changes nothing, and no procedure shows a message.

#include "platform/grid/gridmodel.h"

#include <QString>

#include <cstdint>

namespace host {
class Prompter;
}

// Cell types the programs set and test.
inline constexpr int16_t SprTypeEdit = 1;
inline constexpr int16_t SprTypeCombo = 8;
// Sort orders.
inline constexpr int16_t SprSortAscending = 1;
inline constexpr int16_t SprSortDescending = 2;

void Spr_SetValue(grid::GridModel &grid, int32_t col, int32_t row, const QString &value);
void Spr_SetText(grid::GridModel &grid, int32_t col, int32_t row, const QString &text);
QString Spr_GetValue(grid::GridModel &grid, int32_t col, int32_t row);
// Locks the cell against the user's changes.
void Spr_LockCell(grid::GridModel &grid, int32_t col, int32_t row);
// Sets the cell type by its number; type 1 (edit) also sets the maximum length 256 and multi-line
// entry. A number that names no type changes nothing.
void Spr_SetCellType(grid::GridModel &grid, int32_t col, int32_t row, int16_t type);
// The number of the cell type; 0 outside the grid.
int16_t Spr_GetCellType(grid::GridModel &grid, int32_t col, int32_t row);

// The displayed text of the cell ("" outside the grid); the current cell does not move.
QString Spr_GetText(const grid::GridModel &grid, int32_t col, int32_t row);

// The first column from 1 to the column count whose caption equals caption exactly (letter case and
// width count); 0 when none does or the grid has no columns.
int32_t Spr_FindCol(grid::GridModel &grid, const QString &caption);

// Sort all rows by one to four key columns, every key in the one order (1 ascending, 2 descending;
// another order sorts nothing). The sort is stable. The current row and column are left at -1 (all).
void Spr_Sort1Key(grid::GridModel &grid, int32_t col, int16_t order);
void Spr_Sort2Keys(grid::GridModel &grid, int32_t col1, int32_t col2, int16_t order);
void Spr_Sort3Keys(grid::GridModel &grid, int32_t col1, int32_t col2, int32_t col3, int16_t order);
void Spr_Sort4Keys(grid::GridModel &grid, int32_t col1, int32_t col2, int32_t col3, int32_t col4, int16_t order);

// Makes the target cell a copy of the source cell's combo: when both are combos, the target takes the
// items shown, the editable flag, the maximum length and the item list; then the target takes the
// source's text. The target's cell type is not set (callers set it to 8 first). Both grids are left
// with their current cell on the copied cells.
void Spr_CopyCell(grid::GridModel &target, int32_t targetCol, int32_t targetRow, grid::GridModel &source,
                  int32_t sourceCol, int32_t sourceRow);

// Brings firstRow into view (centred) and selects the whole rows firstRow to lastRow; the current cell
// is left at column -1, row firstRow.
void Spr_SelectRows(grid::GridModel &grid, int32_t firstRow, int32_t lastRow);

// --- the list windows' procedures (DictBuild, DictMerge, DictAdmin) ---
// Rows are found by the grid's selected block of whole rows (selBlockRow to selBlockRow2).

// Sets the height of each data row to what its text needs at the present column widths.
void Spr_FitRows(grid::GridModel &grid);

// Moves the one selected row one place up (direction 0) or down (any other direction): the values of
// every column change places with the neighbour's, while cell types, button captions and locks stay
// where they are; the moved row is then the selected one, so repeated moves keep moving it. A block of
// several rows, no selection, the first row up or the last row down changes nothing.
void Spr_MoveRow(grid::GridModel &grid, int16_t direction);

// Deletes the selected rows (the rows below move up); nothing without a selection or rows.
void Spr_DeleteRows(grid::GridModel &grid);

// Writes text as the value of every data row's cell in the column; values only, formats untouched.
void Spr_FillCol(grid::GridModel &grid, int32_t col, const QString &text);

// The list kinds of list files: DictBuild's build lists and DictMerge's merge lists. A list file of one
// kind is never loaded as the other.
inline const QString SprKindBuildList = QStringLiteral("ss0");
inline const QString SprKindMergeList = QStringLiteral("ss1");
// The caption of the column that carries a list's version in its row-1 cell.
inline const QString SprVersionCaption = QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報");

enum class SprLoad {
    Loaded,         // loaded; row 1 carries the version
    VersionWarned,  // loaded and kept, but row 1 carries another version (or none); the user was warned
    Refused         // not loaded: the grid is unchanged and the user was told
};

// Loads the list file at path into the grid. A list of another kind is refused with
// "選択されたファイルのバーション情報は正しくありません。", a file that cannot be read as a list with
// "ファイルを開けませんでした。"; the grid then keeps what it held. A loaded list whose row 1 of
// ﾊﾞｰｼﾞｮﾝ情報 is not version (letter case counts; a missing column or row counts as another version)
// stays loaded and the version message is shown. Every message: title "メッセージ", OK.
SprLoad Spr_LoadFile(grid::GridModel &grid, const QString &path, const QString &version, const QString &kind,
                     host::Prompter &prompter);

// Writes version into every row of ﾊﾞｰｼﾞｮﾝ情報 when its row-1 cell is empty (any other row-1 text
// stays), then saves the grid with its formatting as a list file of that kind: to a temporary file
// renamed over path, so a failed save keeps the old file. False when it could not be saved; no message.
bool Spr_SaveFile(grid::GridModel &grid, const QString &path, const QString &version, const QString &kind);
