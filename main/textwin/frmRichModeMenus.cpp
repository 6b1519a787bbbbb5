// The text window's side of its format, statistics, tools and help menus.
#include "main/textwin/frmRichModeMenus.h"

#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/menuEntry.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/mdlRichMark.h"
#include "main/textwin/frmRichMode.h"
#include "main/textwin/richModeFormat.h"
#include "main/textwin/splitDocument.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

using namespace Qt::StringLiterals;

RichModeMenus::RichModeMenus(frmRichMode &window) : DocumentMenus(window, u"RichModeMenus"_s), w_(window)
{
    // Made only to keep its place in the format menu before mnuKubu21; it stays hidden and nothing
    // is connected to it.
    mnuStrikethru = Menu_Entry(mnuFormat, u"取り消し線(&S)"_s, "mnuStrikethru");
    mnuFormat->insertAction(mnuKubu21, mnuStrikethru);
    mnuStrikethru->setVisible(false);
}

// --- 書式 ---

void RichModeMenus::setSelColour(const QColor &colour) { w_.RichTextBox1.setSelColor(colour); }

void RichModeMenus::mnuBold_Click() { Rich_ToggleSel(w_.RichTextBox1, RichAttribute::Bold); }

void RichModeMenus::mnuItalic_Click() { Rich_ToggleSel(w_.RichTextBox1, RichAttribute::Italic); }

void RichModeMenus::mnuUnderline_Click() { Rich_ToggleSel(w_.RichTextBox1, RichAttribute::Underline); }

void RichModeMenus::mnuDelFont_Click() { Rich_ClearSelFont(w_.services().config, w_.RichTextBox1); }

// --- 統計表示 ---

TermCheckFigures RichModeMenus::splitFigures() const
{
    // The sums kept by the split document's statistics are passed through unchanged.
    const ParaState &para = w_.splitDocument().para;
    return {para.gvarSumChars, para.gvarSumHits, para.gvarSumIro0,
            para.gvarSumIro1,  para.gvarSumIro2, para.glngSumIro3};
}

// The chooser holds one entry per part, so its count is the part count.
int RichModeMenus::partCount() const { return w_.cmbPara->count(); }

int RichModeMenus::shownPart() const
{
    // Index 0 is part 1; with no entry chosen (index -1) the answer is 0, meaning no part.
    const int index = w_.cmbPara->currentIndex();
    return index >= 0 ? index + 1 : 0;
}

bool RichModeMenus::writeBackShownPart() { return w_.splitDocument().writeBackShownPart(); }

YakugoListSource::PartLoad RichModeMenus::loadPartOccurrences(int part, grid::GridModel &into)
{
    // Maps the split document's load result onto the statistics source's own enum; Missing breaks
    // out to the shared return below.
    switch (w_.splitDocument().loadPartOccurrences(part, into)) {
    case SplitDocument::PartLoad::Loaded: return PartLoad::Loaded;
    case SplitDocument::PartLoad::Unreadable: return PartLoad::Unreadable;
    case SplitDocument::PartLoad::Missing: break;
    }
    return PartLoad::Missing;
}

// --- ﾂｰﾙ ---

bool RichModeMenus::mergeSplitPartsBeforeUnsplit() { return w_.Split_MergeBack(); }

void RichModeMenus::onOptionsApplied(const MainConfig &config)
{
    // The base applies the general options first; then the split label follows the new split size,
    // and the part chooser is hidden.
    DocumentMenus::onOptionsApplied(config);
    w_.Label5->setText(Op_SplitLabel(config.gintDevStrLen()));
    w_.cmbPara->hide();
}

// --- ﾍﾙﾌﾟ ---

void RichModeMenus::mnuAbout_Click()
{
    // After the base shows the About box, the used-term list replaces the occurrence list and is
    // raised to the front.
    DocumentMenus::mnuAbout_Click();
    w_.vaSpread1View->hide();
    w_.vaSpread2View->show();
    w_.vaSpread2View->raise();
}
