// The unification 用語統一 and the translated-word run 訳語付与 of the Word window around their run
// objects, under the run lock.
#include "main/wordwin/frmWordMode.h"

#include "main/config/mainServices.h"
#include "main/dialogs/documentWindowScan.h"
#include "main/dialogs/statusLabel.h"
#include "main/wordwin/ikatuRunW.h"
#include "main/wordwin/yakugoRunW.h"
#include "platform/grid/gridview.h"

void frmWordMode::cmdIkatu_Click()
{
    RunGuard guard(*this);
    if (!guard.active()) return;
    DocumentWindowScan window(*this);
    IkatuRunW run(services_.engine, reportPrompter(), gobjWordDoc, vaSpread1, vaSpread2, window);
    run.run();
}

void frmWordMode::cmdYakugo_Click()
{
    RunGuard guard(*this);
    if (!guard.active()) return;
    if (Label1->text().isEmpty()) return;
    EnsureWordDoc();
    if (!gobjWordDoc.isOpen()) return;  // the attach has said so
    if (!openDictionary()) return;

    vaSpread1View->show();
    vaSpread1View->raise();
    vaSpread2View->hide();

    DocumentWindowScan window(*this);
    YakugoRunW run(services_.engine, gobjWordDoc, vaSpread1, vaSpread2, window);
    run.run();
    pos = run.pos;
    glngTextChars = run.glngTextChars;

    closeDictionary();
}
