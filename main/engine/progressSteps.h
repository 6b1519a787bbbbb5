#pragma once
// A progress bar moved in bounded steps: a run reports every scan step or paragraph, but each setValue
// formats the bar's text and asks for a repaint, and a step per character took a third of a check.

#include <algorithm>
#include <cstdint>

class ProgressSteps {
public:
    // About this many moves a run.
    static constexpr int32_t kSteps = 500;

    explicit ProgressSteps(int32_t maximum = 0) { start(maximum); }
    void start(int32_t maximum)
    {
        maximum_ = maximum;
        step_ = std::max(maximum / kSteps, 1);
        shown_ = 0;
    }
    // Whether the bar, last set to a value this object let through (0 after start), should show `value`:
    // a step further on, the maximum itself, or a value behind the one shown.
    bool due(int32_t value)
    {
        if (value - shown_ >= step_ || value == maximum_ || value < shown_) {
            shown_ = value;
            return true;
        }
        return false;
    }

private:
    int32_t maximum_ = 0;
    int32_t step_ = 1;
    int32_t shown_ = 0;
};
