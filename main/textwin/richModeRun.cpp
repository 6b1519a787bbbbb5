// The text window's term check: the button's dispatch by the split setting, and the unsplit term check
// Irowake1 around the engine's run object.
#include "main/textwin/frmRichMode.h"

#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/documentWindowScan.h"
#include "main/engine/irowakeRun.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/splitDocument.h"
#include "platform/grid/gridview.h"

#include <QComboBox>

void frmRichMode::cmdIroWake_Click()
{
    if (isRunning()) return;
    if (services_.config.gblnBunkatu()) {
        gintRunKind = RunIrowake;
        Irowake2();
        return;
    }
    cmbPara->hide();
    Irowake1();
}

void frmRichMode::Irowake1()
{
    RunGuard guard(*this);
    if (!guard.active()) return;

    // The run checks the whole document: a part still shown is joined back first, and the parts then go.
    if (!Split_MergeBack()) return;
    Rich_DeleteParts(Rich_WorkFolder(services_.config), Rich_PartPatterns());
    splitDocument().partsRemoved();
    if (!dictionaryChosen() || !openDictionary()) return;

    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);
    vaSpread1View->show();
    vaSpread2View->show();
    vaSpread2View->raise();

    DocumentWindowScan window(*this);
    IrowakeRun run(services_.engine, RichTextBox1, vaSpread1, vaSpread2, window);
    run.run();
    glngSelOffset = run.glngSelOffset;
    glngTextChars = run.glngTextChars;

    if (closeDictionary()) pump();
}
