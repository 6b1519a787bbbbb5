#pragma once
// What the window benchmarks time beside the wall clock: how long a window took no input while work ran,
// and when a run's first message box was asked.

#include "platform/host/prompter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <optional>

// The longest time the window takes no input while work runs: the longest gap between two turns of its
// event loop, which a timer of no delay marks.
class DeafTime {
public:
    DeafTime()
    {
        QObject::connect(&beat_, &QTimer::timeout, [this] { longest_ = std::max(longest_, clock_.restart()); });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        beat_.start(0);
    }
    // The longest gap since start(), the one that ends now included.
    double stopMs()
    {
        beat_.stop();
        return double(std::max(longest_, clock_.elapsed()));
    }

private:
    QTimer beat_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// A prompter that notes when the first box of a run is asked, the view laid out under it.
class TimedPrompter final : public host::Prompter {
public:
    explicit TimedPrompter(host::Prompter &inner) : inner_(inner) {}
    host::Answer ask(const host::Message &message) override
    {
        if (!askedAt) askedAt = clock.elapsed();
        return inner_.ask(message);
    }
    QElapsedTimer clock;
    std::optional<qint64> askedAt;

private:
    host::Prompter &inner_;
};
