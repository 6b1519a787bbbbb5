// frmDuzoVed: the merge run started by 統合, with the window locked to 中止 and Esc while it works.

#include "tools/dictmerge/frmDuzoVed.h"

#include "tools/dictmerge/mergeRun.h"

#include "platform/grid/gridview.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>

void frmDuzoVed::cmdStart_Click()
{
    // A second 統合 during a run is ignored.
    if (isRunning()) return;
    beginRun();
    MergeRunHooks hooks;
    // The run's check of the target uses the same exact comparison as 追加, which also selects the
    // matching row.
    hooks.isNewSource = [this](const QString &name) { return IsNewSource(name); };
    hooks.processEvents = [this] { processEvents(); };
    hooks.progress = [this](int32_t minimum, int32_t maximum, int32_t value) {
        ProgressBar1->setRange(minimum, maximum);
        ProgressBar1->setValue(value);
    };
    // MergeRun calls this with true before its loop and with false after it, so each wait cursor
    // is removed again.
    hooks.busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hooks.repaintList = [this] { vaSpread1View->viewport()->repaint(); };
    MergeRun(vaSpread1, services_.prompter, gblnAbort, std::move(hooks)).run(txtDicName->text());
    // Runs after every return from run, including the early refusals.
    endRun();
}
