// The progress counter.

#include "tools/dictbuild/progressCounter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

ProgressCounter::ProgressCounter(QLabel &lblNum, Pump pump, Wait wait, Stopped stopped)
    : lblNum_(lblNum), pump_(std::move(pump)), wait_(std::move(wait)), stopped_(std::move(stopped))
{
}

void ProgressCounter::step()
{
    if (stopped_ && stopped_()) return;
    bool ok = false;
    // A label that is not a whole number, such as an empty one at the start, counts as 0: ""
    // becomes "1" and "41" becomes "42". The sum is taken in 64 bits, so a count at the int32
    // maximum does not overflow.
    const int32_t count = lblNum_.text().toInt(&ok);
    lblNum_.setText(QString::number(int64_t(ok ? count : 0) + 1));
    if (pump_) pump_();
    // The stop test is repeated here because processing events may have pressed the stop button.
    if (wait_ && !(stopped_ && stopped_())) wait_(std::chrono::milliseconds(100));
}

void ProgressCounter::steps(int64_t n)
{
    for (int64_t i = 0; i < n && !(stopped_ && stopped_()); ++i) step();
}

void ProgressCounter::countPhase()
{
    // An unset unit counts as 0, which asks for -1 steps and so runs none. A unit of 5 gives 4
    // steps.
    if (!gblnDupChecking) steps(int64_t(gvarCountStep.value_or(0)) - 1);
}

void ProgressCounter::processEvents()
{
    if (pump_) pump_();
}

ProgressCounter::Wait ProgressCounter::processingWait(Pump pump, Stopped stopped)
{
    // The window stays responsive (its stop button included) during the pause.
    return [pump = std::move(pump), stopped = std::move(stopped)](std::chrono::milliseconds duration) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < duration.count()) {
            if (pump) pump();
            if (stopped && stopped()) return;
            // The sleep is the remaining time, held between 1 and 15 ms, so events are handled at
            // least every 15 ms or so. With 40 of 100 ms elapsed, it sleeps 15 ms.
            QThread::msleep(uint32_t(qBound(qint64(1), qint64(duration.count() - timer.elapsed()), qint64(15))));
        }
    };
}
