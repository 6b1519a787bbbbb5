#pragma once
// What the button cells 解説表示 and 採用 of both document windows' lists do, the same in either window.

#include <cstdint>

struct MainServices;

namespace grid {
class GridModel;
}

// 解説表示 of a row of either list: the explanation pages of the entry its 標準表記番号 shows, in the
// language of the document (Api_ShowKaisetu with gstrResultExe and gstrDicName).
void Grid_ShowKaisetu(MainServices &services, grid::GridModel &grid, int32_t row);

// 採用 of an occurrence row: its 訳語 adopted (Comm_AdoptYakugo: MedDRA.txt and the clipboard), its
// 訳語確認 "採用済", then Comm_PasteToWord. When MedDRA.txt cannot be written the row stays as it was
// and a message says so.
void Grid_AdoptYakugo(MainServices &services, grid::GridModel &vaSpread1, int32_t row);
