/*
 * Turns a click on the 解説表示 or 採用 button cell of a list row into its action; columns are found by
 * their captions on each call, so a list whose columns were moved or sorted still reads the right
 * cell. Grid_AdoptYakugo writes the row only after Comm_AdoptYakugo succeeds.
 */
#include "main/dialogs/listButtons.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlComm.h"
#include "main/engine/mdlCommKaisetu.h"
#include "main/engine/mdlHit.h"
#include "platform/host/prompter.h"

using namespace Qt::StringLiterals;

namespace {

int32_t column(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

}  // namespace

void Grid_ShowKaisetu(MainServices &services, grid::GridModel &grid, int32_t row)
{
    const MainConfig &config = services.config;
    Api_ShowKaisetu(services.launcher, services.prompter, config.gstrResultExe(), config.gstrDicName(),
                    Spr_GetText(grid, column(grid, ListColumn::HyoukiNo), row), Comm_LangFlag(config));
}

void Grid_AdoptYakugo(MainServices &services, grid::GridModel &vaSpread1, int32_t row)
{
    // The adoption is recorded first, and the row is marked and pasted only when it succeeds, so a
    // failed write leaves both the list and the document as they were.
    if (!Comm_AdoptYakugo(services.config, services.engine.hitBuff(),
                          Spr_GetText(vaSpread1, column(vaSpread1, ListColumn::Yakugo), row))) {
        // Not recorded (a full disk, say): the row is not marked as adopted, and the user is told.
        services.prompter.ask({u"採用した訳語をMedDRA.txtに書き込めませんでした。"_s, u"メッセージ"_s,
                               host::Icon::Error, host::Buttons::Ok});
        return;
    }
    // Setting the cell to exactly "採用済" is what CountYakugo later counts as adopted.
    Spr_SetText(vaSpread1, column(vaSpread1, ListColumn::YakugoKakunin), row, u"採用済"_s);
    Comm_PasteToWord();
}
