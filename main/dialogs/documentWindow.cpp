// The frame both document windows stand on: controls, frame menus, layout, the run lock, closing and
// unloading, the status labels and the buttons that work alike in both.
#include "main/dialogs/documentWindow.h"

#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "common/runLock.h"
#include "main/config/mainServices.h"
#include "main/dialogs/documentGrid.h"
#include "main/dialogs/frmSelDic.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/paneLayout.h"
#include "main/dialogs/runMessages.h"
#include "main/dialogs/runPrompter.h"
#include "main/dialogs/statusLabel.h"
#include "main/dialogs/twips.h"
#include "main/dialogs/usedListRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommKaisetu.h"
#include "main/engine/mdlCommLabels.h"
#include "main/engine/mdlHit.h"
#include "platform/grid/gridview.h"
#include "platform/host/file_dialog.h"
#include "platform/host/prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

DocumentWindow::DocumentWindow(MainServices &services, const DocumentFrameLayout &layout, QWidget *parent)
    : QMainWindow(parent), services_(services), layout_(layout)
{
    // pump calls through pump_, so a test can put its own function in pump and leave RunPump
    // unused.
    pump_ = std::make_unique<RunPump>();
    pump = [this] { (*pump_)(); };
    const auto running = [this] { return isRunning(); };
    const auto takeInput = [this] { takePendingInput(); };
    runPrompter_ = std::make_unique<RunPrompter>(services_.prompter, running, takeInput);
    // Both prompters ask through the same service prompter with the same running check and input
    // step; only the report prompter also gets setViewFrozen(false), which lets its boxes show the
    // document as it now is.
    reportPrompter_ =
        std::make_unique<RunPrompter>(services_.prompter, running, takeInput, [this] { setViewFrozen(false); });
    // Controls come before menus, and Form_Resize does nothing until setDocumentPane has given it
    // a pane.
    buildControls();
    buildMenus();
}

host::Prompter &DocumentWindow::runPrompter() { return *runPrompter_; }

host::Prompter &DocumentWindow::reportPrompter() { return *reportPrompter_; }

// Once the list has deleted itself, the QPointer gives null and the delete does nothing.
DocumentWindow::~DocumentWindow()
{
    // The occurrence list, a child window, refers to usedListDocument_, which goes before the children.
    delete usedList_.data();
}

void DocumentWindow::buildControls()
{
    client_ = new QWidget(this);
    setCentralWidget(client_);
    // A resize of client_ itself also lays the panes out again, through eventFilter.
    client_->installEventFilter(this);

    Toolbar1 = new QWidget(client_);
    const char16_t *captions[6] = {u"辞書変更", u"用語確認", u"用語統一", u"訳語付与", u"ﾋｯﾄ確認", u"指定範囲解説表示"};
    QPushButton **buttons[6] = {&cmdSelDic, &cmdIroWake, &cmdIkatu, &cmdYakugo, &cmdHitList, &cmdKaisetu};
    // Index i pairs a caption, the member it fills and that window's twips in layout_.buttons, so
    // all three arrays keep the same order.
    for (std::size_t i = 0; i < 6; ++i) {
        const auto [left, width] = layout_.buttons[i];
        *buttons[i] = Layout_BarButton(Toolbar1, QString::fromUtf16(captions[i]), left, width);
    }

    vaSpread1View = new grid::GridView(client_);
    vaSpread1View->setGrid(&vaSpread1);
    vaSpread2View = new grid::GridView(client_);
    vaSpread2View->setGrid(&vaSpread2);
    // At the start only the used-term list is seen: the occurrence list is hidden and the
    // used-term list is raised over it.
    vaSpread1View->hide();
    vaSpread2View->raise();

    Picture2 = new QWidget(client_);
    Command1 = new QPushButton(u"中止"_s, Picture2);
    Command1->setGeometry(Twips_Rect(0, 0, 495, 255));
    Command1->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(Picture2);
    ProgressBar1->setGeometry(Twips_Rect(480, 0, 1695, 255));
    ProgressBar1->setTextVisible(false);
    // This range holds until a run sets its own maximum through setProgressMaximum.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    StatusLabel **labels[4] = {&Label1, &Label2, &Label3, &Label4};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto [left, width] = layout_.labels[i];
        *labels[i] = Layout_StatusLabel(Picture2, left, width);
    }

    connect(cmdSelDic, &QPushButton::clicked, this, &DocumentWindow::cmdSelDic_Click);
    connect(cmdIroWake, &QPushButton::clicked, this, [this] { cmdIroWake_Click(); });
    connect(cmdIkatu, &QPushButton::clicked, this, [this] { cmdIkatu_Click(); });
    connect(cmdYakugo, &QPushButton::clicked, this, [this] { cmdYakugo_Click(); });
    connect(cmdHitList, &QPushButton::clicked, this, [this] { cmdHitList_Click(); });
    connect(cmdKaisetu, &QPushButton::clicked, this, &DocumentWindow::cmdKaisetu_Click);
    connect(Command1, &QPushButton::clicked, this, &DocumentWindow::Command1_Click);
    // One signal serves all four labels: double click when labelsOnDoubleClick is set, otherwise
    // click. Label1 opens the same dictionary choice as 辞書変更.
    const auto changes = layout_.labelsOnDoubleClick ? &StatusLabel::doubleClicked : &StatusLabel::clicked;
    connect(Label1, changes, this, &DocumentWindow::cmdSelDic_Click);
    // Each mouse move copies the label's current text into its tooltip, so the tooltip follows
    // every change of dictionary.
    connect(Label1, &StatusLabel::mouseMoved, this, [this] { Label1->setToolTip(Label1->text()); });
    connect(Label2, changes, this, &DocumentWindow::Label2_Change);
    connect(Label3, changes, this, &DocumentWindow::Label3_Change);
    connect(Label4, changes, this, &DocumentWindow::Label4_Change);
}

void DocumentWindow::buildMenus()
{
    mnuFile = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    mnuOpen = mnuFile->addAction(u"ﾌｧｲﾙを開く(&O)..."_s);
    mnuSave = mnuFile->addAction(u"名前を付けてﾌｧｲﾙの保存(&S)..."_s);
    mnuKubu3 = mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(u"閉じる(&X)"_s);
    // The lambdas drop the FileStep that the menu entries answer.
    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuExit, &QAction::triggered, this, &DocumentWindow::mnuExit_Click);

    mnuView = menuBar()->addMenu(u"表示(&V)"_s);
    const char16_t *rates[5] = {u"0%", u"25%", u"50%", u"75%", u"100%"};
    // Item i, from 0 for 0% to 4 for 100%, is appended in that order, so mnuSetRate[i] is the
    // entry that mnuSetRate_Click(i) and the config tick.
    for (int i = 0; i < 5; ++i) {
        QAction *item = mnuView->addAction(u"ﾋｯﾄ用語一覧表示    "_s + QString::fromUtf16(rates[i]));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { mnuSetRate_Click(i); });
        mnuSetRate << item;
    }
}

void DocumentWindow::Form_LoadFrame()
{
    MainConfig &config = services_.config;
    HitListRow_SetUp(vaSpread1, kind());
    TermListRow_SetUp(vaSpread2);
    // Each load starts the sort order at 1 again, whatever an earlier window left.
    services_.gintSortOrder = 1;
    // 中止 stays disabled until a run's lock enables it.
    Command1->setEnabled(false);

    // Reading the window's settings also ticks the list-height entry that matches the stored rate.
    config.openWindow(kind(), mnuSetRate);
    Label1->setText(config.gstrDicName());
    Label2->setText(config.gstrJE());
    // Label3's mode text depends on the language value that Label2 shows.
    Comm_LoadModeLabel(config, *Label3, config.gstrJE());
    Label4->setText(config.gstrYakugoFlg());
}

void DocumentWindow::setDocumentPane(QWidget *pane)
{
    documentPane_ = pane;
    // Under the lists, as if made before them: where the lists keep their place over a grown pane
    // (the 0% list height), they stay in front.
    pane->stackUnder(vaSpread1View);
    // This is the first layout that gets past the guard in Form_Resize.
    Form_Resize();
}

void DocumentWindow::setLists(DocumentGrid &grid, std::unique_ptr<UsedListDocument> document)
{
    usedListDocument_ = std::move(document);
    // The list grid has made the clicked cell current, which names the term.
    grid.showUsedList = [this](int32_t) { UsedList_Open(usedList_, services_, *usedListDocument_, this); };
}

frmUsedList *DocumentWindow::usedList() const { return usedList_.data(); }

void DocumentWindow::closeListWindows()
{
    // The list is only closed here; if it has already deleted itself, the QPointer is null and
    // nothing happens.
    if (usedList_) usedList_->close();
}

// --- layout ---

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning the base result lets the resize go on to client_ as usual.
    if (watched == client_ && event->type() == QEvent::Resize) Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void DocumentWindow::Form_Resize()
{
    if (!Picture2 || !documentPane_) return;  // a resize while the controls are being made
    Layout_PlacePanes(client_->size(), services_.config.gintScreenRate(), Toolbar1, Picture2, documentPane_,
                      vaSpread1View, vaSpread2View);
}

void DocumentWindow::mnuSetRate_Click(int index)
{
    // Index 2, for example, becomes the rate of the 50% entry, which is stored and ticked, and the
    // panes are laid out at the new height.
    services_.config.setScreenRate(Api_RateOfIndex(static_cast<int16_t>(index)), mnuSetRate);
    Form_Resize();
}

// --- buttons and labels ---

void DocumentWindow::cmdSelDic_Click()
{
    frmSelDic dialog(services_.config, services_.prompter, services_.fileDialog, this);
    // A cancelled dialog leaves Label1 showing the dictionary it showed before.
    if (dialog.exec() == QDialog::Accepted) Label1->setText(services_.config.gstrDicName());
}

void DocumentWindow::Label2_Change() { Comm_ToggleLang(services_.config, *Label2, *Label3); }

void DocumentWindow::Label3_Change() { Comm_ToggleMode(services_.config, *Label3, Label2->text()); }

void DocumentWindow::Label4_Change() { Comm_CycleYakugo(services_.config, *Label4); }

void DocumentWindow::takePendingInput() { pump_->takePending(); }

void DocumentWindow::setViewFrozen(bool frozen)
{
    // Repeated calls with the same state are ignored, so RunGuard's end can thaw a view that was
    // never frozen without calling freezeView.
    if (frozen == viewFrozen_) return;
    viewFrozen_ = frozen;
    freezeView(frozen);
}

void DocumentWindow::freezeRunView()
{
    // Outside a run this does nothing.
    if (isRunning()) setViewFrozen(true);
}

void DocumentWindow::Command1_Click()
{
    // The run sees the request at its next check of gblnAbort; the bar drops to its minimum at
    // once.
    gblnAbort = true;
    ProgressBar1->setValue(ProgressBar1->minimum());
}

void DocumentWindow::cmdKaisetu_Click()
{
    Comm_KaisetuOfSel(services_.config, services_.prompter, services_.launcher, selectedText());
}

// --- the runs ---

DocumentWindow::RunGuard::RunGuard(DocumentWindow &window, std::function<void()> lastLook, ViewFreeze freeze)
    : window_(window), lastLook_(std::move(lastLook))
{
    // While another run holds the lock, nothing is touched and active_ stays false.
    if (window_.running_) return;
    window_.running_ = std::make_unique<RunLock>(window_, *window_.Command1);
    // The stop flag is cleared only after the lock is taken, so a stop left over from an earlier
    // run cannot end this one.
    window_.gblnAbort = false;
    UsedList_CloseForRun(window_.usedList_);
    if (freeze == ViewFreeze::AtStart) window_.setViewFrozen(true);
    active_ = true;
}

DocumentWindow::RunGuard::~RunGuard()
{
    // An inactive guard leaves alone the lock and the view of the run that holds them.
    if (!active_) return;
    // The view lays the document out again before the window is let go: a long line takes a while, with
    // no input taken and 中止 still drawn on. A press made meanwhile reaches 中止 under the lock and is
    // taken and answered here; after the lock it would be dropped.
    window_.setViewFrozen(false);
    window_.takePendingInput();
    if (lastLook_) lastLook_();
    // The lock goes before the close, so closeEvent sees no run. A window whose close was not yet
    // answered still gets the save question for a changed document.
    window_.running_.reset();
    if (window_.closeAfterRun_) {
        // The flag is cleared first, so a close refused at the save question is not tried again by
        // the next run.
        window_.closeAfterRun_ = false;
        window_.close();
    }
}

bool DocumentWindow::dictionaryChosen()
{
    if (Api_IsDicPathOk(Label1->text())) return true;
    services_.prompter.ask(Run_ErrorMessage(u"辞書の選択が不正です。"_s));
    return false;
}

bool DocumentWindow::openDictionary()
{
    const int16_t status = Btr_Open(services_.config.gstrDicName(), services_.engine.gbytPosBlock);
    // Status 0 means the file opened; any other status is shown as its database message, and the
    // run does not go on.
    if (status == 0) return true;
    services_.prompter.ask(Run_ErrorMessage(Msg_DbError(status)));
    return false;
}

bool DocumentWindow::closeDictionary()
{
    const int16_t status = Btr_Close(services_.engine.gbytPosBlock);
    if (status == 0) return true;
    services_.prompter.ask(Run_ErrorMessage(Msg_DbError(status)));
    return false;
}

// --- the file menu ---

std::optional<QString> DocumentWindow::chooseDocumentFile(bool save, const QString &filter, const QString &fileName)
{
    MainConfig &config = services_.config;
    // The folder is read again before each dialog, so it offers the folder kept by the latest
    // setDocumentPath.
    config.loadDocPath();
    host::FileRequest request;
    request.kind = save ? host::FileRequest::Kind::Save : host::FileRequest::Kind::Open;
    request.filter = filter;
    request.folder = config.gstrDocPath();
    request.fileName = fileName;
    std::optional<QString> chosen = services_.fileDialog.choose(request);
    // An empty path counts as a cancel.
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return chosen;
}

DocumentWindow::FileStep DocumentWindow::fileStepFailed(const QString &text, const QString &reason)
{
    services_.prompter.ask({text, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok, reason});
    return FileStep::Failed;
}

void DocumentWindow::setDocumentPath(const QString &path)
{
    gstrDocFile = path;
    // The folder of the absolute path is kept, so the next file dialog starts where this document
    // lives.
    services_.config.setDocPath(Api_GetFolder(QFileInfo(path).absoluteFilePath()));
    setWindowTitle(u"テルマＱＶ５("_s + path + u')');
}

// --- closing ---

void DocumentWindow::mnuExit_Click()
{
    // During a run this entry does nothing. Otherwise it asks the save question even when the
    // document is unchanged, and closing_ then lets closeEvent pass without a second question.
    if (isRunning() || !askSaveFirst()) return;
    closing_ = true;
    close();
}

bool DocumentWindow::askSaveFirst()
{
    const host::Answer answer = services_.prompter.ask(
        {u"文書を保存しますか？"_s, QString(), host::Icon::Question, host::Buttons::YesNoCancel});
    // Only a save that ends Done lets the caller go on; a cancelled or failed save keeps the
    // document.
    if (answer == host::Answer::Yes) return mnuSave_Click() == FileStep::Done;
    // No lets the caller go on, and Cancel (any answer other than Yes or No) stops it.
    return answer == host::Answer::No;
}

bool DocumentWindow::mayLetDocumentGo() { return !isDocumentChanged() || askSaveFirst(); }

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        // The run stops at its next step and closes the window when it has ended.
        gblnAbort = true;
        closeAfterRun_ = true;
        // The window stays open; RunGuard's end closes it once the run has stopped.
        event->ignore();
        return;
    }
    if (!closing_ && !mayLetDocumentGo()) {
        event->ignore();
        return;
    }
    // Once a close is accepted, any later close asks nothing.
    closing_ = true;
    Form_Unload();
    event->accept();
}

void DocumentWindow::Form_Unload()
{
    // The list windows close before the document is released, and unloaded is sent last, when both
    // are done.
    closeListWindows();
    releaseDocument();
    emit unloaded();
}
