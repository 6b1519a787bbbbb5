// The list events both document windows share.
#include "main/dialogs/listEvents.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "platform/grid/gridmodel.h"

namespace {

using L = ListColumn;

bool isBlank(QChar c) { return c == u' ' || c == u'　'; }

int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// lo + (hi - lo) / 2 rounded to the nearest whole number, a half going to the even neighbour: a
// difference of 1 gives lo, 3 gives lo + 2, 5 gives lo + 2.
int32_t middle(int32_t lo, int32_t hi)
{
    // For d = 3, half is 1, which is odd, so it rises to 2 and the middle is lo + 2; for d = 1
    // half stays 0 and the middle is lo.
    const int32_t d = hi - lo;
    int32_t half = d / 2;
    if (d % 2 != 0 && half % 2 != 0) ++half;
    return lo + half;
}

}  // namespace

void Grid_HeaderSort(grid::GridModel &grid, DocWindow window, ListKind list, int32_t col, int16_t &gintSortOrder)
{
    // The order flips before sorting, so the first click sorts ascending unless the shared order
    // was already ascending.
    gintSortOrder = gintSortOrder == SprSortAscending ? SprSortDescending : SprSortAscending;
    if (list == ListKind::Occurrences) {
        if (col != column(grid, L::Shiyou))
            Spr_Sort1Key(grid, col, gintSortOrder);
        else if (window == DocWindow::Word)
            Spr_Sort2Keys(grid, column(grid, L::DanrakuNo), column(grid, L::KaishiIchi), gintSortOrder);
        else
            Spr_Sort1Key(grid, column(grid, L::KaishiIchi), gintSortOrder);
        return;
    }
    if (col == column(grid, L::KouhoSentaku))
        Spr_Sort2Keys(grid, column(grid, L::KouhoShubetu), col, gintSortOrder);
    else
        Spr_Sort1Key(grid, col, gintSortOrder);
}

QString Grid_CutCandidate(const QString &text)
{
    // The search starts at index 1, so a "]" as the first character is not a bracket end; in "[電気
    // ] 抵抗" the cut starts after the "]" and the blank after it is trimmed.
    const qsizetype bracket = text.indexOf(u']', 1);
    qsizetype first = bracket > 0 ? bracket + 1 : 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.mid(first, last - first);
}

bool Grid_CandidateStep(grid::GridModel &grid, ListKind list, int32_t col, int32_t row, int32_t index)
{
    if (col < 1 || col != column(grid, list == ListKind::Terms ? L::KouhoSentaku : L::Yakugo)) return false;
    // The same item number goes to both 規格番号 and 標準表記番号, so both combos of the row name one entry.
    const QString item = QString::number(index < 0 ? 0 : index);
    const int32_t kikaku = column(grid, L::KikakuNo);
    Spr_SetValue(grid, kikaku, row, item);
    // Read after 規格番号 is set, so 分野・出典 takes the text of the newly chosen item, not the old one.
    Spr_SetText(grid, column(grid, L::Bunya), row, Spr_GetText(grid, kikaku, row));
    Spr_SetValue(grid, column(grid, L::HyoukiNo), row, item);
    Spr_SetText(grid, col, row, Grid_CutCandidate(Spr_GetText(grid, col, row)));
    return true;
}

int32_t Grid_FindTermRow(grid::GridModel &vaSpread2, grid::GridModel &vaSpread1, int32_t hitRow)
{
    if (vaSpread2.maxRows() < 1 || hitRow < 1) return 0;
    // The sort stays in place after the call, and the returned row number is only valid in this
    // ID番号 order.
    Spr_Sort1Key(vaSpread2, column(vaSpread2, L::IdNo), SprSortAscending);
    const int32_t term = vaSpread1.value(column(vaSpread1, L::HitKakuninId), hitRow).toInt();
    // A ﾋｯﾄ確認ID that is not a number reads as 0 and gives 0.
    return term >= 1 && term <= vaSpread2.maxRows() ? term : 0;
}

int32_t Grid_FindPlaceRow(int32_t rows, int32_t caret, const PlaceOfRow &place)
{
    if (rows < 1) return 0;
    int32_t lo = 1;
    int32_t hi = rows;
    // Each step narrows lo..hi. When the caret lies behind row lo and mid equals lo (d = 1), lo
    // jumps to hi, so the loop always ends. With rows = 4, the first row asked is 3.
    while (lo < hi) {
        const int32_t mid = middle(lo, hi);
        const auto [start, end] = place(mid);
        if (start <= caret && caret <= end)
            lo = hi = mid;
        else if (caret < start)
            hi = mid;
        else
            lo = lo < mid ? mid : hi;
    }
    return lo;
}
