#pragma once
// For the tests of the windows that open the dictionary dialog: the dialog answered once it shows.

#include "main/dialogs/frmSelDic.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

// Answers the dictionary dialog once it shows: types path and presses 適用 (or ｷｬﾝｾﾙ).
inline void answerDictionaryDialog(const QString &path, bool apply)
{
    QTimer::singleShot(0, [path, apply] {
        auto *dialog = qobject_cast<frmSelDic *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtDicName->setPlainText(path);
        (apply ? dialog->cmdOk : dialog->cmdCancel)->click();
    });
}
