#pragma once
// Waiting for something the user must finish elsewhere (another program's window) while this program
// stays drawn but deaf: a local event loop runs, so windows repaint and timers and finished processes
// are still seen, but every user input to this program's windows (keys, mouse, wheel, touch, context
// menus, close requests) is thrown away rather than queued for later.

#include <memory>

namespace host {

class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait &) = delete;
    ModalWait &operator=(const ModalWait &) = delete;

    // Runs until finish() has been called; returns at once when it already was. Needs a
    // QCoreApplication.
    void exec();
    // May be called before exec(), from inside it (an event handler) or after it.
    void finish();
    bool finished() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace host
