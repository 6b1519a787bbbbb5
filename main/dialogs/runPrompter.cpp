#include "main/dialogs/runPrompter.h"

RunPrompter::RunPrompter(host::Prompter &inner, std::function<bool()> frozen, std::function<void(bool)> freeze)
    : inner_(inner), frozen_(std::move(frozen)), freeze_(std::move(freeze))
{
}

host::Answer RunPrompter::ask(const host::Message &message)
{
    const bool thawed = frozen_();
    if (thawed) freeze_(false);
    const host::Answer answer = inner_.ask(message);
    if (thawed) freeze_(true);
    return answer;
}
