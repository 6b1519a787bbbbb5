#pragma once
// The input lock of a window's run: while it is held, input to the window reaches only the stop
// button, and Esc anywhere in the window presses it. Events are filtered where the application
// dispatches them, so nothing is queued for after the run.

#include <QObject>

class QAbstractButton;
class QWidget;

class RunInputLock : public QObject {
public:
    RunInputLock(QWidget &window, QAbstractButton &stop);
    ~RunInputLock() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window_;
    QAbstractButton &stop_;
};
