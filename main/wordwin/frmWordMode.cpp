// The frame of the Word window: its document pane, list filter and attach timer, loading and the
// attach.
#include "main/wordwin/frmWordMode.h"

#include "common/runLock.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/twips.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/frmWordModeMenus.h"
#include "main/wordwin/wordStatusText.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"
#include "platform/wordlayer/view/documentview.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The layout the document-window frame is built with for the Word window, handed to DocumentWindow
// as it stands.
const DocumentFrameLayout kWordFrame{DocWindow::Word,
                                     {{{0, 975}, {975, 975}, {1950, 990}, {2940, 975}, {3915, 975}, {4890, 1770}}},
                                     {{{2160, 5250}, {7425, 720}, {8175, 735}, {8940, 1680}}},
                                     false};

}  // namespace

frmWordMode::frmWordMode(MainServices &services, QWidget *parent) : DocumentWindow(services, kWordFrame, parent)
{
    // buildControls must come first: Form_Load starts Timer1 and the attach uses WebBrowser1, so
    // both must exist before loading.
    buildControls();
    menus_ = new WordModeMenus(*this);
    initListCommands();
    Form_Load();
}

frmWordMode::~frmWordMode()
{
    // The pane works on the document, a member, which goes before the child widgets.
    delete WebBrowser1;
    // Cleared so that nothing reached during the rest of the teardown finds the deleted pane.
    WebBrowser1 = nullptr;
}

void frmWordMode::buildControls()
{
    // The pane works on gobjWordDoc, a member of this window, which is why the destructor deletes
    // the pane itself.
    WebBrowser1 = new wordlayer::DocumentView(&gobjWordDoc, client_);
    setDocumentPane(WebBrowser1);
    QFont listFont(u"ＭＳ Ｐゴシック"_s);
    vaSpread1View->setFont(listFont);
    vaSpread2View->setFont(listFont);

    Frame1 = new QGroupBox(u"ﾋｯﾄ用語一覧"_s, Toolbar1);
    Frame1->setGeometry(Twips_Rect(6720, 0, 3015, 615));
    // The three options sit 960 twips apart from x 120: the last starts at 2040 and ends at 2940,
    // inside the frame's 3015.
    const char16_t *filters[3] = {u"すべて", u"候補有", u"候補無"};
    for (int i = 0; i < 3; ++i) {
        optSelect[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf16(filters[i]), Frame1);
        optSelect[static_cast<std::size_t>(i)]->setGeometry(Twips_Rect(120 + i * 960, 240, 900, 300));
    }
    // すべて is chosen at first, so optSelectChoice answers {true, false, false} until the user picks
    // another.
    optSelect[0]->setChecked(true);
    Frame1->hide();

    Timer1 = new QTimer(this);
    // Single-shot: each start gives one attach per load.
    Timer1->setSingleShot(true);

    // The document pane comes right after the buttons, then the lists, then the status bar.
    setTabOrder(cmdKaisetu, WebBrowser1);
    setTabOrder(WebBrowser1, vaSpread2View);
    setTabOrder(vaSpread2View, vaSpread1View);
    setTabOrder(vaSpread1View, Command1);

    connect(Timer1, &QTimer::timeout, this, &frmWordMode::Timer1_Timer);
    // Each edit the pane refuses is reported through the prompter with the message made for its
    // reason; the document is left as the pane kept it.
    connect(WebBrowser1, &wordlayer::DocumentView::pasteRefused, this,
            [this](wordlayer::PasteRefusal why) { services_.prompter.ask(Word_PasteRefusedMessage(why)); });
    connect(WebBrowser1, &wordlayer::DocumentView::cutRefused, this,
            [this](wordlayer::CutRefusal why) { services_.prompter.ask(Word_CutRefusedMessage(why)); });
    connect(WebBrowser1, &wordlayer::DocumentView::deleteRefused, this,
            [this](wordlayer::DeleteRefusal why) { services_.prompter.ask(Word_DeleteRefusedMessage(why)); });
    connect(WebBrowser1, &wordlayer::DocumentView::typingRefused, this,
            [this](wordlayer::TypingRefusal why) { services_.prompter.ask(Word_TypingRefusedMessage(why)); });
}

void frmWordMode::Form_Load()
{
    setWindowTitle(u"テルマＱＶ５("_s + services_.gstrWordDoc + u')');
    // Counters are reset on every load, including the reload after the open command.
    services_.engine.Hit_ResetCounts();
    Form_LoadFrame();

    // The pane shows gstrWordDoc; the open command has the document open already when it reloads.
    if (!gobjWordDoc.isOpen() || gobjWordDoc.path() != services_.gstrWordDoc)
        openStatus_ = gobjWordDoc.open(services_.gstrWordDoc);
    // Zero delay: the attach runs from the event loop once construction has returned, not inside
    // it.
    Timer1->start(0);
}

void frmWordMode::Timer1_Timer()
{
    // Stopped also when EnsureWordDoc calls this directly, so a tick still pending does not repeat
    // the attach.
    Timer1->stop();
    if (!gobjWordDoc.isOpen()) {
        // The detail names the path and the reason taken from the last open's status.
        services_.prompter.ask({u"Wordの起動に失敗しました。"_s, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok,
                                services_.gstrWordDoc + u'\n' + Word_OpenFailureText(openStatus_, gobjWordDoc)});
    }
    // The focus goes to the pane whether or not the document opened.
    WebBrowser1->setFocus(Qt::OtherFocusReason);
}

void frmWordMode::EnsureWordDoc()
{
    // Nothing happens when a document is open; otherwise the open is retried and the attach
    // reports a second failure.
    if (gobjWordDoc.isOpen()) return;
    openStatus_ = gobjWordDoc.open(services_.gstrWordDoc);
    Timer1_Timer();
}

QString frmWordMode::selectedText() { return gobjWordDoc.selection().text(); }

// While frozen the pane does not repaint, so a run's many edits show once when it unfreezes.
void frmWordMode::freezeView(bool frozen) { WebBrowser1->setUpdatesEnabled(!frozen); }
