// The text window's format, statistics, tools and help menus.
#include "main/textwin/frmRichModeMenus.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmToke.h"
#include "main/dialogs/menuEntry.h"
#include "main/dialogs/statusLabel.h"
#include "main/dialogs/toolFiles.h"
#include "main/engine/mdlHit.h"
#include "main/engine/mdlRichMark.h"
#include "main/textwin/frmRichMode.h"
#include "main/textwin/richModeFormat.h"
#include "main/textwin/splitDocument.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

RichModeMenus::RichModeMenus(frmRichMode &window) : QObject(&window), w_(window)
{
    setObjectName(u"RichModeMenus"_s);
    chooseColour = Menu_ColourDialog(&w_);
    showModal = [](QDialog &dialog) { dialog.exec(); };
    buildMenus();
}

void RichModeMenus::buildMenus()
{
    QMenuBar *bar = w_.menuBar();
    mnuFormat = bar->addMenu(u"書式(&O)"_s);
    mnuColor = Menu_Entry(mnuFormat, u"色(&C)..."_s, "mnuColor");
    mnuBold = Menu_Entry(mnuFormat, u"太字(&B)"_s, "mnuBold");
    mnuItalic = Menu_Entry(mnuFormat, u"斜体(&I)"_s, "mnuItalic");
    mnuUnderline = Menu_Entry(mnuFormat, u"下線(&U)"_s, "mnuUnderline");
    mnuStrikethru = Menu_Entry(mnuFormat, u"取り消し線(&S)"_s, "mnuStrikethru");
    mnuStrikethru->setVisible(false);
    mnuKubu21 = mnuFormat->addSeparator();
    mnuDelFont = Menu_Entry(mnuFormat, u"書式削除(&D)"_s, "mnuDelFont");
    connect(mnuColor, &QAction::triggered, this, &RichModeMenus::mnuColor_Click);
    connect(mnuBold, &QAction::triggered, this, &RichModeMenus::mnuBold_Click);
    connect(mnuItalic, &QAction::triggered, this, &RichModeMenus::mnuItalic_Click);
    connect(mnuUnderline, &QAction::triggered, this, &RichModeMenus::mnuUnderline_Click);
    connect(mnuDelFont, &QAction::triggered, this, &RichModeMenus::mnuDelFont_Click);

    mnuTokeM = bar->addMenu(u"統計表示(&S)"_s);
    mnuTokeHit = Menu_Entry(mnuTokeM, u"用語確認統計表示(&I)..."_s, "mnuTokeHit");
    mnuTokeYaku = Menu_Entry(mnuTokeM, u"翻訳支援統計表示(&Y)..."_s, "mnuTokeYaku");
    connect(mnuTokeHit, &QAction::triggered, this, &RichModeMenus::mnuTokeHit_Click);
    connect(mnuTokeYaku, &QAction::triggered, this, &RichModeMenus::mnuTokeYaku_Click);

    mnuTool = bar->addMenu(u"ﾂｰﾙ(&T)"_s);
    mnuDicMentM = mnuTool->addMenu(u"辞書関連(&D)"_s);
    const char16_t *captions[] = {u"Excel辞書新規作成(&N)...", u"QV5辞書作成(&C)...", u"QV5辞書統合(&T)...",
                                  u"QV5辞書管理(&M)..."};
    for (int i = 0; i < 4; ++i) {
        QAction *item = mnuDicMentM->addAction(QString::fromUtf16(captions[i]));
        item->setObjectName(u"mnuDicMent"_s + QString::number(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuDicMent_Click(i); });
        mnuDicMent << item;
    }
    mnuKubun31 = mnuTool->addSeparator();
    mnuOption = Menu_Entry(mnuTool, u"ｵﾌﾟｼｮﾝ(&O)..."_s, "mnuOption");
    connect(mnuOption, &QAction::triggered, this, &RichModeMenus::mnuOption_Click);

    mnuHelpM = bar->addMenu(u"ﾍﾙﾌﾟ(&H)"_s);
    mnuHelp = Menu_Entry(mnuHelpM, u"ﾍﾙﾌﾟ(&H)"_s, "mnuHelp");
    mnuKubu4 = mnuHelpM->addSeparator();
    mnuAbout = Menu_Entry(mnuHelpM, u"ﾊﾞｰｼﾞｮﾝ情報(&A)"_s, "mnuAbout");
    connect(mnuHelp, &QAction::triggered, this, &RichModeMenus::mnuHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, &RichModeMenus::mnuAbout_Click);
}

// --- 書式 ---

void RichModeMenus::mnuColor_Click()
{
    // A cancelled dialog changes nothing (neither the selection nor the colour offered next time).
    const std::optional<QColor> colour = chooseColour(CommonDialog1Color);
    if (!colour)
        return;
    CommonDialog1Color = *colour;
    w_.RichTextBox1.setSelColor(*colour);
}

void RichModeMenus::mnuBold_Click() { Rich_ToggleSel(w_.RichTextBox1, RichAttribute::Bold); }

void RichModeMenus::mnuItalic_Click() { Rich_ToggleSel(w_.RichTextBox1, RichAttribute::Italic); }

void RichModeMenus::mnuUnderline_Click() { Rich_ToggleSel(w_.RichTextBox1, RichAttribute::Underline); }

void RichModeMenus::mnuDelFont_Click() { Rich_ClearSelFont(w_.services().config, w_.RichTextBox1); }

// --- 統計表示 ---

void RichModeMenus::mnuTokeHit_Click()
{
    const MainServices &services = w_.services();
    const HitEngine &engine = services.engine;
    const ParaState &para = w_.splitDocument().para;
    const TermCheckStats stats{
        w_.gstrDocFile,
        {w_.glngTextChars, engine.glngHitCount, engine.glngIroCount0, engine.glngIroCount1, engine.glngIroCount2,
         engine.glngIroCount3},
        {para.gvarSumChars, para.gvarSumHits, para.gvarSumIro0, para.gvarSumIro1, para.gvarSumIro2, para.glngSumIro3}};
    frmToke form(services.config, stats, services.prompter, &w_);
    showModal(form);
}

void RichModeMenus::mnuTokeYaku_Click()
{
    MainServices &services = w_.services();
    frmToke2 form(services.config, w_.gstrDocFile, *this, services.prompter, &w_);
    showModal(form);
}

grid::GridModel &RichModeMenus::occurrenceList() { return w_.vaSpread1; }

int RichModeMenus::partCount() const { return w_.cmbPara->count(); }

int RichModeMenus::shownPart() const
{
    const int index = w_.cmbPara->currentIndex();
    return index >= 0 ? index + 1 : 0;
}

bool RichModeMenus::writeBackShownPart() { return w_.splitDocument().writeBackShownPart(); }

YakugoListSource::PartLoad RichModeMenus::loadPartOccurrences(int part, grid::GridModel &into)
{
    switch (w_.splitDocument().loadPartOccurrences(part, into)) {
    case SplitDocument::PartLoad::Loaded: return PartLoad::Loaded;
    case SplitDocument::PartLoad::Unreadable: return PartLoad::Unreadable;
    case SplitDocument::PartLoad::Missing: break;
    }
    return PartLoad::Missing;
}

// --- ﾂｰﾙ ---

void RichModeMenus::mnuDicMent_Click(int index) { Tool_RunDicMent(w_.services(), index); }

void RichModeMenus::mnuOption_Click()
{
    MainServices &services = w_.services();
    frmOption dialog(services.config, services.fileDialog, this, &w_);
    showModal(dialog);
}

bool RichModeMenus::mergeSplitPartsBeforeUnsplit() { return w_.Split_MergeBack(); }

void RichModeMenus::onOptionsApplied(const MainConfig &config)
{
    w_.Label2->setText(config.gstrJE());
    w_.Label3->setText(config.gstrJE() != u"日本語" ? config.gstrHitModeE() : config.gstrZenHan());
    w_.Label4->setText(config.gstrYakugoFlg());
    w_.Label5->setText(Op_SplitLabel(config.gintDevStrLen()));
    w_.cmbPara->hide();
}

// --- ﾍﾙﾌﾟ ---

void RichModeMenus::mnuHelp_Click() { Tool_RunHelp(w_.services(), u"qv5_ope03.htm"_s); }

void RichModeMenus::mnuAbout_Click()
{
    MainServices &services = w_.services();
    Api_RunAbout(services.launcher, services.prompter, services.config.gstrInstDir());
    w_.vaSpread1View->hide();
    w_.vaSpread2View->show();
    w_.vaSpread2View->raise();
}
