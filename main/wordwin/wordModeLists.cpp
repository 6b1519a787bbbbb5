// The list commands of the Word window and the windows they open: ﾋｯﾄ確認, the events of both lists
// (jump to an occurrence, 採用, 解説, the occurrence list of one term, candidate choice, header sorts),
// the list filter, the two statistics windows and the options dialog. 用語統一 and 訳語付与 are
// wordModeUnify.cpp's.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlSpr.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/wordwin/frmWordModeMenus.h"
#include "main/wordwin/wordModeGrid.h"
#include "main/wordwin/wordModeUsedList.h"
#include "main/wordwin/wordPlaces.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

void frmWordMode::initListCommands()
{
    lists_ = new WordModeGrid(*this);
    usedListDocument_ = std::make_unique<WordModeUsedList>(*this);
    // The list grid has made the clicked cell current, which names the term.
    lists_->showUsedList = [this](int32_t) { UsedList_Open(usedList_, services_, *usedListDocument_, this); };

    // The lists hold places as paragraph and offset: what the user types moves the places behind it.
    connect(&gobjWordDoc, &wordlayer::Document::textTyped, this, [this](int paragraph, int offset, int removed, int added) {
        Word_FollowTyping(vaSpread1, paragraph + 1, offset, removed, added);
        if (usedList_)
            Word_FollowTyping(usedList_->vaSpread1, paragraph + 1, offset, removed, added);
    });
    connect(cmdHitList, &QPushButton::clicked, this, &frmWordMode::cmdHitList_Click);
    for (QRadioButton *option : optSelect)
        connect(option, &QRadioButton::clicked, this, &frmWordMode::optSelect_Click);
    connect(menus_->mnuTokeHit, &QAction::triggered, menus_, &WordModeMenus::mnuTokeHit_Click);
    connect(menus_->mnuTokeYaku, &QAction::triggered, menus_, &WordModeMenus::mnuTokeYaku_Click);
    connect(menus_->mnuOption, &QAction::triggered, menus_, &WordModeMenus::mnuOption_Click);
}

void frmWordMode::closeListWindows()
{
    // Closed, never deleted: the list deletes itself once it has unloaded.
    if (usedList_)
        usedList_->close();
}

frmUsedList *frmWordMode::usedList() const { return usedList_.data(); }

std::array<bool, 3> frmWordMode::optSelectChoice() const
{
    return {optSelect[0]->isChecked(), optSelect[1]->isChecked(), optSelect[2]->isChecked()};
}

void frmWordMode::optSelect_Click()
{
    UsedListWindow window{vaSpread1, vaSpread2, DocWindow::Word, optSelectChoice()};
    Comm_BuildUsedList(services_.config, window);
}

void frmWordMode::cmdHitList_Click()
{
    const int32_t row = Word_FindHitRow(gobjWordDoc, vaSpread1, gobjWordDoc.selection().start());
    if (row < 1)
        return;
    Word_SelectRow(gobjWordDoc, vaSpread1, row);
    if (!vaSpread2View->isHidden() && vaSpread2.maxRows() > 0) {
        const int32_t term = Grid_FindTermRow(vaSpread2, vaSpread1, row);
        if (term > 0)
            Spr_SelectRows(vaSpread2, term, term);
    } else {
        Spr_SelectRows(vaSpread1, row, row);
    }
}
