#include "main/dialogs/documentWindowScan.h"

#include "main/dialogs/documentWindow.h"

#include <QProgressBar>
#include <QPushButton>

void DocumentWindowScan::scanStarts(int32_t progressMaximum)
{
    window_.ProgressBar1->setRange(0, progressMaximum);
    window_.ProgressBar1->setValue(0);
    steps_.start(progressMaximum);
    window_.Command1->setEnabled(true);
}

void DocumentWindowScan::pump() { window_.pump(); }

ScanStop DocumentWindowScan::stopTest() { return window_.gblnAbort ? ScanStop::Text : ScanStop::None; }

void DocumentWindowScan::progress(int32_t value)
{
    if (value <= window_.ProgressBar1->maximum() && steps_.due(value)) window_.ProgressBar1->setValue(value);
}

void DocumentWindowScan::scanEnded()
{
    window_.ProgressBar1->setValue(window_.ProgressBar1->minimum());
    window_.Command1->setEnabled(false);
}

std::array<bool, 3> DocumentWindowScan::optSelect() const { return window_.listFilter(); }
