// The list commands of the Word window: ﾋｯﾄ確認, the list filter, and the list events with the
// occurrence list of one term wired. 用語統一 and 訳語付与 are wordModeUnify.cpp's.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlSpr.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/listEvents.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/wordwin/wordModeGrid.h"
#include "main/wordwin/wordModeUsedList.h"
#include "main/wordwin/wordPlaces.h"
#include "platform/grid/gridview.h"

#include <QRadioButton>

void frmWordMode::initListCommands()
{
    lists_ = new WordModeGrid(*this);
    setLists(*lists_, std::make_unique<WordModeUsedList>(*this));
    // The lists hold places as paragraph and offset: what the user types moves the places behind it.
    connect(&gobjWordDoc, &wordlayer::Document::textTyped, this,
            [this](int paragraph, int offset, int removed, int added) {
                Word_FollowTyping(vaSpread1, paragraph + 1, offset, removed, added);
                if (frmUsedList *list = usedList())
                    Word_FollowTyping(list->vaSpread1, paragraph + 1, offset, removed, added);
            });
    for (QRadioButton *option : optSelect) connect(option, &QRadioButton::clicked, this, &frmWordMode::optSelect_Click);
}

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
    if (row < 1) return;
    Word_SelectRow(gobjWordDoc, vaSpread1, row);
    if (!vaSpread2View->isHidden() && vaSpread2.maxRows() > 0) {
        const int32_t term = Grid_FindTermRow(vaSpread2, vaSpread1, row);
        if (term > 0) Spr_SelectRows(vaSpread2, term, term);
    } else {
        Spr_SelectRows(vaSpread1, row, row);
    }
}
