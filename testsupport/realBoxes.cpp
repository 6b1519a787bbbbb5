#include "testsupport/realBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace testsupport {

namespace {

constexpr int kLookIntervalMs = 10;
constexpr int kDeafAfterMs = 2000;

}  // namespace

host::Answer RealBoxes::ask(const host::Message &message)
{
    asked << message.text;
    return host::QtPrompter(owner).ask(message);
}

BoxAnswerer::BoxAnswerer(std::vector<BoxInput> inputs) : inputs_(std::move(inputs))
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(kLookIntervalMs);
}

void BoxAnswerer::look()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || inputs_.empty()) return;
    if (box != current_) {
        current_ = box;
        pressed_ = false;
        since_.start();
        answered << box->text();
        details << box->informativeText();
    }
    if (!pressed_) {
        const BoxInput input = inputs_[std::min(next_, inputs_.size() - 1)];
        if (input.button != QMessageBox::NoButton) {
            // A click goes to the button under the pointer, whichever window has the keyboard.
            pressed_ = true;
            ++next_;
            if (QAbstractButton *button = box->button(input.button)) QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        // The user presses the key once the box is in front: it goes where the keyboard focus is,
        // which is the box's only when the box took it.
        if (QApplication::activeWindow() == box) {
            pressed_ = true;
            ++next_;
            if (QWidget *focus = QApplication::focusWidget()) QTest::keyClick(focus, input.key);
            return;
        }
    }
    if (since_.elapsed() > kDeafAfterMs) {
        ++deaf;
        current_ = nullptr;
        box->reject();
    }
}

}  // namespace testsupport
