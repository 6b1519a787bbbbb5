/*
 * Tests the launchers. host::QtLauncher starts a program by its path, with no shell and no PATH
 * lookup, either detached or watched; for a watched program it hands a ProgramEnd (exit code,
 * normal exit, a capped slice of standard error) to a callback run from the event loop. openUrl
 * passes a file or web address to the opener program given at construction, refuses any file that
 * isProgramFile reports as a program, and reports the opener's failure later through a callback.
 * host::RecordingLauncher runs nothing: it records each request and ends it only when the test
 * calls finish or finishOpen.
 */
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
    // Stays empty when the 20 s timer quits the loop first, so callers can catch a hang with
    // has_value.
    std::optional<host::ProgramEnd> end;
    QEventLoop loop;
    // The callback both records the end and quits the loop, so exec below returns as soon as the
    // program's end is delivered.
    const bool ok = launcher.startWatched(program, arguments, [&](const host::ProgramEnd &e) {
        end = e;
        loop.quit();
    });
    if (started) *started = ok;
    // A start that fails never calls the callback (the cannot-start test asserts this), so waiting
    // would only run out the 20 s.
    if (!ok) return std::nullopt;
    // Parented to the loop, so the timer is dropped with it when runToEnd returns.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return end;
}

// Owner read and write only: no execute bit, so a file's kind must be judged by its name or
// content.
constexpr QFile::Permissions kPlain = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kRunnable = kPlain | QFile::ExeOwner;

// Writes a new file at path holding bytes, with the given permissions; false when that failed.
bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    // Opening WriteOnly truncates any existing file; a short write counts as failure, as a failed
    // open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    // The permissions are set after closing, and their result is what the caller gets.
    return file.setPermissions(permissions);
}

TEST(QtLauncher, ReportsTheExitCodeOfAWatchedProgram)
{
    struct Case {
        const char *name;
        QString program;
        QStringList args;
        int exitCode;
    };
    // Exit 255 must come back as 255, not as a negative number.
    const Case cases[] = {
        {"success", u"/bin/sh"_qs, {u"-c"_qs, u"exit 0"_qs}, 0},
        {"failure code", u"/bin/sh"_qs, {u"-c"_qs, u"exit 3"_qs}, 3},
        {"code 255 (a negative code as the shell sees it)", u"/bin/sh"_qs, {u"-c"_qs, u"exit 255"_qs}, 255},
    };
    // One launcher serves every case in turn, so a finished program must leave nothing behind that
    // spoils the next.
    host::QtLauncher launcher;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool started = false;
        auto end = runToEnd(launcher, c.program, c.args, &started);
        ASSERT_TRUE(started);
        ASSERT_TRUE(end.has_value());
        EXPECT_TRUE(end->normalExit);
        EXPECT_EQ(end->exitCode, c.exitCode);
        // For a normal exit, succeeded() follows the code alone: 0 is success, 3 and 255 are not.
        EXPECT_EQ(end->succeeded(), c.exitCode == 0);
    }
}

// A program that fails names the reason on its standard error, which comes with its end; a flood of it
// neither stalls the program nor grows without bound.
TEST(QtLauncher, AWatchedProgramsStandardErrorComesWithItsEnd)
{
    const struct {
        const char *name;
        QString script;
        int exitCode;
        QString errorOutput;
    } cases[] = {
        {"a reason", u"echo 'Kd4Result: /d/詳細.htm を書けません: Is a directory' >&2; exit 254"_qs, 254,
         u"Kd4Result: /d/詳細.htm を書けません: Is a directory\n"_qs},
        {"standard output is not taken", u"echo out; exit 1"_qs, 1, QString()},
    };
    host::QtLauncher launcher;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The script runs as /bin/sh -c; the shell itself is the program started.
        auto end = runToEnd(launcher, u"/bin/sh"_qs, {u"-c"_qs, c.script});
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->exitCode, c.exitCode);
        // Only standard error is collected: the second case prints to standard output alone and
        // gets an empty errorOutput.
        EXPECT_EQ(end->errorOutput, c.errorOutput);
    }

    // 200 KB, three times what a pipe holds: the program ends, and its first lines come whole.
    auto end =
        runToEnd(launcher, u"/bin/sh"_qs,
                 {u"-c"_qs, u"i=0; while [ $i -lt 20000 ]; do echo \"line $i\"; i=$((i+1)); done >&2; exit 3"_qs});
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exitCode, 3);
    // The start of the stream is what is kept, not its tail.
    EXPECT_TRUE(end->errorOutput.startsWith(u"line 0\nline 1\n"_qs));
    EXPECT_LE(end->errorOutput.toUtf8().size(), host::ProgramEnd::kErrorOutputBytes);
    EXPECT_GT(end->errorOutput.toUtf8().size(), host::ProgramEnd::kErrorOutputBytes - 16);
    // A line cut by the cap is dropped whole, so the text ends on a line end.
    EXPECT_TRUE(end->errorOutput.endsWith(u"\n"_qs)) << "whole lines only";
}

TEST(QtLauncher, ACrashIsNoSuccess)
{
    host::QtLauncher launcher;
    // The shell kills itself with SIGKILL, so there is no exit code to report.
    auto end = runToEnd(launcher, u"/bin/sh"_qs, {u"-c"_qs, u"kill -KILL $$"_qs});
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->normalExit);
    // A killed program is never a success, whatever exitCode holds.
    EXPECT_FALSE(end->succeeded());
}

TEST(QtLauncher, AProgramThatCannotStartIsReportedAndNeverEnds)
{
    // The file is created with QFile's default permissions, which carry no execute bit, though it
    // starts with a #! line.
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
        // Both kinds of start must refuse at once, the watched one without ever calling its
        // callback.
        EXPECT_FALSE(launcher.startWatched(c.program, {}, [&](const host::ProgramEnd &) { called = true; }));
        EXPECT_FALSE(launcher.startDetached(c.program, {}));
        // Gives any queued callback a chance to run before called is checked.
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
    // With sh -c, "$0" is the first argument after the script, here the output path, and "$@" is
    // the rest; printf writes each on a line of its own, so "a b" arrives as one line, not two.
    QStringList args = {u"-c"_qs, u"printf '%s\\n' \"$@\" > \"$0\""_qs, out};
    args += given;
    host::QtLauncher launcher;
    auto end = runToEnd(launcher, u"/bin/sh"_qs, args);
    ASSERT_TRUE(end.has_value());
    ASSERT_TRUE(end->succeeded());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), given.join(u'\n') + u'\n');
    // Had a shell expanded "$(touch x)", a file x would now exist in the current folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(u"x"_qs)));
}

TEST(QtLauncher, DetachedStartReturnsAtOnce)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(u"ran"_qs);
    host::QtLauncher launcher;
    // "$0" is the marker path, so the file appears only once the program has run.
    ASSERT_TRUE(launcher.startDetached(u"/bin/sh"_qs, {u"-c"_qs, u"touch \"$0\""_qs, marker}));
    // Polls for up to 200 × 25 ms = 5 s, since the detached start returns before the program has
    // run.
    for (int i = 0; i < 200 && !QFile::exists(marker); ++i) QThread::msleep(25);
    EXPECT_TRUE(QFile::exists(marker));
}

// The desktop may run what it is asked to open: a program is never handed to it, however named.
TEST(QtLauncher, AProgramFileIsNeverOpened)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(u"words.xls"_qs);
    // A runnable script named as a spreadsheet.
    ASSERT_TRUE(writeFile(script, "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n", kRunnable));
    ASSERT_TRUE(host::isProgramFile(script));
    bool failed = false;
    // /bin/true as opener would succeed at anything handed to it, so only a refusal before the
    // start can make openUrl return false here.
    host::QtLauncher launcher(u"/bin/true"_qs);
    // A refusal shows as the false return alone; the failure callback stays uncalled, as the check
    // below confirms.
    EXPECT_FALSE(launcher.openUrl(QUrl::fromLocalFile(script), [&failed] { failed = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(failed);
}

// What the first bytes and the execute permission miss, the system's type database knows by the name
// or the content: the opener asks the same database, and would hand these to a program that runs them.
TEST(IsProgramFile, TheTypeDatabaseNamesProgramsTheFirstBytesMiss)
{
    // The first eight bytes of the book case, reused for the installer case so that only the names
    // tell the two apart.
    const QByteArray book("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
    const struct {
        const char *name;
        const char16_t *file;
        QByteArray bytes;
        bool program;
    } cases[] = {
        {"a shell script named .sh, no #!, not runnable", u"setup.sh", "cd /tmp\nrm -f x\n", true},
        {"a Python script named .py, not runnable", u"tool.py", "import os\nos.system('x')\n", true},
        {"a Perl script named .pl, no #!", u"tool.pl", "print 1;\n", true},
        {"a Ruby script named .rb", u"tool.rb", "puts 1\n", true},
        {"a desktop entry after a comment, named .txt", u"手順.txt",
         "# made by hand\n[Desktop Entry]\nType=Application\nExec=sh\n", true},
        {"an extensionless desktop entry after a blank line", u"launch", "\n[Desktop Entry]\nExec=sh\n", true},
        {"an extensionless desktop entry after a comment", u"launch2", "# x\n[Desktop Entry]\nExec=sh\n", true},
        {"a shared library by its name", u"libx.so", "not really a library\n", true},
        {"an ELF file, not runnable", u"data.bin",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\x00",
                    8),
         true},
        {"a Windows program", u"readme.dat", QByteArray("MZ\x90\x00\x03\x00", 6), true},
        {"a Windows installer by its name", u"setup.msi", book, true},
        {"a plain text", u"用語.txt", "電子\t電子\n", false},
        {"a text of comment lines", u"notes.txt", "# one\n# two\n[Section]\n", false},
        {"a book", u"辞書新規作成.XLS", book, false},
        {"a help page", u"qv5_ope03.htm", "<html><body>ヘルプ</body></html>", false},
        {"a Word document", u"文書.docx", QByteArray("PK\x03\x04\x14\x00", 6), false},
    };
    // Each file is written with kPlain, so no execute bit helps: only its name and bytes decide.
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf16(c.file));
        ASSERT_TRUE(writeFile(path, c.bytes, kPlain));
        EXPECT_EQ(host::isProgramFile(path), c.program);
    }
}

// The desktop's opener starts whatever the type, and ends with an error when no program takes it:
// the start alone said nothing of that.
TEST(QtLauncher, AnOpenerThatFailsIsReported)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(u"ヘルプ 1.htm"_qs);
    // An empty page is enough; only its path is passed to the opener.
    QFile(page).open(QIODevice::WriteOnly);
    const QString received = dir.filePath(u"argument"_qs);
    const QString opener = dir.filePath(u"opener"_qs);
    // The opener writes all its arguments, joined by spaces, to the file argument in its own
    // folder and exits 3.
    ASSERT_TRUE(
        writeFile(opener, "#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/argument\"\nexit 3\n", kRunnable));

    const struct {
        const char *name;
        QUrl url;
        QString argument;
    } cases[] = {
        {"a file", QUrl::fromLocalFile(page), page},
        {"a web address", QUrl(u"https://example.org/a b"_qs), u"https://example.org/a%20b"_qs},
    };
    host::QtLauncher launcher(opener);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QEventLoop loop;
        bool failed = false;
        // openUrl returns true because the opener started; its exit code 3 comes later, through
        // the failure callback, which also quits the loop.
        ASSERT_TRUE(launcher.openUrl(c.url, [&] {
            failed = true;
            loop.quit();
        }));
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(failed);
        QFile argument(received);
        ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
        // A file URL reaches the opener as a plain path, spaces and all; a web address stays
        // percent-encoded, so "a b" arrives as a%20b.
        EXPECT_EQ(QString::fromUtf8(argument.readAll()), c.argument);
    }
    host::QtLauncher without(dir.filePath(u"no-opener"_qs));
    // With no opener at that path nothing can start, so openUrl returns false at once.
    EXPECT_FALSE(without.openUrl(QUrl::fromLocalFile(page), [] {}));
}

// On a FAT disk or a Windows share every file carries the execute permission: a document still reaches
// the desktop's opener, a program named as a document does not.
TEST(QtLauncher, ADocumentMarkedRunnableReachesTheOpenerAProgramDoesNot)
{
    QTemporaryDir dir;
    const QString opener = dir.filePath(u"opener"_qs);
    // The argument appears whole under its name, never half written.
    ASSERT_TRUE(writeFile(
        opener,
        "#!/bin/sh\nd=\"$(dirname \"$0\")\"\nprintf '%s' \"$1\" > \"$d/part\" && mv \"$d/part\" \"$d/opened\"\n",
        kRunnable));
    const QString opened = dir.filePath(u"opened"_qs);

    const struct {
        const char *name;
        const char16_t *file;
        QByteArray bytes;
        bool reaches;
    } cases[] = {
        {"a text", u"用語集.txt", "電子\t電子\r\n", true},
        {"an RTF", u"仕様書.rtf", "{\\rtf1\\ansi\\ansicpg932 abc\\par}", true},
        {"a help page", u"ヘルプ.htm", "<html><body>ヘルプ</body></html>", true},
        {"a script named .txt", u"手順.txt", "#!/bin/sh\ntouch /tmp/x\n", false},
        {"a shell script", u"setup.sh", "touch /tmp/x\n", false},
        {"a desktop entry named .htm", u"index.htm", "[Desktop Entry]\nExec=sh\n", false},
    };
    host::QtLauncher launcher(opener);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case's output, so the wait below sees only what this case writes.
        QFile::remove(opened);
        const QString path = dir.filePath(QString::fromUtf16(c.file));
        // As a FAT disk mounted with its usual mask shows every file.
        ASSERT_TRUE(writeFile(path, c.bytes,
                              kRunnable | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        bool failed = false;
        const bool started = launcher.openUrl(QUrl::fromLocalFile(path), [&failed] { failed = true; });
        // A document starts the opener; a program is refused before anything starts, so there is
        // nothing to wait for.
        ASSERT_EQ(started, c.reaches);
        if (!started) continue;
        // Waits up to 800 × 25 ms = 20 s, processing events so the opener's end is handled
        // meanwhile.
        for (int i = 0; i < 800 && !QFile::exists(opened); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(25);
        }
        QFile argument(opened);
        ASSERT_TRUE(argument.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(argument.readAll()), path);
        // The opener ends with mv's status, 0 when it moved the file, so no failure is reported.
        EXPECT_FALSE(failed);
    }
}

TEST(RecordingLauncher, EndsWatchedProgramsInStartOrder)
{
    host::RecordingLauncher launcher;
    std::vector<int> ended;
    ASSERT_TRUE(launcher.startWatched(u"a"_qs, {}, [&](const host::ProgramEnd &e) { ended.push_back(e.exitCode); }));
    ASSERT_TRUE(
        launcher.startWatched(u"b"_qs, {}, [&](const host::ProgramEnd &e) { ended.push_back(10 + e.exitCode); }));
    EXPECT_EQ(launcher.pendingCount(), 2u);
    // finish ends the oldest pending start with the given code: a gets 1 and records 1, b gets 2
    // and records 10 + 2 = 12; with none left, finish(0) returns false.
    EXPECT_TRUE(launcher.finish(1));
    EXPECT_TRUE(launcher.finish(2));
    EXPECT_FALSE(launcher.finish(0));
    EXPECT_EQ(ended, (std::vector<int>{1, 12}));

    // With failStarts set, a start is refused and never queued, yet still recorded: requests
    // counts all three.
    launcher.failStarts = true;
    EXPECT_FALSE(launcher.startWatched(u"c"_qs, {}, [&](const host::ProgramEnd &) { ended.push_back(99); }));
    EXPECT_FALSE(launcher.finish(0));
    EXPECT_EQ(launcher.requests.size(), 3u);
}

TEST(RecordingLauncher, AnOpenFailsOnlyWhenTheTestSaysSo)
{
    host::RecordingLauncher launcher;
    std::vector<int> failed;
    ASSERT_TRUE(launcher.openUrl(QUrl(u"https://a/"_qs), [&] { failed.push_back(1); }));
    ASSERT_TRUE(launcher.openUrl(QUrl(u"https://b/"_qs), [&] { failed.push_back(2); }));
    EXPECT_EQ(launcher.pendingOpenCount(), 2u);
    // finishOpen(true) ends the oldest open without calling its failure callback; false calls it,
    // so only 2 is recorded.
    EXPECT_TRUE(launcher.finishOpen(true));
    EXPECT_TRUE(launcher.finishOpen(false));
    EXPECT_FALSE(launcher.finishOpen(false));
    EXPECT_EQ(failed, std::vector<int>{2});
    launcher.failOpens = true;
    // A refused open is not queued, leaving none pending.
    EXPECT_FALSE(launcher.openUrl(QUrl(u"https://c/"_qs), [&] { failed.push_back(3); }));
    EXPECT_EQ(launcher.pendingOpenCount(), 0u);
}

}  // namespace
