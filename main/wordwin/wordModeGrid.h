#pragma once
// The events of the Word window's two lists (documentGrid.h): an occurrence is shown by selecting it in
// the document (its paragraph's current start plus 開始位置).

#include "main/dialogs/documentGrid.h"

class frmWordMode;

class WordModeGrid final : public DocumentGrid {
    Q_OBJECT
public:
    explicit WordModeGrid(frmWordMode &window);

protected:
    void showOccurrence(int32_t row) override;

private:
    frmWordMode &w_;
};
