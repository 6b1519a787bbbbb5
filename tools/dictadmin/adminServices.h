#pragma once
// What DictAdmin's and kd4's windows ask of the desktop: message boxes, file pickers and program starts,
// and the configuration file. Tests answer all of them; the program gives the Qt forms.

#include <QString>

#include <functional>

class QDialog;

namespace host {
class FileDialog;
class Launcher;
class Prompter;
}  // namespace host

struct AdminServices {
    AdminServices(host::Prompter &prompter, host::FileDialog &fileDialog, host::Launcher &launcher)
        : prompter(prompter), fileDialog(fileDialog), launcher(launcher)
    {
    }

    host::Prompter &prompter;
    host::FileDialog &fileDialog;
    host::Launcher &launcher;
    QString iniFile = QStringLiteral("TERMAQV5.INI");
    // Shows a dialog modally and returns when it has closed; tests drive the dialog instead.
    std::function<void(QDialog &)> showModal;
    // Lets the window draw what it has just shown, once (kd4's search label).
    std::function<void()> processEvents;
};
