// frmJyufukuChk: the duplicate report window.

#include "tools/dictbuild/frmJyufukuChk.h"

#include "tools/dictbuild/dupCheck.h"
#include "tools/dictbuild/frmCrtDic.h"

#include "common/mdlPrn.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

// services_ supplies the clock for the print header and the preview.
frmJyufukuChk::frmJyufukuChk(CrtDicServices &services, QWidget *parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("frmJyufukuChk"));
    setWindowTitle(QStringLiteral("重複チェック結果"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdExit = Toolbar1->addAction(QStringLiteral("閉じる"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdPrint = Toolbar1->addAction(QStringLiteral("印刷"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    layout->addWidget(Toolbar1);
    // The report columns are set up before the view is attached to the grid.
    DupReport_SetUp(vaSpread1);
    vaSpread1View = new grid::GridView(this);
    vaSpread1View->setObjectName(QStringLiteral("vaSpread1"));
    vaSpread1View->setGrid(&vaSpread1);
    layout->addWidget(vaSpread1View, 1);
    connect(cmdExit, &QAction::triggered, this, &frmJyufukuChk::cmdExit_Click);
    connect(cmdPrint, &QAction::triggered, this, &frmJyufukuChk::cmdPrint_Click);
    connect(vaSpread1View, &grid::GridView::columnWidthChanged, this, &frmJyufukuChk::vaSpread1_ColWidthChange);
    resize(760, 480);
}

frmJyufukuChk::~frmJyufukuChk() = default;

// Prn_FillTemplate fills the three "?" marks in order: the Excel dictionary name, the date, the
// time.
QString frmJyufukuChk::printTemplate()
{
    return QStringLiteral(
        "/fn\"標準明朝\"/fz\"16\"/cQV5辞書重複チェック/fz\"9\"/n/n/lExcel辞書名：  ?    /r作成日付：  ?/n"
        "/r作成時間：  ?  /n");
}

bool frmJyufukuChk::loadReport(const QString &path)
{
    // A file that fails to load returns false, and the rows are not refitted.
    if (!grid::loadTabFile(vaSpread1, path)) return false;
    Spr_FitRows(vaSpread1);
    return true;
}

void frmJyufukuChk::cmdExit_Click() { close(); }

void frmJyufukuChk::cmdPrint_Click()
{
    const QDateTime now = services_.now();
    // One pass over the marks: a source path holding "?" or "/" prints as it stands.
    const QString header =
        Prn_FillTemplate(printTemplate(), {cmdPrintTag, now.date().toString(QStringLiteral("yyyy/MM/dd")),
                                           now.time().toString(QStringLiteral("HH:mm:ss"))});
    Prn_Setup(vaSpread1, header, QStringLiteral("/n/c/p"));
    vaSpread1.printSettings().orientation = grid::PageOrientation::Portrait;
    // The services show the preview, so the window does not open it itself.
    services_.preview(vaSpread1, this);
}

void frmJyufukuChk::vaSpread1_ColWidthChange()
{
    // Refits the row heights to the new column width with redraw held off.
    grid::RedrawOff off(vaSpread1);
    Spr_FitRows(vaSpread1);
}
