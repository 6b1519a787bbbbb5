#include "testsupport/realFileDialog.h"

#include "platform/host/qt_dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

namespace testsupport {

namespace {

constexpr int kLookIntervalMs = 10;
constexpr int kDeafAfterMs = 2000;

}  // namespace

std::optional<QString> RealSaveDialogs::choose(const host::FileRequest &request)
{
    if (request.kind == host::FileRequest::Kind::Open) return opens_.choose(request);
    return host::QtFileDialog().choose(request);
}

FileDialogAnswerer::FileDialogAnswerer(Qt::Key key) : key_(key)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(kLookIntervalMs);
}

void FileDialogAnswerer::look()
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (dialog != current_) {
        current_ = dialog;
        pressed_ = false;
        since_.start();
    }
    // The user reads the dialog and presses the key once it is in front: the key goes where the
    // keyboard focus is, the name field as the dialog opens.
    if (!pressed_ && QApplication::activeWindow() == dialog) {
        pressed_ = true;
        offered << QFileInfo(dialog->selectedFiles().value(0)).fileName();
        filters << dialog->selectedNameFilter();
        if (QWidget *focus = QApplication::focusWidget()) QTest::keyClick(focus, key_);
        return;
    }
    if (since_.elapsed() > kDeafAfterMs) {
        ++deaf;
        current_ = nullptr;
        dialog->reject();
    }
}

}  // namespace testsupport
