// The duplicate check run of 重複, the build list's 重複有り and 起動 buttons, and the report window
// with its print.

#include "tools/dictbuild/tests/run_fixture.h"

#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/dupCheck.h"
#include "tools/dictbuild/frmJyufukuChk.h"
#include "tools/dictbuild/sourceNames.h"

#include "common/frmPreview.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace buildlist;
using runtest::row;
using runtest::RunFixture;

namespace {

// The confirmation the check run asks before it starts, matched exactly by the tests.
const QString kQuestion = QStringLiteral("辞書ｿｰｽ重複ﾁｪｯｸ処理を行います。よろしいですか？");

// The cells the check writes: 作業対象, 重複ﾁｪｯｸ, 処理状況, ｴﾗｰﾒｯｾｰｼﾞ.
QStringList checkCells(RunFixture &f, int32_t r)
{
    // Tests compare the result with four-item lists, so this order is part of every expectation.
    return {f.cell(k作業対象, r), f.cell(k重複ﾁｪｯｸ, r), f.cell(k処理状況, r), f.cell(kｴﾗｰﾒｯｾｰｼﾞ, r)};
}

QString reportOf(RunFixture &f, int32_t r)
{
    // The path is derived the same way the run derives it, from the row's source name and the
    // window's temp folder, so it names the file the check wrote.
    return DupReportPath(WorkTextPath(f.w().mstrTempDir, f.cell(kExcel辞書名, r)));
}

// What the report window held when it was shown.
struct Shown {
    // The number of times the report window was shown.
    int count = 0;
    QString title, tag;
    QList<QStringList> rows;
};

void watchReport(RunFixture &f, Shown &shown)
{
    // Replacing the hook keeps the window from being displayed. Each call records what the window
    // held: its title, print tag, and the first three columns of every row.
    f.services.showReport = [&shown](frmJyufukuChk &window) {
        ++shown.count;
        shown.title = window.windowTitle();
        shown.tag = window.cmdPrintTag;
        shown.rows = window.vaSpread1.blockValues({1, 1, 3, window.vaSpread1.maxRows()});
    };
}

void clickCheckButton(RunFixture &f, int32_t r)
{
    // Calls the grid handler as a button press on the 重複ﾁｪｯｸ cell of row r.
    f.w().vaSpread1_ButtonClicked(Spr_FindCol(f.w().vaSpread1, k重複ﾁｪｯｸ), r);
}

TEST(DupCheckRun, AnEmptyListAsksNothingAndNoChangesNothing)
{
    RunFixture f;
    // With no rows, the command returns before asking anything.
    f.w().cmdDupChk_Click();
    EXPECT_TRUE(f.prompter.asked.empty());
    f.add(f.text(QStringLiteral("dup.txt"), runtest::duplicateLines()));
    // Answering No leaves the row at its defaults: ticked "1", both statuses "未処理", no message and
    // no report file.
    f.prompter.answers = {host::Answer::No};
    f.w().cmdDupChk_Click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0],
              (host::Message{kQuestion, QStringLiteral("メッセージ"), host::Icon::Question, host::Buttons::YesNo}));
    EXPECT_EQ(checkCells(f, 1), (QStringList{"1", "未処理", "未処理", ""}));
    EXPECT_FALSE(QFileInfo::exists(reportOf(f, 1)));
}

TEST(DupCheckRun, EachTickedRowGetsItsOutcomeAndNothingIsBuilt)
{
    RunFixture f;
    const QString garbage = f.sources + QStringLiteral("garbage.xls");
    // A file with the .xls extension whose contents are not a workbook.
    dictbuildtest::writeFile(garbage, "not a book at all");
    struct Row {
        const char *name;
        QString source;
        bool ticked;
        QStringList cells;
        bool button;
    };
    // Rows are added in this order, so list row n is entry n. The second loop relies on this.
    const Row rows[] = {
        {"duplicates",
         f.text(QStringLiteral("dup.txt"), runtest::duplicateLines()),
         true,
         {"0", "処理中", "未処理", "辞書重複ﾁｪｯｸｴﾗｰ。"},
         true},
        {"clean, an older message kept",
         f.text(QStringLiteral("clean.txt"), runtest::cleanLines()),
         true,
         {"1", "OK", "未処理", "前回のﾒｯｾｰｼﾞ"},
         false},
        {"a source that is no .xls or .txt",
         f.sources + QStringLiteral("words.doc"),
         true,
         {"0", "ｴﾗｰ", "未処理", "Excel辞書名が不正です。"},
         false},
        {"not ticked",
         f.text(QStringLiteral("unticked.txt"), runtest::duplicateLines()),
         false,
         {"0", "未処理", "未処理", ""},
         false},
        {"a file that is no book",
         garbage,
         true,
         {"0", "ｴﾗｰ", "未処理", "Excel辞書がExcelﾌﾞｯｸ(.xls)ではありません。"},
         false},
        {"a clean book",
         f.bookCopy("entries.xls", QStringLiteral("entries.xls")),
         true,
         {"1", "OK", "未処理", ""},
         false},
    };
    for (const Row &r : rows) {
        // Each source gets a dictionary path in out/ named after its base name. The folder is
        // created after the rows are added and must still be empty after the check.
        const int32_t n = f.add(r.source, f.sources + QStringLiteral("out/") + QFileInfo(r.source).completeBaseName() +
                                              QStringLiteral(".qv5"));
        // Added rows start ticked, and setting 作業対象 to "0" unticks one.
        if (!r.ticked) f.set(k作業対象, n, QStringLiteral("0"));
    }
    QDir().mkpath(f.sources + QStringLiteral("out"));
    // Row 2 is the clean source, and its older message must survive a clean result.
    f.set(kｴﾗｰﾒｯｾｰｼﾞ, 2, QStringLiteral("前回のﾒｯｾｰｼﾞ"));
    f.check();
    int32_t n = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ++n;
        EXPECT_EQ(checkCells(f, n), r.cells);
        EXPECT_EQ(f.isButton(n), r.button);
    }
    EXPECT_TRUE(QDir(f.sources + QStringLiteral("out")).isEmpty()) << "a check builds no dictionary";
    EXPECT_EQ(dictbuildtest::fileBytes(reportOf(f, 1)),
              dictbuildtest::cp932Bytes(QStringLiteral("電子\tB3, B7\t\r\n")));
    EXPECT_EQ(dictbuildtest::fileBytes(reportOf(f, 2)), QByteArray()) << "a clean source has an empty report";
    // The progress label is still empty after a check run, so the check counted no steps.
    EXPECT_TRUE(f.w().lblCount->text().isEmpty());
}

TEST(DupCheckRun, TwoSourcesOfOneNameKeepTheirOwnReports)
{
    RunFixture f;
    QDir().mkpath(f.sources + QStringLiteral("a"));
    QDir().mkpath(f.sources + QStringLiteral("b"));
    // Both sources are named words.txt, but they sit in different folders.
    f.add(f.text(QStringLiteral("a/words.txt"), runtest::duplicateLines()), f.sources + QStringLiteral("a/words.qv5"));
    std::vector<std::string> other = runtest::cleanLines();
    other[7] = row({"", "制御", "", "", "steering"});
    f.add(f.text(QStringLiteral("b/words.txt"), other), f.sources + QStringLiteral("b/words.qv5"));
    f.check();
    EXPECT_TRUE(f.isButton(1));
    EXPECT_TRUE(f.isButton(2));
    // The file names alone would collide. The report paths differ, so each report keeps its own
    // content.
    ASSERT_NE(reportOf(f, 1), reportOf(f, 2));
    EXPECT_EQ(dictbuildtest::fileBytes(reportOf(f, 1)),
              dictbuildtest::cp932Bytes(QStringLiteral("電子\tB3, B7\t\r\n")));
    EXPECT_EQ(dictbuildtest::fileBytes(reportOf(f, 2)),
              dictbuildtest::cp932Bytes(QStringLiteral("制御\tB9, B10\t\r\n")));
    Shown shown;
    watchReport(f, shown);
    clickCheckButton(f, 2);
    ASSERT_EQ(shown.count, 1);
    EXPECT_EQ(shown.rows, (QList<QStringList>{{"制御", "B9, B10", ""}}));
    // The window's print tag carries the row's source name.
    EXPECT_EQ(shown.tag, f.cell(kExcel辞書名, 2));
}

TEST(DupCheckRun, AStopEndsTheRunBeforeTheNextRow)
{
    RunFixture f;
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        f.add(f.text(QString::fromLatin1(name), runtest::cleanLines()));
    int pumps = 0;
    // The first pump comes at the top of row 1, the next after its check-mode build.
    f.services.processEvents = [&] {
        // The stop is clicked on the second pump, after row 1's check. Row 1 keeps its OK, and
        // rows 2 and 3 are never started.
        if (++pumps == 2) f.w().cmdCancel->click();
    };
    f.check();
    EXPECT_EQ(checkCells(f, 1), (QStringList{"1", "OK", "未処理", ""}));
    EXPECT_EQ(checkCells(f, 2), (QStringList{"1", "未処理", "未処理", ""}));
    EXPECT_EQ(checkCells(f, 3), (QStringList{"1", "未処理", "未処理", ""}));
}

TEST(ReportWindow, TheButtonShowsTheReportAndItsPrintIsPortraitWithTheSource)
{
    RunFixture f;
    // A source path with header codes and a mark prints as it stands.
    QDir().mkpath(f.sources + QStringLiteral("n?/r"));
    const QString source = f.text(QStringLiteral("n?/r/dup.txt"), runtest::duplicateLines());
    f.add(source);
    f.check();
    ASSERT_TRUE(f.isButton(1));
    grid::PrintSettings seen;
    Shown shown;
    f.services.showReport = [&](frmJyufukuChk &window) {
        ++shown.count;
        shown.title = window.windowTitle();
        EXPECT_EQ(window.vaSpread1.caption(1), QStringLiteral("見出し語"));
        EXPECT_EQ(window.vaSpread1.caption(2), QStringLiteral("JJ重複箇所"));
        EXPECT_EQ(window.vaSpread1.caption(3), QStringLiteral("EE重複箇所"));
        shown.rows = window.vaSpread1.blockValues({1, 1, 3, window.vaSpread1.maxRows()});
        f.services.showPreview = [&](frmPreview &preview) {
            ASSERT_EQ(preview.gobjCurPrnSpr, &window.vaSpread1);
            seen = preview.gobjCurPrnSpr->printSettings();
        };
        // Print is triggered from inside the hook while the window exists, and the preview hook
        // copies the settings it receives.
        window.cmdPrint->trigger();
    };
    clickCheckButton(f, 1);
    ASSERT_EQ(shown.count, 1);
    EXPECT_EQ(shown.title, QStringLiteral("重複チェック結果"));
    EXPECT_EQ(shown.rows, (QList<QStringList>{{"電子", "B3, B7", ""}}));
    QString escaped = source;
    // The expected header doubles every slash of the path, the same escaping the window applies,
    // so "/n" in the path is not read as a header code.
    escaped.replace(u'/', QStringLiteral("//"));
    EXPECT_EQ(seen.header,
              QStringLiteral("/fn\"標準明朝\"/fz\"16\"/cQV5辞書重複チェック/fz\"9\"/n/n/lExcel辞書名：  ") + escaped +
                  QStringLiteral("    /r作成日付：  2024//03//05/n/r作成時間：  09:07:05  /n"));
    // The footer and the portrait orientation are fixed for the report print, whatever the source.
    EXPECT_EQ(seen.footer, QStringLiteral("/n/c/p"));
    EXPECT_EQ(seen.orientation, grid::PageOrientation::Portrait);
}

TEST(ReportWindow, AReportThatIsGoneIsMadeAgainFromTheSourceAsItIsNow)
{
    RunFixture f;
    const QString source = f.text(QStringLiteral("dup.txt"), runtest::duplicateLines());
    f.add(source);
    f.check();
    ASSERT_TRUE(f.isButton(1));
    Shown shown;
    watchReport(f, shown);

    // DictBuild was closed and started again: its work folder is empty.
    EmptyWorkFolder(f.w().mstrTempDir);
    // The duplicate result unticked the row, so it is ticked again to see the button check untick
    // it once more.
    f.set(k作業対象, 1, QStringLiteral("1"));
    // The check lets events run: meanwhile the window takes no command but 中止.
    int lockedPumps = 0;
    // Each pump tries to start a build. A pump is counted as locked when the run is active and the
    // build command is disabled.
    f.services.processEvents = [&] {
        lockedPumps += f.w().isRunning() && !f.w().cmdCrtDic->isEnabled();
        f.w().cmdCrtDic_Click();
    };
    clickCheckButton(f, 1);
    f.services.processEvents = nullptr;
    EXPECT_GE(lockedPumps, 1);
    // The single question is the one from the earlier check run. The button's re-check and the
    // build attempts asked none.
    EXPECT_EQ(f.prompter.asked.size(), 1u) << "only the check run's question was asked";
    EXPECT_FALSE(f.w().isRunning());
    ASSERT_EQ(shown.count, 1);
    EXPECT_EQ(shown.rows, (QList<QStringList>{{"電子", "B3, B7", ""}}));
    EXPECT_EQ(f.cell(k作業対象, 1), QStringLiteral("0")) << "the row's outcome is renewed";

    // The source was mended meanwhile: the new report is empty, nothing is shown, the row is clean.
    EmptyWorkFolder(f.w().mstrTempDir);
    // The source is overwritten with clean lines, so the re-made report is empty.
    f.text(QStringLiteral("dup.txt"), runtest::cleanLines());
    clickCheckButton(f, 1);
    EXPECT_EQ(shown.count, 1);
    EXPECT_FALSE(f.isButton(1));
    // The message left by the duplicate result survives the clean result, as clean results keep
    // older messages.
    EXPECT_EQ(checkCells(f, 1), (QStringList{"1", "OK", "未処理", "辞書重複ﾁｪｯｸｴﾗｰ。"}));
}

TEST(ReportWindow, ASourceThatIsGoneEndsTheRowWithAnError)
{
    RunFixture f;
    const QString source = f.text(QStringLiteral("dup.txt"), runtest::duplicateLines());
    f.add(source);
    f.check();
    Shown shown;
    watchReport(f, shown);
    EmptyWorkFolder(f.w().mstrTempDir);
    // With the report and the source both gone, the row ends with the invalid-name error, and
    // nothing is shown.
    QFile::remove(source);
    clickCheckButton(f, 1);
    EXPECT_EQ(shown.count, 0);
    EXPECT_FALSE(f.isButton(1));
    EXPECT_EQ(checkCells(f, 1), (QStringList{"0", "ｴﾗｰ", "未処理", "Excel辞書名が不正です。"}));
}

TEST(ReportWindow, TheStartButtonOpensTheSourceWithTheDesktop)
{
    RunFixture f;
    const QString source = f.text(QStringLiteral("words.txt"), runtest::cleanLines());
    f.add(source);
    // The 起動 button hands the source to the launcher as a local file URL.
    f.w().vaSpread1_ButtonClicked(Spr_FindCol(f.w().vaSpread1, k起動), 1);
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_EQ(f.launcher.requests[0].kind, host::RecordingLauncher::Kind::OpenUrl);
    EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(source));
    // Other button cells and the caption row do nothing.
    f.w().vaSpread1_ButtonClicked(Spr_FindCol(f.w().vaSpread1, k起動), 0);
    EXPECT_EQ(f.launcher.requests.size(), 1u);
}

// A list file can name any file as its source: one that is a program is neither run nor handed to the
// desktop, which might run it.
TEST(ReportWindow, TheStartButtonNeverRunsAProgramNamedInTheList)
{
    RunFixture f;
    const QString source = f.text(QStringLiteral("words.txt"), runtest::cleanLines());
    f.add(source);
    // An executable file without an extension, placed next to the source.
    const QString program = QFileInfo(source).absolutePath() + QStringLiteral("/words");
    dictbuildtest::writeFile(program, "#!/bin/sh\ntouch started\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program is written into the source cell directly, as a list file could name it.
    Spr_SetValue(f.w().vaSpread1, Spr_FindCol(f.w().vaSpread1, kExcel辞書名), 1, program);
    f.w().vaSpread1_ButtonClicked(Spr_FindCol(f.w().vaSpread1, k起動), 1);
    // No request at all is recorded: the program is neither run nor opened.
    EXPECT_TRUE(f.launcher.requests.empty());
}

}  // namespace
