#pragma once
// Message boxes behind a seam. The windows ask a Prompter; the program gives them a QtPrompter
// (qt_dialogs.h), tests a ScriptedPrompter that records exactly what would have been shown and answers
// from a script.

#include <QString>

#include <deque>
#include <utility>
#include <vector>

namespace host {

enum class Icon { None, Information, Warning, Error, Question };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    Message() = default;
    Message(QString text, QString title = QString(), Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
            QString detail = QString())
        : text(std::move(text)), title(std::move(title)), icon(icon), buttons(buttons), detail(std::move(detail))
    {
    }

    QString text;
    QString title;  // empty: the program's own title is shown
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString detail;  // shown under the text: the system's reason of a failure, for instance

    bool operator==(const Message &) const = default;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the message and waits for the user's answer.
    virtual Answer ask(const Message &message) = 0;
};

// The answer a box gives when the user closes it without choosing (Esc or the close box): Cancel when
// the box has it, No for Yes/No, Abort for Abort/Retry/Ignore, else Ok.
Answer escapeAnswer(Buttons buttons);

class ScriptedPrompter final : public Prompter {
public:
    // Answers are taken in order; once they are used up, each further box is answered as if the user
    // closed it (escapeAnswer).
    explicit ScriptedPrompter(std::deque<Answer> answers = {}) : answers(std::move(answers)) {}

    Answer ask(const Message &message) override;

    std::vector<Message> asked;
    std::deque<Answer> answers;
};

}  // namespace host
