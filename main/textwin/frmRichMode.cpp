// The frame of the text window: its document pane, split controls and hidden file entries, loading and
// unloading.
#include "main/textwin/frmRichMode.h"

#include "common/runLock.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/paneLayout.h"
#include "main/dialogs/statusLabel.h"
#include "main/dialogs/twips.h"
#include "main/textwin/frmRichModeGrid.h"
#include "main/textwin/frmRichModeMenus.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/richModeSplit.h"
#include "main/textwin/richModeUsedList.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const DocumentFrameLayout kTextFrame{DocWindow::Text,
                                     {{{0, 975}, {975, 975}, {1950, 975}, {2925, 975}, {3900, 975}, {4875, 1680}}},
                                     {{{2160, 4815}, {6960, 735}, {7680, 735}, {8400, 1215}}},
                                     true};

}  // namespace

frmRichMode::frmRichMode(MainServices &services, QWidget *parent) : DocumentWindow(services, kTextFrame, parent)
{
    setWindowTitle(u"テルマＱＶ５"_s);
    buildControls();
    buildMenus();
    initSplit();
    // The list events and the remaining menus live in rooms of their own, children of the window.
    setLists(*new RichModeGrid(*this), std::make_unique<RichModeUsedList>(*this));
    new RichModeMenus(*this);
    Form_Load();
}

frmRichMode::~frmRichMode()
{
    // The view works on the box's document, and the box, a member, goes before the child widgets.
    delete RichTextBox1View;
    RichTextBox1View = nullptr;
}

void frmRichMode::buildControls()
{
    cmbPara = new QComboBox(Toolbar1);
    cmbPara->setGeometry(Twips_Rect(7470, 165, 690, 300));
    QFont small(u"ＭＳ Ｐゴシック"_s);
    small.setPointSizeF(8.25);
    cmbPara->setFont(small);
    cmbPara->hide();

    RichTextBox1View = new richtext::RichTextBoxView(RichTextBox1, client_);
    setDocumentPane(RichTextBox1View);
    // The part chooser and the box come right after the buttons, then the lists, then the status bar.
    setTabOrder(cmdKaisetu, cmbPara);
    setTabOrder(cmbPara, RichTextBox1View);
    setTabOrder(RichTextBox1View, vaSpread1View);
    setTabOrder(vaSpread1View, vaSpread2View);
    setTabOrder(vaSpread2View, Command1);

    Label5 = Layout_StatusLabel(Picture2, 9600, 975);
    Label5->setText(u"分割しない"_s);
    connect(Label5, &StatusLabel::doubleClicked, this, &frmRichMode::Label5_DblClick);
    RichTextBox1.setChangeListener([this] { changed_ = true; });
    // A paste into a part of a split document makes the whole larger, as the join saves it in the
    // document's own encoding (the box, loaded from the part's RTF, keeps none).
    RichTextBox1View->setSavedWhole([this] {
        return richtext::SavedWhole{split_->document.otherPartsCost(), documentForm_.encoding};
    });
    connect(RichTextBox1View, &richtext::RichTextBoxView::pasteRefused, this,
            [this](richtext::PasteRefusal why, qint64 memoryBytes) {
                const QString reason =
                    why == richtext::PasteRefusal::TooLarge
                        ? u"貼り付けると、この文書を開くには約%1MBのメモリーが必要になりますが、1つの文書に使えるのは"
                          u"%2MBまでです。"_s.arg(memoryBytes >> 20)
                              .arg(RichTextBox1.maxLoadMemory() >> 20)
                        : u"貼り付けると、文書が長すぎてこの画面に表示できなくなります。"_s;
                services_.prompter.ask(host::Message(u"文書が大きすぎるため貼り付けられません。"_s, u"メッセージ"_s,
                                                     host::Icon::Warning, host::Buttons::Ok, reason));
            });
}

void frmRichMode::buildMenus()
{
    // Hidden entries between 保存 and the separator before 閉じる.
    mnuKubu1 = new QAction(mnuFile);
    mnuKubu1->setSeparator(true);
    mnuSprOpen = new QAction(u"ﾋｯﾄ情報を付けてﾌｧｲﾙの開く..."_s, mnuFile);
    mnuSprSave = new QAction(u"ﾋｯ情報を付けてﾌｧｲﾙの保存..."_s, mnuFile);
    mnuFile->insertActions(mnuKubu3, {mnuKubu1, mnuSprOpen, mnuSprSave});
    mnuKubu1->setVisible(false);
    mnuSprOpen->setVisible(false);
    mnuSprSave->setVisible(false);
    connect(mnuSprOpen, &QAction::triggered, this, [this] { mnuSprOpen_Click(); });
    connect(mnuSprSave, &QAction::triggered, this, [this] { mnuSprSave_Click(); });
}

void frmRichMode::Form_Load()
{
    Form_LoadFrame();
    cmbPara->hide();
    showSplitLabel();
    changed_ = false;
}

void frmRichMode::showSplitLabel()
{
    const int16_t size = services_.config.gintDevStrLen();
    const char16_t *caption = size == 1       ? u"分割しない"
                              : size == 6000  ? u"細かく分割"
                              : size == 12000 ? u"大きく分割"
                                              : nullptr;
    if (!caption) return;
    Label5->setText(QString::fromUtf16(caption));
    // Choosing the split size in the options dialog loads it, and its loading writes the [Path] keys.
    services_.config.loadOptionKeys();
}

QString frmRichMode::selectedText() { return RichTextBox1.SelText(); }

void frmRichMode::freezeView(bool frozen)
{
    if (frozen) {
        RichTextBox1View->setUpdatesEnabled(false);
        RichTextBox1.setDisplayed(false);
        return;
    }
    RichTextBox1.setDisplayed(true);
    RichTextBox1View->setUpdatesEnabled(true);
    RichTextBox1View->showBoxSelection();
}

void frmRichMode::releaseDocument()
{
    RichTextBox1.setText(QString());
    Rich_DeleteParts(Rich_WorkFolder(services_.config), {u"Work.rtf"_s});
}
