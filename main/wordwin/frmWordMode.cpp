// The frame of the Word window: its controls and frame menus, loading, the attach, layout, closing and
// unloading.
#include "main/wordwin/frmWordMode.h"

#include "common/runLock.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/paneLayout.h"
#include "main/dialogs/statusLabel.h"
#include "main/dialogs/twips.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommLabels.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/frmWordModeMenus.h"
#include "main/wordwin/wordModeUsedList.h"
#include "main/wordwin/wordStatusText.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"
#include "platform/wordlayer/view/documentview.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

frmWordMode::frmWordMode(MainServices &services, QWidget *parent) : QMainWindow(parent), services_(services)
{
    pump_ = std::make_unique<RunPump>();
    pump = [this] { (*pump_)(); };
    buildControls();
    buildMenus();
    menus_ = new WordModeMenus(*this);
    initListCommands();
    Form_Load();
}

frmWordMode::~frmWordMode()
{
    // The pane works on the document, a member, which goes before the child widgets.
    delete WebBrowser1;
    WebBrowser1 = nullptr;
}

void frmWordMode::buildControls()
{
    client_ = new QWidget(this);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    Toolbar1 = new QWidget(client_);
    cmdSelDic = Layout_BarButton(Toolbar1, u"辞書変更"_s, 0, 975);
    cmdIroWake = Layout_BarButton(Toolbar1, u"用語確認"_s, 975, 975);
    cmdIkatu = Layout_BarButton(Toolbar1, u"用語統一"_s, 1950, 990);
    cmdYakugo = Layout_BarButton(Toolbar1, u"訳語付与"_s, 2940, 975);
    cmdHitList = Layout_BarButton(Toolbar1, u"ﾋｯﾄ確認"_s, 3915, 975);
    cmdKaisetu = Layout_BarButton(Toolbar1, u"指定範囲解説表示"_s, 4890, 1770);

    WebBrowser1 = new wordlayer::DocumentView(&gobjWordDoc, client_);
    vaSpread1View = new grid::GridView(client_);
    vaSpread1View->setGrid(&vaSpread1);
    vaSpread2View = new grid::GridView(client_);
    vaSpread2View->setGrid(&vaSpread2);
    QFont listFont(u"ＭＳ Ｐゴシック"_s);
    vaSpread1View->setFont(listFont);
    vaSpread2View->setFont(listFont);
    vaSpread1View->hide();
    vaSpread2View->raise();

    Frame1 = new QGroupBox(u"ﾋｯﾄ用語一覧"_s, Toolbar1);
    Frame1->setGeometry(Twips_Rect(6720, 0, 3015, 615));
    const char16_t *filters[3] = {u"すべて", u"候補有", u"候補無"};
    for (int i = 0; i < 3; ++i) {
        optSelect[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf16(filters[i]), Frame1);
        optSelect[static_cast<std::size_t>(i)]->setGeometry(Twips_Rect(120 + i * 960, 240, 900, 300));
    }
    optSelect[0]->setChecked(true);
    Frame1->hide();

    Picture2 = new QWidget(client_);
    Command1 = new QPushButton(u"中止"_s, Picture2);
    Command1->setGeometry(Twips_Rect(0, 0, 495, 255));
    Command1->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(Picture2);
    ProgressBar1->setGeometry(Twips_Rect(480, 0, 1695, 255));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label1 = Layout_StatusLabel(Picture2, 2160, 5250);
    Label2 = Layout_StatusLabel(Picture2, 7425, 720);
    Label3 = Layout_StatusLabel(Picture2, 8175, 735);
    Label4 = Layout_StatusLabel(Picture2, 8940, 1680);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);

    // The document pane comes right after the buttons, then the lists, then the status bar.
    setTabOrder(cmdKaisetu, WebBrowser1);
    setTabOrder(WebBrowser1, vaSpread2View);
    setTabOrder(vaSpread2View, vaSpread1View);
    setTabOrder(vaSpread1View, Command1);

    connect(cmdSelDic, &QPushButton::clicked, this, &frmWordMode::cmdSelDic_Click);
    connect(cmdIroWake, &QPushButton::clicked, this, &frmWordMode::cmdIroWake_Click);
    connect(cmdIkatu, &QPushButton::clicked, this, &frmWordMode::cmdIkatu_Click);
    connect(cmdYakugo, &QPushButton::clicked, this, &frmWordMode::cmdYakugo_Click);
    connect(cmdKaisetu, &QPushButton::clicked, this, &frmWordMode::cmdKaisetu_Click);
    connect(Command1, &QPushButton::clicked, this, &frmWordMode::Command1_Click);
    connect(Label1, &StatusLabel::clicked, this, &frmWordMode::Label1_Click);
    connect(Label1, &StatusLabel::mouseMoved, this, [this] { Label1->setToolTip(Label1->text()); });
    connect(Label2, &StatusLabel::clicked, this, &frmWordMode::Label2_Click);
    connect(Label3, &StatusLabel::clicked, this, &frmWordMode::Label3_Click);
    connect(Label4, &StatusLabel::clicked, this, &frmWordMode::Label4_Click);
    connect(Timer1, &QTimer::timeout, this, &frmWordMode::Timer1_Timer);
}

void frmWordMode::buildMenus()
{
    mnuFile = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    mnuOpen = mnuFile->addAction(u"ﾌｧｲﾙを開く(&O)..."_s);
    mnuSave = mnuFile->addAction(u"名前を付けてﾌｧｲﾙの保存(&S)..."_s);
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(u"閉じる(&X)"_s);
    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuExit, &QAction::triggered, this, &frmWordMode::mnuExit_Click);

    mnuView = menuBar()->addMenu(u"表示(&V)"_s);
    const char16_t *rates[5] = {u"0%", u"25%", u"50%", u"75%", u"100%"};
    for (int i = 0; i < 5; ++i) {
        QAction *item = mnuView->addAction(u"ﾋｯﾄ用語一覧表示    "_s + QString::fromUtf16(rates[i]));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { mnuSetRate_Click(i); });
        mnuSetRate << item;
    }
}

void frmWordMode::Form_Load()
{
    MainConfig &config = services_.config;
    setWindowTitle(u"テルマＱＶ５("_s + services_.gstrWordDoc + u')');
    services_.engine.Hit_ResetCounts();
    HitListRow_SetUp(vaSpread1, DocWindow::Word);
    TermListRow_SetUp(vaSpread2);
    services_.gintSortOrder = 1;
    Command1->setEnabled(false);

    // SCREENRATE (ticking the list-height menu), DICNAME, JE, the mode keys, YAKUGOFLG.
    config.openWindow(DocWindow::Word, mnuSetRate);
    Label1->setText(config.gstrDicName());
    Label2->setText(config.gstrJE());
    Comm_LoadModeLabel(config, *Label3, config.gstrJE());
    Label4->setText(config.gstrYakugoFlg());

    // The pane shows gstrWordDoc; the open command has the document open already when it reloads.
    if (!gobjWordDoc.isOpen() || gobjWordDoc.path() != services_.gstrWordDoc)
        openStatus_ = gobjWordDoc.open(services_.gstrWordDoc);
    Timer1->start(0);
}

void frmWordMode::Timer1_Timer()
{
    Timer1->stop();
    if (!gobjWordDoc.isOpen()) {
        services_.prompter.ask(
            {u"Wordの起動に失敗しました。"_s, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok,
             services_.gstrWordDoc + u'\n' + Word_OpenFailureText(openStatus_)});
    }
    WebBrowser1->setFocus(Qt::OtherFocusReason);
}

void frmWordMode::EnsureWordDoc()
{
    if (gobjWordDoc.isOpen())
        return;
    openStatus_ = gobjWordDoc.open(services_.gstrWordDoc);
    Timer1_Timer();
}

void frmWordMode::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

bool frmWordMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void frmWordMode::Form_Resize()
{
    if (!Picture2)
        return;  // a resize while the controls are being made
    Layout_PlacePanes(client_->size(), services_.config.gintScreenRate(), Toolbar1, Picture2, WebBrowser1, vaSpread1View,
                      vaSpread2View);
}

void frmWordMode::mnuSetRate_Click(int index)
{
    services_.config.setScreenRate(Api_RateOfIndex(static_cast<int16_t>(index)), mnuSetRate);
    Form_Resize();
}

void frmWordMode::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        // The run stops at its next step and closes the window when it has ended.
        gblnAbort = true;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    if (!closing_ && gobjWordDoc.isModified() && !askSaveFirst()) {
        event->ignore();
        return;
    }
    closing_ = true;
    Form_Unload();
    event->accept();
}

void frmWordMode::Form_Unload()
{
    closeListWindows();
    emit unloaded();
}
