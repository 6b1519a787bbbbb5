#pragma once
// Real message boxes answered as the user answers them. RealBoxes is a prompter that shows the
// toolkit's own box (QtPrompter) and records each text; BoxAnswerer answers every box that opens with
// real input: a key pressed where the application's keyboard focus is, or a mouse click on one of the
// box's buttons. A key is pressed once the box is the active window, as the user presses it once the box
// is in front. A box the input did not close (or that never came to the front for a key) is closed after
// two seconds and counted as deaf, so that a box nobody can answer fails a test instead of hanging it.

#include "platform/host/qt_dialogs.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace testsupport {

class RealBoxes final : public host::Prompter {
public:
    host::Answer ask(const host::Message &message) override;

    QStringList asked;
    // The window that owns the boxes, as the program's active window owns them; nullptr: whichever
    // window is active when a box opens.
    QPointer<QWidget> owner;
};

// One user's answer to a box.
struct BoxInput {
    static BoxInput press(Qt::Key key) { return {key, QMessageBox::NoButton}; }
    static BoxInput click(QMessageBox::StandardButton button) { return {Qt::Key_unknown, button}; }

    Qt::Key key;
    QMessageBox::StandardButton button;  // NoButton: the key is pressed
};

class BoxAnswerer {
public:
    // Each box that opens gets the next input; once they are used up, the last one is repeated.
    explicit BoxAnswerer(std::vector<BoxInput> inputs);
    explicit BoxAnswerer(BoxInput input) : BoxAnswerer(std::vector<BoxInput>{input}) {}

    QStringList answered;  // the text of every box that opened, in order
    QStringList details;   // the informative text under each (a failure's reason)
    int deaf = 0;          // boxes the input did not close

private:
    void look();

    std::vector<BoxInput> inputs_;
    size_t next_ = 0;
    QPointer<QMessageBox> current_;
    bool pressed_ = false;
    QElapsedTimer since_;
    QTimer timer_;
};

}  // namespace testsupport
