#pragma once
// Inside the layer only: the calls that a stepped read makes between its steps, and the step it is at.

#include "platform/wordlayer/opening.h"

#include <functional>

namespace wordlayer {

class ReadSteps {
public:
    // between may be empty: the read then goes on to its end.
    ReadSteps(const std::function<bool()> &between, OpenStage &stage) : m_between(between), m_stage(stage) {}

    void enter(OpenStage stage) { m_stage = stage; }
    // Calls between; false, for good, once it answered false.
    bool next()
    {
        if (!m_stopped && m_between && !m_between()) m_stopped = true;
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    // next, for the parts of the read that take a plain call; it refers to this object.
    std::function<bool()> call()
    {
        return [this] { return next(); };
    }

private:
    const std::function<bool()> &m_between;
    OpenStage &m_stage;
    bool m_stopped = false;
};

}  // namespace wordlayer
