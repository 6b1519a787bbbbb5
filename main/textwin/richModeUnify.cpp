// The unification and translated-word runs of the text window around their run objects: the run
// buttons' dispatch by the split setting, the run lock, and the whole document put back together
// before an unsplit run.
#include "main/textwin/frmRichMode.h"

#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/textwin/ikatuRun.h"
#include "main/textwin/richModeSplit.h"
#include "main/textwin/yakugoRun.h"

#include <QComboBox>

void frmRichMode::cmdIkatu_Click()
{
    if (isRunning()) return;
    if (services_.config.gblnBunkatu()) {
        gintRunKind = RunIkatu;
        Ikatu2();
    } else {
        cmbPara->hide();
        Ikatu1();
    }
}

void frmRichMode::cmdYakugo_Click()
{
    if (isRunning()) return;
    if (services_.config.gblnBunkatu()) {
        gintRunKind = RunYakugo;
        Yakugo2();
    } else {
        cmbPara->hide();
        Yakugo1();
    }
}

void frmRichMode::Ikatu1()
{
    RunGuard guard(*this);
    if (!guard.active()) return;
    // An unsplit run works on the whole document: a part still shown is joined back first.
    if (!Split_MergeBack()) return;
    IkatuRun run(services_.engine, reportPrompter(), RichTextBox1, vaSpread1, vaSpread2, *split_);
    run.Ikatu1();
}

void frmRichMode::Ikatu2()
{
    const RunGuard guard = splitRunGuard();
    if (!guard.active()) return;
    IkatuRun run(services_.engine, reportPrompter(), RichTextBox1, vaSpread1, vaSpread2, *split_);
    run.Ikatu2(split_->document);
}

void frmRichMode::Yakugo1()
{
    RunGuard guard(*this);
    if (!guard.active()) return;
    if (!Split_MergeBack()) return;
    YakugoRun run(services_.engine, services_.prompter, RichTextBox1, vaSpread1, vaSpread2, *split_);
    run.Yakugo1();
}

void frmRichMode::Yakugo2()
{
    // Every change of the box goes through the loads of its parts, which freeze the view first.
    const RunGuard guard = splitRunGuard(RunGuard::ViewFreeze::AtFirstChange);
    if (!guard.active()) return;
    YakugoRun run(services_.engine, services_.prompter, RichTextBox1, vaSpread1, vaSpread2, *split_);
    run.Yakugo2(split_->document);
}
