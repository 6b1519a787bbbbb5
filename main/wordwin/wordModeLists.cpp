// The list commands of the Word window and the windows they open: 用語統一 (unification), 訳語付与
// (translated words), ﾋｯﾄ確認, the events of both lists (jump to an occurrence, 採用, 解説, the
// occurrence list of one term, candidate choice, header sorts), the list filter, the two statistics
// windows and the options dialog.
//
// Not wired yet: until their runs and events are built, each of them is offered disabled, so that the
// window never shows a command that does nothing. This is the one place that wires them.
#include "main/wordwin/frmWordMode.h"

#include "main/wordwin/frmWordModeMenus.h"

#include <QAction>
#include <QPushButton>

void frmWordMode::initListCommands()
{
    cmdHitList->setEnabled(false);
    menus_->mnuTokeHit->setEnabled(false);
    menus_->mnuTokeYaku->setEnabled(false);
    menus_->mnuOption->setEnabled(false);
    // The lists' events (vaSpread1View, vaSpread2View) and the filter (optSelect) are not connected.
}

void frmWordMode::closeListWindows()
{
    // The occurrence list of one term closes here when the window unloads or reloads.
}
