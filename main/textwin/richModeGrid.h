#pragma once
// What the text window does on the events of its two lists, apart from the window: the header sort,
// the candidate step that keeps the parallel combos of a row on one dictionary entry, the jump to an
// occurrence, and the part store that keeps the part files of the shown part in step with the lists.
// Columns are found by caption.

#include <QString>

#include <cstdint>

namespace grid {
class GridModel;
}
namespace richtext {
class RichTextBox;
}

// Which list an event came from.
enum class RichList { Occurrences, Terms };  // vaSpread1 (HitListRow), vaSpread2 (TermListRow)

// A header click on column col (row 0). gintSortOrder flips first (1 becomes 2, anything else 1) and is
// shared by both lists and both document windows. The occurrence list sorts by col, or by 開始位置 (text
// order) when col is its 使用箇所 button column; the used-term list by col, or by 候補種別 then 候補選択
// when col is its 候補選択 column. All rows, stable, in the new order.
void Grid_HeaderSort(grid::GridModel &grid, RichList list, int32_t col, int16_t &gintSortOrder);

// The text a chosen candidate entry shows in its cell: everything up to and including the first "]"
// found from its second character on is removed, and the rest trimmed of blanks (space and ideographic
// space) at both ends; a text without such a "]" is only trimmed. "[電気    ] 抵抗" gives "抵抗".
QString Grid_CutCandidate(const QString &text);

// Item index chosen in the combo at (col, row) of the 候補選択 column of the used-term list or the 訳語
// column of the occurrence list: 規格番号 and 標準表記番号 of the row select the same item (an index below
// 0 counts as 0), 分野・出典 takes the text 規格番号 then shows, and the chosen cell shows its entry cut by
// Grid_CutCandidate. False, and nothing changed, for any other column.
bool Grid_CandidateStep(grid::GridModel &grid, RichList list, int32_t col, int32_t row, int32_t index);

// The 使用箇所 button of occurrence row: the box selects from its 開始位置 for its 用語長さ; an empty cell
// leaves that part of the selection as it was.
void Grid_Jump(grid::GridModel &vaSpread1, int32_t row, richtext::RichTextBox &box);

// The part store: the occurrence list to s<part>.sp1 and the used-term list to s<part>.sp2 of the work
// folder, made when missing. False when a file could not be written (the other is still tried).
bool Grid_StoreParts(const grid::GridModel &vaSpread1, const grid::GridModel &vaSpread2, const QString &workFolder,
                     int part);
