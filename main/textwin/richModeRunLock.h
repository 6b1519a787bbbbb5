#pragma once
// Inside the text window only: the input lock of its runs.

#include "main/textwin/frmRichMode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace runlock {

inline bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

inline bool isWithin(const QObject *object, const QObject *ancestor)
{
    for (; object; object = object->parent()) {
        if (object == ancestor)
            return true;
    }
    return false;
}

// A box or dialog opened while a run works (a question of the run, the prompter's messages, a file
// dialog) is modal: it must hear the user, or the run waits for an answer nobody can give.
inline bool isInModalWindow(const QObject *object, const QObject *lockedWindow)
{
    for (; object && object != lockedWindow; object = object->parent()) {
        if (object->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(object);
            if (widget->isWindow() && widget->isModal())
                return true;
        }
    }
    return false;
}

}  // namespace runlock

// While a run works, input to the window reaches only the stop button and the modal boxes and dialogs
// the run opens; Esc anywhere else in the window presses the stop button. Events are filtered where the
// application dispatches them, so nothing is queued for after the run.
class frmRichMode::RunLock : public QObject {
public:
    explicit RunLock(frmRichMode &window) : window_(window) { qApp->installEventFilter(this); }
    ~RunLock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!runlock::isInputEvent(event->type()) || !runlock::isWithin(watched, &window_))
            return false;
        if (runlock::isWithin(watched, window_.Command1) || runlock::isInModalWindow(watched, &window_))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            window_.Command1->isEnabled())
            window_.Command1->click();
        return true;
    }

private:
    frmRichMode &window_;
};

