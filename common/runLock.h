#pragma once
// What a window does while one of its runs works (a term check, a unification, a build, a merge):
// the input lock and the pump.
//
// RunLock: while it lives, input to the window reaches only its stop button and the modal boxes and
// dialogs the run opens; Esc anywhere else in the window presses the stop button. The stop button is on
// for the whole life of the lock, so that a press is heard at every moment of the run, between two of
// its steps or parts too; the lock gives the button back as it found it.
// Events are filtered where the application dispatches them, so nothing is queued for after the run.
//
// RunPump: lets the application process pending events at most every 15 ms, so that a run calling it
// at every step stays responsive without spending its time in the event loop; takePending() processes
// what waits at once, for the moment a run decides on what the user may have pressed meanwhile.

#include <QElapsedTimer>
#include <QObject>

class QAbstractButton;
class QWidget;

class RunLock final : public QObject {
public:
    // window and stopButton must outlive the lock.
    RunLock(QWidget &window, QAbstractButton &stopButton);
    ~RunLock() override;
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window_;
    QAbstractButton &stopButton_;
    bool stopWasEnabled_;
};

class RunPump {
public:
    void operator()();
    void takePending();

private:
    QElapsedTimer clock_;
};
