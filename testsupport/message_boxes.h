#pragma once
// Real message boxes in window tests: the program's boxes shown over a window (with the texts they
// asked), and an answerer that answers each box as the user would, by a key or a click, and closes a
// box its answer did not reach after a while, so that a deaf box fails the test instead of hanging it.
// Header only; a test that uses it links host_widgets and Qt6::Test.

#include "platform/host/prompter.h"
#include "platform/host/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// The program's message boxes, real ones over a window, recording what they asked.
struct WindowBoxes final : host::Prompter {
    std::unique_ptr<host::QtPrompter> boxes;  // made over the window once it exists
    std::vector<QString> asked;
    host::Answer ask(const host::Message &message) override
    {
        asked.push_back(message.text);
        return boxes->ask(message);
    }
};

// How the user answers a box.
using BoxAnswer = std::function<void(QMessageBox &box)>;

// A key pressed where the box's focus is (its default button), as the user's would be.
inline BoxAnswer pressKey(Qt::Key key)
{
    return [key](QMessageBox &box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key); };
}

// A click on one of the box's buttons.
inline BoxAnswer clickButton(QMessageBox::StandardButton which)
{
    return [which](QMessageBox &box) { QTest::mouseClick(box.button(which), Qt::LeftButton); };
}

// While it lives, answers each message box that becomes the active modal window; a box still open two
// seconds after its answer is closed with `otherwise` and counted in deaf.
class AnswerBoxes {
public:
    AnswerBoxes(BoxAnswer answer, QMessageBox::StandardButton otherwise)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer, otherwise] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box != answered_) {
                answered_ = box;
                since_.start();
                answer(*box);
            } else if (since_.elapsed() > 2000) {
                ++deaf;
                box->done(otherwise);
            }
        });
        timer_.start(10);
    }
    int deaf = 0;  // boxes the answer did not reach

private:
    QTimer timer_;
    QMessageBox *answered_ = nullptr;
    QElapsedTimer since_;
};

}  // namespace testsupport
