// A document window's side of the occurrence list of one term, as both windows lend it.
#include "main/dialogs/documentUsedList.h"

#include <QProgressBar>

#include <algorithm>

// Only the window's vaSpread1 is lent here, so the statistics and the walk count the same rows the
// window shows.
DocumentUsedList::DocumentUsedList(DocumentWindow &window) : window_(window) {}

DocumentUsedList::~DocumentUsedList() = default;

grid::GridModel &DocumentUsedList::occurrenceList() { return window_.vaSpread1; }

grid::GridModel &DocumentUsedList::termList() { return window_.vaSpread2; }

bool DocumentUsedList::beginWalk()
{
    // A guard made while another run holds the window is not active; it is dropped at once, so a
    // later endWalk resets nothing and the walk must not start.
    guard_ = std::make_unique<DocumentWindow::RunGuard>(window_);
    if (!guard_->active()) {
        guard_.reset();
        return false;
    }
    return true;
}

void DocumentUsedList::endWalk(const UsedListWalkResult &result)
{
    (void)result;
    guard_.reset();
}

void DocumentUsedList::pump() { window_.pump(); }

bool DocumentUsedList::abortRequested() const { return window_.gblnAbort; }

void DocumentUsedList::clearAbort() { window_.gblnAbort = false; }

// The maximum is at least 1, so a walk over nothing gets the range 0 to 1 rather than 0 to 0.
void DocumentUsedList::setProgressMaximum(int32_t maximum) { window_.ProgressBar1->setRange(0, std::max(maximum, 1)); }

void DocumentUsedList::setProgressValue(int32_t value)
{
    // With a maximum of 10, a value of 12 shows as 10 and -3 as 0.
    window_.ProgressBar1->setValue(std::clamp(value, 0, window_.ProgressBar1->maximum()));
}
