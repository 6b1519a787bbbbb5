// The text window's split workflow: the term check over parts, the part chooser, and the part in the
// box written back and merged back (SplitDocument), with the window's controls behind SplitWindow.
#include "main/textwin/richModeSplit.h"

#include "main/config/mainServices.h"
#include "main/dialogs/statusLabel.h"
#include "main/textwin/frmMain.h"
#include "main/textwin/frmMerge.h"
#include "main/textwin/frmStartMes.h"
#include "platform/grid/gridview.h"

#include <QComboBox>
#include <QProgressBar>
#include <QSignalBlocker>

#include <algorithm>

// document is declared before window_ and is built first, so it is given the window argument and
// never window_. It gets this object as its SplitWindow.
RichModeSplit::RichModeSplit(frmRichMode &window)
    : document(window.services().engine, window.runPrompter(), window.RichTextBox1, window.vaSpread1, window.vaSpread2,
               *this),
      window_(window)
{
}

void RichModeSplit::pump() { window_.pump(); }

void RichModeSplit::takePendingInput() { window_.takePendingInput(); }

bool RichModeSplit::abortRequested() const { return window_.gblnAbort; }

void RichModeSplit::clearAbort() { window_.gblnAbort = false; }

void RichModeSplit::freezeView() { window_.freezeRunView(); }

// A maximum below 1 becomes 1, so a run with 0 parts still has a bar range of 0 to 1.
void RichModeSplit::setProgressMaximum(int32_t maximum) { window_.ProgressBar1->setRange(0, std::max(maximum, 1)); }

void RichModeSplit::setProgressValue(int32_t value)
{
    // Values outside the bar's range are held to it: with a maximum of 5, a value of 7 shows 5 and
    // -1 shows 0.
    window_.ProgressBar1->setValue(std::clamp(value, 0, window_.ProgressBar1->maximum()));
}

QString RichModeSplit::dictionaryLabel() const { return window_.Label1->text(); }

int16_t RichModeSplit::runKind() const { return window_.gintRunKind; }

// The offset and character count of the scanned part are kept in the window, as Irowake1 keeps
// those of its own run.
void RichModeSplit::scanned(int32_t selOffset, int32_t textChars)
{
    window_.glngSelOffset = selOffset;
    window_.glngTextChars = textChars;
}

int RichModeSplit::chooserCount() const { return window_.cmbPara->count(); }

// The items become the numbers 1 to parts, with none current, under a signal blocker. A parts of 0
// leaves the chooser empty.
void RichModeSplit::setChooserParts(int parts)
{
    const QSignalBlocker quiet(window_.cmbPara);
    window_.cmbPara->clear();
    for (int k = 1; k <= parts; ++k) window_.cmbPara->addItem(QString::number(k));
    window_.cmbPara->setCurrentIndex(-1);
}

int RichModeSplit::chooserIndex() const { return window_.cmbPara->currentIndex(); }

// This is set quietly as well: only the user's activated choice reaches cmbPara_Click.
void RichModeSplit::setChooserIndex(int index)
{
    const QSignalBlocker quiet(window_.cmbPara);
    window_.cmbPara->setCurrentIndex(index);
}

void RichModeSplit::setChooserVisible(bool visible) { window_.cmbPara->setVisible(visible); }

// This uses isHidden and not isVisible, so the answer does not depend on whether the window itself
// is shown.
bool RichModeSplit::chooserVisible() const { return !window_.cmbPara->isHidden(); }

void RichModeSplit::setListVisible(List list, bool visible)
{
    (list == List::Occurrences ? window_.vaSpread1View : window_.vaSpread2View)->setVisible(visible);
}

void RichModeSplit::showCheckLists()
{
    window_.vaSpread1View->show();
    window_.vaSpread2View->show();
    window_.vaSpread2View->raise();
}

// The caller owns the returned window. It pumps through the text window and has the text window as
// its parent.
std::unique_ptr<ParaProgress> RichModeSplit::showSplitProgress()
{
    auto form = std::make_unique<frmMain>([this] { window_.pump(); }, &window_);
    form->show();
    return form;
}

// Unlike the split window, the merge window is made without the text window as parent.
std::unique_ptr<ParaProgress> RichModeSplit::showMergeProgress()
{
    auto form = std::make_unique<frmMerge>([this] { window_.pump(); });
    form->show();
    return form;
}

// The confirmation window lives only for this question, and confirm's answer is passed on
// unchanged.
int16_t RichModeSplit::confirmSplit(int32_t parts)
{
    frmStartMes form(&window_);
    return form.confirm(parts);
}

// --- the window's side ---

void frmRichMode::initSplit()
{
    // Every split call below goes through split_, so the workflow must exist before any of them.
    split_ = std::make_unique<RichModeSplit>(*this);
    // A choice of the user's; the workflow's own fills and choices are made without the event.
    connect(cmbPara, &QComboBox::activated, this, [this] { cmbPara_Click(); });
}

DocumentWindow::RunGuard frmRichMode::splitRunGuard(RunGuard::ViewFreeze freeze)
{
    // A stop request during a split run is handed to the document to answer. freeze says when the
    // view stops following the box.
    return RunGuard(
        *this, [this] { split_->document.answerStopRequest(); }, freeze);
}

void frmRichMode::Irowake2()
{
    // The preparation only reads the box: the view follows it until a part is loaded.
    const RunGuard guard = splitRunGuard(RunGuard::ViewFreeze::AtFirstChange);
    // When the guard does not become active, the split check does not start.
    if (!guard.active()) return;
    split_->document.Irowake2();
}

void frmRichMode::cmbPara_Click()
{
    // A choice made while a run works is ignored. currentIndex is -1 when nothing is chosen.
    if (isRunning()) return;
    split_->document.cmbPara_Click(cmbPara->currentIndex());
}

bool frmRichMode::Split_WriteBackShownPart() { return split_->document.writeBackShownPart(); }

bool frmRichMode::Split_MergeBack(bool tellUser) { return split_->document.mergeBack(tellUser); }

// The file menu, the run and the labels all reach this same workflow object, so they share its
// part state.
SplitDocument &frmRichMode::splitDocument() { return split_->document; }
