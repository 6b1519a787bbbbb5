#pragma once
// The progress counter of DictBuild's runs: the three labels at the bottom of the window show the
// count, a slash and the total. A step adds 1 to the count, lets the window process pending events and
// waits 100 ms. The wait is injectable, so that tests count steps without waiting. Once the run is
// stopped the counter counts no more and its pause ends at once: the row in progress then finishes
// with its build alone.

#include "common/mdlBtr.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

class ProgressCounter final : public DicCreatePacing {
public:
    using Wait = std::function<void(std::chrono::milliseconds)>;
    using Pump = std::function<void()>;
    using Stopped = std::function<bool()>;

    // wait: the pause after each step; pump: the window's processing of pending events; stopped: true
    // once the run was stopped. Each may be empty (no pause, no processing, never stopped).
    ProgressCounter(QLabel &lblNum, Pump pump, Wait wait, Stopped stopped = {});

    // The total of the row being counted, and the step unit total \ 5 + 1 the runs set with it; the
    // unit is empty (counting as 0) until a run sets it.
    int32_t glngCountTotal = 0;
    std::optional<int32_t> gvarCountStep;
    // True while a duplicate check runs: its builds count no steps.
    bool gblnDupChecking = false;

    // lblNum read as a whole number (0 when it is none) plus 1, written back; events; the pause.
    // Nothing once the run is stopped, and no pause when the events stopped it.
    void step();
    // n steps; none when n is 0 or less.
    void steps(int64_t n);

    // The pacing of a build: gvarCountStep - 1 steps unless a duplicate check runs.
    void countPhase() override;
    void processEvents() override;

    // The pause of the program: events keep being processed while it lasts; it ends when they stop
    // the run.
    static Wait processingWait(Pump pump, Stopped stopped = {});

private:
    QLabel &lblNum_;
    Pump pump_;
    Wait wait_;
    Stopped stopped_;
};
