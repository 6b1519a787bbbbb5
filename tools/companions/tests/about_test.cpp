// AboutQV5: the box's texts and layout, one copy at a time, and the callers' wait.

#include "tools/companions/frmAbout.h"

#include "common/mdlApi.h"
#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "testsupport/qt_print.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>

namespace {

QString binFolder() { return qEnvironmentVariable("TERMA_BIN_DIR"); }

// The AboutQV5 program that holds the lock, if any, read without taking the lock.
std::optional<qint64> lockHolder()
{
    QLockFile file(QDir(host::lockFolder()).filePath(u"AboutQV5.lock"_qs));
    qint64 pid = 0;
    QString hostName, appName;
    if (!file.getLockInfo(&pid, &hostName, &appName) || appName != u"AboutQV5") return std::nullopt;
    return pid;
}

// Processes events until the condition holds or a generous deadline passes (a safety net against a
// hang, not a measurement).
bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30'000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

frmAbout *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<frmAbout *>(widget); box && box->isVisible()) return box;
    return nullptr;
}

TEST(AboutBox, TextsAndLayout)
{
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), u"Terma-QV5について"_qs);
    EXPECT_EQ(box.size(), QSize(287, 377));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "a fixed border";
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(box.windowIcon().isNull());

    EXPECT_EQ(box.Label1[0]->text(), u"用語と訳語の統一用ソフト兼解説表示ソフト"_qs);
    EXPECT_TRUE(box.Label1[1]->text().startsWith(u"Terma-QV5 ("_qs));
    EXPECT_TRUE(QRegularExpression(u"^Version [0-9]\\.[0-9]{6} KD4$"_qs).match(box.Label1[2]->text()).hasMatch())
        << box.Label1[2]->text().toStdString();
    EXPECT_EQ(box.Label1[2]->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(box.Label1[9], nullptr);
    for (int i : {3, 4, 5, 7, 8, 10}) {
        SCOPED_TRACE(i);
        ASSERT_NE(box.Label1[i], nullptr);
        EXPECT_FALSE(box.Label1[i]->text().isEmpty());
    }
    EXPECT_TRUE(box.Label1[6]->text().startsWith(u"本製品のﾃﾞｰﾀﾍﾞｰｽｴﾝｼﾞﾝは"_qs));
    EXPECT_TRUE(box.Label1[6]->text().contains(u"SQLite"_qs)) << "the storage the suite really uses";
    EXPECT_TRUE(box.Label1[6]->wordWrap());
    EXPECT_EQ(box.Label1[6]->geometry(), QRect(32, 248, 225, 85));

    EXPECT_EQ(box.Label1[0]->pos(), QPoint(33, 16));
    EXPECT_EQ(box.Label1[10]->pos(), QPoint(56, 176));
    EXPECT_EQ(box.Image1[0]->geometry(), QRect(192, 200, 65, 42));
    EXPECT_EQ(box.Image1[1]->geometry(), QRect(160, 336, 105, 34));
    for (const QLabel *image : box.Image1) {
        ASSERT_FALSE(image->pixmap().isNull());
        EXPECT_TRUE(image->hasScaledContents());
    }
}

TEST(AboutBox, ShowsUntilClosedAndThenLetsTheNextCopyRun)
{
    QApplication &application = *qApp;
    bool shownWhileLocked = false;
    QTimer::singleShot(0, [&] {
        frmAbout *box = shownBox();
        host::InstanceLock second(u"AboutQV5"_qs);
        shownWhileLocked = box != nullptr && !second.acquired();
        if (box)
            box->close();
        else
            application.quit();
    });
    EXPECT_EQ(runAboutQV5(application), 0);
    EXPECT_TRUE(shownWhileLocked);
    EXPECT_EQ(shownBox(), nullptr);
    host::InstanceLock next(u"AboutQV5"_qs);
    EXPECT_TRUE(next.acquired()) << "closing the box released the lock";
}

TEST(AboutBox, ASecondCopyEndsAtOnceWithoutAWindow)
{
    QApplication &application = *qApp;
    host::InstanceLock first(u"AboutQV5"_qs);
    ASSERT_TRUE(first.acquired());
    // Should the second copy show a window and wait, this timer would end it and the check fail.
    bool waited = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        waited = true;
        application.quit();
    });
    guard.start(0);
    EXPECT_EQ(runAboutQV5(application), 0);
    EXPECT_FALSE(waited);
    EXPECT_EQ(shownBox(), nullptr);
}

class AboutProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = QDir(binFolder()).filePath(u"AboutQV5"_qs);
        if (binFolder().isEmpty() || !QFileInfo(program).isExecutable())
            GTEST_SKIP() << "AboutQV5 is not built beside the tests";
        // A lock left by a copy an earlier test ended is taken over and removed, so lockHolder()
        // names only a copy of this test.
        host::InstanceLock clean(u"AboutQV5"_qs);
        ASSERT_TRUE(clean.acquired());
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.terminate();
            first.waitForFinished(30'000);
        }
    }

    // Starts a copy (with arguments, which it ignores) and waits until it holds the lock.
    void startFirst()
    {
        first.start(program, {u"/fn:ignored.xls"_qs, u"--help"_qs});
        ASSERT_TRUE(first.waitForStarted(30'000));
        ASSERT_TRUE(waitFor([&] { return lockHolder() == first.processId(); }));
    }

    QString program;
    QProcess first;
};

TEST_F(AboutProgram, ASecondCopyEndsAtOnceAndTheFirstStaysOpen)
{
    startFirst();
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(30'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The About command of a second program: its wait returns, with no message.
    host::QtLauncher launcher;
    host::ScriptedPrompter prompter;
    Api_RunAbout(launcher, prompter, binFolder());
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(first.state(), QProcess::Running) << "the first box stays open";
    EXPECT_EQ(lockHolder(), first.processId());
}

TEST_F(AboutProgram, TheCallerWaitsUntilTheBoxHasClosed)
{
    host::QtLauncher launcher;
    host::ScriptedPrompter prompter;
    std::optional<qint64> seen;
    // Once the box runs, the user closes it; the caller must still be waiting then.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (seen) return;
        seen = lockHolder();
        if (seen) ::kill(static_cast<pid_t>(*seen), SIGTERM);
    });
    watcher.start(20);
    Api_RunAbout(launcher, prompter, binFolder());
    watcher.stop();
    EXPECT_TRUE(seen.has_value()) << "Api_RunAbout returned before the box ran";
    EXPECT_TRUE(prompter.asked.empty());
}

}  // namespace
