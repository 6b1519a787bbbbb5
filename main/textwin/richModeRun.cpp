// The runs of the text window: the lock that holds the window while one works, the term check button,
// and the unsplit term check Irowake1 around the engine's run object.
#include "main/textwin/frmRichMode.h"

#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "common/mdlMsg.h"
#include "common/runLock.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/mdlHit.h"
#include "main/engine/progressSteps.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/splitDocument.h"
#include "platform/grid/gridview.h"
#include "platform/host/prompter.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

frmRichMode::RunGuard::RunGuard(frmRichMode &window) : window_(window)
{
    if (window_.running_)
        return;
    window_.running_ = std::make_unique<RunLock>(window_, *window_.Command1);
    window_.gblnAbort = false;
    UsedList_CloseForRun(window_.usedList_);
    // A shown document lays out again at every change of a format, walking every paragraph of the
    // document each time: a run over 1 MB took minutes. During the run the view keeps the picture it
    // last drew and the document is laid out once, when the run ends.
    window_.RichTextBox1View->setUpdatesEnabled(false);
    window_.RichTextBox1.setDisplayed(false);
    active_ = true;
}

frmRichMode::RunGuard::~RunGuard()
{
    if (!active_)
        return;
    window_.running_.reset();
    window_.RichTextBox1.setDisplayed(true);
    window_.RichTextBox1View->setUpdatesEnabled(true);
    window_.RichTextBox1View->showBoxSelection();
    window_.Command1->setEnabled(false);
    if (window_.closeAfterRun_) {
        window_.closeAfterRun_ = false;
        window_.close();
    }
}

void frmRichMode::cmdIroWake_Click()
{
    if (isRunning())
        return;
    if (services_.config.gblnBunkatu()) {
        gintRunKind = RunIrowake;
        Irowake2();
        return;
    }
    cmbPara->hide();
    Irowake1();
}

namespace {

// The text window's part in a term check: its progress bar, its stop button and its pump.
class TextWindowScan final : public IrowakeWindow {
public:
    explicit TextWindowScan(frmRichMode &window) : window_(window) {}

    void scanStarts(int32_t progressMaximum) override
    {
        window_.ProgressBar1->setRange(0, progressMaximum);
        window_.ProgressBar1->setValue(0);
        steps_.start(progressMaximum);
        window_.gblnAbort = false;
        window_.Command1->setEnabled(true);
    }
    void pump() override { window_.pump(); }
    ScanStop stopTest() override { return window_.gblnAbort ? ScanStop::Text : ScanStop::None; }
    void progress(int32_t scanned) override
    {
        if (scanned <= window_.ProgressBar1->maximum() && steps_.due(scanned))
            window_.ProgressBar1->setValue(scanned);
    }
    void scanEnded() override
    {
        window_.ProgressBar1->setValue(window_.ProgressBar1->minimum());
        window_.Command1->setEnabled(false);
    }

private:
    frmRichMode &window_;
    ProgressSteps steps_;
};

host::Message stopMessage(const QString &text)
{
    return {text, u"メッセージ"_s, host::Icon::Error, host::Buttons::Ok};
}

}  // namespace

void frmRichMode::Irowake1()
{
    RunGuard guard(*this);
    if (!guard.active())
        return;
    MainConfig &config = services_.config;
    HitEngine &engine = services_.engine;

    // The run checks the whole document: a part still shown is joined back first, and the parts then go.
    if (!Split_MergeBack())
        return;
    Rich_DeleteParts(Rich_WorkFolder(config), Rich_PartPatterns());
    splitDocument().partsRemoved();
    if (!Api_IsDicPathOk(Label1->text())) {
        services_.prompter.ask(stopMessage(u"辞書の選択が不正です。"_s));
        return;
    }
    int16_t status = Btr_Open(config.gstrDicName(), engine.gbytPosBlock);
    if (status != 0) {
        services_.prompter.ask(stopMessage(Msg_DbError(status)));
        return;
    }

    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);
    vaSpread1View->show();
    vaSpread2View->show();
    vaSpread2View->raise();

    TextWindowScan window(*this);
    IrowakeRun run(engine, RichTextBox1, vaSpread1, vaSpread2, window);
    run.run();
    glngSelOffset = run.glngSelOffset;
    glngTextChars = run.glngTextChars;

    status = Btr_Close(engine.gbytPosBlock);
    if (status != 0)
        services_.prompter.ask(stopMessage(Msg_DbError(status)));
    else
        pump();
}
