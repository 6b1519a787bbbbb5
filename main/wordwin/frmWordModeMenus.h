#pragma once
// The Word window's menus after its file and view menus (documentMenus.h): the format entries act on the
// document's selection (the underline: single, unless all of it is single). The Word window splits
// nothing: the statistics show the run's counters alone.

#include "main/dialogs/documentMenus.h"

class frmWordMode;

class WordModeMenus final : public DocumentMenus {
    Q_OBJECT
public:
    explicit WordModeMenus(frmWordMode &window);

    void mnuBold_Click() override;
    void mnuItalic_Click() override;
    void mnuUnderline_Click() override;
    void mnuDelFont_Click() override;

protected:
    void setSelColour(const QColor &colour) override;

private:
    frmWordMode &w_;
};
