// The Word window's buttons and status labels: the dictionary dialog, the label toggles, the stop
// button and the explanation of the selection.
#include "main/wordwin/frmWordMode.h"

#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmSelDic.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/mdlCommKaisetu.h"
#include "main/engine/mdlCommLabels.h"

#include <QProgressBar>
#include <QPushButton>

void frmWordMode::cmdSelDic_Click()
{
    frmSelDic dialog(services_.config, services_.prompter, services_.fileDialog, this);
    if (dialog.exec() == QDialog::Accepted)
        Label1->setText(services_.config.gstrDicName());
}

void frmWordMode::Label2_Click() { Comm_ToggleLang(services_.config, *Label2, *Label3); }

void frmWordMode::Label3_Click() { Comm_ToggleMode(services_.config, *Label3, Label2->text()); }

void frmWordMode::Label4_Click() { Comm_CycleYakugo(services_.config, *Label4); }

void frmWordMode::Command1_Click()
{
    gblnAbort = true;
    ProgressBar1->setValue(ProgressBar1->minimum());
}

void frmWordMode::cmdKaisetu_Click()
{
    Comm_KaisetuOfSel(services_.config, services_.prompter, services_.launcher, gobjWordDoc.selection().text());
}
