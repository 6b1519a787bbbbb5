#pragma once
// The hit check of the text window (ﾋｯﾄ確認): which occurrence row stands for the caret. The occurrence
// list is sorted ascending by 開始位置 and searched by halving; the search ends on a row whose hit holds
// the caret (start <= caret <= start + length, the end inclusive) when there is one, otherwise on the
// first hit that starts behind the caret, or on the last row when the caret lies behind every hit. The
// term row of the hit found is Grid_FindTermRow's (main/dialogs/listEvents.h).

#include "platform/grid/gridmodel.h"

#include <cstdint>

// Sorts the occurrence grid by 開始位置 (ascending) and returns the row found for caret (a zero-based
// box offset, as 開始位置 is); 0 when the grid has no rows.
int32_t Rich_FindHitRow(grid::GridModel &vaSpread1, int32_t caret);
