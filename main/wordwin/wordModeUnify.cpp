// The unification 用語統一 and the translated-word run 訳語付与 of the Word window around their run
// objects, under the run lock.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/runMessages.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/ikatuRunW.h"
#include "main/wordwin/wordWindowScan.h"
#include "main/wordwin/yakugoRunW.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"

void frmWordMode::cmdIkatu_Click()
{
    RunGuard guard(*this);
    if (!guard.active())
        return;
    WordWindowScan window(*this);
    IkatuRunW run(services_.engine, services_.prompter, gobjWordDoc, vaSpread1, vaSpread2, window);
    run.run();
}

void frmWordMode::cmdYakugo_Click()
{
    RunGuard guard(*this);
    if (!guard.active())
        return;
    if (Label1->text().isEmpty())
        return;
    EnsureWordDoc();
    if (!gobjWordDoc.isOpen())
        return;  // the attach has said so
    HitEngine &engine = services_.engine;
    int16_t status = Btr_Open(services_.config.gstrDicName(), engine.gbytPosBlock);
    if (status != 0) {
        services_.prompter.ask(Run_ErrorMessage(Msg_DbError(status)));
        return;
    }

    vaSpread1View->show();
    vaSpread1View->raise();
    vaSpread2View->hide();

    WordWindowScan window(*this);
    YakugoRunW run(engine, gobjWordDoc, vaSpread1, vaSpread2, window);
    run.run();
    pos = run.pos;
    glngTextChars = run.glngTextChars;

    status = Btr_Close(engine.gbytPosBlock);
    if (status != 0)
        services_.prompter.ask(Run_ErrorMessage(Msg_DbError(status)));
}
