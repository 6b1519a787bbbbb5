#include "main/textwin/hitCheck.h"

#include "common/mdlSpr.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"

int32_t Rich_FindHitRow(grid::GridModel &vaSpread1, int32_t caret)
{
    if (vaSpread1.maxRows() < 1)
        return 0;
    const int32_t colStart = Spr_FindCol(vaSpread1, ListCaption(ListColumn::KaishiIchi));
    const int32_t colLength = Spr_FindCol(vaSpread1, ListCaption(ListColumn::YougoNagasa));
    Spr_Sort1Key(vaSpread1, colStart, SprSortAscending);

    return Grid_FindPlaceRow(vaSpread1.maxRows(), caret, [&](int32_t row) {
        const int32_t start = vaSpread1.value(colStart, row).toInt();
        return std::pair{start, start + vaSpread1.value(colLength, row).toInt()};
    });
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
