/*
 * Builds DictAdmin's search window on SearchWindow with five columns, one of them a hidden entry
 * number that both button columns read. The code tables in shared live from construction to
 * destruction. The entry list is a single window tracked by a QPointer, and it is closed and freed
 * together with this one.
 */
#include "tools/dictadmin/frmKaisetuTool.h"

#include "tools/dictadmin/frmDicDetail.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace {

QList<SearchColumnSpec> adminColumns()
{
    // Each entry is caption, width, button and hidden; 標準表記番号 has width 0 and is hidden, yet it
    // holds the number each row's buttons pass on.
    return {{u"詳細"_qs, 6, true},
            {u"見出し語"_qs, 25},
            {u"分野・出典"_qs, 20},
            {u"解説"_qs, 6, true},
            {u"標準表記番号"_qs, 0, false, true}};
}

}  // namespace

frmKaisetuTool::frmKaisetuTool(AdminServices &services, const QString &instDir)
    : SearchWindow(services, instDir, shared.gintSortOrder, adminColumns(), u"辞書変更"_qs, u"dictadmin.html"_qs)
{
    setWindowTitle(u"QV5辞書管理"_qs);
    shared.setInstDir(gstrInstDir);
    shared.buildTables();
}

frmKaisetuTool::~frmKaisetuTool()
{
    // If the entry list is still open, it is deleted here, before the tables of shared it was
    // built with are released.
    delete detail_.data();
    shared.releaseTables();
}

void frmKaisetuTool::gridButtonClicked(int32_t col, int32_t row)
{
    // 解説 sends the row's hidden 標準表記番号 and the chosen language to the detail page generator.
    if (col == Spr_FindCol(vaSpread1, u"解説"_qs)) {
        Api_ShowKaisetu(services_.launcher, services_.prompter, gstrResultExe, txtDicName->text(),
                        Spr_GetText(vaSpread1, Spr_FindCol(vaSpread1, u"標準表記番号"_qs), row), LangFlag());
    } else if (col == Spr_FindCol(vaSpread1, u"詳細"_qs)) {
        // The clicked row becomes the current cell of the grid that is handed to the entry list.
        vaSpread1.setCurrentCell(col, row);
        if (detail_) {
            detail_->raise();
            detail_->activateWindow();
            return;
        }
        detail_ = new frmDicDetail(services_, shared, vaSpread1, txtDicName->text());
        // Because it is deleted on close, the QPointer clears and the next 詳細 press builds a new
        // list.
        detail_->setAttribute(Qt::WA_DeleteOnClose);
        detail_->placeOver(*this);
        detail_->show();
    }
}

void frmKaisetuTool::closeEvent(QCloseEvent *event)
{
    if (detail_) detail_->close();
    event->accept();
}
