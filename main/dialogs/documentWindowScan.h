#pragma once
// A document window's part in its runs: its progress bar, its stop test, its pump and its list filter
// (中止 is the run guard's: on for the whole run).

#include "main/engine/irowakeRun.h"
#include "main/engine/progressSteps.h"

class DocumentWindow;

class DocumentWindowScan final : public IrowakeWindow {
public:
    explicit DocumentWindowScan(DocumentWindow &window) : window_(window) {}

    void scanStarts(int32_t progressMaximum) override;
    void pump() override;
    ScanStop stopTest() override;
    void progress(int32_t value) override;
    void scanEnded() override;
    std::array<bool, 3> optSelect() const override;

private:
    DocumentWindow &window_;
    ProgressSteps steps_;
};
