// The input lock of a window's run.

#include "tools/dictbuild/runLock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// These event types count as user input. Any other event, such as paint, timer or resize, passes
// the lock untouched.
bool isInputEvent(QEvent::Type type)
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
    case QEvent::ShortcutOverride:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Walks the parent chain; the object itself counts as within.
bool isWithin(const QObject *object, const QObject *ancestor)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

}  // namespace

RunInputLock::RunInputLock(QWidget &window, QAbstractButton &stop) : window_(window), stop_(stop)
{
    // A filter on the application sees each event before its target does.
    qApp->installEventFilter(this);
}

// Removing the filter lets input reach the window again.
RunInputLock::~RunInputLock() { qApp->removeEventFilter(this); }

bool RunInputLock::eventFilter(QObject *watched, QEvent *event)
{
    // Menus open as windows of their own, parented to the window's menu bar.
    if (!isInputEvent(event->type()) || !isWithin(watched, &window_))
        return false;
    // Input to the stop button or any of its children goes through.
    if (isWithin(watched, &stop_))
        return false;
    // Esc pressed anywhere else in the window clicks stop; the key event is then swallowed like
    // all other input.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        stop_.click();
    // Returning true drops the event, so the target never receives it.
    return true;
}
