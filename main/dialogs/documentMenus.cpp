// A document window's format, statistics, tools and help menus.
#include "main/dialogs/documentMenus.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/documentWindow.h"
#include "main/dialogs/menuEntry.h"
#include "main/dialogs/statusLabel.h"
#include "main/dialogs/toolFiles.h"
#include "main/engine/mdlHit.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

// The menus live as the window's child. chooseColour and showModal are function members, here set
// to the colour dialog and to exec, and they can be replaced after construction. The menus are
// built last, once both are set.
DocumentMenus::DocumentMenus(DocumentWindow &window, const QString &name) : QObject(&window), w_(window)
{
    setObjectName(name);
    chooseColour = Menu_ColourDialog(&w_);
    showModal = [](QDialog &dialog) { dialog.exec(); };
    buildMenus();
}

// Four menus are appended to the window's menu bar in the order 書式, 統計表示, ﾂｰﾙ, ﾍﾙﾌﾟ. Each entry
// gets an object name by which it can be found.
void DocumentMenus::buildMenus()
{
    QMenuBar *bar = w_.menuBar();
    mnuFormat = bar->addMenu(u"書式(&O)"_s);
    mnuColor = Menu_Entry(mnuFormat, u"色(&C)..."_s, "mnuColor");
    mnuBold = Menu_Entry(mnuFormat, u"太字(&B)"_s, "mnuBold");
    mnuItalic = Menu_Entry(mnuFormat, u"斜体(&I)"_s, "mnuItalic");
    mnuUnderline = Menu_Entry(mnuFormat, u"下線(&U)"_s, "mnuUnderline");
    mnuKubu21 = mnuFormat->addSeparator();
    mnuDelFont = Menu_Entry(mnuFormat, u"書式削除(&D)"_s, "mnuDelFont");
    connect(mnuColor, &QAction::triggered, this, &DocumentMenus::mnuColor_Click);
    connect(mnuBold, &QAction::triggered, this, [this] { mnuBold_Click(); });
    connect(mnuItalic, &QAction::triggered, this, [this] { mnuItalic_Click(); });
    connect(mnuUnderline, &QAction::triggered, this, [this] { mnuUnderline_Click(); });
    connect(mnuDelFont, &QAction::triggered, this, [this] { mnuDelFont_Click(); });

    mnuTokeM = bar->addMenu(u"統計表示(&S)"_s);
    mnuTokeHit = Menu_Entry(mnuTokeM, u"用語確認統計表示(&I)..."_s, "mnuTokeHit");
    mnuTokeYaku = Menu_Entry(mnuTokeM, u"翻訳支援統計表示(&Y)..."_s, "mnuTokeYaku");
    connect(mnuTokeHit, &QAction::triggered, this, &DocumentMenus::mnuTokeHit_Click);
    connect(mnuTokeYaku, &QAction::triggered, this, &DocumentMenus::mnuTokeYaku_Click);

    mnuTool = bar->addMenu(u"ﾂｰﾙ(&T)"_s);
    mnuDicMentM = mnuTool->addMenu(u"辞書関連(&D)"_s);
    const char16_t *captions[] = {u"Excel辞書新規作成(&N)...", u"QV5辞書作成(&C)...", u"QV5辞書統合(&T)...",
                                  u"QV5辞書管理(&M)..."};
    // The four dictionary tools share one handler. They are told apart by the index 0 to 3 each
    // lambda captures, and named mnuDicMent0 to mnuDicMent3.
    for (int i = 0; i < 4; ++i) {
        QAction *item = mnuDicMentM->addAction(QString::fromUtf16(captions[i]));
        item->setObjectName(u"mnuDicMent"_s + QString::number(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuDicMent_Click(i); });
        mnuDicMent << item;
    }
    mnuKubun31 = mnuTool->addSeparator();
    mnuOption = Menu_Entry(mnuTool, u"ｵﾌﾟｼｮﾝ(&O)..."_s, "mnuOption");
    connect(mnuOption, &QAction::triggered, this, &DocumentMenus::mnuOption_Click);

    mnuHelpM = bar->addMenu(u"ﾍﾙﾌﾟ(&H)"_s);
    mnuHelp = Menu_Entry(mnuHelpM, u"ﾍﾙﾌﾟ(&H)"_s, "mnuHelp");
    mnuKubu4 = mnuHelpM->addSeparator();
    mnuAbout = Menu_Entry(mnuHelpM, u"ﾊﾞｰｼﾞｮﾝ情報(&A)"_s, "mnuAbout");
    connect(mnuHelp, &QAction::triggered, this, &DocumentMenus::mnuHelp_Click);
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
}

// --- 書式 ---

void DocumentMenus::mnuColor_Click()
{
    // The dialog starts from the colour chosen last. When it gives no colour nothing changes;
    // otherwise the colour is remembered for the next time and applied to the selection.
    const std::optional<QColor> colour = chooseColour(CommonDialog1Color);
    if (!colour) return;
    CommonDialog1Color = *colour;
    setSelColour(*colour);
}

// --- 統計表示 ---

void DocumentMenus::mnuTokeHit_Click()
{
    const MainServices &services = w_.services();
    const HitEngine &engine = services.engine;
    // The counts are read at the moment of the click: the document's characters, the engine's hits
    // and its four per-colour counts, with the split figures.
    const TermCheckStats stats{w_.gstrDocFile,
                               {w_.glngTextChars, engine.glngHitCount, engine.glngIroCount0, engine.glngIroCount1,
                                engine.glngIroCount2, engine.glngIroCount3},
                               splitFigures()};
    frmToke form(services.config, stats, services.prompter, &w_);
    showModal(form);
}

void DocumentMenus::mnuTokeYaku_Click()
{
    MainServices &services = w_.services();
    // This object goes to the form, and occurrenceList below gives it the window's occurrence
    // list.
    frmToke2 form(services.config, w_.gstrDocFile, *this, services.prompter, &w_);
    showModal(form);
}

grid::GridModel &DocumentMenus::occurrenceList() { return w_.vaSpread1; }

// --- ﾂｰﾙ ---

void DocumentMenus::mnuDicMent_Click(int index) { Tool_RunDicMent(w_.services(), index); }

void DocumentMenus::mnuOption_Click()
{
    MainServices &services = w_.services();
    // This object goes to the dialog, and onOptionsApplied below refreshes the window's labels
    // from the configuration.
    frmOption dialog(services.config, services.fileDialog, this, &w_);
    showModal(dialog);
}

void DocumentMenus::onOptionsApplied(const MainConfig &config)
{
    w_.Label2->setText(config.gstrJE());
    // When the language is not 日本語, Label3 shows the hit mode; otherwise it shows the
    // full/half-width setting. For example, JE=英語 with HITMODEE=Ｂ方式 shows Ｂ方式.
    w_.Label3->setText(config.gstrJE() != u"日本語" ? config.gstrHitModeE() : config.gstrZenHan());
    w_.Label4->setText(config.gstrYakugoFlg());
}

// --- ﾍﾙﾌﾟ ---

void DocumentMenus::mnuHelp_Click() { Tool_RunHelp(w_.services(), u"qv5_ope03.htm"_s); }

void DocumentMenus::mnuAbout_Click()
{
    MainServices &services = w_.services();
    // The launcher, the prompter and the install folder all come from the services the window was
    // given.
    Api_RunAbout(services.launcher, services.prompter, services.config.gstrInstDir());
}
