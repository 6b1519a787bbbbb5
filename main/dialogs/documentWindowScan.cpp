/*
 * Connects a DocumentWindow to a run. The run starts the progress bar, reports progress, pumps
 * events and polls the window's gblnAbort flag, and at the end the bar is reset to empty.
 */
#include "main/dialogs/documentWindowScan.h"

#include "main/dialogs/documentWindow.h"

#include <QProgressBar>

void DocumentWindowScan::scanStarts(int32_t progressMaximum)
{
    window_.ProgressBar1->setRange(0, progressMaximum);
    window_.ProgressBar1->setValue(0);
    steps_.start(progressMaximum);
}

void DocumentWindowScan::pump() { window_.pump(); }

ScanStop DocumentWindowScan::stopTest() { return window_.gblnAbort ? ScanStop::Text : ScanStop::None; }

void DocumentWindowScan::progress(int32_t value)
{
    // A value past the bar's maximum is dropped, and of the rest only those steps_ reports as due
    // are drawn.
    if (value <= window_.ProgressBar1->maximum() && steps_.due(value)) window_.ProgressBar1->setValue(value);
}

void DocumentWindowScan::scanEnded() { window_.ProgressBar1->setValue(window_.ProgressBar1->minimum()); }

std::array<bool, 3> DocumentWindowScan::optSelect() const { return window_.listFilter(); }
