#pragma once
// frmDicDetail: DictAdmin's entry list "見出し語詳細一覧", every record of one entry number with its codes
// shown as labels. It pages to the entry number below or above (staying on its entry when that number
// has no records), opens the explanation page of a row, and adds, updates or deletes single records
// through the record editor; the list is read again 100 ms after each of these.

#include "tools/dictadmin/adminServices.h"
#include "tools/dictadmin/mdlDef.h"

#include "common/mdlBtr.h"
#include "platform/grid/gridmodel.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <array>

class QAction;
class QMenu;
class QPushButton;
class QToolBar;

namespace grid {
class GridView;
}

class frmDicDetail final : public QMainWindow {
    Q_OBJECT
public:
    // Takes the entry number from the 標準表記番号 cell of the search grid's current row.
    frmDicDetail(AdminServices &services, AdminShared &shared, grid::GridModel &searchGrid, const QString &dicPath);
    ~frmDicDetail() override;

    // The timer's event: reads the current entry's records (falling back to the previous entry).
    void loadList();
    // 前ﾍﾟｰｼﾞ (index 0) and 次ﾍﾟｰｼﾞ (index 1).
    void movePage(int index);
    // 追加 (0), 更新 (1), 削除 (2).
    void editRecord(int index);
    void gridButtonClicked(int32_t col, int32_t row);
    void headerClicked(int32_t col);

    // Places the window over owner's window, whole on owner's screen.
    void placeOver(const QWidget &owner);

    QString currentNo() const { return currentNo_; }
    QString dicPath() const { return dicPath_; }

    QToolBar *Toolbar1 = nullptr;
    std::array<QPushButton *, 2> cmdAction{};
    std::array<QPushButton *, 3> cmdDbMent{};
    QPushButton *cmdExit = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuExit = nullptr;
    QTimer Timer1;
    grid::GridModel vaSpread1;
    grid::GridView *gridView = nullptr;

private:
    // Widens every shown column whose caption would be cut, and the window with them.
    void fitColumnsToCaptions();
    // Widens the column to at least pixels; never narrows it.
    void widenColumn(int32_t col, int pixels);

    AdminServices &services_;
    AdminShared &shared_;
    QString currentNo_, previousNo_, dicPath_;
    PosBlock pos_;
};
