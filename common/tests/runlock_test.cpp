// The run lock: the stop button and the boxes a run opens hear the user, nothing else of the window does,
// and Esc anywhere else presses the stop button.

#include "common/runLock.h"
#include "testsupport/qt_print.h"
#include "testsupport/realBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using testsupport::BoxInput;

struct LockedWindow {
    QWidget window;
    QPushButton *stop = new QPushButton(QStringLiteral("中止"), &window);
    QLineEdit *edit = new QLineEdit(&window);
    QPushButton *other = new QPushButton(QStringLiteral("作成"), &window);
    int stops = 0;
    int others = 0;

    LockedWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(stop);
        QObject::connect(stop, &QPushButton::clicked, [this] { ++stops; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++others; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

TEST(RunLock, TheBoxOfARunHearsARealKeyAndARealClick)
{
    struct Case {
        const char *name;
        BoxInput input;
        host::Answer answer;
    };
    const Case cases[] = {
        {"Enter takes the default button", BoxInput::press(Qt::Key_Return), host::Answer::Yes},
        {"Space presses the focused button", BoxInput::press(Qt::Key_Space), host::Answer::Yes},
        {"Esc closes the box, not the run", BoxInput::press(Qt::Key_Escape), host::Answer::No},
        {"a click on はい", BoxInput::click(QMessageBox::Yes), host::Answer::Yes},
        {"a click on いいえ", BoxInput::click(QMessageBox::No), host::Answer::No},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LockedWindow w;
        RunLock lock(w.window, *w.stop);
        testsupport::RealBoxes boxes;
        boxes.owner = &w.window;
        testsupport::BoxAnswerer answerer(c.input);
        const host::Answer answer = boxes.ask({QStringLiteral("よろしいですか｡"), QStringLiteral("メッセージ"),
                                               host::Icon::Question, host::Buttons::YesNo});
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, QStringList{QStringLiteral("よろしいですか｡")});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(w.stops, 0) << "the box's own Esc never reaches the stop button";
    }
}

TEST(RunLock, OnlyTheStopButtonAndEscReachTheWindow)
{
    LockedWindow w;
    {
        RunLock lock(w.window, *w.stop);
        QTest::keyClicks(w.edit, QStringLiteral("abc"));
        QTest::mouseClick(w.other, Qt::LeftButton);
        EXPECT_EQ(w.edit->text(), QString());
        EXPECT_EQ(w.others, 0);

        QTest::keyClick(w.edit, Qt::Key_Escape);
        EXPECT_EQ(w.stops, 1);
        QTest::mouseClick(w.stop, Qt::LeftButton);
        EXPECT_EQ(w.stops, 2);
        // A disabled stop button is not pressed by Esc.
        w.stop->setEnabled(false);
        QTest::keyClick(w.edit, Qt::Key_Escape);
        EXPECT_EQ(w.stops, 2);
        w.stop->setEnabled(true);
    }
    QTest::keyClicks(w.edit, QStringLiteral("abc"));
    QTest::mouseClick(w.other, Qt::LeftButton);
    EXPECT_EQ(w.edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(w.others, 1);
}

// A window whose stop button is off between runs gets it on for the whole run, so that no Esc or click
// of the user falls into a moment when the run has switched it off; the lock gives the button back as it
// found it (off, or on for a window whose stop button is always on).
TEST(RunLock, TheStopButtonIsOnWhileTheLockLives)
{
    for (const bool onBefore : {false, true}) {
        SCOPED_TRACE(onBefore ? "on before the run" : "off before the run");
        LockedWindow w;
        w.stop->setEnabled(onBefore);
        {
            RunLock lock(w.window, *w.stop);
            EXPECT_TRUE(w.stop->isEnabled());
            QTest::keyClick(w.edit, Qt::Key_Escape);
            EXPECT_EQ(w.stops, 1);
            QTest::mouseClick(w.stop, Qt::LeftButton);
            EXPECT_EQ(w.stops, 2);
        }
        EXPECT_EQ(w.stop->isEnabled(), onBefore);
        QTest::keyClick(w.edit, Qt::Key_Escape);
        EXPECT_EQ(w.stops, 2) << "Esc presses the stop button only while a run works";
    }
}

TEST(RunLock, AModalDialogOfTheRunTakesTyping)
{
    LockedWindow w;
    RunLock lock(w.window, *w.stop);
    QDialog dialog(&w.window);
    auto *name = new QLineEdit(&dialog);
    QString typed;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClicks(name, QStringLiteral("new.qv5"));
        typed = name->text();
        dialog.accept();
    });
    QTimer::singleShot(2000, &dialog, &QDialog::reject);  // a deaf dialog fails instead of hanging
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(typed, QStringLiteral("new.qv5"));
}

}  // namespace
