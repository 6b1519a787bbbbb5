#pragma once
// frmKaisetuTool: DictAdmin's start-up window "QV5辞書管理". It searches the dictionary in use by headword
// prefix or lists every standard notation of a language; a row's 解説 starts the explanation pages of
// its entry and 詳細 opens the entry list (one at a time), where records are edited. It builds the code
// tables when it opens and releases them, with the entry list, when it closes.

#include "tools/dictadmin/mdlDef.h"
#include "tools/dictadmin/searchWindow.h"

#include <QPointer>

#include <memory>

#include "tools/dictadmin/frmDicDetail.h"

class frmKaisetuTool final : public SearchWindow {
    Q_OBJECT
public:
    frmKaisetuTool(AdminServices &services, const QString &instDir);
    ~frmKaisetuTool() override;

    void gridButtonClicked(int32_t col, int32_t row) override;

    AdminShared shared;
    // The entry list while it is open.
    frmDicDetail *entryList() const { return detail_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<frmDicDetail> detail_;
};
