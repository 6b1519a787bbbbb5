#pragma once
// The Word window's part in its runs: its progress bar (by paragraphs in the scans, by rows in the
// unification), its stop button, its pump and its list filter.

#include "main/engine/irowakeRun.h"
#include "main/engine/progressSteps.h"
#include "main/wordwin/frmWordMode.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

class WordWindowScan final : public IrowakeWindow {
public:
    explicit WordWindowScan(frmWordMode &window) : window_(window) {}

    void scanStarts(int32_t progressMaximum) override
    {
        window_.ProgressBar1->setRange(0, progressMaximum);
        window_.ProgressBar1->setValue(0);
        steps_.start(progressMaximum);
        window_.Command1->setEnabled(true);
    }
    void pump() override { window_.pump(); }
    ScanStop stopTest() override { return window_.gblnAbort ? ScanStop::Text : ScanStop::None; }
    void progress(int32_t value) override
    {
        if (value <= window_.ProgressBar1->maximum() && steps_.due(value))
            window_.ProgressBar1->setValue(value);
    }
    void scanEnded() override
    {
        window_.ProgressBar1->setValue(window_.ProgressBar1->minimum());
        window_.Command1->setEnabled(false);
    }
    std::array<bool, 3> optSelect() const override
    {
        return {window_.optSelect[0]->isChecked(), window_.optSelect[1]->isChecked(),
                window_.optSelect[2]->isChecked()};
    }

private:
    frmWordMode &window_;
    ProgressSteps steps_;
};

