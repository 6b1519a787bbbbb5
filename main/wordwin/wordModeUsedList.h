#pragma once
// Inside the Word window only: what the occurrence list of one term (frmUsedList) borrows of the
// window: its lists, the display of a place in its document, its replacement of an occurrence
// (Word_ReplaceHit), its run lock for the word-by-word replacement, its pump, stop request, progress
// bar and list filter. The Word window keeps no split totals.

#include "main/dialogs/usedListRun.h"
#include "main/wordwin/frmWordMode.h"

#include <memory>

class WordModeUsedList final : public UsedListDocument {
public:
    explicit WordModeUsedList(frmWordMode &window);
    ~WordModeUsedList() override;

    DocWindow window() const override { return DocWindow::Word; }
    grid::GridModel &occurrenceList() override;
    grid::GridModel &termList() override;
    // Selects the place in the document and gives the document pane the focus, so that the selection
    // shows; the list takes the focus back itself.
    void showPlace(int32_t paragraph, int32_t start, int32_t length) override;
    bool replaceOccurrence(HitEngine &engine, int32_t row) override;
    std::array<bool, 3> optSelect() const override;
    bool beginWalk() override;
    void endWalk(const UsedListWalkResult &result) override;
    void pump() override;
    bool abortRequested() const override;
    void clearAbort() override;
    void setProgressMaximum(int32_t maximum) override;
    void setProgressValue(int32_t value) override;

private:
    frmWordMode &window_;
    std::unique_ptr<frmWordMode::RunGuard> guard_;  // held from beginWalk to endWalk
};
