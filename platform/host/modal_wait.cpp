#include "platform/host/modal_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

namespace host {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::Close: return true;
    default: return false;
    }
}

// Installed on the application, so it sees every event of every window of this program first.
class InputBlocker final : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!isUserInput(event->type())) return false;
        // A refused close must be ignored, or the window would close all the same.
        event->ignore();
        return true;
    }
};

}  // namespace

struct ModalWait::State {
    QEventLoop loop;
    bool finished = false;
};

ModalWait::ModalWait() : state_(std::make_unique<State>()) {}

ModalWait::~ModalWait() = default;

void ModalWait::exec()
{
    if (state_->finished) return;
    InputBlocker blocker;
    QCoreApplication *app = QCoreApplication::instance();
    if (app) app->installEventFilter(&blocker);
    // One pass only: the loop also returns when the application is quitting, and must not be
    // entered again then.
    state_->loop.exec();
    if (app) app->removeEventFilter(&blocker);
}

void ModalWait::finish()
{
    state_->finished = true;
    state_->loop.quit();
}

bool ModalWait::finished() const { return state_->finished; }

}  // namespace host
