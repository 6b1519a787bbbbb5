#pragma once
// The prompters of a document window's runs. A run freezes the document's view and lays the document
// out once, at its end: Qt lays a paragraph out whole, seconds for one dense with marks (a paragraph of
// half a million marked hits, 1 to 2 s offscreen), and each change would lay it out again.
//
// While the run works (中止の確認, 分割の確認, a part that cannot be read) a box shows over the view as the
// run froze it, and nothing is laid out for it: it comes at once, and the run's end still lays the
// document out only once (the question used to wait for a layout of the whole paragraph, which was
// dropped again after it). A box that reports what the run did once it has changed the document for the
// last time (the places a unification left) shows over the document as it now is: the view shows it
// again for the rest of the run, whose end then has nothing more to lay out.
//
// Either way the input that waits is taken before the box shows: a press of 中止 or Esc made while the
// run was busy would otherwise reach the window only once the box is up, which drops input to the window
// under it.

#include "platform/host/prompter.h"

#include <functional>

class RunPrompter final : public host::Prompter {
public:
    // inner asks; running tells whether a run works; takeInput takes the input that waits; showDocument,
    // for the report of a run, lets the view show the document again for the rest of the run (empty for
    // the boxes of a run at work). All must outlive the prompter. Outside runs the prompter only asks.
    RunPrompter(host::Prompter &inner, std::function<bool()> running, std::function<void()> takeInput,
                std::function<void()> showDocument = {});

    host::Answer ask(const host::Message &message) override;

private:
    host::Prompter &inner_;
    std::function<bool()> running_;
    std::function<void()> takeInput_;
    std::function<void()> showDocument_;
};
