#pragma once
// What the occurrence list of one term (frmUsedList) borrows of a document window, as far as both
// windows lend it alike: its lists, its run lock for the word-by-word replacement, its pump, stop
// request and progress bar, and its list filter. Each window adds its own kind, the display of a place
// in its document and its replacement of an occurrence.

#include "main/dialogs/documentWindow.h"
#include "main/dialogs/usedListRun.h"

#include <memory>

class DocumentUsedList : public UsedListDocument {
public:
    explicit DocumentUsedList(DocumentWindow &window);
    ~DocumentUsedList() override;

    DocWindow window() const override { return window_.kind(); }
    grid::GridModel &occurrenceList() override;
    grid::GridModel &termList() override;
    std::array<bool, 3> optSelect() const override { return window_.listFilter(); }
    bool beginWalk() override;
    host::Prompter *walkPrompter() override { return &window_.reportPrompter(); }
    // Lets go of the window; letting go may close it (a close asked for during the walk), so nothing of
    // the window is used after.
    void endWalk(const UsedListWalkResult &result) override;
    void pump() override;
    bool abortRequested() const override;
    void clearAbort() override;
    void setProgressMaximum(int32_t maximum) override;
    void setProgressValue(int32_t value) override;

private:
    DocumentWindow &window_;
    std::unique_ptr<DocumentWindow::RunGuard> guard_;  // held from beginWalk to endWalk
};
