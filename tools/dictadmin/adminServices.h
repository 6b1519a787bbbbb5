#pragma once
// What DictAdmin's and kd4's windows ask of the desktop: message boxes, file pickers and program starts,
// and the configuration file. Tests answer all of them; the program gives the Qt forms.

#include "platform/host/desktop.h"

#include <QString>

#include <functional>

class QDialog;

struct AdminServices : host::Desktop {
    using Desktop::Desktop;

    QString iniFile = QStringLiteral("TERMAQV5.INI");
    // Shows a dialog modally and returns when it has closed; tests drive the dialog instead.
    std::function<void(QDialog &)> showModal;
    // Lets the window draw what it has just shown, once (kd4's search label).
    std::function<void()> processEvents;
};
