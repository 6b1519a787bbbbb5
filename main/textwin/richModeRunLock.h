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

}  // namespace runlock

// While a run works, input to the window reaches only the stop button; Esc anywhere in the window
// presses it. Events are filtered where the application dispatches them, so nothing is queued for
// after the run.
class frmRichMode::RunLock : public QObject {
public:
    explicit RunLock(frmRichMode &window) : window_(window) { qApp->installEventFilter(this); }
    ~RunLock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!runlock::isInputEvent(event->type()) || !runlock::isWithin(watched, &window_))
            return false;
        if (runlock::isWithin(watched, window_.Command1))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            window_.Command1->isEnabled())
            window_.Command1->click();
        return true;
    }

private:
    frmRichMode &window_;
};

