#pragma once
// frmKD4: kd4's only window, the search window reduced to looking terms up in the glossary's
// dictionaries: each row shows the headword and the standard and term number of its entry, and 解説
// starts the explanation pages. While a search runs, the red label "[検索中...]" shows.

#include "tools/dictadmin/searchWindow.h"

class frmKD4 final : public SearchWindow {
    Q_OBJECT
public:
    frmKD4(AdminServices &services, const QString &instDir);

    void gridButtonClicked(int32_t col, int32_t row) override;

    // The title that heads the caption.
    static QString glossaryTitle();

    QLabel *lblKensaku = nullptr;

protected:
    // Always the glossary's dictionary folder, whatever dictionary is in use.
    QString pickerStart() override;
    void searchStarted() override;
    void searchEnded() override;

private:
    // The sort order of this window alone: kd4 has no entry list to share it with.
    int16_t sortOrder_ = 0;
};
