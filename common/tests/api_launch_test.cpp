/*
 * Tests the launch helpers against a host::RecordingLauncher, which records each start or open
 * request, and a host::ScriptedPrompter, which collects the messages shown. The ApiLaunch fixture
 * adds an install folder under the test root, a helper that puts executable stubs there, and
 * builders for the exact error messages expected. A watched start stays pending until the test
 * calls launcher.finish, and a desktop open stays pending until finishOpen, so tests can check
 * what happens both before and after a program or opener ends. Setting failStarts or failOpens
 * makes the recorder report failure, which drives the error paths.
 */
#include "common/tests/api_fixture.h"

#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

using Kind = host::RecordingLauncher::Kind;

// Fixture for the launch tests: each test gets a new install folder, launcher and prompter, so
// both logs start empty.
class ApiLaunch : public ApiFolders {
protected:
    void SetUp() override
    {
        ApiFolders::SetUp();
        install = root.filePath(u"install"_qs);
        QDir().mkpath(install);
    }
    // An executable file of the install folder.
    QString program(const QString &name) const
    {
        // Writes a shell stub that exits with 0, makes it owner-executable and returns its full
        // path, so suite-program lookups find a file that can run.
        const QString path = QDir(install).filePath(name);
        writeFile(path, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // The page Api_ShowKaisetu is expected to open after a successful run: 詳細.htm in the given
    // folder, as a file URL.
    QUrl detailPage(const QString &folder) const { return QUrl::fromLocalFile(QDir(folder).filePath(u"詳細.htm"_qs)); }

    // Each expected message joins a fixed text and a path or reason with a newline and uses the
    // same title, error icon and OK button, so comparing prompter.asked is exact.
    host::Message notOpened(const QString &path) const
    {
        return {u"ファイルを開けませんでした。\n"_qs + path, u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok};
    }
    host::Message kaisetuFailed(const QString &reason) const
    {
        return {u"解説を表示できませんでした。\n"_qs + reason, u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok};
    }
    host::Message notStarted(const QString &program) const
    {
        return {u"プログラムを起動できませんでした。\n"_qs + program, u"メッセージ"_qs, host::Icon::Error,
                host::Buttons::Ok};
    }

    // launcher.requests lists every start or open in order, and prompter.asked lists every message
    // shown; tests that run several cases clear both between them.
    QString install;
    host::RecordingLauncher launcher;
    host::ScriptedPrompter prompter;
};

TEST_F(ApiLaunch, ShowKaisetuStartsKd4ResultWithItsThreeArguments)
{
    const QString kd4Result = program(u"Kd4Result"_qs);
    // Blanks, quotes and shell syntax in the path reach Kd4Result as one unchanged argument.
    const QString dic = root.filePath(u"my \"辞書\" $(x)/電気 1.qv5"_qs);
    Api_ShowKaisetu(launcher, prompter, kd4Result, dic, u"0000123"_qs, u"1"_qs);

    // Only the start is recorded here; the page would open only after finish, which this test does
    // not call.
    ASSERT_EQ(launcher.requests.size(), 1u);
    const auto &start = launcher.requests[0];
    // Kd4Result is started watched rather than detached, so its end can be observed before the
    // page is opened.
    EXPECT_EQ(start.kind, Kind::Watched);
    EXPECT_EQ(start.program, kd4Result);
    EXPECT_EQ(start.arguments, (QStringList{dic, u"0000123"_qs, u"1"_qs}));
    EXPECT_EQ(launcher.pendingCount(), 1u) << "the call returns while Kd4Result still runs";
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir()) << "Kd4Result writes into the data folder: it must exist";
}

// After any end but a successful one nothing opens, so no page of an earlier entry is shown as this
// one's; the user is told why, in Kd4Result's own words or, when it said nothing, by how it ended.
TEST_F(ApiLaunch, ShowKaisetuOpensThePageOnlyAfterASuccessfulRunAndSaysWhyNot)
{
    const QString kd4Result = program(u"Kd4Result"_qs);
    const QString pageNotWritten = u"Kd4Result: /data/詳細.htm を書けません: Permission denied"_qs;
    struct Case {
        const char *name;
        int exitCode;
        bool normalExit;
        QString errorOutput;
        QString reason;  // empty: the page opens and nothing is said
    };
    // An exit status is 8-bit, so -2 appears as 254. The reason is Kd4Result's error output
    // without its leading and trailing blank lines. If that is empty or only blanks, the message
    // names the exit code instead. An abnormal end is reported without a code, even when the code
    // is 0.
    const Case cases[] = {
        {"ended with 0", 0, true, {}, {}},
        {"ended with 0, with a warning", 0, true, u"a warning\n"_qs, {}},
        {"page not written (-2 seen as 254)", 254, true, pageNotWritten + u'\n', pageNotWritten},
        {"two lines said", 255, true, u"\nKd4Result: one\nKd4Result: two\n\n"_qs, u"Kd4Result: one\nKd4Result: two"_qs},
        {"look-up failed, nothing said (status 12)", 12, true, {}, u"Kd4Result が終了コード 12 で終了しました。"_qs},
        {"only blanks said", 4, true, u" \n\t\n"_qs, u"Kd4Result が終了コード 4 で終了しました。"_qs},
        {"crashed", 0, false, {}, u"Kd4Result が異常終了しました。"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launcher.requests.clear();
        prompter.asked.clear();
        Api_ShowKaisetu(launcher, prompter, kd4Result, u"/d/a.qv5"_qs, u"0000001"_qs, u"0"_qs);
        ASSERT_EQ(launcher.requests.size(), 1u);
        EXPECT_TRUE(prompter.asked.empty()) << "nothing is said while Kd4Result works";
        // ASSERT rather than EXPECT, because the checks below depend on the pending run having
        // ended with this case's code, exit kind and error output.
        ASSERT_TRUE(launcher.finish(c.exitCode, c.normalExit, c.errorOutput));
        if (c.reason.isEmpty()) {
            ASSERT_EQ(launcher.requests.size(), 2u);
            EXPECT_EQ(launcher.requests[1].kind, Kind::OpenUrl);
            EXPECT_EQ(launcher.requests[1].url, detailPage(dataFolder()));
            EXPECT_TRUE(prompter.asked.empty());
        } else {
            EXPECT_EQ(launcher.requests.size(), 1u);
            EXPECT_EQ(prompter.asked, std::vector<host::Message>{kaisetuFailed(c.reason)});
        }
    }
}

// INSTPATH under a [Path] section moves the data folder. kikaku.txt is copied there from the
// install folder before Kd4Result ends, and the page opened afterwards is the one in that folder.
TEST_F(ApiLaunch, ShowKaisetuFindsThePageWhereInstPathSaysAndCopiesKikaku)
{
    const QString own = root.filePath(u"作業 フォルダ"_qs);
    writeIni(u"[Path]\nINSTPATH="_qs + own + u'\n');
    writeFile(install + u"/kikaku.txt"_qs, "JIS,x\r\n");
    Api_ShowKaisetu(launcher, prompter, program(u"Kd4Result"_qs), u"/d/a.qv5"_qs, u"0000001"_qs, u"0"_qs);
    EXPECT_TRUE(QFileInfo::exists(own + u"/kikaku.txt"_qs));
    launcher.finish(0);
    ASSERT_EQ(launcher.requests.size(), 2u);
    EXPECT_EQ(launcher.requests[1].url, detailPage(own));
}

// With failStarts set, the start is still recorded but nothing stays pending, and the message
// names the program path that was given.
TEST_F(ApiLaunch, ShowKaisetuThatCannotStartSaysSoAndOpensNothing)
{
    launcher.failStarts = true;
    Api_ShowKaisetu(launcher, prompter, install + u"/Kd4Result"_qs, u"/d/a.qv5"_qs, u"0000001"_qs, u"0"_qs);
    EXPECT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.pendingCount(), 0u);
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{notStarted(install + u"/Kd4Result"_qs)});
}

// A suite program is started detached with no arguments, and a trailing .exe is dropped to find
// the stub. Any other file goes to the desktop as a file URL. Nothing is waited for in either
// case.
TEST_F(ApiLaunch, RunFileStartsSuiteProgramsAndOpensDocuments)
{
    const QString dictBuild = program(u"DictBuild"_qs);
    writeFile(install + u"/辞書新規作成.XLS"_qs, "book");
    writeFile(install + u"/help/qv5_ope03.htm"_qs, "<html>");
    struct Case {
        const char *name;
        QString path;
        Kind kind;
        QString program;
        QUrl url;
    };
    const Case cases[] = {
        {"suite program", dictBuild, Kind::Detached, dictBuild, {}},
        {"suite program named with .exe", install + u"/DictBuild.exe"_qs, Kind::Detached, dictBuild, {}},
        {"template workbook", install + u"/辞書新規作成.XLS"_qs, Kind::OpenUrl, QString(),
         QUrl::fromLocalFile(install + u"/辞書新規作成.XLS"_qs)},
        {"help page", install + u"/help/qv5_ope03.htm"_qs, Kind::OpenUrl, QString(),
         QUrl::fromLocalFile(install + u"/help/qv5_ope03.htm"_qs)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launcher.requests.clear();
        Api_RunFile(launcher, prompter, c.path);
        ASSERT_EQ(launcher.requests.size(), 1u);
        EXPECT_EQ(launcher.requests[0].kind, c.kind);
        EXPECT_EQ(launcher.requests[0].program, c.program);
        EXPECT_TRUE(launcher.requests[0].arguments.isEmpty());
        EXPECT_EQ(launcher.requests[0].url, c.url);
    }
    EXPECT_EQ(launcher.pendingCount(), 0u) << "nothing is waited for";
    EXPECT_TRUE(prompter.asked.empty());
}

// A user's file is opened by the desktop as a document, never run: a file that is a program is not
// handed to the desktop at all, whatever its name says.
TEST_F(ApiLaunch, OpenDocumentNeverOpensAProgram)
{
    const QString bookBytes = QString::fromLatin1("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1");
    struct Case {
        const char *name;
        QString file;
        QByteArray bytes;
        bool runnable;
        bool opened;
    };
    // runnable sets the owner execute bit, and opened is the outcome expected from all three
    // openers. In these cases a file opens only when both its name and its content say document.
    // Program, script or desktop-entry content keeps it closed even under a document name, and a
    // runnable file whose name gives no document type, or a script type, stays closed too.
    const Case cases[] = {
        {"a book", u"用語.xls"_qs, bookBytes.toLatin1(), false, true},
        {"a book marked runnable (a FAT disk)", u"用語2.xls"_qs, bookBytes.toLatin1(), true, true},
        {"a help page", u"help.htm"_qs, "<html></html>", false, true},
        {"a binary without extension", u"用語"_qs,
         "\x7f"
         "ELF\x02\x01\x01",
         true, false},
        {"a binary named as a book", u"book.xls"_qs,
         "\x7f"
         "ELF\x02\x01\x01",
         false, false},
        {"a script named as a book", u"list.xls"_qs, "#!/bin/sh\ntouch /tmp/x\n", true, false},
        {"a runnable text without #!", u"source"_qs, "touch /tmp/x\n", true, false},
        {"a runnable text whose name says no document", u"source.zzz"_qs, "touch /tmp/x\n", true, false},
        {"a desktop entry", u"open.desktop"_qs, "[Desktop Entry]\nExec=sh\n", false, false},
        {"a Windows program", u"setup.xls"_qs, "MZ\x90\x00", false, false},
        // Every file of a FAT disk or a Windows share carries the execute permission: the type, by name
        // and content, decides, and a program's content wins over a document's name.
        {"a text marked runnable", u"用語集.txt"_qs, "電子\t電子\r\n", true, true},
        {"a text of commands without #!, marked runnable", u"source.txt"_qs, "touch /tmp/x\n", true, true},
        {"an RTF marked runnable", u"仕様書.rtf"_qs, "{\\rtf1\\ansi\\ansicpg932 abc\\par}", true, true},
        {"a help page marked runnable", u"ヘルプ.htm"_qs, "<html><body>ヘルプ</body></html>", true, true},
        {"a Word document marked runnable", u"文書.docx"_qs, "PK\x03\x04\x14\x00", true, true},
        {"a PDF marked runnable", u"手順書.pdf"_qs, "%PDF-1.4\n", true, true},
        {"an image marked runnable", u"図1.png"_qs, "\x89PNG\r\n\x1a\n", true, true},
        {"a script named .txt, runnable", u"手順.txt"_qs, "#!/bin/sh\ntouch /tmp/x\n", true, false},
        {"a script named .htm, runnable", u"page.htm"_qs, "#!/usr/bin/python3\nimport os\n", true, false},
        {"a binary named .rtf, runnable", u"doc.rtf"_qs,
         "\x7f"
         "ELF\x02\x01\x01",
         true, false},
        {"a desktop entry named .txt, runnable", u"readme.txt"_qs,
         "# notes\n[Desktop Entry]\nType=Application\nExec=sh\n", true, false},
        {"a shell script named .sh without #!, runnable", u"setup.sh"_qs, "touch /tmp/x\n", true, false},
        {"a Python script, runnable", u"tool.py"_qs, "import os\n", true, false},
        {"a PHP script (a text type too), runnable", u"index.php"_qs, "<?php system('x'); ?>\n", true, false},
        {"a desktop entry, runnable", u"open2.desktop"_qs, "[Desktop Entry]\nExec=sh\n", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(install).filePath(c.file);
        writeFile(path, c.bytes);
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (c.runnable) permissions |= QFile::ExeOwner;
        QFile::setPermissions(path, permissions);
        launcher.requests.clear();
        // When the file opens, Api_OpenDocument adds one OpenUrl request, and Api_RunFile and
        // Api_OpenUrl add one each, making 3. A refused file adds none from any of them.
        EXPECT_EQ(Api_OpenDocument(launcher, path), c.opened);
        // A runnable file without extension is a suite program to Api_RunFile, started rather than opened.
        Api_RunFile(launcher, prompter, c.runnable && QFileInfo(path).suffix().isEmpty() ? QString() : path);
        Api_OpenUrl(launcher, prompter, path);
        const size_t expected = c.opened ? 3u : 0u;
        ASSERT_EQ(launcher.requests.size(), expected);
        for (const auto &request : launcher.requests) {
            EXPECT_EQ(request.kind, Kind::OpenUrl);
            EXPECT_EQ(request.url, QUrl::fromLocalFile(path));
        }
    }
}

// The dictionary entries said nothing when nothing started or opened.
TEST_F(ApiLaunch, RunFileSaysWhenNothingStartsOrOpens)
{
    const QString dictAdmin = program(u"DictAdmin"_qs);
    const struct {
        const char *name;
        QString path;
        bool startsFail;
        size_t requests;
        host::Message message;
    } cases[] = {
        {"a missing program", install + u"/DictMerge"_qs, false, 0, notStarted(install + u"/DictMerge"_qs)},
        {"a missing program named with .exe", install + u"/DictBuild.exe"_qs, false, 0,
         notStarted(install + u"/DictBuild"_qs)},
        {"a program that cannot start", dictAdmin, true, 1, notStarted(dictAdmin)},
        {"a missing template", install + u"/辞書新規作成.XLS"_qs, false, 0,
         notOpened(install + u"/辞書新規作成.XLS"_qs)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launcher.requests.clear();
        prompter.asked.clear();
        // failStarts carries over between cases, so each case sets it.
        launcher.failStarts = c.startsFail;
        Api_RunFile(launcher, prompter, c.path);
        EXPECT_EQ(launcher.requests.size(), c.requests);
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{c.message});
    }
}

// The desktop's opener starts, and fails when no program takes the file's type: every launcher of a
// document or page then says so, with the path, where before only the start was looked at.
TEST_F(ApiLaunch, EveryOpenerSaysWhenTheOpenerFails)
{
    const QString book = install + u"/辞書新規作成.XLS"_qs;
    const QString page = install + u"/help/qv5_ope03.htm"_qs;
    writeFile(book, "book");
    writeFile(page, "<html>");
    const QString kd4Result = program(u"Kd4Result"_qs);
    const QString detailPage = QDir(dataFolder()).filePath(u"詳細.htm"_qs);
    const struct {
        const char *name;
        std::function<void()> open;
        QString path;
    } cases[] = {
        {"a document (起動, help)", [&] { Api_ShowDocument(launcher, prompter, book); }, book},
        {"the template of 辞書関連", [&] { Api_RunFile(launcher, prompter, book); }, book},
        {"a help page by address", [&] { Api_OpenUrl(launcher, prompter, page); }, page},
        {"the explanation pages",
         [&] {
             Api_ShowKaisetu(launcher, prompter, kd4Result, u"/d/a.qv5"_qs, u"0000001"_qs, u"0"_qs);
             launcher.finish(0);
         },
         detailPage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each opener runs twice on the same fixture, once with the desktop opener succeeding and
        // once failing.
        for (const bool opened : {true, false}) {
            prompter.asked.clear();
            c.open();
            EXPECT_TRUE(prompter.asked.empty()) << "nothing is said while the opener works";
            // finishOpen settles the pending open; only a failure brings the "not opened" message
            // with the path.
            ASSERT_TRUE(launcher.finishOpen(opened));
            if (opened)
                EXPECT_TRUE(prompter.asked.empty());
            else
                EXPECT_EQ(prompter.asked, std::vector<host::Message>{notOpened(c.path)});
        }
    }
}

// Text that forms a web address is opened as it stands. A path becomes a file URL, even when a
// file name holds a colon.
TEST_F(ApiLaunch, OpenUrlTakesWebAddressesAndPaths)
{
    struct Case {
        const char *name;
        QString address;
        QUrl url;
    };
    const Case cases[] = {
        {"web address", u"https://example.org/help?p=1"_qs, QUrl(u"https://example.org/help?p=1"_qs)},
        {"help page path", install + u"/help/qv5_ope02.htm"_qs,
         QUrl::fromLocalFile(install + u"/help/qv5_ope02.htm"_qs)},
        {"path with a colon", install + u"/a:b.htm"_qs, QUrl::fromLocalFile(install + u"/a:b.htm"_qs)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        launcher.requests.clear();
        EXPECT_TRUE(Api_OpenUrl(launcher, prompter, c.address));
        ASSERT_EQ(launcher.requests.size(), 1u);
        EXPECT_EQ(launcher.requests[0].url, c.url);
    }
    EXPECT_TRUE(prompter.asked.empty());
    // With failOpens set, the call returns false and the message shows the address as given.
    launcher.failOpens = true;
    EXPECT_FALSE(Api_OpenUrl(launcher, prompter, u"https://example.org/"_qs));
    EXPECT_EQ(prompter.asked, std::vector<host::Message>{notOpened(u"https://example.org/"_qs)});
}

// A window that counts the key presses it receives and consumes them, so the test can tell whether
// a key posted during the About wait is ever delivered.
class KeyCounter : public QWindow {
public:
    int keys = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            ++keys;
            return true;
        }
        return QWindow::event(e);
    }
};

// Api_RunAbout must not return until AboutQV5 ends. The 10 ms timer fires during that wait: it
// records that the start is pending and posts a key press. The 40 ms timer then ends the run. Both
// timers can fire only if the wait keeps processing events.
TEST_F(ApiLaunch, RunAboutWaitsForAboutQV5WithInputBlocked)
{
    KeyCounter window;
    window.show();
    bool pendingDuringWait = false;
    QTimer::singleShot(10, [&] {
        pendingDuringWait = launcher.pendingCount() == 1;
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    });
    QTimer::singleShot(40, [&] { launcher.finish(0); });
    // The folder is passed with a trailing slash here and without one in the next test; the
    // expected program path has one slash either way.
    Api_RunAbout(launcher, prompter, install + u'/');

    EXPECT_TRUE(pendingDuringWait);
    EXPECT_EQ(launcher.pendingCount(), 0u) << "the call returned only after AboutQV5 ended";
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].kind, Kind::Watched);
    EXPECT_EQ(launcher.requests[0].program, install + u"/AboutQV5"_qs);
    EXPECT_TRUE(launcher.requests[0].arguments.isEmpty());
    // Delivers anything still queued; the posted key must already have been dropped, so the count
    // stays 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.keys, 0) << "a key typed while the About box was open never arrives";
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(ApiLaunch, RunAboutThatCannotStartSaysSoAndReturns)
{
    launcher.failStarts = true;
    Api_RunAbout(launcher, prompter, install);  // returns at once; a wait would hang the test
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], (host::Message{u"プログラムを起動できませんでした。\n"_qs + install + u"/AboutQV5"_qs,
                                                u"メッセージ"_qs, host::Icon::Error, host::Buttons::Ok}));
}

}  // namespace
