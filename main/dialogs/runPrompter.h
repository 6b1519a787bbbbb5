#pragma once
// The prompter of a document window's runs. A run freezes the document's view and lays it out once at
// its end; a box the run asks meanwhile (the stop question, the count of places it left) would show
// over a picture of the document as it was before the run. While a run holds the view frozen, this
// prompter lets the view repaint for the box and freezes it again afterwards.

#include "platform/host/prompter.h"

#include <functional>

class RunPrompter final : public host::Prompter {
public:
    // inner asks; frozen tells whether a run holds the view frozen; freeze(true/false) stops and restarts
    // the view's repainting. All must outlive the prompter.
    RunPrompter(host::Prompter &inner, std::function<bool()> frozen, std::function<void(bool)> freeze);

    host::Answer ask(const host::Message &message) override;

private:
    host::Prompter &inner_;
    std::function<bool()> frozen_;
    std::function<void(bool)> freeze_;
};
