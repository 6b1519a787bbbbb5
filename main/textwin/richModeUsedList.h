#pragma once
// Inside the text window only: what the occurrence list of one term (frmUsedList) borrows of the
// window: its lists and the places of its box, its run lock for the word-by-word replacement, its pump,
// stop request and progress bar, and the split totals while the lists on show are a part's.

#include "main/dialogs/usedListRun.h"
#include "main/textwin/frmRichMode.h"

#include <memory>

class RichModeUsedList final : public UsedListDocument {
public:
    explicit RichModeUsedList(frmRichMode &window);
    ~RichModeUsedList() override;

    grid::GridModel &occurrenceList() override;
    grid::GridModel &termList() override;
    DocWindow window() const override { return DocWindow::Text; }
    void showPlace(int32_t paragraph, int32_t start, int32_t length) override;
    bool replaceOccurrence(HitEngine &engine, int32_t row) override;
    SplitClassSums splitClassSums() override;
    bool beginWalk() override;
    void endWalk(const UsedListWalkResult &result) override;
    void pump() override;
    bool abortRequested() const override;
    void clearAbort() override;
    void setProgressMaximum(int32_t maximum) override;
    void setProgressValue(int32_t value) override;

private:
    // The walk changed the lists (and the text of a part): their files follow, as after any list edit.
    void storeWalk(const UsedListWalkResult &result);

    frmRichMode &window_;
    std::unique_ptr<frmRichMode::RunGuard> guard_;  // held from beginWalk to endWalk
};
