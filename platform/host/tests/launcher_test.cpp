#include "platform/host/launcher.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the event loop until the watched program has ended (or 20 s have passed, which fails the test).
std::optional<host::ProgramEnd> runToEnd(host::Launcher &launcher, const QString &program, const QStringList &arguments,
                                         bool *started = nullptr)
{
    std::optional<host::ProgramEnd> end;
    QEventLoop loop;
    const bool ok = launcher.startWatched(program, arguments, [&](const host::ProgramEnd &e) {
        end = e;
        loop.quit();
    });
    if (started) *started = ok;
    if (!ok) return std::nullopt;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return end;
}

TEST(QtLauncher, ReportsTheExitCodeOfAWatchedProgram)
{
    struct Case {
        const char *name;
        QString program;
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {"success", u"/bin/sh"_qs, {u"-c"_qs, u"exit 0"_qs}, 0},
        {"failure code", u"/bin/sh"_qs, {u"-c"_qs, u"exit 3"_qs}, 3},
        {"code 255 (a negative code as the shell sees it)", u"/bin/sh"_qs, {u"-c"_qs, u"exit 255"_qs}, 255},
    };
    host::QtLauncher launcher;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool started = false;
        auto end = runToEnd(launcher, c.program, c.args, &started);
        ASSERT_TRUE(started);
        ASSERT_TRUE(end.has_value());
        EXPECT_TRUE(end->normalExit);
        EXPECT_EQ(end->exitCode, c.exitCode);
        EXPECT_EQ(end->succeeded(), c.exitCode == 0);
    }
}

TEST(QtLauncher, ACrashIsNoSuccess)
{
    host::QtLauncher launcher;
    auto end = runToEnd(launcher, u"/bin/sh"_qs, {u"-c"_qs, u"kill -KILL $$"_qs});
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->normalExit);
    EXPECT_FALSE(end->succeeded());
}

TEST(QtLauncher, AProgramThatCannotStartIsReportedAndNeverEnds)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(u"notexecutable"_qs));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\nexit 0\n");
    plain.close();

    struct Case {
        const char *name;
        QString program;
    };
    const Case cases[] = {
        {"missing file", dir.filePath(u"missing"_qs)},
        {"file without execute permission", plain.fileName()},
        {"bare name is not looked up on PATH", u"true"_qs},
        {"empty name", QString()},
    };
    host::QtLauncher launcher;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        EXPECT_FALSE(launcher.startWatched(c.program, {}, [&](const host::ProgramEnd &) { called = true; }));
        EXPECT_FALSE(launcher.startDetached(c.program, {}));
        QCoreApplication::processEvents();
        EXPECT_FALSE(called);
    }
}

TEST(QtLauncher, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"args.txt"_qs);
    // Each argument arrives as one, however it is spelled: nothing is split, quoted or expanded.
    const QStringList given = {u"/辞書/a b.qv5"_qs, u"0000123"_qs, u"$(touch x)"_qs,
                               u"\"q\" 'r'"_qs,     u"*"_qs,       u"-1"_qs};
    QStringList args = {u"-c"_qs, u"printf '%s\\n' \"$@\" > \"$0\""_qs, out};
    args += given;
    host::QtLauncher launcher;
    auto end = runToEnd(launcher, u"/bin/sh"_qs, args);
    ASSERT_TRUE(end.has_value());
    ASSERT_TRUE(end->succeeded());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), given.join(u'\n') + u'\n');
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(u"x"_qs)));
}

TEST(QtLauncher, DetachedStartReturnsAtOnce)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"ran"_qs);
    host::QtLauncher launcher;
    ASSERT_TRUE(launcher.startDetached(u"/bin/sh"_qs, {u"-c"_qs, u"touch \"$0\""_qs, marker}));
    for (int i = 0; i < 200 && !QFile::exists(marker); ++i) QThread::msleep(25);
    EXPECT_TRUE(QFile::exists(marker));
}

// The desktop may run what it is asked to open: a program is never handed to it, however named.
TEST(QtLauncher, AProgramFileIsNeverOpened)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(u"words.xls"_qs);
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    file.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(host::isProgramFile(script));
    host::QtLauncher launcher;
    EXPECT_FALSE(launcher.openUrl(QUrl::fromLocalFile(script)));
}

TEST(RecordingLauncher, EndsWatchedProgramsInStartOrder)
{
    host::RecordingLauncher launcher;
    std::vector<int> ended;
    ASSERT_TRUE(launcher.startWatched(u"a"_qs, {}, [&](const host::ProgramEnd &e) { ended.push_back(e.exitCode); }));
    ASSERT_TRUE(
        launcher.startWatched(u"b"_qs, {}, [&](const host::ProgramEnd &e) { ended.push_back(10 + e.exitCode); }));
    EXPECT_EQ(launcher.pendingCount(), 2u);
    EXPECT_TRUE(launcher.finish(1));
    EXPECT_TRUE(launcher.finish(2));
    EXPECT_FALSE(launcher.finish(0));
    EXPECT_EQ(ended, (std::vector<int>{1, 12}));

    launcher.failStarts = true;
    EXPECT_FALSE(launcher.startWatched(u"c"_qs, {}, [&](const host::ProgramEnd &) { ended.push_back(99); }));
    EXPECT_FALSE(launcher.finish(0));
    EXPECT_EQ(launcher.requests.size(), 3u);
}

}  // namespace
