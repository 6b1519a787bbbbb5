// The office suite's converter as the layer starts it: an argument list naming the output format and
// folder, the converted file found by its name, and no time limit; at a stop and after a normal end
// nothing it started goes on. A small script stands in for the office suite.

#include "platform/wordlayer/converter.h"
#include "platform/wordlayer/document.h"
#include "platform/wordlayer/tests/fixture.h"

#include "testsupport/base/fake_office.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordlayer;
using namespace Qt::StringLiterals;

namespace {

QString script(const QTemporaryDir &dir, const char *name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Arguments: -env:UserInstallation=... --headless --convert-to EXT --outdir DIR SOURCE
const QByteArray kCopy = "[ \"$2\" = --headless ] && [ \"$3\" = --convert-to ] && [ \"$5\" = --outdir ] || exit 3\n"
                         "base=$(basename \"$7\"); cp \"$7\" \"$6/${base%.*}.$4\"\n";

// An empty a.doc in dir, and the folder out/ for the converted files.
QString emptyDoc(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkdir("out");
    const QString source = dir.filePath("a.doc");
    QFile(source).open(QIODevice::WriteOnly);
    return source;
}

}  // namespace

TEST(Converter, ConvertsWithAnArgumentListAndFindsTheResult)
{
    QTemporaryDir dir;
    SofficeConverter converter(script(dir, "soffice", kCopy));
    ASSERT_TRUE(converter.available());
    const QString source = dir.filePath("my file; rm -rf x.doc");  // a shell would split this name
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("content");
    f.close();
    QDir(dir.path()).mkdir("out");
    const QString result = converter.convert(source, "docx", dir.filePath("out"), {}).path;
    EXPECT_EQ(result, dir.filePath("out/my file; rm -rf x.docx"));
    QFile r(result);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), "content");
}

// A failed conversion said only that it failed. Now it says why: how the office suite ended, and its
// own last words, its error lines first (it ends normally, without a file, when it cannot read a file).
TEST(Converter, AFailureSaysWhy)
{
    const struct {
        const char *name;
        QByteArray body;
        QStringList says;  // the lines of the failure
    } cases[] = {
        {"an exit status and what it wrote to stderr", "echo 'could not write' >&2\nexit 1\n",
         {"LibreOffice が終了コード 1 で終了しました。", "could not write"}},
        {"a normal end without a file: its error line, not its warnings",
         "echo 'Warning: failed to launch javaldx - java may not function correctly'\n"
         "echo 'Error: source file could not be loaded'\n",
         {"LibreOffice は変換したファイルを作りませんでした。", "Error: source file could not be loaded"}},
        {"a crash without a word", "kill -s SEGV $$\n", {"LibreOffice がシグナル 11 で終了しました。"}},
        {"its last three lines", "for n in 1 2 3 4 5; do echo line $n; done\nexit 2\n",
         {"LibreOffice が終了コード 2 で終了しました。", "line 3", "line 4", "line 5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString source = emptyDoc(dir);
        SofficeConverter converter(script(dir, "soffice", c.body));
        const Conversion result = converter.convert(source, "docx", dir.filePath("out"), {});
        EXPECT_TRUE(result.path.isEmpty());
        EXPECT_EQ(result.failure.split(u'\n'), c.says);
    }
    QTemporaryDir dir;
    SofficeConverter missing(dir.filePath("no-such-program"));
    EXPECT_FALSE(missing.available());
}

// The office suite takes minutes over a large document, and every conversion was ended after two
// minutes, so that such a document could be neither opened nor saved. The clock here runs a minute at
// every look: the conversion goes on for many "minutes" and gives its result, and the wait is told
// the time.
TEST(Converter, HasNoTimeLimit)
{
    QTemporaryDir dir;
    const QString source = emptyDoc(dir);
    qint64 now = 0;
    SofficeConverter converter(script(dir, "soffice", "sleep 1\n" + kCopy), [&now] { return now += 60000; });
    qint64 longest = 0;
    const QString result = converter.convert(source, "docx", dir.filePath("out"), [&longest](qint64 ranMs) {
        longest = ranMs;
        return true;
    }).path;
    EXPECT_EQ(result, dir.filePath("out/a.docx"));
    EXPECT_GT(longest, 120000);
}

// The window's wait is asked while the program works: a conversion that goes on waits, and a stop kills
// the program at once, before it writes its result.
TEST(Converter, TheWaitIsAskedWhileItWorksAndAStopEndsIt)
{
    QTemporaryDir dir;
    const QString source = emptyDoc(dir);

    SofficeConverter working(script(dir, "working", "sleep 0.3\n" + kCopy));
    int waits = 0;
    EXPECT_EQ(working.convert(source, "docx", dir.filePath("out"), [&waits](qint64) { return ++waits > 0; }).path,
              dir.filePath("out/a.docx"));
    EXPECT_GT(waits, 0);

    QFile::remove(dir.filePath("out/a.docx"));
    SofficeConverter slow(script(dir, "slow", "sleep 30\n" + kCopy));
    waits = 0;
    EXPECT_TRUE(
        slow.convert(source, "docx", dir.filePath("out"), [&waits](qint64) { return ++waits < 3; }).path.isEmpty());
    EXPECT_EQ(waits, 3);
    EXPECT_FALSE(QFile::exists(dir.filePath("out/a.docx")));
}

// The office suite's launcher starts the converter proper and only waits for it: ending the launcher
// left the converter running by itself, writing into the profile folder after it had been removed, and
// its temporary folder and socket stayed. Nothing of it may live or be left once convert has returned.
TEST(Converter, NothingOfTheConverterOutlivesTheCall)
{
    struct Case {
        const char *name;
        bool stopWhenStarted;  // the wait answers false once the converter proper runs
        testsupport::FakeOfficeOptions office;
    };
    const Case cases[] = {
        {"stopped by the wait", true, {}},
        {"stopped, the converter deaf to SIGTERM", true, {.ignoresTerm = true}},
        {"a normal end leaving the converter running", false, {.launcherEnds = true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString source = emptyDoc(dir);
        testsupport::FakeOffice office(c.office);
        SofficeConverter converter(QString::fromStdString(office.program()));
        testsupport::RedirectedTemp temp;
        const Conversion result = converter.convert(
            source, "docx", dir.filePath("out"), [&](qint64) { return !c.stopWhenStarted || !office.converterStarted(); });
        ASSERT_TRUE(office.converterStarted());
        EXPECT_FALSE(office.converterRunning()) << "the converter proper goes on after the call";
        EXPECT_EQ(temp.left(), std::set<std::string>()) << "a profile or temporary folder is left behind";
        EXPECT_FALSE(office.socketLeft()) << "the socket of the converter is left behind";
        EXPECT_EQ(result.path.isEmpty(), !c.office.launcherEnds);
        EXPECT_TRUE(result.failure.isEmpty()) << "a stop is no failure";
    }
}

// The office suite itself, when it is installed: a document goes to .doc and back under the guard, a
// file it cannot read (it reads any bytes as text, so a file that is gone) is refused in its own words,
// and nothing of it is left in the temporary folder.
TEST(Converter, TheOfficeSuiteConvertsAndSaysWhyItCannot)
{
    SofficeConverter office;
    if (!office.available()) GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("doc");
    QDir(dir.path()).mkdir("docx");
    testsupport::RedirectedTemp temp;

    const Conversion toDoc = office.convert(test::samplePath(), "doc", dir.filePath("doc"), {});
    ASSERT_FALSE(toDoc.path.isEmpty()) << toDoc.failure.toStdString();
    const Conversion back = office.convert(toDoc.path, "docx", dir.filePath("docx"), {});
    ASSERT_FALSE(back.path.isEmpty()) << back.failure.toStdString();
    Document original, roundTrip;
    ASSERT_EQ(original.open(test::samplePath()), OpenStatus::Ok);
    ASSERT_EQ(roundTrip.open(back.path), OpenStatus::Ok);
    EXPECT_EQ(roundTrip.paragraphText(0), original.paragraphText(0));

    const Conversion refused = office.convert(dir.filePath("gone.doc"), "docx", dir.filePath("docx"), {});
    EXPECT_TRUE(refused.path.isEmpty());
    EXPECT_TRUE(refused.failure.startsWith(u"LibreOffice "_s)) << refused.failure.toStdString();
    EXPECT_TRUE(refused.failure.contains(u"\nError"_s)) << refused.failure.toStdString();
    EXPECT_EQ(temp.left(), std::set<std::string>());
}
