/*
 * Wraps another prompter. During a run, ask calls showDocument_ when one was given, then
 * takeInput_, before the inner prompter shows the box. Outside a run it only forwards.
 */
#include "main/dialogs/runPrompter.h"

RunPrompter::RunPrompter(host::Prompter &inner, std::function<bool()> running, std::function<void()> takeInput,
                         std::function<void()> showDocument)
    : inner_(inner), running_(std::move(running)), takeInput_(std::move(takeInput)),
      showDocument_(std::move(showDocument))
{
}

host::Answer RunPrompter::ask(const host::Message &message)
{
    if (running_()) {
        if (showDocument_) showDocument_();
        takeInput_();
    }
    return inner_.ask(message);
}
