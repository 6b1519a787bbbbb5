// The frame of the text window: its controls and menus, loading, layout, closing and unloading.
#include "main/textwin/frmRichMode.h"

#include "common/runLock.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/paneLayout.h"
#include "main/dialogs/statusLabel.h"
#include "main/dialogs/twips.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommLabels.h"
#include "main/textwin/frmRichModeGrid.h"
#include "main/textwin/frmRichModeMenus.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/richModeSplit.h"
#include "main/textwin/richModeUsedList.h"
#include "platform/grid/gridview.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmRichMode::frmRichMode(MainServices &services, QWidget *parent) : QMainWindow(parent), services_(services)
{
    setWindowTitle(u"テルマＱＶ５"_s);
    pump_ = std::make_unique<RunPump>();
    pump = [this] { (*pump_)(); };
    buildControls();
    buildMenus();
    initSplit();
    // The list events and the remaining menus live in rooms of their own, children of the window.
    initUsedList(*new RichModeGrid(*this));
    new RichModeMenus(*this);
    Form_Load();
}

frmRichMode::~frmRichMode()
{
    // The view works on the box's document, and the box, a member, goes before the child widgets.
    delete RichTextBox1View;
    RichTextBox1View = nullptr;
    // The occurrence list, a child window, refers to usedListDocument_, which goes before the children.
    delete usedList_.data();
}

void frmRichMode::buildControls()
{
    client_ = new QWidget(this);
    setCentralWidget(client_);
    client_->installEventFilter(this);

    Toolbar1 = new QWidget(client_);
    cmdSelDic = Layout_BarButton(Toolbar1, u"辞書変更"_s, 0, 975);
    cmdIroWake = Layout_BarButton(Toolbar1, u"用語確認"_s, 975, 975);
    cmdIkatu = Layout_BarButton(Toolbar1, u"用語統一"_s, 1950, 975);
    cmdYakugo = Layout_BarButton(Toolbar1, u"訳語付与"_s, 2925, 975);
    cmdHitList = Layout_BarButton(Toolbar1, u"ﾋｯﾄ確認"_s, 3900, 975);
    cmdKaisetu = Layout_BarButton(Toolbar1, u"指定範囲解説表示"_s, 4875, 1680);
    cmbPara = new QComboBox(Toolbar1);
    cmbPara->setGeometry(Twips_Rect(7470, 165, 690, 300));
    QFont small(u"ＭＳ Ｐゴシック"_s);
    small.setPointSizeF(8.25);
    cmbPara->setFont(small);
    cmbPara->hide();

    RichTextBox1View = new richtext::RichTextBoxView(RichTextBox1, client_);
    vaSpread1View = new grid::GridView(client_);
    vaSpread1View->setGrid(&vaSpread1);
    vaSpread2View = new grid::GridView(client_);
    vaSpread2View->setGrid(&vaSpread2);
    vaSpread1View->hide();
    vaSpread2View->raise();

    Picture2 = new QWidget(client_);
    Command1 = new QPushButton(u"中止"_s, Picture2);
    Command1->setGeometry(Twips_Rect(0, 0, 495, 255));
    Command1->setAutoDefault(false);
    ProgressBar1 = new QProgressBar(Picture2);
    ProgressBar1->setGeometry(Twips_Rect(480, 0, 1695, 255));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label1 = Layout_StatusLabel(Picture2, 2160, 4815);
    Label2 = Layout_StatusLabel(Picture2, 6960, 735);
    Label3 = Layout_StatusLabel(Picture2, 7680, 735);
    Label4 = Layout_StatusLabel(Picture2, 8400, 1215);
    Label5 = Layout_StatusLabel(Picture2, 9600, 975);
    Label5->setText(u"分割しない"_s);

    connect(cmdSelDic, &QPushButton::clicked, this, &frmRichMode::cmdSelDic_Click);
    connect(cmdIroWake, &QPushButton::clicked, this, &frmRichMode::cmdIroWake_Click);
    connect(cmdIkatu, &QPushButton::clicked, this, &frmRichMode::cmdIkatu_Click);
    connect(cmdYakugo, &QPushButton::clicked, this, &frmRichMode::cmdYakugo_Click);
    connect(cmdHitList, &QPushButton::clicked, this, &frmRichMode::cmdHitList_Click);
    connect(cmdKaisetu, &QPushButton::clicked, this, &frmRichMode::cmdKaisetu_Click);
    connect(Command1, &QPushButton::clicked, this, &frmRichMode::Command1_Click);
    connect(Label1, &StatusLabel::doubleClicked, this, &frmRichMode::Label1_DblClick);
    connect(Label1, &StatusLabel::mouseMoved, this, [this] { Label1->setToolTip(Label1->text()); });
    connect(Label2, &StatusLabel::doubleClicked, this, &frmRichMode::Label2_DblClick);
    connect(Label3, &StatusLabel::doubleClicked, this, &frmRichMode::Label3_DblClick);
    connect(Label4, &StatusLabel::doubleClicked, this, &frmRichMode::Label4_DblClick);
    connect(Label5, &StatusLabel::doubleClicked, this, &frmRichMode::Label5_DblClick);
    connect(RichTextBox1.document(), &QTextDocument::contentsChanged, this, [this] { changed_ = true; });
}

void frmRichMode::buildMenus()
{
    mnuFile = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    mnuOpen = mnuFile->addAction(u"ﾌｧｲﾙを開く(&O)..."_s);
    mnuSave = mnuFile->addAction(u"名前を付けてﾌｧｲﾙの保存(&S)..."_s);
    mnuKubu1 = mnuFile->addSeparator();
    mnuSprOpen = mnuFile->addAction(u"ﾋｯﾄ情報を付けてﾌｧｲﾙの開く..."_s);
    mnuSprSave = mnuFile->addAction(u"ﾋｯ情報を付けてﾌｧｲﾙの保存..."_s);
    mnuKubu3 = mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(u"閉じる(&X)"_s);
    mnuKubu1->setVisible(false);
    mnuSprOpen->setVisible(false);
    mnuSprSave->setVisible(false);
    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuSprOpen, &QAction::triggered, this, [this] { mnuSprOpen_Click(); });
    connect(mnuSprSave, &QAction::triggered, this, [this] { mnuSprSave_Click(); });
    connect(mnuExit, &QAction::triggered, this, &frmRichMode::mnuExit_Click);

    mnuView = menuBar()->addMenu(u"表示(&V)"_s);
    const char16_t *rates[5] = {u"0%", u"25%", u"50%", u"75%", u"100%"};
    for (int i = 0; i < 5; ++i) {
        QAction *item = mnuView->addAction(u"ﾋｯﾄ用語一覧表示    "_s + QString::fromUtf16(rates[i]));
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this, [this, i] { mnuSetRate_Click(i); });
        mnuSetRate << item;
    }
}

void frmRichMode::Form_Load()
{
    MainConfig &config = services_.config;
    HitListRow_SetUp(vaSpread1, DocWindow::Text);
    TermListRow_SetUp(vaSpread2);
    services_.gintSortOrder = 1;
    Command1->setEnabled(false);

    // SCREENRATE (ticking the list-height menu), DICNAME, JE, the mode keys, YAKUGOFLG, DEVSTRLEN.
    config.openWindow(DocWindow::Text, mnuSetRate);
    cmbPara->hide();
    Label1->setText(config.gstrDicName());
    Label2->setText(config.gstrJE());
    Comm_LoadModeLabel(config, *Label3, config.gstrJE());
    Label4->setText(config.gstrYakugoFlg());
    showSplitLabel();
    changed_ = false;
}

void frmRichMode::showSplitLabel()
{
    const int16_t size = services_.config.gintDevStrLen();
    const char16_t *caption = size == 1 ? u"分割しない" : size == 6000 ? u"細かく分割" : size == 12000 ? u"大きく分割" : nullptr;
    if (!caption)
        return;
    Label5->setText(QString::fromUtf16(caption));
    // Choosing the split size in the options dialog loads it, and its loading writes the [Path] keys.
    services_.config.loadOptionKeys();
}

void frmRichMode::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

bool frmRichMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void frmRichMode::Form_Resize()
{
    if (!Picture2)
        return;  // a resize while the controls are being made
    Layout_PlacePanes(client_->size(), services_.config.gintScreenRate(), Toolbar1, Picture2, RichTextBox1View, vaSpread1View,
                      vaSpread2View);
}

void frmRichMode::mnuSetRate_Click(int index)
{
    services_.config.setScreenRate(Api_RateOfIndex(static_cast<int16_t>(index)), mnuSetRate);
    Form_Resize();
}

void frmRichMode::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        // The run stops at its next step and closes the window when it has ended.
        gblnAbort = true;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    if (!closing_ && changed_ && !askSaveBeforeClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    Form_Unload();
    event->accept();
}

void frmRichMode::Form_Unload()
{
    // Closed, not deleted: it may be inside its walk, which closes it when done.
    if (usedList_)
        usedList_->close();
    RichTextBox1.setText(QString());
    Rich_DeleteParts(Rich_WorkFolder(services_.config), {u"Work.rtf"_s});
    emit unloaded();
}
