// The Word window's term check 用語確認 around the run object IrowakeRunW.
#include "main/wordwin/frmWordMode.h"

#include "main/config/mainServices.h"
#include "main/dialogs/documentWindowScan.h"
#include "main/wordwin/irowakeRunW.h"
#include "main/wordwin/wordOpenFailure.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"
#include "platform/wordlayer/view/documentview.h"

using namespace Qt::StringLiterals;

void frmWordMode::cmdIroWake_Click()
{
    RunGuard guard(*this);
    if (!guard.active()) return;
    if (!dictionaryChosen()) return;
    EnsureWordDoc();
    if (!gobjWordDoc.isOpen()) return;  // the attach has said so; there is nothing to check
    if (!openDictionary()) return;

    vaSpread1View->hide();
    vaSpread2View->show();
    vaSpread2View->raise();
    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);

    DocumentWindowScan window(*this);
    IrowakeRunW run(services_.engine, gobjWordDoc, vaSpread1, vaSpread2, window);
    run.run();
    pos = run.pos;
    glngTextChars = run.glngTextChars;

    WebBrowser1->setFocus(Qt::OtherFocusReason);
    closeDictionary();
    // A check past the memory of the document was undone; the user may check a part of it.
    if (!run.tooLarge.isEmpty())
        services_.prompter.ask({Word_CheckTooLarge, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok,
                                run.tooLarge + u"文書の一部を選択すれば、その範囲だけを確認できます。"_s});
}
