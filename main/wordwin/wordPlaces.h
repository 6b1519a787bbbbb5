#pragma once
// Where the rows of the Word window's occurrence list lie in its document, and ﾋｯﾄ確認's search for the
// row at the cursor. A row holds 段落番号 (the paragraph in the whole document, from 1) and 開始位置
// (from that paragraph's start), so its place is read from the document at the time of use: the
// paragraph's current start + 開始位置, for 用語長さ characters. The values are read as numbers from the
// cells each time; the runs keep them up to date.

#include "platform/grid/gridmodel.h"
#include "platform/wordlayer/document.h"

#include <cstdint>
#include <optional>
#include <utility>

// The first position of the row's occurrence and the position just after it; nothing when the
// document has no paragraph 段落番号.
std::optional<std::pair<int32_t, int32_t>> Word_PlaceOfRow(wordlayer::Document &doc, grid::GridModel &grid,
                                                           int32_t row);

// The user typed in paragraph (from 1): removed characters from offset replaced by added ones. Every row
// of grid in that paragraph whose occurrence lies behind the edit moves with it, so that unification
// still finds its text; a row whose own text the edit touched keeps its place and is left as changed.
void Word_FollowTyping(grid::GridModel &grid, int32_t paragraph, int32_t offset, int32_t removed, int32_t added);

// Selects the row's occurrence in the document; a row whose paragraph is gone selects nothing.
void Word_SelectRow(wordlayer::Document &doc, grid::GridModel &grid, int32_t row);

// ﾋｯﾄ確認: sorts the occurrence list into document order (段落番号, then 開始位置, ascending) and
// searches it by halving for cursor position pos: the row whose occurrence holds pos (a cursor just
// behind its last character included), else the first behind pos, else the last row; 0 when the list
// has no rows.
int32_t Word_FindHitRow(wordlayer::Document &doc, grid::GridModel &vaSpread1, int32_t pos);
