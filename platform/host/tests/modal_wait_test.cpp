/*
 * Tests host::ModalWait, whose exec runs the event loop until finish is called. While it waits,
 * key presses, mouse presses and wheel events are dropped for good, a window's close request is
 * refused, and other events are still delivered. finish called before exec makes exec return at
 * once, and finish can come from a watched program's end callback.
 */
#include "platform/host/launcher.h"
#include "platform/host/modal_wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class CountingWindow : public QWindow {
public:
    // Counts key presses, mouse presses and wheel events that arrive.
    int input = 0;
    int other = 0;
    // Counts close requests that arrive.
    int closes = 0;

protected:
    // Input is counted and taken; Close is counted, then handled by QWindow, which would hide the
    // window unless the request is refused.
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel: ++input; return true;
        case QEvent::Close: ++closes; return QWindow::event(e);
        case QEvent::User: ++other; return true;
        default: return QWindow::event(e);
        }
    }
};

void postInput(QWindow *w)
{
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // A non-input event, which must get through during the wait.
    QCoreApplication::postEvent(w, new QEvent(QEvent::User));
}

TEST(ModalWait, DropsUserInputButKeepsTheLoopRunning)
{
    CountingWindow window;
    window.show();
    host::ModalWait wait;
    // Runs inside wait.exec, since that loop is the first to process timers.
    QTimer::singleShot(0, [&] {
        postInput(&window);
        window.close();
    });
    QTimer::singleShot(50, [&] { wait.finish(); });
    wait.exec();
    EXPECT_TRUE(wait.finished());
    // Flushes anything held back, so a count of zero means the input was dropped, not deferred.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.input, 0) << "input made during the wait must not arrive afterwards either";
    EXPECT_EQ(window.other, 1) << "events other than input are delivered during the wait";
    EXPECT_TRUE(window.isVisible()) << "a close request during the wait is refused";

    // After the wait the window takes input again.
    postInput(&window);
    QCoreApplication::processEvents();
    // One key press and one mouse press arrive this time: 2.
    EXPECT_EQ(window.input, 2);
}

TEST(ModalWait, FinishedBeforeItStartsReturnsAtOnce)
{
    host::ModalWait wait;
    wait.finish();
    wait.exec();  // would hang if it waited
    EXPECT_TRUE(wait.finished());
}

TEST(ModalWait, EndsWhenAWatchedProgramEnds)
{
    host::RecordingLauncher launcher;
    host::ModalWait wait;
    ASSERT_TRUE(launcher.startWatched(u"AboutQV5"_qs, {}, [&](const host::ProgramEnd &) { wait.finish(); }));
    bool endedBeforeFinish = true;
    // Fires inside wait.exec: the wait must not have finished yet, then finish(0) runs the
    // callback that ends it.
    QTimer::singleShot(20, [&] {
        endedBeforeFinish = wait.finished();
        launcher.finish(0);
    });
    wait.exec();
    EXPECT_FALSE(endedBeforeFinish);
    EXPECT_TRUE(wait.finished());
}

}  // namespace
