// The Word window's side of the occurrence list of one term.
#include "main/wordwin/wordModeUsedList.h"

#include "main/wordwin/mdlWord.h"
#include "platform/wordlayer/view/documentview.h"

#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

WordModeUsedList::WordModeUsedList(frmWordMode &window) : window_(window) {}

WordModeUsedList::~WordModeUsedList() = default;

grid::GridModel &WordModeUsedList::occurrenceList() { return window_.vaSpread1; }

grid::GridModel &WordModeUsedList::termList() { return window_.vaSpread2; }

void WordModeUsedList::showPlace(int32_t paragraph, int32_t start, int32_t length)
{
    wordlayer::Document &doc = window_.gobjWordDoc;
    // A paragraph the document no longer has shows nothing.
    if (paragraph < 1 || paragraph > doc.paragraphCount())
        return;
    const int32_t base = doc.paragraphStart(paragraph - 1);
    doc.range(base + start, base + start + length).select();
    window_.WebBrowser1->setFocus(Qt::OtherFocusReason);
}

bool WordModeUsedList::replaceOccurrence(HitEngine &engine, int32_t row)
{
    wordlayer::Document &doc = window_.gobjWordDoc;
    return Word_ReplaceHit(engine, window_.vaSpread1, row, doc.range());
}

std::array<bool, 3> WordModeUsedList::optSelect() const { return window_.optSelectChoice(); }

bool WordModeUsedList::beginWalk()
{
    guard_ = std::make_unique<frmWordMode::RunGuard>(window_);
    if (!guard_->active()) {
        guard_.reset();
        return false;
    }
    window_.Command1->setEnabled(true);
    return true;
}

void WordModeUsedList::endWalk(const UsedListWalkResult &result)
{
    (void)result;  // the lists on screen are all the Word window keeps
    // Letting go may close the window (a close asked for during the walk); nothing of it is used after.
    guard_.reset();
}

void WordModeUsedList::pump() { window_.pump(); }

bool WordModeUsedList::abortRequested() const { return window_.gblnAbort; }

void WordModeUsedList::clearAbort() { window_.gblnAbort = false; }

void WordModeUsedList::setProgressMaximum(int32_t maximum)
{
    window_.ProgressBar1->setRange(0, std::max(maximum, 1));
}

void WordModeUsedList::setProgressValue(int32_t value)
{
    window_.ProgressBar1->setValue(std::clamp(value, 0, window_.ProgressBar1->maximum()));
}
