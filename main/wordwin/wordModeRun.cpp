// The runs of the Word window: the lock that holds the window while one works, and the term check
// 用語確認 around the run object IrowakeRunW.
#include "main/wordwin/frmWordMode.h"

#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "common/runLock.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/mdlHit.h"
#include "main/wordwin/irowakeRunW.h"
#include "main/wordwin/wordWindowScan.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"
#include "platform/wordlayer/view/documentview.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

frmWordMode::RunGuard::RunGuard(frmWordMode &window) : window_(window)
{
    if (window_.running_)
        return;
    window_.running_ = std::make_unique<RunLock>(window_, *window_.Command1);
    window_.gblnAbort = false;
    UsedList_CloseForRun(window_.usedList_);
    // Every hit changes the document; the pane shows the result once, when the run ends.
    window_.WebBrowser1->setUpdatesEnabled(false);
    active_ = true;
}

frmWordMode::RunGuard::~RunGuard()
{
    if (!active_)
        return;
    window_.running_.reset();
    window_.WebBrowser1->setUpdatesEnabled(true);
    window_.Command1->setEnabled(false);
    if (window_.closeAfterRun_) {
        window_.closeAfterRun_ = false;
        window_.close();
    }
}

namespace {

host::Message stopMessage(const QString &text)
{
    return {text, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok};
}

}  // namespace

void frmWordMode::cmdIroWake_Click()
{
    RunGuard guard(*this);
    if (!guard.active())
        return;
    MainConfig &config = services_.config;
    HitEngine &engine = services_.engine;

    if (!Api_IsDicPathOk(Label1->text())) {
        services_.prompter.ask(stopMessage(u"辞書の選択が不正です。"_s));
        return;
    }
    EnsureWordDoc();
    if (!gobjWordDoc.isOpen())
        return;  // the attach has said so; there is nothing to check
    int16_t status = Btr_Open(config.gstrDicName(), engine.gbytPosBlock);
    if (status != 0) {
        services_.prompter.ask(stopMessage(Msg_DbError(status)));
        return;
    }

    vaSpread1View->hide();
    vaSpread2View->show();
    vaSpread2View->raise();
    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);

    WordWindowScan window(*this);
    IrowakeRunW run(engine, gobjWordDoc, vaSpread1, vaSpread2, window);
    run.run();
    pos = run.pos;
    glngTextChars = run.glngTextChars;

    WebBrowser1->setFocus(Qt::OtherFocusReason);
    status = Btr_Close(engine.gbytPosBlock);
    if (status != 0)
        services_.prompter.ask(stopMessage(Msg_DbError(status)));
}
