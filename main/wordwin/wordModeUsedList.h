#pragma once
// Inside the Word window only: what the occurrence list of one term (frmUsedList) borrows of the
// window beyond what every document window lends (documentUsedList.h): the display of a place in its
// document and its replacement of an occurrence (Word_ReplaceHit). The Word window keeps no split
// totals.

#include "main/dialogs/documentUsedList.h"
#include "main/wordwin/frmWordMode.h"

class WordModeUsedList final : public DocumentUsedList {
public:
    explicit WordModeUsedList(frmWordMode &window);

    // Selects the place in the document and gives the document pane the focus, so that the selection
    // shows; the list takes the focus back itself.
    void showPlace(int32_t paragraph, int32_t start, int32_t length) override;
    bool replaceOccurrence(HitEngine &engine, int32_t row) override;

private:
    frmWordMode &window_;
};
