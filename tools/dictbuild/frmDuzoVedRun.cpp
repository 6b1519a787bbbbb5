// frmDuzoVed: the merge run started by 統合, with the window locked to 中止 and Esc while it works.

#include "tools/dictbuild/frmDuzoVed.h"

#include "tools/dictbuild/mergeRun.h"

#include "common/runLock.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

void frmDuzoVed::cmdStart_Click()
{
    // A click that reaches here during a merge is ignored, so only one run uses vaSpread1 at a
    // time.
    if (running_)
        return;
    running_ = std::make_unique<RunLock>(*this, *cmdCancel);
    MergeRunHooks hooks;
    hooks.isNewSource = [this](const QString &name) { return IsNewSource(name); };
    // A processEvents set in the services takes precedence; otherwise one RunPump is made on first
    // use and kept in pump_ for later runs.
    hooks.processEvents = [this] {
        if (services_.processEvents) {
            services_.processEvents();
            return;
        }
        if (!pump_)
            pump_ = std::make_unique<RunPump>();
        (*pump_)();
    };
    hooks.progress = [this](int32_t minimum, int32_t maximum, int32_t value) {
        // The range is set before the value, because QProgressBar ignores a value outside its
        // current range.
        ProgressBar1->setRange(minimum, maximum);
        ProgressBar1->setValue(value);
    };
    hooks.busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    MergeRun(vaSpread1, services_.prompter, gblnAbort, std::move(hooks)).run(txtDicName->text());
    // Releases the input lock before any deferred close.
    running_.reset();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        // A zero delay closes from the event loop after this slot returns, when closeEvent finds
        // running_ null and accepts.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}
