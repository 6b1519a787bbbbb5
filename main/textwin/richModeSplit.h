#pragma once
// Inside the text window only: the split workflow (SplitDocument) over the window's document box and
// lists, and the window's side of it (SplitWindow): its pump, stop request, progress bar, part chooser,
// list views, and the split, join and confirmation windows.

#include "main/textwin/frmRichMode.h"
#include "main/textwin/splitDocument.h"

class RichModeSplit final : public SplitWindow {
public:
    explicit RichModeSplit(frmRichMode &window);

    SplitDocument document;

    void pump() override;
    void takePendingInput() override;
    bool abortRequested() const override;
    void clearAbort() override;
    void freezeView() override;
    void setProgressMaximum(int32_t maximum) override;
    void setProgressValue(int32_t value) override;
    QString dictionaryLabel() const override;
    int16_t runKind() const override;
    void scanned(int32_t selOffset, int32_t textChars) override;
    int chooserCount() const override;
    void setChooserParts(int parts) override;
    int chooserIndex() const override;
    void setChooserIndex(int index) override;
    void setChooserVisible(bool visible) override;
    bool chooserVisible() const override;
    void setListVisible(List list, bool visible) override;
    void showCheckLists() override;
    std::unique_ptr<ParaProgress> showSplitProgress() override;
    std::unique_ptr<ParaProgress> showMergeProgress() override;
    int16_t confirmSplit(int32_t parts) override;

private:
    frmRichMode &window_;
};
