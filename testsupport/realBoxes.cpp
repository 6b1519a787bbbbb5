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
    if (!box || inputs_.empty())
        return;
    if (box == current_) {
        if (since_.elapsed() > kDeafAfterMs) {
            ++deaf;
            current_ = nullptr;
            box->reject();
        }
        return;
    }
    // A new box: one input, as the user gives it.
    current_ = box;
    since_.start();
    answered << box->text();
    const BoxInput input = inputs_[std::min(next_++, inputs_.size() - 1)];
    if (input.button != QMessageBox::NoButton) {
        QAbstractButton *button = box->button(input.button);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    // The key goes where the keyboard focus is, which is the box's only when the box took it.
    QWidget *focus = QApplication::focusWidget();
    if (focus)
        QTest::keyClick(focus, input.key);
}

}  // namespace testsupport
