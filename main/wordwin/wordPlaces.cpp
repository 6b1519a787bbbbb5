/*
 * Works out where a row of an occurrence list lies in the document from its paragraph number and
 * offset cells. It also shifts those offsets as the user types, selects a row's occurrence, and
 * finds the row at a cursor after sorting the list into document order.
 */
#include "main/wordwin/wordPlaces.h"

#include "common/mdlSpr.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/listRows.h"

namespace {

using L = ListColumn;

// The current start of paragraph (from 1) of the whole document.
std::optional<int32_t> paragraphStart(wordlayer::Document &doc, int32_t paragraph)
{
    // Rows count paragraphs from 1, while the document counts them from 0; a number outside 1 to
    // paragraphCount gives nothing.
    if (paragraph < 1 || paragraph > doc.paragraphCount()) return std::nullopt;
    return doc.paragraphStart(paragraph - 1);
}

std::optional<std::pair<int32_t, int32_t>> placeOf(wordlayer::Document &doc, grid::GridModel &grid, const ListCols &c,
                                                   int32_t row)
{
    const std::optional<int32_t> base = paragraphStart(doc, grid.value(c[L::DanrakuNo], row).toInt());
    if (!base) return std::nullopt;
    // Example: paragraph start 120, 開始位置 5 and 用語長さ 3 give the pair {125, 128}.
    const int32_t start = *base + grid.value(c[L::KaishiIchi], row).toInt();
    return std::pair{start, start + grid.value(c[L::YougoNagasa], row).toInt()};
}

}  // namespace

std::optional<std::pair<int32_t, int32_t>> Word_PlaceOfRow(wordlayer::Document &doc, grid::GridModel &grid, int32_t row)
{
    return placeOf(doc, grid, ListCols(grid), row);
}

void Word_FollowTyping(grid::GridModel &grid, int32_t paragraph, int32_t offset, int32_t removed, int32_t added)
{
    const ListCols c(grid);
    // Only row 1 is tested for the two columns; a grid without them is left alone.
    if (!grid.isCell(c[L::DanrakuNo], 1) || !grid.isCell(c[L::KaishiIchi], 1)) return;
    for (int32_t row = 1; row <= grid.maxRows(); ++row) {
        if (grid.value(c[L::DanrakuNo], row).toInt() != paragraph) continue;
        const int32_t start = grid.value(c[L::KaishiIchi], row).toInt();
        // Only rows starting at or past the end of the removed span move. With offset 10, removed
        // 2 and added 5, a row at 12 moves to 15, while a row at 11 lies inside the edit and
        // stays.
        if (start >= offset + removed) grid.setValue(c[L::KaishiIchi], row, QString::number(start + added - removed));
    }
}

void Word_SelectRow(wordlayer::Document &doc, grid::GridModel &grid, int32_t row)
{
    if (const auto place = Word_PlaceOfRow(doc, grid, row)) doc.range(place->first, place->second).select();
}

int32_t Word_FindHitRow(wordlayer::Document &doc, grid::GridModel &vaSpread1, int32_t pos)
{
    // An empty list returns 0 before any sort is done.
    if (vaSpread1.maxRows() < 1) return 0;
    const ListCols c(vaSpread1);
    // The halving search needs the rows in ascending document order, so the sort must come first.
    Spr_Sort2Keys(vaSpread1, c[L::DanrakuNo], c[L::KaishiIchi], SprSortAscending);
    return Grid_FindPlaceRow(vaSpread1.maxRows(), pos, [&](int32_t row) {
        // A row whose paragraph is gone counts as lying at the document's start.
        return placeOf(doc, vaSpread1, c, row).value_or(std::pair{0, 0});
    });
}
