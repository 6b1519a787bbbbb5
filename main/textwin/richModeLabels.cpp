// The text window's own button and label: the split label and the hit check.
#include "main/textwin/frmRichMode.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/listEvents.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommLabels.h"
#include "main/textwin/hitCheck.h"
#include "platform/grid/gridview.h"

#include <QComboBox>

void frmRichMode::Label5_DblClick()
{
    // The cycle ends at 分割しない from 大きく分割 and from any caption outside it: a part still shown is
    // joined back into the whole document first, and splitting stays as it is when that fails.
    const QString caption = Label5->text();
    const bool turnsOff = caption != u"分割しない" && caption != u"細かく分割";
    if (turnsOff && !Split_MergeBack()) return;
    Comm_CycleBunkatu(services_.config, *Label5, cmbPara);
}

void frmRichMode::cmdHitList_Click()
{
    const int32_t row = Rich_FindHitRow(vaSpread1, RichTextBox1.SelStart());
    if (row < 1) return;
    const ListCols cols(vaSpread1);
    RichTextBox1.setSelStart(vaSpread1.value(cols[ListColumn::KaishiIchi], row).toInt());
    RichTextBox1.setSelLength(vaSpread1.value(cols[ListColumn::YougoNagasa], row).toInt());
    Spr_SelectRows(vaSpread1, row, row);
    if (!vaSpread2View->isHidden() && vaSpread2.maxRows() > 0) {
        const int32_t term = Grid_FindTermRow(vaSpread2, vaSpread1, row);
        if (term > 0) Spr_SelectRows(vaSpread2, term, term);
    }
}
