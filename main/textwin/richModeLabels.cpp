// The text window's buttons and status labels: the dictionary dialog, the label toggles, the stop
// button, the hit check and the explanation of the selection.
#include "main/textwin/frmRichMode.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmSelDic.h"
#include "main/dialogs/listEvents.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommKaisetu.h"
#include "main/engine/mdlCommLabels.h"
#include "main/textwin/hitCheck.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

void frmRichMode::cmdSelDic_Click()
{
    frmSelDic dialog(services_.config, services_.prompter, services_.fileDialog, this);
    if (dialog.exec() == QDialog::Accepted)
        Label1->setText(services_.config.gstrDicName());
}

void frmRichMode::Label2_DblClick()
{
    Comm_ToggleLang(services_.config, *Label2, *Label3);
}

void frmRichMode::Label3_DblClick()
{
    Comm_ToggleMode(services_.config, *Label3, Label2->text());
}

void frmRichMode::Label4_DblClick()
{
    Comm_CycleYakugo(services_.config, *Label4);
}

void frmRichMode::Label5_DblClick()
{
    // The cycle ends at 分割しない from 大きく分割 and from any caption outside it: a part still shown is
    // joined back into the whole document first, and splitting stays as it is when that fails.
    const QString caption = Label5->text();
    const bool turnsOff = caption != u"分割しない" && caption != u"細かく分割";
    if (turnsOff && !Split_MergeBack())
        return;
    Comm_CycleBunkatu(services_.config, *Label5, cmbPara);
}

void frmRichMode::Command1_Click()
{
    gblnAbort = true;
    ProgressBar1->setValue(ProgressBar1->minimum());
}

void frmRichMode::cmdHitList_Click()
{
    const int32_t row = Rich_FindHitRow(vaSpread1, RichTextBox1.SelStart());
    if (row < 1)
        return;
    const ListCols cols(vaSpread1);
    RichTextBox1.setSelStart(vaSpread1.value(cols[ListColumn::KaishiIchi], row).toInt());
    RichTextBox1.setSelLength(vaSpread1.value(cols[ListColumn::YougoNagasa], row).toInt());
    Spr_SelectRows(vaSpread1, row, row);
    if (!vaSpread2View->isHidden() && vaSpread2.maxRows() > 0) {
        const int32_t term = Grid_FindTermRow(vaSpread2, vaSpread1, row);
        if (term > 0)
            Spr_SelectRows(vaSpread2, term, term);
    }
}

void frmRichMode::cmdKaisetu_Click()
{
    Comm_KaisetuOfSel(services_.config, services_.prompter, services_.launcher, RichTextBox1.SelText());
}
