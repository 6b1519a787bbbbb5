#pragma once
// The toolkit's own save dialog in a window's test, answered as the user answers it. RealSaveDialogs is
// a file-dialog seam that shows the toolkit's dialog (QtFileDialog) for every save and answers every
// open from a script, as a test opens the document it then saves. FileDialogAnswerer presses a key in
// each file dialog that opens, once the dialog is in front, and records what the dialog offered. A
// dialog the key did not close is closed after two seconds and counted as deaf, so that a dialog
// nobody can answer fails a test instead of hanging it.

#include "platform/host/file_dialog.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class RealSaveDialogs final : public host::FileDialog {
public:
    explicit RealSaveDialogs(host::ScriptedFileDialog &opens) : opens_(opens) {}
    std::optional<QString> choose(const host::FileRequest &request) override;

private:
    host::ScriptedFileDialog &opens_;
};

class FileDialogAnswerer {
public:
    explicit FileDialogAnswerer(Qt::Key key);

    QStringList offered;  // the name in each dialog's name field as it came to the front
    QStringList filters;  // the filter each dialog showed then, as the user reads it
    int deaf = 0;         // dialogs the key did not close

private:
    void look();

    Qt::Key key_;
    QPointer<QFileDialog> current_;
    bool pressed_ = false;
    QElapsedTimer since_;
    QTimer timer_;
};

}  // namespace testsupport
