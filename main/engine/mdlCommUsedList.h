#pragma once
// mdlComm (used-term list): condensing the occurrence grid of a document window into its used-term grid
// (one TermListRow per distinct pair of matched text and colour class), and applying the choices made
// there back to the occurrences before a unification. Both windows use them alike.
//
// Occurrence order: ascending by ﾋｯﾄ用語, 色分けID (a number), in the Word window 段落番号, then
// 開始位置; after it the occurrences of one term row are the consecutive rows ID番号 to
// ID番号 + ﾋｯﾄ回数 - 1. The used-term list is always rebuilt whole: choices not applied before the next
// build are lost.

#include "main/config/config.h"  // DocWindow
#include "main/engine/usedTermTally.h"
#include "platform/grid/gridmodel.h"

#include <QString>

#include <array>
#include <cstdint>

// A document window as these procedures see it.
struct UsedListWindow {
    grid::GridModel &vaSpread1;  // occurrence grid (HitListRow)
    grid::GridModel &vaSpread2;  // used-term grid (TermListRow)
    DocWindow form;              // frmRichMode or frmWordMode: three or four keys of the occurrence order
    // The filter options optSelect(0) to (2): "すべて", "候補有", "候補無" (their frame is never shown, so
    // the windows leave option 0 set).
    std::array<bool, 3> optSelect{true, false, false};
};

// Sorts an occurrence grid into the occurrence order (columns found by caption; a caption the grid
// lacks is passed over).
void Comm_SortOccurrences(grid::GridModel &grid, DocWindow form);

// "候補無" when the text of the row's 候補選択 is empty, else "候補有".
QString Comm_CandState(grid::GridModel &grid, int32_t row);

// "候補有" when optSelect(1) is set, else "候補無" when optSelect(2) is, else "すべて".
QString Comm_FilterChoice(const UsedListWindow &window);

// Rebuilds vaSpread2 from vaSpread1: sorts vaSpread1 into the occurrence order; for every occurrence the
// filter takes, either starts a term row (ﾋｯﾄ用語, ﾋｯﾄ回数 1, ID番号, 規格番号 and 標準表記番号 copied with
// their lists, 分野・出典, 候補選択 copied as an edit cell or a combo with 候補種別 "1" or "2" followed by
// the class, or "00" and 候補選択 and 作業対象 locked when the occurrence has no candidate; otherwise
// 作業対象 copied and ﾋｯﾄ用語 drawn in the class colour of config) or counts into the current one, and
// writes the term row's number into the occurrence's ﾋｯﾄ確認ID. Then sorts vaSpread2 by 候補種別 and
// 候補選択, both descending.
void Comm_BuildUsedList(const MainConfig &config, UsedListWindow &window);
// The same list from the counts a run kept while it appended the occurrence rows: the occurrence grid
// is put into the same order without comparing its rows, and each term row counted at once. Falls back
// to the sort above (and forgets the counts) when they do not describe the grid or the filter is not
// "すべて"; the result is the same either way. Afterwards the counts follow the grid's new order.
void Comm_BuildUsedList(const MainConfig &config, UsedListWindow &window, UsedTermTally &tally);

// For every term row, on its occurrences ID番号 .. ID番号 + ﾋｯﾄ回数 - 1 of the occurrence grid (sorted
// into the occurrence order first; the Word order when config's gstrDocFlg is not "表がない"): when the
// term's 作業対象 is "1", copies the texts of 候補選択, 規格番号 and 標準表記番号; in every case copies
// 作業対象. Rows outside the occurrence grid are passed over.
void Comm_ApplyUsedList(const MainConfig &config, grid::GridModel &occurrences, grid::GridModel &terms);
