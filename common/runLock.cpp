#include "common/runLock.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr int kPumpIntervalMs = 15;
// Input the window system has read but not yet handed on takes more than one round; a stream of events
// must not hold the run longer than this.
constexpr int kTakePendingMs = 50;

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
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

bool isWithin(const QObject *object, const QObject *ancestor)
{
    for (; object; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// A box or dialog opened while a run works (a question of the run, the prompter's messages, a file
// dialog) is modal: it must hear the user, or the run waits for an answer nobody can give.
bool isInModalWindow(const QObject *object, const QObject *lockedWindow)
{
    for (; object && object != lockedWindow; object = object->parent()) {
        if (object->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(object);
            if (widget->isWindow() && widget->isModal()) return true;
        }
    }
    return false;
}

}  // namespace

RunLock::RunLock(QWidget &window, QAbstractButton &stopButton)
    : window_(window), stopButton_(stopButton), stopWasEnabled_(stopButton.isEnabled())
{
    stopButton_.setEnabled(true);
    QCoreApplication::instance()->installEventFilter(this);
}

RunLock::~RunLock()
{
    QCoreApplication::instance()->removeEventFilter(this);
    stopButton_.setEnabled(stopWasEnabled_);
}

bool RunLock::eventFilter(QObject *watched, QEvent *event)
{
    if (!isInputEvent(event->type()) || !isWithin(watched, &window_)) return false;
    if (isWithin(watched, &stopButton_) || isInModalWindow(watched, &window_)) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        stopButton_.isEnabled())
        stopButton_.click();
    return true;
}

void RunPump::operator()()
{
    if (clock_.isValid() && clock_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents();
    clock_.restart();
}

void RunPump::takePending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, kTakePendingMs);
    clock_.restart();
}
