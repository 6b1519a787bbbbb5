#pragma once
// The text window's menus after its file and view menus (documentMenus.h), with what the text window
// adds: the format entries on the box's selection and a hidden 取り消し線, the split sums in the term
// check statistics, the split parts in the translation statistics, the parts joined back before the
// options dialog turns splitting off, the split label after its OK, and the used-term list brought to
// the front after the About box.

#include "main/dialogs/documentMenus.h"

class frmRichMode;

class RichModeMenus final : public DocumentMenus {
    Q_OBJECT
public:
    explicit RichModeMenus(frmRichMode &window);

    QAction *mnuStrikethru = nullptr;  // 取り消し線(&S), hidden, no action

    void mnuBold_Click() override;
    void mnuItalic_Click() override;
    void mnuUnderline_Click() override;
    void mnuDelFont_Click() override;
    void mnuAbout_Click() override;

    // OptionsObserver
    bool mergeSplitPartsBeforeUnsplit() override;
    void onOptionsApplied(const MainConfig &config) override;

    // YakugoListSource
    int partCount() const override;
    int shownPart() const override;
    bool writeBackShownPart() override;
    PartLoad loadPartOccurrences(int part, grid::GridModel &into) override;

protected:
    void setSelColour(const QColor &colour) override;
    TermCheckFigures splitFigures() const override;

private:
    frmRichMode &w_;
};
