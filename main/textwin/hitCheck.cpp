#include "main/textwin/hitCheck.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"

namespace {

// lo + (hi - lo) / 2 rounded to the nearest whole number, a half going to the even neighbour: a
// difference of 1 gives lo, 3 gives lo + 2, 5 gives lo + 2.
int32_t middle(int32_t lo, int32_t hi)
{
    const int32_t d = hi - lo;
    int32_t half = d / 2;
    if (d % 2 != 0 && half % 2 != 0)
        ++half;
    return lo + half;
}

}  // namespace

int32_t Rich_FindHitRow(grid::GridModel &vaSpread1, int32_t caret)
{
    if (vaSpread1.maxRows() < 1)
        return 0;
    const int32_t colStart = Spr_FindCol(vaSpread1, ListCaption(ListColumn::KaishiIchi));
    const int32_t colLength = Spr_FindCol(vaSpread1, ListCaption(ListColumn::YougoNagasa));
    Spr_Sort1Key(vaSpread1, colStart, SprSortAscending);

    int32_t lo = 1;
    int32_t hi = vaSpread1.maxRows();
    while (lo < hi) {
        const int32_t mid = middle(lo, hi);
        const int32_t start = vaSpread1.value(colStart, mid).toInt();
        const int32_t length = vaSpread1.value(colLength, mid).toInt();
        if (start <= caret && caret <= start + length) {
            lo = hi = mid;
        } else if (caret < start) {
            hi = mid;
        } else {
            lo = lo < mid ? mid : hi;
        }
    }
    return lo;
}

int32_t Rich_FindTermRow(grid::GridModel &vaSpread2, grid::GridModel &vaSpread1, int32_t hitRow)
{
    if (vaSpread2.maxRows() < 1 || hitRow < 1)
        return 0;
    const int32_t colId = Spr_FindCol(vaSpread2, ListCaption(ListColumn::IdNo));
    Spr_Sort1Key(vaSpread2, colId, SprSortAscending);
    const QString termId = vaSpread1.value(Spr_FindCol(vaSpread1, ListCaption(ListColumn::HitKakuninId)), hitRow);
    for (int32_t row = 1; row <= vaSpread2.maxRows(); ++row) {
        if (vaSpread2.value(colId, row) == termId)
            return row;
    }
    return 0;
}
