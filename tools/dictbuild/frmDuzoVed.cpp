// frmDuzoVed: the window, its start-up, the list commands, the target choice, help and About.

#include "tools/dictbuild/frmDuzoVed.h"
#include "tools/dictbuild/internal/windowActions.h"

#include "tools/dictbuild/mergeList.h"
#include "tools/dictbuild/runLock.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "platform/grid/gridview.h"
#include "platform/host/file_dialog.h"
#include "platform/host/instance.h"
#include "platform/host/prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace mergelist;

namespace {

// The caption starts with this; setListCaption adds the list name in parentheses, so a new list
// reads "QV5辞書統合(新規)".
const QString kTitle = QStringLiteral("QV5辞書統合");
// The ini section under which 追加 keeps SRC_FILEPATH and 指定 keeps DES_FILEPATH in gstrIniFile.
const QString kSection = QStringLiteral("DUZOVED");
// The 追加 and 指定 dialogs share this filter.
const QString kDicFilter = QStringLiteral("QV5辞書ファイル(*.qv5)|*.qv5");

}  // namespace

// Returns null instead of a lock that was not acquired, so callers test only for null; the window
// then keeps the lock in lock_ for its whole life.
std::unique_ptr<host::InstanceLock> frmDuzoVed::lockOneCopy()
{
    auto lock = std::make_unique<host::InstanceLock>(QStringLiteral("DictMerge"));
    if (!lock->acquired())
        return nullptr;
    return lock;
}

// The same start-up, taking the lock here; the overload below accepts a lock made by the caller.
std::unique_ptr<frmDuzoVed> frmDuzoVed::start(DuzoVedServices &services, const QString &instDir, const QString &dataDir)
{
    return start(services, lockOneCopy(), instDir, dataDir);
}

std::unique_ptr<frmDuzoVed> frmDuzoVed::start(DuzoVedServices &services, std::unique_ptr<host::InstanceLock> lock,
                                              const QString &instDir, const QString &dataDir)
{
    // Refusing before the window exists means Form_Load never runs, so the blank list in the data
    // folder is not rewritten while another copy holds the lock.
    if (!lock)
        return nullptr;
    // Plain new rather than make_unique, because the constructor is private.
    std::unique_ptr<frmDuzoVed> window(new frmDuzoVed(services, std::move(lock)));
    // Runs once the constructor has built the grid and controls; until it does, gstrInstDir and
    // mstrDataDir are empty.
    window->Form_Load(instDir, dataDir);
    return window;
}

frmDuzoVed::frmDuzoVed(DuzoVedServices &services, std::unique_ptr<host::InstanceLock> lock)
    : services_(services), lock_(std::move(lock))
{
    setObjectName(QStringLiteral("frmDuzoVed"));
    buildControls();
    buildMenus();
    resize(900, 560);
}

// Defined here rather than in the header, where RunLock and RunPump are only declared, because
// destroying their unique_ptr members needs the complete types.
frmDuzoVed::~frmDuzoVed() = default;

void frmDuzoVed::buildControls()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdAdd = addToolAction(Toolbar1, QStringLiteral("追加"), QStringLiteral("統合元QV5辞書名追加"), "cmdAdd");
    cmdDel = addToolAction(Toolbar1, QStringLiteral("削除"), QStringLiteral("統合元QV5辞書名削除"), "cmdDel");
    // The object names cmdUpDown0 and cmdUpDown1 carry the index that the two actions pass to
    // cmdUpDown_Click.
    cmdUp = addToolAction(Toolbar1, QStringLiteral("↑"), QStringLiteral("前移動"), "cmdUpDown0");
    cmdDown = addToolAction(Toolbar1, QStringLiteral("↓"), QStringLiteral("後移動"), "cmdUpDown1");
    cmdChange = addToolAction(Toolbar1, QStringLiteral("指定"), QStringLiteral("統合先QV5辞書名指定"), "cmdChange");
    cmdStart = addToolAction(Toolbar1, QStringLiteral("統合"), QStringLiteral("QV5辞書統合"), "cmdStart");
    Toolbar1->addSeparator();
    Text4 = new QLabel(QStringLiteral("作業者："), Toolbar1);
    Text4->setObjectName(QStringLiteral("Text4"));
    Toolbar1->addWidget(Text4);
    txtWorker = new QLineEdit(Toolbar1);
    txtWorker->setObjectName(QStringLiteral("txtWorker"));
    // mnuSaveAs_Click copies this text into the 作業者 column, and the print header prints it.
    txtWorker->setMaxLength(60);
    txtWorker->setFixedWidth(160);
    Toolbar1->addWidget(txtWorker);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    vaSpread1View = new grid::GridView(central);
    vaSpread1View->setObjectName(QStringLiteral("vaSpread1"));
    // The view draws the window's own model through a pointer; every list command edits vaSpread1,
    // never the view.
    vaSpread1View->setGrid(&vaSpread1);
    // A stretch of 1 gives the grid all spare height, while the bottom strip keeps only what it
    // needs.
    layout->addWidget(vaSpread1View, 1);
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *bottom = new QHBoxLayout(Picture1);
    bottom->setContentsMargins(4, 2, 4, 2);
    cmdCancel = new QPushButton(QStringLiteral("中止"), Picture1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(cmdCancel);
    ProgressBar1 = new QProgressBar(Picture1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // A range of 1 to 1 rather than 0 to 0, which Qt draws as a busy bar; the bar stays still
    // until the merge's progress hook sets a real range.
    ProgressBar1->setRange(1, 1);
    bottom->addWidget(ProgressBar1, 1);
    Label1 = new QLabel(QStringLiteral("統合先QV5辞書名："), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    bottom->addWidget(Label1);
    txtDicName = new QLineEdit(Picture1);
    txtDicName->setObjectName(QStringLiteral("txtDicName"));
    txtDicName->setMaxLength(256);
    // The button face behind the path says it is mostly chosen with 指定, though it may be typed.
    txtDicName->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    // The window filters the box's events, so eventFilter can refresh its tip before it shows.
    txtDicName->installEventFilter(this);
    bottom->addWidget(txtDicName, 2);
    layout->addWidget(Picture1);
    setCentralWidget(central);

    connect(cmdAdd, &QAction::triggered, this, &frmDuzoVed::cmdAdd_Click);
    connect(cmdDel, &QAction::triggered, this, &frmDuzoVed::cmdDel_Click);
    // 0 moves the selected row up and 1 moves it down.
    connect(cmdUp, &QAction::triggered, this, [this] { cmdUpDown_Click(0); });
    connect(cmdDown, &QAction::triggered, this, [this] { cmdUpDown_Click(1); });
    connect(cmdChange, &QAction::triggered, this, &frmDuzoVed::cmdChange_Click);
    connect(cmdStart, &QAction::triggered, this, &frmDuzoVed::cmdStart_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDuzoVed::cmdCancel_Click);
    // Only a click on a caption (row 0) does anything: it sorts.
    connect(vaSpread1View, &grid::GridView::cellClicked, this, &frmDuzoVed::vaSpread1_Click);
    connect(vaSpread1View, &grid::GridView::columnWidthChanged, this, &frmDuzoVed::vaSpread1_ColWidthChange);
}

void frmDuzoVed::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuNew = addMenuEntry(file, QStringLiteral("新規作成(&N)"), "mnuNew");
    mnuOpen = addMenuEntry(file, QStringLiteral("ﾌｧｲﾙを開く(&O)..."), "mnuOpen");
    mnuSaveAs = addMenuEntry(file, QStringLiteral("名前を付けてﾌｧｲﾙの保存(&S)..."), "mnuSaveAs");
    file->addSeparator();
    mnuPrint = addMenuEntry(file, QStringLiteral("印刷(&P)..."), "mnuPrint");
    file->addSeparator();
    mnuExit = addMenuEntry(file, QStringLiteral("閉じる(&X)"), "mnuExit");
    QMenu *help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelp = addMenuEntry(help, QStringLiteral("ﾍﾙﾌﾟ(&H)"), "mnuHelp");
    help->addSeparator();
    mnuAbout = addMenuEntry(help, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), "mnuAbout");
    connect(mnuNew, &QAction::triggered, this, &frmDuzoVed::mnuNew_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmDuzoVed::mnuOpen_Click);
    connect(mnuSaveAs, &QAction::triggered, this, &frmDuzoVed::mnuSaveAs_Click);
    connect(mnuPrint, &QAction::triggered, this, &frmDuzoVed::mnuPrint_Click);
    // Goes through closeEvent, so 閉じる during a merge stops the merge first.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuHelp, &QAction::triggered, this, &frmDuzoVed::mnuHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmDuzoVed::mnuAbout_Click);
}

void frmDuzoVed::Form_Load(const QString &instDir, const QString &dataDir)
{
    // A slash is added when missing, so that "C:/QV5" becomes "C:/QV5/" and later paths such as
    // gstrInstDir + "help/dictmerge.html" join correctly.
    gstrInstDir = instDir.endsWith(u'/') ? instDir : instDir + u'/';
    mstrDataDir = dataDir.endsWith(u'/') ? dataDir : dataDir + u'/';
    // The columns are set up first, so the blank list saved next carries them.
    MergeList_SetUp(vaSpread1);
    // The blank list is what 新規作成 loads back; it cannot be written into a read-only folder, and
    // 新規作成 then only empties the list.
    grid::saveListFile(vaSpread1, BlankMergeListOf(mstrDataDir), SprKindMergeList);
    setListCaption(QStringLiteral("新規"));
    // The first caption click toggles this, so it sorts with order 2.
    gintSortOrder = 1;
}

void frmDuzoVed::setListCaption(const QString &name) { setWindowTitle(kTitle + u'(' + name + u')'); }

// The only button is OK, and the answer is not used.
void frmDuzoVed::showMessage(const QString &text)
{
    services_.prompter.ask({text, QStringLiteral("メッセージ"), host::Icon::Error, host::Buttons::Ok});
}

void frmDuzoVed::closeEvent(QCloseEvent *event)
{
    // A merge is stopped first; the window closes once the row in progress is done.
    if (running_) {
        // The merge run watches this flag; when it returns, cmdStart_Click sees closeAfterRun_ and
        // posts the close.
        gblnAbort = true;
        closeAfterRun_ = true;
        // Ignoring keeps the window and vaSpread1 alive for the run still using them.
        event->ignore();
        return;
    }
    event->accept();
}

bool frmDuzoVed::eventFilter(QObject *watched, QEvent *event)
{
    // A long target path can be read in full in the box's tip.
    if (watched == txtDicName && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove ||
                                  event->type() == QEvent::ToolTip))
        txtDicName->setToolTip(txtDicName->text());
    // The event is never consumed, so the box itself still gets ToolTip and shows the tip just
    // set.
    return QMainWindow::eventFilter(watched, event);
}

// --- list commands ---

bool frmDuzoVed::IsNewSource(const QString &name)
{
    // Both sides are trimmed, so " a.qv5" matches "a.qv5"; letter case is not folded.
    const QString wanted = name.trimmed();
    for (int32_t row = 1; row <= vaSpread1.maxRows(); ++row) {
        if (Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, k統合元QV5辞書名), row).trimmed() == wanted) {
            // Column 1 becomes current and the row is selected, so the user sees the existing
            // entry behind the message cmdAdd then shows.
            vaSpread1.setActiveCell(1, row);
            Spr_SelectRows(vaSpread1, row, row);
            return false;
        }
    }
    // An empty list also gives true.
    return true;
}

void frmDuzoVed::cmdAdd_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kDicFilter;
    // With no stored folder, an empty string is used as the default.
    request.folder = Api_GetIni(kSection, QStringLiteral("SRC_FILEPATH"), QString(), gstrIniFile);
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    // Cancelling stores no folder and adds nothing.
    if (!chosen || chosen->isEmpty())
        return;
    // The folder is stored before the duplicate test, so even a refused file moves the next dialog
    // to its folder.
    Api_WriteIni(kSection, QStringLiteral("SRC_FILEPATH"), Api_GetFolder(*chosen), gstrIniFile);
    if (!IsNewSource(*chosen)) {
        showMessage(QStringLiteral("既に同じﾌｧｲﾙ名の辞書ｿｰｽが指定されています。"));
        return;
    }
    MergeList_AppendSource(vaSpread1, *chosen);
}

void frmDuzoVed::cmdDel_Click() { Spr_DeleteRows(vaSpread1); }

void frmDuzoVed::cmdUpDown_Click(int16_t index) { Spr_MoveRow(vaSpread1, index); }

void frmDuzoVed::cmdChange_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Save;
    request.filter = kDicFilter;
    request.folder = Api_GetIni(kSection, QStringLiteral("DES_FILEPATH"), QString(), gstrIniFile);
    // The dialog opens on the current target path.
    request.fileName = txtDicName->text();
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Only the box changes here; the 統合先DB名 column takes this text when the list is saved.
    txtDicName->setText(*chosen);
    Api_WriteIni(kSection, QStringLiteral("DES_FILEPATH"), Api_GetFolder(*chosen), gstrIniFile);
}

// Only raises the flag; the merge run reads gblnAbort and does the stopping.
void frmDuzoVed::cmdCancel_Click() { gblnAbort = true; }

void frmDuzoVed::vaSpread1_Click(int32_t col, int32_t row)
{
    // Data rows start at 1; clicks on them do nothing.
    if (row != 0)
        return;
    // One order is shared by all columns and alternates 1, 2, 1…, so a click on a second column
    // continues from the last sort on another.
    gintSortOrder = gintSortOrder == 1 ? 2 : 1;
    Spr_Sort1Key(vaSpread1, col, gintSortOrder);
}

void frmDuzoVed::vaSpread1_ColWidthChange()
{
    // Redraw stays off while off is in scope, so the rows are refitted without drawing each one.
    grid::RedrawOff off(vaSpread1);
    Spr_FitRows(vaSpread1);
}

// --- help ---

void frmDuzoVed::mnuHelp_Click() { Api_OpenDocument(services_.launcher, gstrInstDir + QStringLiteral("help/dictmerge.html")); }

// Uses the program folder, which Form_Load made end in "/".
void frmDuzoVed::mnuAbout_Click() { Api_RunAbout(services_.launcher, services_.prompter, gstrInstDir); }
