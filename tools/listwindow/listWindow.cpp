// ListWindow: the controls, the menus, the start-up, the list commands, the run lock and closing.

#include "tools/listwindow/listWindow.h"
#include "tools/listwindow/internal/windowActions.h"


#include "common/frmPreview.h"
#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridview.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// The preview dialog lives only for this call and points at the caller's grid. When the
// showPreview hook is set, the hook replaces the modal exec, so a test can inspect the print
// settings without a dialog blocking.
void ListWindowServices::preview(grid::GridModel &grid, QWidget *parent)
{
    frmPreview window(prompter, parent);
    window.gobjCurPrnSpr = &grid;
    if (showPreview)
        showPreview(window);
    else
        window.exec();
}

// When the lock is not acquired it is destroyed here and null is returned, so the caller only ever
// receives a held lock.
std::unique_ptr<host::InstanceLock> ListWindow::lockOneCopy(const QString &program)
{
    auto lock = std::make_unique<host::InstanceLock>(program);
    if (!lock->acquired()) return nullptr;
    return lock;
}

// The window owns the lock for its whole life. Controls are built before menus. txtWorker is
// registered to travel in list files under the caption 作業者 and is the first box printed.
ListWindow::ListWindow(const ListWindowKind &kind, ListWindowServices &services,
                       std::unique_ptr<host::InstanceLock> lock)
    : kind_(kind), shared_(services), lock_(std::move(lock))
{
    setObjectName(kind_.objectName);
    buildControls();
    buildMenus();
    carryInListFile(QStringLiteral("作業者"), txtWorker);
    printedBoxes_ = {txtWorker};
    resize(kind_.size);
}

ListWindow::~ListWindow() = default;

void ListWindow::buildControls()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdAdd = addToolAction(Toolbar1, QStringLiteral("追加"), kind_.addTip, "cmdAdd");
    cmdDel = addToolAction(Toolbar1, QStringLiteral("削除"), kind_.deleteTip, "cmdDel");
    // The index given to cmdUpDown_Click, 0 for up and 1 for down, is passed straight to
    // Spr_MoveRow.
    cmdUp = addToolAction(Toolbar1, QStringLiteral("↑"), QStringLiteral("前移動"), "cmdUpDown0");
    cmdDown = addToolAction(Toolbar1, QStringLiteral("↓"), QStringLiteral("後移動"), "cmdUpDown1");
    // This separator is the anchor addCommand inserts before, so the derived window's commands
    // land after ↑ and ↓ and before the worker box.
    commandsEnd_ = Toolbar1->addSeparator();
    Text4 = new QLabel(kind_.workerCaption, Toolbar1);
    Text4->setObjectName(QStringLiteral("Text4"));
    // The action of the worker caption is the anchor addToolWidget inserts before.
    workerCaption_ = Toolbar1->addWidget(Text4);
    txtWorker = new QLineEdit(Toolbar1);
    txtWorker->setObjectName(QStringLiteral("txtWorker"));
    // The hidden column 作業者 that carries the name holds 60 characters.
    txtWorker->setMaxLength(60);
    txtWorker->setFixedWidth(160);
    Toolbar1->addWidget(txtWorker);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    vaSpread1View = new grid::GridView(central);
    vaSpread1View->setObjectName(QStringLiteral("vaSpread1"));
    // The view shows the window's own vaSpread1 model; the view does not hold the rows.
    vaSpread1View->setGrid(&vaSpread1);
    layout->addWidget(vaSpread1View, 1);
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    bottomRow_ = new QHBoxLayout(Picture1);
    bottomRow_->setContentsMargins(4, 2, 4, 2);
    cmdCancel = new QPushButton(QStringLiteral("中止"), Picture1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottomRow_->addWidget(cmdCancel);
    layout->addWidget(Picture1);
    setCentralWidget(central);

    // The derived window is whole by the time any of these fires.
    connect(cmdAdd, &QAction::triggered, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QAction::triggered, this, &ListWindow::cmdDel_Click);
    connect(cmdUp, &QAction::triggered, this, [this] { cmdUpDown_Click(0); });
    connect(cmdDown, &QAction::triggered, this, [this] { cmdUpDown_Click(1); });
    // 中止 only raises gblnAbort; a running loop must check the flag itself.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(vaSpread1View, &grid::GridView::cellClicked, this, &ListWindow::vaSpread1_Click);
    connect(vaSpread1View, &grid::GridView::columnWidthChanged, this, &ListWindow::vaSpread1_ColWidthChange);
}

void ListWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuNew = addMenuEntry(file, QStringLiteral("新規作成(&N)"), "mnuNew");
    mnuOpen = addMenuEntry(file, QStringLiteral("ﾌｧｲﾙを開く(&O)..."), "mnuOpen");
    mnuSaveAs = addMenuEntry(file, QStringLiteral("名前を付けてﾌｧｲﾙの保存(&S)..."), "mnuSaveAs");
    file->addSeparator();
    mnuPrint = addMenuEntry(file, QStringLiteral("印刷(&P)..."), "mnuPrint");
    file->addSeparator();
    mnuExit = addMenuEntry(file, QStringLiteral("閉じる(&X)"), "mnuExit");
    help_ = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelp = addMenuEntry(help_, QStringLiteral("ﾍﾙﾌﾟ(&H)"), "mnuHelp");
    help_->addSeparator();
    mnuAbout = addMenuEntry(help_, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), "mnuAbout");
    connect(mnuNew, &QAction::triggered, this, &ListWindow::mnuNew_Click);
    connect(mnuOpen, &QAction::triggered, this, &ListWindow::mnuOpen_Click);
    connect(mnuSaveAs, &QAction::triggered, this, &ListWindow::mnuSaveAs_Click);
    connect(mnuPrint, &QAction::triggered, this, &ListWindow::mnuPrint_Click);
    // 閉じる goes through close(), and so through closeEvent, which stops a run instead of closing
    // under it.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuHelp, &QAction::triggered, this, &ListWindow::mnuHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &ListWindow::mnuAbout_Click);
}

QAction *ListWindow::addCommand(const QString &caption, const QString &tip, const char *name)
{
    auto *action = new QAction(caption, Toolbar1);
    action->setToolTip(tip);
    action->setObjectName(QString::fromLatin1(name));
    Toolbar1->insertAction(commandsEnd_, action);
    return action;
}

void ListWindow::addToolWidget(QWidget *widget) { Toolbar1->insertWidget(workerCaption_, widget); }

// Each added menu is inserted before ﾍﾙﾌﾟ, so help always stays last on the menu bar.
QMenu *ListWindow::addMenuBeforeHelp(const QString &title)
{
    auto *menu = new QMenu(title, menuBar());
    menuBar()->insertMenu(help_->menuAction(), menu);
    return menu;
}

void ListWindow::carryInListFile(const QString &caption, QLineEdit *box) { carried_.emplace_back(caption, box); }

// For example, a data folder "/d/" and a list kind of ss1 give "/d/新規.ss1".
QString ListWindow::blankList() const { return mstrDataDir + QStringLiteral("新規.") + kind_.listKind; }

// The folders are stored with a trailing "/" before they are used in blankList and in the help
// path. The result of saving the blank list is not checked.
void ListWindow::loadList(const QString &instDir, const QString &dataDir)
{
    gstrInstDir = instDir.endsWith(u'/') ? instDir : instDir + u'/';
    mstrDataDir = dataDir.endsWith(u'/') ? dataDir : dataDir + u'/';
    kind_.setUp(vaSpread1);
    // The blank list is what 新規作成 loads back; it cannot be written into a read-only folder, and
    // 新規作成 then only empties the list.
    grid::saveListFile(vaSpread1, blankList(), kind_.listKind);
    setListCaption(QStringLiteral("新規"));
    // With gintSortOrder at 1, the first header click switches it to 2 before sorting.
    gintSortOrder = 1;
}

// For example, a kind title "QV5辞書統合" and the name "新規" give "QV5辞書統合(新規)".
void ListWindow::setListCaption(const QString &name) { setWindowTitle(kind_.title + u'(' + name + u')'); }

void ListWindow::showMessage(const QString &text)
{
    shared_.prompter.ask({text, QStringLiteral("メッセージ"), host::Icon::Error, host::Buttons::Ok});
}

// The services' processEvents hook, when set, replaces the window's own pump entirely, so a test
// can act in the middle of a run.
void ListWindow::processEvents()
{
    if (shared_.processEvents) {
        shared_.processEvents();
        return;
    }
    pump_();
}

// --- the run lock and closing ---

void ListWindow::beginRun() { running_ = std::make_unique<RunLock>(*this, *cmdCancel); }

// Releasing the RunLock unlocks the window. A close asked for during the run is replayed on a
// zero-delay timer, so it runs after the run's call returns and closeEvent then finds running_
// empty.
void ListWindow::endRun()
{
    running_.reset();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void ListWindow::closeEvent(QCloseEvent *event)
{
    // A run is stopped first; the window closes once the row in progress is done.
    if (running_) {
        gblnAbort = true;
        closeAfterRun_ = true;
        // Ignoring the event keeps the window open, so close() returns false while a run is in
        // progress.
        event->ignore();
        return;
    }
    // Form_Unload is reached only when no run holds the window.
    Form_Unload();
    event->accept();
}

// --- list commands ---

void ListWindow::cmdDel_Click() { Spr_DeleteRows(vaSpread1); }

void ListWindow::cmdUpDown_Click(int16_t index) { Spr_MoveRow(vaSpread1, index); }

void ListWindow::cmdCancel_Click() { gblnAbort = true; }

// Only clicks on the header row (row 0) sort. The order alternates between 2 and 1, e.g. after
// loadList the first click sorts with 2 and the next with 1.
void ListWindow::vaSpread1_Click(int32_t col, int32_t row)
{
    if (row != 0) return;
    gintSortOrder = gintSortOrder == 1 ? 2 : 1;
    Spr_Sort1Key(vaSpread1, col, gintSortOrder);
}

void ListWindow::vaSpread1_ColWidthChange()
{
    // Redraw stays off while rows are refitted and returns when off leaves scope, so the list
    // repaints once.
    grid::RedrawOff off(vaSpread1);
    Spr_FitRows(vaSpread1);
}

// --- help ---

void ListWindow::mnuHelp_Click() { Api_ShowDocument(shared_.launcher, shared_.prompter, gstrInstDir + kind_.helpPage); }

// gstrInstDir is set only by loadList, so this depends on loadList having run.
void ListWindow::mnuAbout_Click() { Api_RunAbout(shared_.launcher, shared_.prompter, gstrInstDir); }
