#pragma once
// The events of the text window's two lists (documentGrid.h), with the text window's own two steps: an
// occurrence is shown by its place in the box, and both lists are stored to the part files of the part
// shown after every change (part 1 while the box holds the whole document), so that the part chooser
// and the translation statistics see what the user did.

#include "main/dialogs/documentGrid.h"

class frmRichMode;

class RichModeGrid final : public DocumentGrid {
    Q_OBJECT
public:
    explicit RichModeGrid(frmRichMode &window);

    // The part whose files the lists are stored to: the part the box shows, 1 while it holds the whole
    // document.
    int currentPart() const;

protected:
    void showOccurrence(int32_t row) override;
    // A failed store is not reported: the next change stores again, and the lists on screen are whole.
    void listsChanged() override;

private:
    frmRichMode &w_;
};
