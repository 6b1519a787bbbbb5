// mdlSpr: the list windows' row moves, deletes, fills, fitting and list files.

#include "common/mdlSpr.h"

#include "platform/grid/gridfiles.h"
#include "platform/host/prompter.h"

using grid::GridModel;

void Spr_FitRows(GridModel &grid) { grid.fitRows(); }

void Spr_MoveRow(GridModel &grid, int16_t direction)
{
    const int32_t first = grid.selBlockRow();
    const int32_t last = grid.selBlockRow2();
    const int32_t rows = grid.maxRows();
    // Only a single selected row moves: a selection of rows 3 to 5 returns here.
    if (first != last || first < 1 || rows < 1) return;
    // Direction 0 means up; any other number means down.
    const int32_t target = direction == 0 ? first - 1 : first + 1;
    // Row 1 moving up gives target 0, and the last row moving down gives rows+1; both return
    // unchanged.
    if (target < 1 || target > rows) return;
    const int32_t cols = grid.maxCols();
    // Both rows are read before either is written, so the swap loses neither row's values.
    const QList<QStringList> moving = grid.blockValues({1, first, cols, first});
    const QList<QStringList> neighbour = grid.blockValues({1, target, cols, target});
    {
        // Drawing is held off only for the two writes; the block ends before the selection
        // changes.
        grid::RedrawOff off(grid);
        grid.setBlockValues(1, target, moving);
        grid.setBlockValues(1, first, neighbour);
    }
    // The moved row is selected as a single row; the grid then takes blocks again as it did before.
    const grid::SelectionMode mode = grid.selectionMode();
    grid.setSelectionMode(grid::SelectionMode::SingleRow);
    Spr_SelectRows(grid, target, target);
    grid.setSelectionMode(mode);
}

void Spr_DeleteRows(GridModel &grid)
{
    const int32_t first = grid.selBlockRow();
    // The end of the selection is clamped to the row count: a selection of 4 to 10 in a 6-row grid
    // deletes rows 4 to 6, three rows.
    const int32_t last = qMin(grid.selBlockRow2(), grid.maxRows());
    if (first < 1 || grid.maxRows() < 1 || last < first) return;
    grid.deleteRows(first, last - first + 1);
    grid.clearSelection();
}

void Spr_FillCol(GridModel &grid, int32_t col, const QString &text)
{
    const int32_t rows = grid.maxRows();
    if (rows < 1 || col < 1 || col > grid.maxCols()) return;
    // One single-value list per row writes column col of rows 1 to rows and nothing else.
    grid.setBlockValues(col, 1, QList<QStringList>(rows, QStringList{text}));
}

namespace {

void tell(host::Prompter &prompter, const QString &text, host::Icon icon)
{
    // Every message goes through here with the title "メッセージ" and just an OK button.
    prompter.ask({text, QStringLiteral("メッセージ"), icon, host::Buttons::Ok});
}

}  // namespace

SprLoad Spr_LoadFile(GridModel &grid, const QString &path, const QString &version, const QString &kind,
                     host::Prompter &prompter)
{
    const QString wrongVersion = QStringLiteral("選択されたファイルのバーション情報は正しくありません。");
    const grid::FileResult loaded = grid::loadListFile(grid, path, kind);
    // Another kind is tested before the general failure, so it gets the version text with a
    // warning icon and not the open-failure error.
    if (loaded.error == grid::FileError::OtherKind) {
        tell(prompter, wrongVersion, host::Icon::Warning);
        return SprLoad::Refused;
    }
    if (!loaded) {
        tell(prompter, QStringLiteral("ファイルを開けませんでした。"), host::Icon::Error);
        return SprLoad::Refused;
    }
    // A missing caption gives column 0, whose read fails and so counts as another version.
    const int32_t col = Spr_FindCol(grid, SprVersionCaption);
    if (Spr_GetValue(grid, col, 1) != version) {
        tell(prompter, wrongVersion, host::Icon::Warning);
        return SprLoad::VersionWarned;
    }
    return SprLoad::Loaded;
}

bool Spr_SaveFile(GridModel &grid, const QString &path, const QString &version, const QString &kind)
{
    const int32_t col = Spr_FindCol(grid, SprVersionCaption);
    // The version is filled only when the column exists and its row-1 cell is empty; otherwise the
    // rows keep what they hold.
    if (col > 0 && Spr_GetValue(grid, col, 1).isEmpty()) Spr_FillCol(grid, col, version);
    return bool(grid::saveListFile(grid, path, kind));
}
