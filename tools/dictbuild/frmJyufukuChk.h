#pragma once
// frmJyufukuChk: the duplicate report of one source, "重複チェック結果": one row per headword that a
// language side of the source holds twice or more (DupReportRow), with 閉じる and 印刷. The build list's
// 重複有り button fills it from the source's report file and shows it modally.

#include "platform/grid/gridmodel.h"

#include <QDialog>
#include <QString>

class QAction;
class QToolBar;
struct CrtDicServices;

namespace grid {
class GridView;
}

class frmJyufukuChk : public QDialog {
    Q_OBJECT
public:
    frmJyufukuChk(CrtDicServices &services, QWidget *parent = nullptr);
    ~frmJyufukuChk() override;

    QToolBar *Toolbar1 = nullptr;
    QAction *cmdExit = nullptr;
    QAction *cmdPrint = nullptr;
    // The source whose report is shown; the print header names it.
    QString cmdPrintTag;
    grid::GridModel vaSpread1;
    grid::GridView *vaSpread1View = nullptr;

    // Loads the report file into the grid and fits its rows; false when it cannot be read.
    bool loadReport(const QString &path);

    void cmdExit_Click();
    // The preview of the report in portrait, with the title, the source path, the date and the time.
    void cmdPrint_Click();
    void vaSpread1_ColWidthChange();

    // The print header template in the grid's header codes; its marks take the source path, the date
    // and the time.
    static QString printTemplate();

private:
    CrtDicServices &services_;
};
