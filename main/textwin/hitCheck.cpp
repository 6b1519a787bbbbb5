/*
 * Finds the occurrence row for a caret: the grid is sorted by 開始位置, and Grid_FindPlaceRow then
 * searches it, taking each row's span as start to start plus 用語長さ.
 */
#include "main/textwin/hitCheck.h"

#include "common/mdlSpr.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"

int32_t Rich_FindHitRow(grid::GridModel &vaSpread1, int32_t caret)
{
    if (vaSpread1.maxRows() < 1) return 0;
    const int32_t colStart = Spr_FindCol(vaSpread1, ListCaption(ListColumn::KaishiIchi));
    const int32_t colLength = Spr_FindCol(vaSpread1, ListCaption(ListColumn::YougoNagasa));
    // The sort reorders the grid itself, so any row numbers the caller held before this call no
    // longer match.
    Spr_Sort1Key(vaSpread1, colStart, SprSortAscending);

    return Grid_FindPlaceRow(vaSpread1.maxRows(), caret, [&](int32_t row) {
        const int32_t start = vaSpread1.value(colStart, row).toInt();
        return std::pair{start, start + vaSpread1.value(colLength, row).toInt()};
    });
}
