#pragma once
// Inside the text window only: what the occurrence list of one term (frmUsedList) borrows of the
// window beyond what every document window lends (documentUsedList.h): the places of its box, its
// replacement of an occurrence, the split totals while the lists on show are a part's, and the part
// files kept after a walk.

#include "main/dialogs/documentUsedList.h"
#include "main/textwin/frmRichMode.h"

class RichModeUsedList final : public DocumentUsedList {
public:
    explicit RichModeUsedList(frmRichMode &window);

    void showPlace(int32_t paragraph, int32_t start, int32_t length) override;
    bool replaceOccurrence(HitEngine &engine, int32_t row) override;
    SplitClassSums splitClassSums() override;
    void endWalk(const UsedListWalkResult &result) override;

private:
    // The walk changed the lists (and the text of a part): their files follow, as after any list edit.
    void storeWalk(const UsedListWalkResult &result);

    frmRichMode &window_;
};
