// frmCrtDic: the window, its start-up and unload, the list commands, tools and help.

#include "tools/dictbuild/frmCrtDic.h"
#include "tools/dictbuild/internal/windowActions.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/runLock.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridview.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("QV5辞書作成");

}  // namespace

std::unique_ptr<host::InstanceLock> frmCrtDic::lockOneCopy()
{
    auto lock = std::make_unique<host::InstanceLock>(QStringLiteral("DictBuild"));
    if (!lock->acquired())
        return nullptr;
    return lock;
}

std::unique_ptr<frmCrtDic> frmCrtDic::start(CrtDicServices &services, const QString &instDir, const QString &dataDir,
                                            const QStringList &arguments)
{
    return start(services, lockOneCopy(), instDir, dataDir, arguments);
}

std::unique_ptr<frmCrtDic> frmCrtDic::start(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock,
                                            const QString &instDir, const QString &dataDir, const QStringList &arguments)
{
    if (!lock)
        return nullptr;
    std::unique_ptr<frmCrtDic> window(new frmCrtDic(services, std::move(lock)));
    window->Form_Load(instDir, dataDir, arguments);
    return window;
}

frmCrtDic::frmCrtDic(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock)
    : services_(services), lock_(std::move(lock))
{
    setObjectName(QStringLiteral("frmCrtDic"));
    buildControls();
    buildMenus();
    resize(1000, 600);
}

frmCrtDic::~frmCrtDic() { Form_Unload(); }

void frmCrtDic::buildControls()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdAddDic = addToolAction(Toolbar1, QStringLiteral("追加"), QStringLiteral("Excel辞書ｿｰｽ追加"), "cmdAddDic");
    cmdDel = addToolAction(Toolbar1, QStringLiteral("削除"), QStringLiteral("Excel辞書ｿｰｽ削除"), "cmdDel");
    cmdUp = addToolAction(Toolbar1, QStringLiteral("↑"), QStringLiteral("前移動"), "cmdUpDown0");
    cmdDown = addToolAction(Toolbar1, QStringLiteral("↓"), QStringLiteral("後移動"), "cmdUpDown1");
    cmdDupChk = addToolAction(Toolbar1, QStringLiteral("重複"), QStringLiteral("Excel辞書ｿｰｽ重複ﾁｪｯｸ"), "cmdDupChk");
    cmdCrtDic = addToolAction(Toolbar1, QStringLiteral("作成"), QStringLiteral("QV5辞書作成"), "cmdCrtDic");
    Toolbar1->addSeparator();
    chkNoYakugoFlg = new QCheckBox(QStringLiteral("訳語未入力の場合は、自動的に対訳なしへ変換"), Toolbar1);
    chkNoYakugoFlg->setObjectName(QStringLiteral("chkNoYakugoFlg"));
    Toolbar1->addWidget(chkNoYakugoFlg);
    Toolbar1->addWidget(new QLabel(QStringLiteral("  作業者："), Toolbar1));
    txtWorker = new QLineEdit(Toolbar1);
    txtWorker->setObjectName(QStringLiteral("txtWorker"));
    txtWorker->setFixedWidth(160);
    Toolbar1->addWidget(txtWorker);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    vaSpread1View = new grid::GridView(central);
    vaSpread1View->setObjectName(QStringLiteral("vaSpread1"));
    vaSpread1View->setGrid(&vaSpread1);
    layout->addWidget(vaSpread1View, 1);
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *bottom = new QHBoxLayout(Picture1);
    bottom->setContentsMargins(4, 2, 4, 2);
    cmdCancel = new QPushButton(QStringLiteral("中止"), Picture1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(cmdCancel);
    lblNum = new QLabel(Picture1);
    lblSep = new QLabel(Picture1);
    lblCount = new QLabel(Picture1);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblSep->setObjectName(QStringLiteral("lblSep"));
    lblCount->setObjectName(QStringLiteral("lblCount"));
    for (QLabel *label : {lblNum, lblSep, lblCount})
        bottom->addWidget(label);
    bottom->addStretch(1);
    layout->addWidget(Picture1);
    setCentralWidget(central);

    connect(cmdAddDic, &QAction::triggered, this, &frmCrtDic::cmdAddDic_Click);
    connect(cmdDupChk, &QAction::triggered, this, &frmCrtDic::cmdDupChk_Click);
    connect(cmdCrtDic, &QAction::triggered, this, &frmCrtDic::cmdCrtDic_Click);
    connect(cmdDel, &QAction::triggered, this, &frmCrtDic::cmdDel_Click);
    connect(cmdUp, &QAction::triggered, this, [this] { cmdUpDown_Click(0); });
    connect(cmdDown, &QAction::triggered, this, [this] { cmdUpDown_Click(1); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmCrtDic::cmdCancel_Click);
    connect(chkNoYakugoFlg, &QCheckBox::toggled, this, &frmCrtDic::chkNoYakugoFlg_Changed);
    chkNoYakugoFlg->installEventFilter(this);
    connect(vaSpread1View, &grid::GridView::cellClicked, this, &frmCrtDic::vaSpread1_Click);
    connect(vaSpread1View, &grid::GridView::buttonClicked, this, &frmCrtDic::vaSpread1_ButtonClicked);
    connect(vaSpread1View, &grid::GridView::columnWidthChanged, this, &frmCrtDic::vaSpread1_ColWidthChange);

    // The wait is looked up at each step, so that a test may give its own after the start.
    counter = std::make_unique<ProgressCounter>(*lblNum, [this] { processEvents(); },
                                                [this, pause = ProgressCounter::processingWait([this] { processEvents(); })](
                                                    std::chrono::milliseconds duration) {
                                                    if (services_.wait)
                                                        services_.wait(duration);
                                                    else
                                                        pause(duration);
                                                });
}

void frmCrtDic::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuNew = addMenuEntry(file, QStringLiteral("新規作成(&N)"), "mnuNew");
    mnuFileOpen = addMenuEntry(file, QStringLiteral("ﾌｧｲﾙを開く(&O)..."), "mnuFileOpen");
    mnuFileSaveAs = addMenuEntry(file, QStringLiteral("名前を付けてﾌｧｲﾙの保存(&S)..."), "mnuFileSaveAs");
    file->addSeparator();
    mnuPrint = addMenuEntry(file, QStringLiteral("印刷(&P)..."), "mnuPrint");
    file->addSeparator();
    mnuExit = addMenuEntry(file, QStringLiteral("閉じる(&X)"), "mnuExit");
    QMenu *tools = menuBar()->addMenu(QStringLiteral("ﾂｰﾙ(&T)"));
    mnuNewXls = addMenuEntry(tools, QStringLiteral("Excel辞書新規作成(&N)..."), "mnuNewXls");
    QMenu *help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelp = addMenuEntry(help, QStringLiteral("ﾍﾙﾌﾟ(&H)"), "mnuHelp");
    help->addSeparator();
    mnuAbout = addMenuEntry(help, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), "mnuAbout");
    connect(mnuNew, &QAction::triggered, this, &frmCrtDic::mnuNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmCrtDic::mnuFileOpen_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmCrtDic::mnuFileSaveAs_Click);
    connect(mnuPrint, &QAction::triggered, this, &frmCrtDic::mnuPrint_Click);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuNewXls, &QAction::triggered, this, &frmCrtDic::mnuNewXls_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmCrtDic::mnuHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmCrtDic::mnuAbout_Click);
}

void frmCrtDic::Form_Load(const QString &instDir, const QString &dataDir, const QStringList &arguments)
{
    gstrInstDir = instDir.endsWith(u'/') ? instDir : instDir + u'/';
    mstrDataDir = dataDir.endsWith(u'/') ? dataDir : dataDir + u'/';
    mstrTempDir = WorkFolderOf(mstrDataDir);
    gintNoYakugoFlg = 1;
    {
        const QSignalBlocker quiet(chkNoYakugoFlg);
        chkNoYakugoFlg->setChecked(true);
    }
    PrepareWorkFolder(mstrTempDir);
    BuildList_SetUp(vaSpread1);
    // The blank list is what 新規作成 loads back; it cannot be written into a read-only folder, and
    // 新規作成 then only empties the list.
    grid::saveListFile(vaSpread1, BlankListOf(mstrDataDir), SprKindBuildList);
    setListCaption(QStringLiteral("新規"));
    gintSortOrder = 1;
    AddCmdLineRow(arguments);
    for (QLabel *label : {lblNum, lblSep, lblCount})
        label->clear();
    gobjNarrow = Api_NarrowInit();
}

void frmCrtDic::AddCmdLineRow(const QStringList &arguments)
{
    const std::optional<QString> source = CmdLineSource(arguments);
    if (!source)
        return;
    BuildList_AppendSource(vaSpread1, *source, DictionaryOfSource(*source));
    Spr_FitRows(vaSpread1);
}

void frmCrtDic::closeEvent(QCloseEvent *event)
{
    // A run is stopped first; the window closes once the row in progress is done.
    if (running_) {
        gblnAbort = true;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmCrtDic::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (!mstrTempDir.isEmpty())
        EmptyWorkFolder(mstrTempDir);
    gobjNarrow.reset();
}

void frmCrtDic::setListCaption(const QString &name) { setWindowTitle(kTitle + u'(' + name + u')'); }

void frmCrtDic::processEvents()
{
    if (services_.processEvents) {
        services_.processEvents();
        return;
    }
    // Every 15 ms or so is enough for the window to stay responsive; more would slow the runs.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    if (lastPump_ >= 0 && clock.elapsed() - lastPump_ < 15)
        return;
    lastPump_ = clock.elapsed();
    QCoreApplication::processEvents();
}

void frmCrtDic::showMessage(const QString &text)
{
    services_.prompter.ask({text, QStringLiteral("メッセージ"), host::Icon::Error, host::Buttons::Ok});
}

// --- list commands ---

void frmCrtDic::cmdDel_Click() { Spr_DeleteRows(vaSpread1); }

void frmCrtDic::cmdUpDown_Click(int16_t index) { Spr_MoveRow(vaSpread1, index); }

void frmCrtDic::cmdCancel_Click()
{
    gblnAbort = true;
    for (QLabel *label : {lblCount, lblNum, lblSep})
        label->clear();
}

void frmCrtDic::chkNoYakugoFlg_Changed()
{
    gintNoYakugoFlg = chkNoYakugoFlg->isChecked() ? 1 : 0;
    Api_WriteIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), QString::number(gintNoYakugoFlg), gstrIniFile);
}

bool frmCrtDic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chkNoYakugoFlg && event->type() == QEvent::FocusOut)
        chkNoYakugoFlg_Changed();
    return QMainWindow::eventFilter(watched, event);
}

void frmCrtDic::vaSpread1_Click(int32_t col, int32_t row)
{
    if (row != 0)
        return;
    gintSortOrder = gintSortOrder == 1 ? 2 : 1;
    Spr_Sort1Key(vaSpread1, col, gintSortOrder);
}

void frmCrtDic::vaSpread1_ColWidthChange()
{
    grid::RedrawOff off(vaSpread1);
    Spr_FitRows(vaSpread1);
}

// --- tools and help ---

void frmCrtDic::mnuNewXls_Click() { Api_OpenDocument(services_.launcher, gstrInstDir + QStringLiteral("辞書新規作成.XLS")); }

void frmCrtDic::mnuHelp_Click() { Api_OpenDocument(services_.launcher, gstrInstDir + QStringLiteral("help/dictbuild.html")); }

void frmCrtDic::mnuAbout_Click() { Api_RunAbout(services_.launcher, services_.prompter, gstrInstDir); }
