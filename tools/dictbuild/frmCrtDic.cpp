// frmCrtDic: the window, its start-up and unload, the no-translation box, the counter, tools.

#include "tools/dictbuild/frmCrtDic.h"

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/frmAddExcelFile.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridview.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace {

// One entry that lists every build list; its description has a blank before the closing parenthesis.
const ListWindowKind kBuildWindow = {
    .program = QStringLiteral("DictBuild"),
    .objectName = QStringLiteral("frmCrtDic"),
    .title = QStringLiteral("QV5辞書作成"),
    .listKind = SprKindBuildList,
    .listFilter = QStringLiteral("QV5辞書作成ファイル (*.ss0 )|*.ss0"),
    .iniSection = QStringLiteral("CRTDIC"),
    .version = buildlist::kVersion,
    .setUp = BuildList_SetUp,
    .addTip = QStringLiteral("Excel辞書ｿｰｽ追加"),
    .deleteTip = QStringLiteral("Excel辞書ｿｰｽ削除"),
    .workerCaption = QStringLiteral("  作業者："),
    .printTemplate = QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書作成/fz\"9\"/n/n/lQV5辞書作成ファイル名：  ?    "
                                    "/r作成日付：  ?/n/l作業者：  ?    /r作成時間：  ?  /n"),
    .orientation = grid::PageOrientation::Landscape,
    .helpPage = QStringLiteral("help/dictbuild.html"),
    .size = QSize(1000, 600),
    .centred = false,
};

}  // namespace

std::unique_ptr<frmCrtDic> frmCrtDic::start(CrtDicServices &services, const QString &instDir, const QString &dataDir,
                                            const QStringList &arguments)
{
    // Takes the one-copy lock under the program name "DictBuild". A refused lock reaches the other
    // overload as null.
    return start(services, lockOneCopy(kBuildWindow.program), instDir, dataDir, arguments);
}

std::unique_ptr<frmCrtDic> frmCrtDic::start(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock,
                                            const QString &instDir, const QString &dataDir,
                                            const QStringList &arguments)
{
    // A null lock returns before the constructor runs, so no list, work folder or setting is
    // touched.
    if (!lock) return nullptr;
    // Plain new is needed because the constructor is private and make_unique cannot reach it.
    return std::unique_ptr<frmCrtDic>(new frmCrtDic(services, std::move(lock), instDir, dataDir, arguments));
}

frmCrtDic::frmCrtDic(CrtDicServices &services, std::unique_ptr<host::InstanceLock> lock, const QString &instDir,
                     const QString &dataDir, const QStringList &arguments)
    : ListWindow(kBuildWindow, services, std::move(lock)), services_(services)
{
    cmdAdd->setObjectName(QStringLiteral("cmdAddDic"));
    mnuOpen->setObjectName(QStringLiteral("mnuFileOpen"));
    mnuSaveAs->setObjectName(QStringLiteral("mnuFileSaveAs"));
    buildControls();

    // The work folder is derived from mstrDataDir only after loadList has run with the given
    // folders.
    loadList(instDir, dataDir);
    mstrTempDir = WorkFolderOf(mstrDataDir);
    gintNoYakugoFlg = 1;
    {
        // Blocking signals keeps chkNoYakugoFlg_Changed from running, so start-up writes no
        // setting.
        const QSignalBlocker quiet(chkNoYakugoFlg);
        chkNoYakugoFlg->setChecked(true);
    }
    // The work folder is prepared before a command-line row is appended to the list.
    PrepareWorkFolder(mstrTempDir);
    AddCmdLineRow(arguments);
    for (QLabel *label : {lblNum, lblSep, lblCount}) label->clear();
    gobjNarrow = Api_NarrowInit();
}

// Form_Unload guards itself with unloaded_, so calling it here after an earlier unload does
// nothing more.
frmCrtDic::~frmCrtDic() { Form_Unload(); }

void frmCrtDic::buildControls()
{
    cmdDupChk = addCommand(QStringLiteral("重複"), QStringLiteral("Excel辞書ｿｰｽ重複ﾁｪｯｸ"), "cmdDupChk");
    cmdCrtDic = addCommand(QStringLiteral("作成"), QStringLiteral("QV5辞書作成"), "cmdCrtDic");
    chkNoYakugoFlg = new QCheckBox(QStringLiteral("訳語未入力の場合は、自動的に対訳なしへ変換"), Toolbar1);
    chkNoYakugoFlg->setObjectName(QStringLiteral("chkNoYakugoFlg"));
    addToolWidget(chkNoYakugoFlg);

    lblNum = new QLabel(Picture1);
    lblSep = new QLabel(Picture1);
    lblCount = new QLabel(Picture1);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblSep->setObjectName(QStringLiteral("lblSep"));
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // Number, separator and count sit in that order, and the stretch keeps them at the left.
    for (QLabel *label : {lblNum, lblSep, lblCount}) bottomRow()->addWidget(label);
    bottomRow()->addStretch(1);

    QMenu *tools = addMenuBeforeHelp(QStringLiteral("ﾂｰﾙ(&T)"));
    mnuNewXls = tools->addAction(QStringLiteral("Excel辞書新規作成(&N)..."));
    mnuNewXls->setObjectName(QStringLiteral("mnuNewXls"));

    connect(cmdDupChk, &QAction::triggered, this, &frmCrtDic::cmdDupChk_Click);
    connect(cmdCrtDic, &QAction::triggered, this, &frmCrtDic::cmdCrtDic_Click);
    connect(chkNoYakugoFlg, &QCheckBox::toggled, this, &frmCrtDic::chkNoYakugoFlg_Changed);
    // The filter catches FocusOut so that leaving the box writes its value again.
    chkNoYakugoFlg->installEventFilter(this);
    connect(vaSpread1View, &grid::GridView::buttonClicked, this, &frmCrtDic::vaSpread1_ButtonClicked);
    connect(mnuNewXls, &QAction::triggered, this, &frmCrtDic::mnuNewXls_Click);

    // The wait is looked up at each step, so that a test may give its own after the start.
    const ProgressCounter::Stopped stopped = [this] { return gblnAbort; };
    counter = std::make_unique<ProgressCounter>(
        *lblNum, [this] { processEvents(); },
        [this, pause = ProgressCounter::processingWait([this] { processEvents(); }, stopped)](
            std::chrono::milliseconds duration) {
            // services_.wait is read at each pause through this, not copied at start-up. Without
            // it the processing wait pumps events and stops early once stopped() holds.
            if (services_.wait)
                services_.wait(duration);
            else
                pause(duration);
        },
        stopped);
}

void frmCrtDic::AddCmdLineRow(const QStringList &arguments)
{
    const std::optional<QString> source = CmdLineSource(arguments);
    if (!source) {
        // No readable source but a path present means the command line named something refused. It
        // is told only once the window is shown.
        cmdLineRefused_ = CmdLinePath(arguments).has_value();
        return;
    }
    BuildList_AppendSource(vaSpread1, *source, DictionaryOfSource(*source));
    Spr_FitRows(vaSpread1);
}

void frmCrtDic::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    if (!cmdLineRefused_) return;
    // Cleared first so a later show does not repeat the message. The zero-delay timer lets the
    // show finish before the box appears.
    cmdLineRefused_ = false;
    // Over the window, once it is up: the box of 追加, for the same source.
    QTimer::singleShot(0, this, [this] { services_.prompter.ask(frmAddExcelFile::sourceRefusal()); });
}

void frmCrtDic::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    // The work folder is emptied only when it was set.
    if (!mstrTempDir.isEmpty()) EmptyWorkFolder(mstrTempDir);
    gobjNarrow.reset();
}

void frmCrtDic::cmdUpDown_Click(int16_t index) { BuildList_MoveRow(vaSpread1, index); }

void frmCrtDic::cmdCancel_Click()
{
    ListWindow::cmdCancel_Click();
    for (QLabel *label : {lblCount, lblNum, lblSep}) label->clear();
}

void frmCrtDic::chkNoYakugoFlg_Changed()
{
    gintNoYakugoFlg = chkNoYakugoFlg->isChecked() ? 1 : 0;
    const QString value = QString::number(gintNoYakugoFlg);
    const std::optional<QString> failure =
        Api_TryWriteIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), value, gstrIniFile);
    if (!failure) {
        unsavedNoYakugoFlg_.clear();
        return;
    }
    // The box writes again when it loses the focus, which the message box takes: one value unsaved is
    // told once.
    if (unsavedNoYakugoFlg_ == value) return;
    // Example: ticking fails and "1" is told. The focus-out write of "1" fails again and stays
    // silent. Unticking then fails and "0" is told. A success clears the memory, so a later
    // failure is told anew.
    unsavedNoYakugoFlg_ = value;
    services_.prompter.ask(Api_IniFailureMessage(gstrIniFile, *failure));
}

bool frmCrtDic::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chkNoYakugoFlg && event->type() == QEvent::FocusOut) chkNoYakugoFlg_Changed();
    return ListWindow::eventFilter(watched, event);
}

void frmCrtDic::mnuNewXls_Click()
{
    Api_ShowDocument(services_.launcher, services_.prompter, gstrInstDir + QStringLiteral("辞書新規作成.XLS"));
}
