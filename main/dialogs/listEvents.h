#pragma once
// What both document windows do on the events of their two lists, apart from the windows: the header
// sort with the order both share, the candidate step that keeps the parallel combos of a row on one
// dictionary entry, and ﾋｯﾄ確認's halving search over occurrences in document order with the term row
// of the occurrence found. Columns are
// found by caption.

#include "main/config/config.h"  // DocWindow

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

namespace grid {
class GridModel;
}

// Which list an event came from.
enum class ListKind { Occurrences, Terms };  // vaSpread1 (HitListRow), vaSpread2 (TermListRow)

// A header click on column col (row 0). gintSortOrder flips first (1 becomes 2, anything else 1) and is
// shared by both lists and both document windows. The occurrence list sorts by col, or in document
// order when col is its 使用箇所 button column (the text window: 開始位置; the Word window: 段落番号, then
// 開始位置); the used-term list by col, or by 候補種別 then 候補選択 when col is its 候補選択 column. All
// rows, stable, in the new order.
void Grid_HeaderSort(grid::GridModel &grid, DocWindow window, ListKind list, int32_t col, int16_t &gintSortOrder);

// The text a chosen candidate entry shows in its cell: everything up to and including the first "]"
// found from its second character on is removed, and the rest trimmed of blanks (space and ideographic
// space) at both ends; a text without such a "]" is only trimmed. "[電気    ] 抵抗" gives "抵抗".
QString Grid_CutCandidate(const QString &text);

// Item index chosen in the combo at (col, row) of the 候補選択 column of the used-term list or the 訳語
// column of the occurrence list: 規格番号 and 標準表記番号 of the row select the same item (an index below
// 0 counts as 0), 分野・出典 takes the text 規格番号 then shows, and the chosen cell shows its entry cut by
// Grid_CutCandidate. False, and nothing changed, for any other column.
bool Grid_CandidateStep(grid::GridModel &grid, ListKind list, int32_t col, int32_t row, int32_t index);

// The used-term row of occurrence hitRow, for ﾋｯﾄ確認: the used-term list sorted by ID番号 (ascending),
// which gives back the order in which Comm_BuildUsedList added its rows, so that the occurrence's
// ﾋｯﾄ確認ID (the number of its term row in that order) is a row number again; that row, or 0 when the
// number lies outside the list.
int32_t Grid_FindTermRow(grid::GridModel &vaSpread2, grid::GridModel &vaSpread1, int32_t hitRow);

// The place of occurrence row in the document: its first position and the position just after it.
using PlaceOfRow = std::function<std::pair<int32_t, int32_t>(int32_t row)>;

// The search of ﾋｯﾄ確認 over rows 1 to rows, which lie in document order: the row whose occurrence holds
// caret (start <= caret <= end, so a caret just behind an occurrence finds it), else the first row
// behind the caret, else, for a caret behind every occurrence, the last row; 0 when rows < 1. Asks
// place for about log2(rows) rows.
int32_t Grid_FindPlaceRow(int32_t rows, int32_t caret, const PlaceOfRow &place);
