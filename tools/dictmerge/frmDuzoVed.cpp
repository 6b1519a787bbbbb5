// frmDuzoVed: the window, its start-up, adding sources and the target choice.

#include "tools/dictmerge/frmDuzoVed.h"

#include "tools/dictmerge/mergeList.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/host/file_dialog.h"
#include "platform/host/instance.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace mergelist;

namespace {

// Everything ListWindow needs in order to be DictMerge's window: the one-copy name, the title, the
// .ss1 list kind with its column set-up, the ini section, the toolbar tips, the print header
// template, the page, the help page and the size.
const ListWindowKind kMergeWindow = {
    .program = QStringLiteral("DictMerge"),
    .objectName = QStringLiteral("frmDuzoVed"),
    .title = QStringLiteral("QV5辞書統合"),
    .listKind = SprKindMergeList,
    .listFilter = QStringLiteral("QV5辞書統合ファイル (*.ss1)|*.ss1"),
    .iniSection = QStringLiteral("DUZOVED"),
    .version = kVersion,
    .setUp = MergeList_SetUp,
    .addTip = QStringLiteral("統合元QV5辞書名追加"),
    .deleteTip = QStringLiteral("統合元QV5辞書名削除"),
    .workerCaption = QStringLiteral("作業者："),
    .printTemplate = QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書統合/fz\"9\"/n/n/lQV5辞書統合ファイル名：  ?    "
                                    "/r作成日付：  ?/n/l統合先QV5辞書名：  ?    /r作成時間：  ?  /n/l作業者：  ?  /n"),
    .orientation = grid::PageOrientation::Portrait,
    .helpPage = QStringLiteral("help/dictmerge.html"),
    .size = QSize(900, 560),
    .centred = true,
};
// The ini section where this window keeps the last source folder and the last target folder.
const QString kSection = kMergeWindow.iniSection;
// Both the source dialog and the target dialog offer only .qv5 dictionaries.
const QString kDicFilter = QStringLiteral("QV5辞書ファイル(*.qv5)|*.qv5");

}  // namespace

std::unique_ptr<frmDuzoVed> frmDuzoVed::start(ListWindowServices &services, const QString &instDir,
                                              const QString &dataDir)
{
    // Passes the lock on without a check; the other overload refuses a null one.
    return start(services, lockOneCopy(kMergeWindow.program), instDir, dataDir);
}

// Any arguments are ignored: DictMerge reads none.
std::unique_ptr<frmDuzoVed> frmDuzoVed::start(ListWindowServices &services, std::unique_ptr<host::InstanceLock> lock,
                                              const QString &instDir, const QString &dataDir, const QStringList &)
{
    // Without the lock nothing is built, so no file is touched.
    if (!lock) return nullptr;
    return std::unique_ptr<frmDuzoVed>(new frmDuzoVed(services, std::move(lock), instDir, dataDir));
}

frmDuzoVed::frmDuzoVed(ListWindowServices &services, std::unique_ptr<host::InstanceLock> lock, const QString &instDir,
                       const QString &dataDir)
    : ListWindow(kMergeWindow, services, std::move(lock)), services_(services)
{
    // The controls must exist first: loadList fills the target box, which buildControls registers
    // with carryInListFile.
    buildControls();
    loadList(instDir, dataDir);
}

frmDuzoVed::~frmDuzoVed() = default;

void frmDuzoVed::buildControls()
{
    cmdChange = addCommand(QStringLiteral("指定"), QStringLiteral("統合先QV5辞書名指定"), "cmdChange");
    cmdStart = addCommand(QStringLiteral("統合"), QStringLiteral("QV5辞書統合"), "cmdStart");

    ProgressBar1 = new QProgressBar(Picture1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Range 1 to 1, so the bar shows nothing until a run gives it its own range.
    ProgressBar1->setRange(1, 1);
    bottomRow()->addWidget(ProgressBar1, 1);
    Label1 = new QLabel(QStringLiteral("統合先QV5辞書名："), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    bottomRow()->addWidget(Label1);
    txtDicName = new QLineEdit(Picture1);
    txtDicName->setObjectName(QStringLiteral("txtDicName"));
    txtDicName->setMaxLength(256);
    // The button face behind the path says it is mostly chosen with 指定, though it may be typed.
    txtDicName->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    // Lets eventFilter refresh the box's tooltip before the tip is shown.
    txtDicName->installEventFilter(this);
    bottomRow()->addWidget(txtDicName, 2);

    // In list files the hidden 統合先DB名 column carries the box's text, so loading a list brings back
    // its target.
    carryInListFile(k統合先DB名, txtDicName);
    setPrintedBoxes({txtDicName, txtWorker});

    connect(cmdChange, &QAction::triggered, this, &frmDuzoVed::cmdChange_Click);
    connect(cmdStart, &QAction::triggered, this, &frmDuzoVed::cmdStart_Click);
}

bool frmDuzoVed::eventFilter(QObject *watched, QEvent *event)
{
    // A long target path can be read in full in the box's tip.
    if (watched == txtDicName &&
        (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip))
        txtDicName->setToolTip(txtDicName->text());
    // Every event is still passed on, so the box keeps its normal handling.
    return ListWindow::eventFilter(watched, event);
}

// --- sources and target ---

bool frmDuzoVed::IsNewSource(const QString &name)
{
    // The comparison is on trimmed text and is exact, so another spelling of the same path counts
    // as new here; MergeRun's target check also compares rows with SameFile.
    const QString wanted = name.trimmed();
    for (int32_t row = 1; row <= vaSpread1.maxRows(); ++row) {
        if (Spr_GetValue(vaSpread1, Spr_FindCol(vaSpread1, k統合元QV5辞書名), row).trimmed() == wanted) {
            // Makes the duplicate row current and selected, so the message that follows points at
            // it.
            vaSpread1.setActiveCell(1, row);
            Spr_SelectRows(vaSpread1, row, row);
            return false;
        }
    }
    return true;
}

void frmDuzoVed::cmdAdd_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Open;
    request.filter = kDicFilter;
    // The dialog opens in the folder where a source was last chosen.
    request.folder = Api_GetIni(kSection, QStringLiteral("SRC_FILEPATH"), QString(), gstrIniFile);
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    // A cancelled dialog or an empty name changes nothing.
    if (!chosen || chosen->isEmpty()) return;
    // The folder is saved before the duplicate check, so a refused choice still moves the next
    // dialog's start folder.
    Api_SaveIni(services_.prompter, kSection, QStringLiteral("SRC_FILEPATH"), Api_GetFolder(*chosen), gstrIniFile);
    if (!IsNewSource(*chosen)) {
        showMessage(QStringLiteral("既に同じﾌｧｲﾙ名の辞書ｿｰｽが指定されています。"));
        return;
    }
    // A new source is appended as a ticked row with the status 未処理, after the existing rows.
    MergeList_AppendSource(vaSpread1, *chosen);
}

void frmDuzoVed::cmdChange_Click()
{
    host::FileRequest request;
    request.kind = host::FileRequest::Kind::Save;
    request.filter = kDicFilter;
    request.folder = Api_GetIni(kSection, QStringLiteral("DES_FILEPATH"), QString(), gstrIniFile);
    // The dialog proposes the current target name.
    request.fileName = txtDicName->text();
    const std::optional<QString> chosen = services_.fileDialog.choose(request);
    if (!chosen || chosen->isEmpty()) return;
    // A name typed without the dictionary extension gets it: the run takes no other.
    const QString target =
        chosen->endsWith(QStringLiteral(".qv5"), Qt::CaseInsensitive) ? *chosen : *chosen + QStringLiteral(".qv5");
    txtDicName->setText(target);
    // Saves the folder of the final target, with the extension added, for the next 指定.
    Api_SaveIni(services_.prompter, kSection, QStringLiteral("DES_FILEPATH"), Api_GetFolder(target), gstrIniFile);
}
