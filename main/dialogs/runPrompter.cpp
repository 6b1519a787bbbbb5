#include "main/dialogs/runPrompter.h"

RunPrompter::RunPrompter(host::Prompter &inner, Moment moment, std::function<bool()> running,
                         std::function<void()> showDocument, std::function<void()> takeInput)
    : inner_(inner), moment_(moment), running_(std::move(running)), showDocument_(std::move(showDocument)),
      takeInput_(std::move(takeInput))
{
}

host::Answer RunPrompter::ask(const host::Message &message)
{
    if (running_()) {
        if (moment_ == Moment::Ended) showDocument_();
        takeInput_();
    }
    return inner_.ask(message);
}
