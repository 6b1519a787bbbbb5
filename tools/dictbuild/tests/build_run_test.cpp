// The build run of 作成: the question, each row's outcome (a table of rows in one list), the
// dictionaries read back through the library, the refused rebuild that keeps the old dictionary, the
// paced counter, a stop, and the window locked while the run works.

#include "tools/dictbuild/tests/run_fixture.h"

#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/dicTarget.h"

#include "platform/grid/gridview.h"
#include "testsupport/base/files.h"
#include "testsupport/base/integrity.h"
#include "testsupport/realBoxes.h"
#include "testsupport/small_disk.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolBar>

using namespace buildlist;
using runtest::row;
using runtest::RunFixture;

namespace {

const QString kQuestion = QStringLiteral("QV5辞書作成処理を行います。よろしいですか？");

TEST(BuildRun, AnEmptyListAsksNothingAndNoChangesNothing)
{
    RunFixture f;
    f.w().cmdCrtDic_Click();
    EXPECT_TRUE(f.prompter.asked.empty());

    const QString source = f.text(QStringLiteral("clean.txt"), runtest::cleanLines());
    f.add(source);
    const QStringList before = f.cells(1);
    f.prompter.answers = {host::Answer::No};
    f.w().cmdCrtDic_Click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0],
              (host::Message{kQuestion, QStringLiteral("メッセージ"), host::Icon::Question, host::Buttons::YesNo}));
    EXPECT_EQ(f.cells(1), before);
    EXPECT_FALSE(QFileInfo::exists(source.chopped(4) + QStringLiteral(".qv5")));
}

TEST(BuildRun, EachRowEndsWithItsOutcome)
{
    RunFixture f;
    struct Row {
        const char *name;
        QString source, dictionary;
        bool ticked;
        QString check;
        QStringList cells;
        bool built;
    };
    const QString garbage = f.sources + QStringLiteral("garbage.xls");
    dictbuildtest::writeFile(garbage, "not a book at all");
    const Row rows[] = {
        {"a clean text",
         f.text(QStringLiteral("clean.txt"), runtest::cleanLines()),
         {},
         true,
         {},
         {"0", "OK", "OK", "10", "12", "10", ""},
         true},
        {"duplicates",
         f.text(QStringLiteral("dup.txt"), runtest::duplicateLines()),
         {},
         true,
         {},
         {"0", "処理中", "ｴﾗｰ", "", "", "", "辞書重複ﾁｪｯｸｴﾗｰ。"},
         false},
        {"a source that is no .xls or .txt",
         f.sources + QStringLiteral("words.doc"),
         f.sources + QStringLiteral("words.qv5"),
         true,
         {},
         {"0", "処理中", "ｴﾗｰ", "", "", "", "Excel辞書名が不正です。"},
         false},
        {"a dictionary in a missing folder",
         f.text(QStringLiteral("nofolder.txt"), runtest::cleanLines()),
         f.sources + QStringLiteral("none/x.qv5"),
         true,
         {},
         {"0", "処理中", "ｴﾗｰ", "", "", "", "QV5辞書名が不正です。"},
         false},
        {"not ticked",
         f.text(QStringLiteral("unticked.txt"), runtest::cleanLines()),
         {},
         false,
         {},
         {"0", "未処理", "未処理", "", "", "", ""},
         false},
        {"a book",
         f.bookCopy("entries.xls", QStringLiteral("entries.xls")),
         {},
         true,
         {},
         {"0", "OK", "OK", "6", "7", "6", ""},
         true},
        {"a text of too few columns: what is wrong with its line",
         f.text(QStringLiteral("few.txt"), {row({"試験", "test"})}),
         {},
         true,
         {},
         {"0", "ｴﾗｰ", "ｴﾗｰ", "", "", "", "辞書重複ﾁｪｯｸｴﾗｰ。\n[3] 行目：　英語標準表記１なし。"},
         false},
        {"a file that is no book",
         garbage,
         {},
         true,
         {},
         {"0", "処理中", "ｴﾗｰ", "", "", "", "Excel辞書がExcelﾌﾞｯｸ(.xls)ではありません。"},
         false},
        {"an earlier check passed (any case): duplicates are not looked for again",
         f.text(QStringLiteral("checked.txt"), runtest::duplicateLines()),
         {},
         true,
         QStringLiteral("ok"),
         {"0", "ok", "OK", "10", "11", "10", ""},
         true},
    };
    for (const Row &r : rows) {
        const int32_t n = f.add(r.source, r.dictionary);
        if (!r.ticked) f.set(k作業対象, n, QStringLiteral("0"));
        if (!r.check.isNull()) f.set(k重複ﾁｪｯｸ, n, r.check);
    }
    f.build();
    int32_t n = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ++n;
        EXPECT_EQ(f.cells(n), r.cells);
        EXPECT_EQ(f.isButton(n), QString(r.name) == u"duplicates");
        const QString dictionary = f.cell(kQV5辞書名, n);
        EXPECT_EQ(QFileInfo::exists(dictionary), r.built);
    }
    // The dictionaries read back through the library: the entries numbered 1, 2, 3..., the English
    // counts with the stems of "memory" and "device" (of "machine" in the book).
    const std::vector<diccreate_test::Record> records =
        diccreate_test::readAll(cp932::fromUtf16(f.cell(kQV5辞書名, 1).toStdU16String()));
    ASSERT_EQ(records.size(), 22u);
    EXPECT_EQ(records.front().midashi, "電子");
    EXPECT_EQ(records.front().no, "0000001");
    EXPECT_EQ(records.back().midashi, "circuit");
    EXPECT_EQ(records.back().no, "0000010");
    const std::vector<std::string> book = RunFixture::headwords(f.cell(kQV5辞書名, 6));
    EXPECT_EQ(book.front(), "ﾃﾞﾝｼ") << "the book's text is narrowed";
    // Every row's turn has ended: a second run works on nothing and asks only its question.
    f.build();
    EXPECT_EQ(f.cells(1), rows[0].cells);
}

// The sample dictionary source that comes with the suite, the first a new user builds: it passes the
// duplicate check and builds without a message.
TEST(BuildRun, TheBundledSampleBuildsWithItsDuplicateCheck)
{
    RunFixture f;
    const QString source = f.sources + QStringLiteral("sample_source.txt");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(testsupport::samplePath("sample_source.txt").string()), source));
    const int32_t n = f.add(source);
    ASSERT_NE(f.cell(k重複ﾁｪｯｸ, n).toUpper(), QStringLiteral("OK")) << "the check is to be made";
    f.build();
    EXPECT_EQ(f.cell(k重複ﾁｪｯｸ, n), QStringLiteral("OK"));
    EXPECT_FALSE(f.isButton(n));
    EXPECT_EQ(f.cell(k処理状況, n), QStringLiteral("OK"));
    EXPECT_EQ(f.cell(kｴﾗｰﾒｯｾｰｼﾞ, n), QString());
    EXPECT_FALSE(RunFixture::headwords(f.cell(kQV5辞書名, n)).empty());
}

TEST(BuildRun, AWarningKeepsTheLibrarysMessages)
{
    RunFixture f;
    std::vector<std::string> lines = runtest::cleanLines();
    lines[2] = row({"", "入力", "", "", ""});
    f.add(f.text(QStringLiteral("warn.txt"), lines));
    f.build();
    EXPECT_EQ(f.cell(k処理状況, 1), QStringLiteral("警告"));
    EXPECT_EQ(f.cell(k取込行数, 1), QStringLiteral("9")) << "the counts show what was written";
    EXPECT_FALSE(f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.cell(kQV5辞書名, 1)));
}

TEST(BuildRun, ABlankHeadwordIsASkippedLineWithItsMessage)
{
    RunFixture f;
    QTest::mouseClick(f.w().chkNoYakugoFlg, Qt::LeftButton);
    ASSERT_EQ(f.w().gintNoYakugoFlg, 0);
    std::vector<std::string> lines = runtest::cleanLines();
    lines[1] = row({"", "   ", "", "", "computer"});
    f.add(f.text(QStringLiteral("blank.txt"), lines));
    f.build();
    EXPECT_EQ(f.cells(1), (QStringList{"0", "OK", "警告", "9", "11", "9", "[4] 行目：　日本語標準表記なし。\n"}));
    const std::vector<std::string> words = RunFixture::headwords(f.cell(kQV5辞書名, 1));
    EXPECT_EQ(std::count(words.begin(), words.end(), "   "), 0);
}

TEST(BuildRun, AFailedRebuildKeepsTheOldDictionary)
{
    RunFixture f;
    const QString source = f.text(QStringLiteral("words.txt"), runtest::cleanLines());
    f.add(source);
    f.build();
    const QString dictionary = f.cell(kQV5辞書名, 1);
    const QByteArray good = dictbuildtest::fileBytes(dictionary);
    ASSERT_FALSE(good.isEmpty());

    struct Case {
        const char *name;
        std::vector<std::string> lines;
        QString status;
    };
    const Case cases[] = {
        {"no entry at all: nothing written", {row({"よみだけ"})}, QStringLiteral("ｴﾗｰ")},
        {"a headword longer than its field",
         {row({"", diccreate_test::repeat("長", 150), "", "", "long"})},
         QStringLiteral("ｴﾗｰ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.text(QStringLiteral("words.txt"), c.lines);
        // The check passed earlier, so the build itself meets the bad source.
        f.set(k作業対象, 1, QStringLiteral("1"));
        f.set(k重複ﾁｪｯｸ, 1, QStringLiteral("OK"));
        f.build();
        EXPECT_EQ(f.cell(k処理状況, 1), c.status);
        EXPECT_EQ(f.cells(1).mid(3, 3), (QStringList{"10", "12", "10"})) << "the counts of the dictionary kept";
        EXPECT_EQ(dictbuildtest::fileBytes(dictionary), good);
        EXPECT_EQ(RunFixture::headwords(dictionary).size(), 22u);
        const QStringList leftovers = runtest::hiddenFiles(f.sources);
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();
    }
}

TEST(BuildRun, ADictionaryThatAnotherProgramHoldsOpenIsNotReplaced)
{
    RunFixture f;
    f.add(f.text(QStringLiteral("words.txt"), runtest::cleanLines()));
    f.build();
    const QString dictionary = f.cell(kQV5辞書名, 1);
    const QByteArray good = dictbuildtest::fileBytes(dictionary);
    // Another program reads the dictionary: a shell that holds it open on a descriptor of its own.
    QProcess reader;
    reader.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 3<\"$1\"; sleep 30"), QStringLiteral("sh"), dictionary});
    ASSERT_TRUE(reader.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (!HeldOpenElsewhere(dictionary) && waited.elapsed() < 10'000) QThread::msleep(10);
    ASSERT_TRUE(HeldOpenElsewhere(dictionary));

    std::vector<std::string> lines = runtest::cleanLines();
    lines.resize(3);
    f.text(QStringLiteral("words.txt"), lines);
    f.set(k作業対象, 1, QStringLiteral("1"));
    f.build();
    reader.kill();
    reader.waitForFinished();
    EXPECT_EQ(f.cell(k処理状況, 1), QStringLiteral("ｴﾗｰ"));
    EXPECT_TRUE(f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1).endsWith(QStringLiteral("辞書DBエラーが発生しました。[CODE=85]")))
        << f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1).toStdString();
    EXPECT_EQ(f.cells(1).mid(3, 3), (QStringList{"10", "12", "10"})) << "the counts of the dictionary kept";
    EXPECT_EQ(dictbuildtest::fileBytes(dictionary), good);
    EXPECT_EQ(runtest::hiddenFiles(f.sources), QStringList());
}

// A dictionary on a disk that has no room left, as the user meets it: the row says that the disk is
// full and names the dictionary the user chose, never the hidden name it was built under; nothing is
// left beside the old dictionary, which stays as it was.
TEST(BuildRun, ABuildOnAFullDiskNamesTheDiskAndTheDictionaryAndLeavesNothingBeside)
{
    RunFixture f;
    f.add(f.text(QStringLiteral("words.txt"), runtest::cleanLines()));
    f.build();
    const QByteArray old = dictbuildtest::fileBytes(f.cell(kQV5辞書名, 1));
    ASSERT_FALSE(old.isEmpty());
    const QString small = f.dataDir + QStringLiteral("small"), dictionary = small + QStringLiteral("/words.qv5");
    ASSERT_TRUE(QDir().mkpath(small));
    f.set(kQV5辞書名, 1, dictionary);
    f.set(k作業対象, 1, QStringLiteral("1"));
    const int code = testsupport::runOnSmallDisk(small.toStdString(), 512, [&] {
        dictbuildtest::writeFile(dictionary, old);
        if (!testsupport::fillLeaving(small.toStdString(), 0)) return 1;
        f.build();
        const QString message = f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1);
        if (f.cell(k処理状況, 1) != QStringLiteral("ｴﾗｰ")) return 2;
        if (!message.endsWith(QStringLiteral("\nディスクの空き容量が不足しています。"))) return 3;
        if (!message.contains(u'[' + dictionary + u']') || message.contains(QStringLiteral("termaqv5~"))) return 4;
        QFile::remove(small + QStringLiteral("/filler"));
        if (QDir(small).entryList(QDir::Files | QDir::Hidden | QDir::System) != QStringList{u"words.qv5"_qs}) return 5;
        return dictbuildtest::fileBytes(dictionary) == old ? 0 : 6;
    });
    if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
    EXPECT_EQ(code, 0) << "1: no full disk made, 2: not an error, 3: the disk is not named, 4: the dictionary is not "
                          "named, or the temporary one is, 5: a file left beside the old dictionary, 6: the old "
                          "dictionary changed";
}

// A run whose work folder, in the data folder, takes nothing more: the row whose source cannot be
// converted there ends ｴﾗｰ with the reason, and its 重複ﾁｪｯｸ cell shows that outcome too instead of still
// saying that the check is at work. Nothing is built; the dictionary folder is untouched.
TEST(BuildRun, ARunOnAFullDataFolderShowsTheOutcomeInTheCheckCell)
{
    RunFixture f;
    f.add(f.text(QStringLiteral("words.txt"), runtest::cleanLines()));
    const QString work = f.w().mstrTempDir;
    ASSERT_TRUE(QDir().mkpath(work));
    const int code = testsupport::runOnSmallDisk(work.toStdString(), 512, [&] {
        if (!testsupport::fillLeaving(work.toStdString(), 0)) return 1;
        f.build();
        if (f.cell(k処理状況, 1) != QStringLiteral("ｴﾗｰ")) return 2;
        if (!f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1).startsWith(QStringLiteral("作業ﾌｫﾙﾀﾞに書き込めませんでした。"))) return 3;
        if (f.cell(k重複ﾁｪｯｸ, 1) != QStringLiteral("ｴﾗｰ")) return 4;
        if (f.cell(k作業対象, 1) != QStringLiteral("0")) return 5;
        return QFileInfo::exists(f.cell(kQV5辞書名, 1)) ? 6 : 0;
    });
    if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
    EXPECT_EQ(code, 0) << "1: no full disk made, 2: not an error, 3: the reason not told, 4: 重複ﾁｪｯｸ does not show "
                          "the outcome, 5: the row still marked, 6: a dictionary built";
}

// A dictionary rebuilt over an old one on file systems from too small to enough, stepping through the
// sizes that take the new dictionary's log but not the dictionary with the log folded in: each size
// either ends OK with a dictionary that is whole by itself (SQLite's check of the file read alone, every
// record of the source) or ends ｴﾗｰ, naming the dictionary and the full disk, with the old dictionary
// byte for byte. Either way nothing is left beside it.
TEST(BuildRun, OnADiskOfAnySizeTheDictionaryIsReplacedWholeOrNotAtAll)
{
    RunFixture f;
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(row({"ようご", "用語" + std::to_string(i), "", "", "term " + std::to_string(i)}));
    const QString source = f.text(QStringLiteral("words.txt"), lines);
    // The new dictionary as a disk with room makes it, and an old one of fewer entries.
    f.add(source);
    f.set(k重複ﾁｪｯｸ, 1, QStringLiteral("OK"));
    f.build();
    ASSERT_EQ(f.cell(k処理状況, 1), QStringLiteral("OK"));
    const std::size_t records = RunFixture::headwords(f.cell(kQV5辞書名, 1)).size();
    lines.resize(2500);
    f.text(QStringLiteral("old.txt"), lines);
    f.add(f.sources + QStringLiteral("old.txt"));
    f.set(k重複ﾁｪｯｸ, 2, QStringLiteral("OK"));
    f.build();
    const QByteArray old = dictbuildtest::fileBytes(f.cell(kQV5辞書名, 2));
    ASSERT_FALSE(old.isEmpty());

    const QString small = f.dataDir + QStringLiteral("small"), dictionary = small + QStringLiteral("/words.qv5");
    ASSERT_TRUE(QDir().mkpath(small));
    f.set(kQV5辞書名, 1, dictionary);
    std::vector<bool> built;
    for (const unsigned kilobytes : {1024u, 1600u, 2000u, 2200u, 2600u, 3000u, 4096u}) {
        SCOPED_TRACE(kilobytes);
        const int code = testsupport::runOnSmallDisk(small.toStdString(), kilobytes, [&] {
            dictbuildtest::writeFile(dictionary, old);
            f.set(k作業対象, 1, QStringLiteral("1"));
            f.build();
            if (QDir(small).entryList(QDir::Files | QDir::Hidden | QDir::System) != QStringList{u"words.qv5"_qs})
                return 1;
            if (f.cell(k処理状況, 1) == QStringLiteral("OK")) {
                if (testsupport::integrityAlone(dictionary.toStdString()) != "ok") return 2;
                return RunFixture::headwords(dictionary).size() == records ? 10 : 3;
            }
            const QString message = f.cell(kｴﾗｰﾒｯｾｰｼﾞ, 1);
            if (f.cell(k処理状況, 1) != QStringLiteral("ｴﾗｰ")) return 4;
            if (!message.endsWith(QStringLiteral("\nディスクの空き容量が不足しています。"))) return 5;
            if (!message.contains(u'[' + dictionary + u']')) return 6;
            return dictbuildtest::fileBytes(dictionary) == old ? 20 : 7;
        });
        if (code == testsupport::kNoSmallDisk) GTEST_SKIP() << "no file system of a test's own can be mounted here";
        EXPECT_TRUE(code == 10 || code == 20)
            << code
            << " (1: a file left beside the dictionary, 2: OK for a dictionary that is not whole alone, "
               "3: OK without every record, 4: neither OK nor ｴﾗｰ, 5: the full disk not named, 6: the "
               "dictionary not named, 7: the old dictionary changed)";
        built.push_back(code == 10);
    }
    EXPECT_FALSE(built.front()) << "the smallest disk holds the dictionary: the table starts too high";
    EXPECT_TRUE(built.back()) << "the largest disk does not hold the dictionary";
}

TEST(BuildRun, ATextSavedAsUtf8IsReadAsUtf8)
{
    RunFixture f;
    const QByteArray body = "header one\r\nheader two\r\n\t試験\t\t\ttest\r\n\t電子\t\t\telectron\r\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList cells;
        std::vector<std::string> headwords;  // of the Japanese and English records, in key order
    };
    const Case cases[] = {
        {"UTF-8", body, {"0", "OK", "OK", "2", "2", "2", ""}, {"試験", "電子", "electron", "test"}},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF" + body,
         {"0", "OK", "OK", "2", "2", "2", ""},
         {"試験", "電子", "electron", "test"}},
        {"a character the dictionary cannot hold",
         body + "\t5 €\t\t\tfive euro\r\n",
         {"0", "処理中", "ｴﾗｰ", "", "", "", "Excel辞書の5行目にQV5辞書に登録できない文字があります。"},
         {}},
    };
    int32_t n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = f.sources + QStringLiteral("utf8-%1.txt").arg(++n);
        dictbuildtest::writeFile(source, c.bytes);
        f.add(source);
        f.build();
        EXPECT_EQ(f.cells(n), c.cells);
        std::vector<std::string> words;
        if (QFileInfo::exists(f.cell(kQV5辞書名, n))) words = RunFixture::headwords(f.cell(kQV5辞書名, n));
        std::sort(words.begin(), words.end());
        std::vector<std::string> expected = c.headwords;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(words, expected);
    }
}

TEST(BuildRun, ASourceWithALongJapaneseNameIsBuilt)
{
    // 81 Japanese characters: 247 bytes with the extension, within the file system's 255.
    RunFixture f;
    const QString name = QString(81, QChar(u'語'));
    f.add(f.bookCopy("entries.xls", name + QStringLiteral(".xls")));
    f.add(f.text(name + QStringLiteral(".txt"), runtest::cleanLines()),
          f.sources + QString(80, QChar(u'語')) + QStringLiteral("2.qv5"));
    f.check();
    EXPECT_EQ(f.cell(k重複ﾁｪｯｸ, 1), QStringLiteral("OK"));
    EXPECT_EQ(f.cell(k重複ﾁｪｯｸ, 2), QStringLiteral("OK"));
    f.build();
    EXPECT_EQ(f.cells(1), (QStringList{"0", "OK", "OK", "6", "7", "6", ""}));
    EXPECT_EQ(f.cells(2), (QStringList{"0", "OK", "OK", "10", "12", "10", ""}));
}

TEST(BuildRun, NoTickedRowChangesNothing)
{
    RunFixture f;
    f.add(f.text(QStringLiteral("words.txt"), runtest::cleanLines()));
    f.set(k作業対象, 1, QStringLiteral("0"));
    const QStringList before = f.cells(1);
    f.build();
    EXPECT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.cells(1), before);
    EXPECT_FALSE(QFileInfo::exists(f.cell(kQV5辞書名, 1)));
}

TEST(BuildRun, TheCounterIsPacedByTheBooksDataRows)
{
    RunFixture f;
    QStringList shown;  // the counter at each pause
    f.services.wait = [&](std::chrono::milliseconds pause) {
        EXPECT_EQ(pause.count(), 100);
        shown << f.w().lblNum->text() + f.w().lblSep->text() + f.w().lblCount->text();
    };
    f.add(f.bookCopy("entries.xls", QStringLiteral("entries.xls")));
    f.build();
    // Six data rows: phases of 6 \ 5 = 1 step, four of them, then two to reach the total.
    EXPECT_EQ(shown, (QStringList{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
    // Once the run has ended the counter shows nothing.
    for (QLabel *label : {f.w().lblNum, f.w().lblSep, f.w().lblCount})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();

    // A text source has no data rows to count.
    shown.clear();
    f.add(f.text(QStringLiteral("words.txt"), runtest::cleanLines()));
    f.build();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(f.cell(k処理状況, 2), QStringLiteral("OK"));
}

TEST(BuildRun, AStopEndsTheCounterAtOnceAndTheRunAtTheNextRow)
{
    // 中止 clicked, Esc pressed on the list, or the window closed at the first counter step of row 1:
    // the clock of the counter's pauses moves no further, the row in progress finishes with its build,
    // and no further row is worked on.
    struct Case {
        const char *name;
        std::function<void(frmCrtDic &)> stop;
    };
    const Case cases[] = {
        {"中止", [](frmCrtDic &w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmCrtDic &w) { QTest::keyClick(w.vaSpread1View, Qt::Key_Escape); }},
        {"closing the window", [](frmCrtDic &w) { w.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        for (const char *name : {"a.xls", "b.xls", "c.xls"})
            f.add(f.bookCopy("entries.xls", QString::fromLatin1(name)));
        f.w().show();
        std::chrono::milliseconds clock{0}, stoppedAt{-1};
        f.services.wait = [&](std::chrono::milliseconds pause) {
            clock += pause;
            if (stoppedAt.count() < 0) {
                stoppedAt = clock;
                c.stop(f.w());
            }
        };
        f.build();
        EXPECT_EQ(clock, stoppedAt) << "the counter paused on after the stop";
        EXPECT_TRUE(f.w().lblNum->text().isEmpty());
        EXPECT_EQ(f.cells(1), (QStringList{"0", "OK", "OK", "6", "7", "6", ""})) << "the row in progress finishes";
        EXPECT_TRUE(QFileInfo::exists(f.cell(kQV5辞書名, 1)));
        // The next ticked row was already marked when the stop was seen; nothing else happened to it.
        EXPECT_EQ(f.cells(2), (QStringList{"1", "処理中", "未処理", "", "", "", ""}));
        EXPECT_EQ(f.cells(3), (QStringList{"1", "未処理", "未処理", "", "", "", ""}));
        EXPECT_FALSE(f.w().isRunning());
        QCoreApplication::processEvents();
    }
}

TEST(BuildRun, OnlyTheStopButtonWorksWhileARunWorks)
{
    RunFixture f;
    f.add(f.text(QStringLiteral("a.txt"), runtest::cleanLines()));
    f.add(f.text(QStringLiteral("b.txt"), runtest::cleanLines()));
    bool seen = false;
    f.services.processEvents = [&] {
        if (seen) return;
        seen = true;
        frmCrtDic &w = f.w();
        EXPECT_TRUE(w.isRunning());
        for (QAction *a : {w.cmdAdd, w.cmdDel, w.cmdUp, w.cmdDown, w.cmdDupChk, w.cmdCrtDic, w.mnuNew, w.mnuOpen})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        // A second run does not start inside the first.
        f.prompter.answers.push_front(host::Answer::Yes);
        w.cmdCrtDic_Click();
        w.cmdDupChk_Click();
        EXPECT_EQ(f.prompter.answers.size(), 1u) << "no question was asked";
        f.prompter.answers.clear();
        // Closing the window stops the run first.
        w.close();
        EXPECT_TRUE(w.gblnAbort);
    };
    f.build();
    EXPECT_EQ(f.cell(k処理状況, 1), QStringLiteral("未処理")) << "the stop came before row 1's turn was taken";
    EXPECT_FALSE(f.w().isRunning());
    for (QAction *a : {f.w().cmdAdd, f.w().cmdCrtDic}) EXPECT_TRUE(a->isEnabled());
    // The window closes once the run has ended; its work folder is emptied.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(f.w().mstrTempDir).entryList(QDir::Files).isEmpty());
}

// The question of 作成 and a box opened while the run works, under its lock: each hears the first real
// key or click, and the run goes on to build.
TEST(BuildRun, TheBoxesOfARunHearARealKeyAndARealClick)
{
    using testsupport::BoxInput;
    const QString during = QStringLiteral("辞書DBを開けませんでした。");
    struct Case {
        const char *name;
        std::vector<BoxInput> inputs;
    };
    const Case cases[] = {
        {"Enter", {BoxInput::press(Qt::Key_Return)}},
        {"Space", {BoxInput::press(Qt::Key_Space)}},
        {"clicks on はい and OK", {BoxInput::click(QMessageBox::Yes), BoxInput::click(QMessageBox::Ok)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RealBoxes boxes;
        RunFixture f(&boxes);
        frmCrtDic &w = f.w();
        boxes.owner = &w;
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QString source = f.text(QStringLiteral("clean.txt"), runtest::cleanLines());
        f.add(source);
        bool shown = false;
        f.services.processEvents = [&] {
            if (shown || !w.isRunning()) return;
            shown = true;
            f.services.prompter.ask({during, QStringLiteral("メッセージ"), host::Icon::Error, host::Buttons::Ok});
        };
        testsupport::BoxAnswerer answerer(c.inputs);
        QTest::mouseClick(w.Toolbar1->widgetForAction(w.cmdCrtDic), Qt::LeftButton);

        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, (QStringList{kQuestion, during}));
        EXPECT_FALSE(w.gblnAbort) << "no key of a box reaches 中止";
        EXPECT_EQ(f.cell(k処理状況, 1), QStringLiteral("OK"));
        EXPECT_TRUE(QFileInfo::exists(source.chopped(4) + QStringLiteral(".qv5")));
    }
}

}  // namespace
