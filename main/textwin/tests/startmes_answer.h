#pragma once
// The confirmation of a split's part count (frmStartMes), answered as soon as it shows: a split run
// waits in it, modal, before the first part.

#include "main/textwin/frmStartMes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace textwin_test {

// Clicks button of every confirmation that shows while it lives: 0 for OK, 1 for Cancel.
class StartMesAnswer {
public:
    explicit StartMesAnswer(int button = 0)
    {
        QObject::connect(&timer_, &QTimer::timeout, [button] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *form = qobject_cast<frmStartMes *>(widget);
                if (form && form->isVisible()) form->cmdDo[button]->click();
            }
        });
        timer_.start(0);
    }

private:
    QTimer timer_;
};

}  // namespace textwin_test
