/*
 * Maps each button set to the answer a closed box gives; the scripted prompter records every
 * message, then answers from its queue or, once that is empty, with that answer.
 */
#include "platform/host/prompter.h"

namespace host {

Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    // A lone Ok button leaves the switch and gets the Ok returned below.
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

Answer ScriptedPrompter::ask(const Message &message)
{
    asked.push_back(message);
    if (answers.empty()) return escapeAnswer(message.buttons);
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace host
