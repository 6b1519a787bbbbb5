// DictBuild's window: start-up, the command line, one copy, the list commands, sorting, the
// no-translation box, unload, tools and help.

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/frmAddExcelFile.h"
#include "tools/dictbuild/tests/window_fixture.h"

#include "common/mdlApi.h"
#include "common/mdlSpr.h"
#include "platform/grid/gridfiles.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"
#include "testsupport/realBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace buildlist;

namespace {

// Reads the column with that caption in rows 1 to maxRows as text, so a test can compare a whole
// column in row order; the index Spr_FindCol returns is used without a check.
QStringList column(grid::GridModel &g, const QString &caption)
{
    QStringList out;
    const int32_t col = Spr_FindCol(g, caption);
    for (int32_t r = 1; r <= g.maxRows(); ++r) out << Spr_GetValue(g, col, r);
    return out;
}

// Appends one row for each source, in the order given, with the dictionary name DictionaryOfSource
// derives from it; it calls BuildList_AppendSource directly, so no add dialog is shown.
void addRows(frmCrtDic &w, const QStringList &sources)
{
    for (const QString &s : sources) BuildList_AppendSource(w.vaSpread1, s, DictionaryOfSource(s));
}

// A fresh window: the new-list title, the work folder temp/ under the data folder, the default
// flags, empty counter labels, twelve columns with their formats, the blank list file and the
// toolbar tips.
TEST(DictBuildWindow, StartUp)
{
    WindowFixture f;
    ASSERT_TRUE(f.window);
    frmCrtDic &w = f.w();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QV5辞書作成(新規)"));
    EXPECT_TRUE(QFileInfo(f.dataDir + QStringLiteral("temp")).isDir());
    EXPECT_EQ(w.mstrTempDir, f.dataDir + QStringLiteral("temp/"));
    EXPECT_EQ(w.gstrInstDir, f.instDir);
    EXPECT_TRUE(w.chkNoYakugoFlg->isChecked());
    EXPECT_EQ(w.gintNoYakugoFlg, 1);
    EXPECT_EQ(w.gintSortOrder, 1);
    for (QLabel *label : {w.lblNum, w.lblSep, w.lblCount}) EXPECT_TRUE(label->text().isEmpty());
    ASSERT_TRUE(w.gobjNarrow);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    // The expected captions in column order; the loop below expects only the last two (作業者,
    // ﾊﾞｰｼﾞｮﾝ情報) to be hidden, since c >= 11.
    const QStringList captions = {k作業対象, k重複ﾁｪｯｸ, k処理状況, kExcel辞書名, k起動,   kQV5辞書名,
                                  k日英件数, k英日件数, k取込行数, kｴﾗｰﾒｯｾｰｼﾞ,   k作業者, kﾊﾞｰｼﾞｮﾝ情報};
    ASSERT_EQ(w.vaSpread1.maxCols(), 12);
    for (int c = 1; c <= 12; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(w.vaSpread1.caption(c), captions[c - 1]);
        EXPECT_EQ(w.vaSpread1.isColumnHidden(c), c >= 11);
    }
    EXPECT_DOUBLE_EQ(w.vaSpread1.columnWidth(4), 26.62);
    EXPECT_EQ(w.vaSpread1.columnFormat(1).type, grid::CellType::CheckBox);
    EXPECT_EQ(w.vaSpread1.columnFormat(5).buttonCaption, k起動);
    EXPECT_EQ(w.vaSpread1.columnFormat(7).type, grid::CellType::Integer);
    EXPECT_EQ(w.vaSpread1.columnFormat(10).maxLength, 999);
    // The blank list holds the same columns and no rows.
    grid::GridModel blank;
    // The blank list 新規.ss0 in the data folder must load as a build list that has the window's
    // twelve columns and no rows.
    ASSERT_TRUE(grid::loadListFile(blank, f.dataDir + QStringLiteral("新規.ss0"), SprKindBuildList));
    EXPECT_EQ(blank.maxCols(), 12);
    EXPECT_EQ(blank.maxRows(), 0);
    EXPECT_EQ(w.cmdAdd->toolTip(), QStringLiteral("Excel辞書ｿｰｽ追加"));
    EXPECT_EQ(w.cmdUp->toolTip(), QStringLiteral("前移動"));
}

// While the first window holds the one-copy lock, a second start must give no window, make no work
// folder and no blank list, and leave the first window's work folder as it is.
TEST(DictBuildWindow, ASecondCopyEndsAtOnceAndTouchesNothing)
{
    WindowFixture first;
    ASSERT_TRUE(first.window);
    // A file in the first copy's work folder, so the check below shows that the refused start did
    // not empty it.
    dictbuildtest::writeFile(first.w().mstrTempDir + QStringLiteral("_work.txt"), "busy");
    WindowFixture second;
    EXPECT_FALSE(second.window);
    EXPECT_FALSE(QFileInfo::exists(second.dataDir + QStringLiteral("temp"))) << "no work folder was made";
    EXPECT_FALSE(QFileInfo::exists(second.dataDir + QStringLiteral("新規.ss0")));
    EXPECT_TRUE(QFileInfo::exists(first.w().mstrTempDir + QStringLiteral("_work.txt")));
}

// "/fn:" followed by a path adds one ticked, unprocessed row whose source is that path exactly as
// given.
TEST(DictBuildWindow, TheCommandLineAddsOneTickedRow)
{
    QTemporaryDir sources;
    const QString book = sources.filePath(QStringLiteral("Terms.XLS"));
    dictbuildtest::writeFile(book, "x");
    WindowFixture f({QStringLiteral("/fn:") + book});
    frmCrtDic &w = f.w();
    ASSERT_EQ(w.vaSpread1.maxRows(), 1);
    EXPECT_EQ(column(w.vaSpread1, k作業対象), QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(w.vaSpread1, k重複ﾁｪｯｸ), QStringList{kUnprocessed});
    EXPECT_EQ(column(w.vaSpread1, k処理状況), QStringList{kUnprocessed});
    EXPECT_EQ(column(w.vaSpread1, kExcel辞書名), QStringList{book}) << "the path as given";
    // Terms.XLS gives Terms.qv5: the extension is replaced, and the base name keeps its case.
    EXPECT_EQ(column(w.vaSpread1, kQV5辞書名), QStringList{sources.filePath(QStringLiteral("Terms.qv5"))});
    // Destroys the first window before the next fixture starts, so that the next start is not
    // refused as a second copy.
    f.window.reset();

    // Only Terms.XLS was written, and the expectation is that the lower-cased name adds no row.
    WindowFixture none({QStringLiteral("/fn:") + sources.filePath(QStringLiteral("terms.xls"))});
    EXPECT_EQ(none.w().vaSpread1.maxRows(), 0) << "a lower-cased path names another file";
}

// A source the command line names that DictBuild cannot take adds no row and gets, once the window is
// up, the box that 追加 gives for the same file. Nothing after "/fn:" says nothing.
TEST(DictBuildWindow, ACommandLineSourceThatCannotBeTakenGetsTheBoxOfTheAddDialog)
{
    QTemporaryDir sources;
    const QString xlsx = sources.filePath(QStringLiteral("Terms.xlsx"));
    // The file begins with the zip signature that an .xlsx book has; it must be refused just as a
    // missing book is.
    dictbuildtest::writeFile(xlsx, "PK\x03\x04");
    struct Case {
        const char *name;
        QString path;  // after "/fn:"
    };
    const Case cases[] = {
        {"an .xlsx book", xlsx},
        {"a book that is not there", sources.filePath(QStringLiteral("none.xls"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Real message boxes owned by the window and answered with Return, so the test can compare
        // the text each box shows.
        testsupport::RealBoxes boxes;
        WindowFixture f({QStringLiteral("/fn:") + c.path}, &boxes);
        frmCrtDic &w = f.w();
        boxes.owner = &w;
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        w.show();
        // The box for the command line comes only once the window is up, so the test waits for the
        // first answer before it checks that no row was added.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.answered.isEmpty(); }));
        EXPECT_EQ(w.vaSpread1.maxRows(), 0);

        // Scripts the add dialog to type the same path and press its start button, so that 追加
        // meets the same file.
        f.services.showAddDialog = [&](frmAddExcelFile &dialog) {
            QTest::keyClicks(dialog.txtSrcName, c.path);
            QTest::mouseClick(dialog.cmdStart, Qt::LeftButton);
        };
        w.cmdAdd->trigger();
        EXPECT_EQ(answerer.deaf, 0);
        // Two boxes in all, one from the command line and one from 追加, with the same text.
        ASSERT_EQ(answerer.answered.size(), 2);
        EXPECT_EQ(answerer.answered[0], QStringLiteral("正しいExcel辞書名を入力してください。"));
        EXPECT_EQ(answerer.answered[1], answerer.answered[0]) << "追加 says the same of the same file";
        EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    }

    // "/fn:" with nothing after it: showing the window and running its events must ask nothing.
    testsupport::RealBoxes boxes;
    WindowFixture f({QStringLiteral("/fn:")}, &boxes);
    f.w().show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.asked.isEmpty());
}

// Clicks in row 0, the header, sort the rows, and one order is shared by all columns: each header
// click flips it, whichever column was clicked.
TEST(DictBuildWindow, HeaderClicksSortWithOneSharedOrder)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRows(w, {QStringLiteral("/b.xls"), QStringLiteral("/a.xls"), QStringLiteral("/c.xls")});
    const int32_t source = Spr_FindCol(w.vaSpread1, kExcel辞書名);
    // gintSortOrder starts at 1, and the first header click sorts in descending order, so b, a, c
    // becomes c, b, a.
    w.vaSpread1_Click(source, 0);
    EXPECT_EQ(column(w.vaSpread1, kExcel辞書名), (QStringList{"/c.xls", "/b.xls", "/a.xls"}))
        << "first click: descending";
    // A sort on the QV5 column, whose names follow the sources, leaves the Excel column in
    // ascending order: the shared order has flipped.
    w.vaSpread1_Click(Spr_FindCol(w.vaSpread1, kQV5辞書名), 0);
    EXPECT_EQ(column(w.vaSpread1, kExcel辞書名), (QStringList{"/a.xls", "/b.xls", "/c.xls"}))
        << "next click: ascending";
    // Two flips have brought gintSortOrder back to 1; a click on data row 2 must leave it there.
    w.vaSpread1_Click(source, 2);
    EXPECT_EQ(w.gintSortOrder, 1) << "a click on a data row does not sort";
}

TEST(DictBuildWindow, ToolbarMovesAndDeletesRows)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRows(w,
            {QStringLiteral("/1.xls"), QStringLiteral("/2.xls"), QStringLiteral("/3.xls"), QStringLiteral("/4.xls")});
    // Selects /2.xls alone; the expectations show that it stays selected after each move, so the
    // second press moves it again: 1,2,3,4 gives 1,3,2,4 and then 1,3,4,2.
    w.vaSpread1.selectRows(2, 2);
    w.cmdDown->trigger();
    w.cmdDown->trigger();
    EXPECT_EQ(column(w.vaSpread1, kExcel辞書名), (QStringList{"/1.xls", "/3.xls", "/4.xls", "/2.xls"}));
    w.cmdDown->trigger();  // the last row down: nothing
    // Moves /2.xls from the last row back up one, giving 1,3,2,4.
    w.cmdUp->trigger();
    EXPECT_EQ(column(w.vaSpread1, kExcel辞書名), (QStringList{"/1.xls", "/3.xls", "/2.xls", "/4.xls"}));
    // Rows 1 and 2 (/1.xls and /3.xls) make a block: 上 leaves a block where it is, but 削除 removes
    // it.
    w.vaSpread1.selectRows(1, 2);
    w.cmdUp->trigger();  // a block: nothing
    w.cmdDel->trigger();
    EXPECT_EQ(column(w.vaSpread1, kExcel辞書名), (QStringList{"/2.xls", "/4.xls"}))
        << "the block goes without a prompt";
    EXPECT_TRUE(f.prompter.asked.empty());
    w.cmdDel->trigger();  // nothing selected
    EXPECT_EQ(w.vaSpread1.maxRows(), 2);
}

TEST(DictBuildWindow, ANarrowedColumnRefitsTheRows)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    addRows(w, {QStringLiteral("/a.xls"), QStringLiteral("/b.xls")});
    const int32_t messages = Spr_FindCol(w.vaSpread1, kｴﾗｰﾒｯｾｰｼﾞ);
    // Row 1 gets a long message of two parts; row 2 has none.
    Spr_SetValue(w.vaSpread1, messages, 1,
                 QStringLiteral("3行目: 標準表記がありません。 5行目: 標準表記がありません。"));
    // Fits the rows at the current widths first, so before holds row 1's height at the wide
    // column.
    w.vaSpread1_ColWidthChange();
    const double before = w.vaSpread1.rowHeight(1);
    w.vaSpread1.setColumnWidth(messages, 10);
    w.vaSpread1_ColWidthChange();
    // At width 10 row 1's messages wrap onto more lines, so the row must be taller than before.
    EXPECT_GT(w.vaSpread1.rowHeight(1), before);
    EXPECT_LT(w.vaSpread1.rowHeight(2), 0) << "a row without messages keeps one line";
    // The refit must leave drawing switched on again.
    EXPECT_TRUE(w.vaSpread1.redraw());
}

TEST(DictBuildWindow, StopClearsTheCounterAndAsksTheRunToStop)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    // Fills the counter labels as a run shows them, "3 / 12", so the test can see 中止 clear them.
    w.lblNum->setText(QStringLiteral("3"));
    w.lblSep->setText(QStringLiteral("/"));
    w.lblCount->setText(QStringLiteral("12"));
    w.cmdCancel->click();
    EXPECT_TRUE(w.gblnAbort);
    for (QLabel *label : {w.lblNum, w.lblSep, w.lblCount}) EXPECT_TRUE(label->text().isEmpty());
}

TEST(DictBuildWindow, TheNoTranslationBoxIsStoredButNeverRead)
{
    // Stores 0 first, to show that start-up ticks the box whatever value is saved.
    Api_WriteIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), QStringLiteral("0"),
                 QStringLiteral("TERMAQV5.INI"));
    WindowFixture f;
    frmCrtDic &w = f.w();
    EXPECT_TRUE(w.chkNoYakugoFlg->isChecked()) << "the box always starts ticked";
    // Unticking sets gintNoYakugoFlg to 0 and writes "0" under FLG/NOYAKUGOFLG at once.
    w.chkNoYakugoFlg->setChecked(false);
    EXPECT_EQ(w.gintNoYakugoFlg, 0);
    EXPECT_EQ(
        Api_GetIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), QString(), QStringLiteral("TERMAQV5.INI")),
        QStringLiteral("0"));
    w.chkNoYakugoFlg->setChecked(true);
    EXPECT_EQ(w.gintNoYakugoFlg, 1);
    EXPECT_EQ(
        Api_GetIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), QString(), QStringLiteral("TERMAQV5.INI")),
        QStringLiteral("1"));
}

// A click on the no-translation box when the configuration folder takes no more: one real box names
// the file and the reason, although the box writes again when that box takes the focus from it and
// when the user moves on; the box keeps the click for the run.
TEST(DictBuildWindow, TheNoTranslationBoxThatCannotBeSavedIsToldOnce)
{
    // Saved as 1, so the unticking click below changes what would be written.
    Api_WriteIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), QStringLiteral("1"),
                 QStringLiteral("TERMAQV5.INI"));
    testsupport::RealBoxes boxes;
    WindowFixture f({}, &boxes);
    frmCrtDic &w = f.w();
    boxes.owner = &w;
    w.show();
    w.activateWindow();
    // The window must be active, so the click and the focus moves below happen as a user's would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The ini file's text before the writes are limited, to show that the failed saves leave it
    // unchanged.
    const QString before = testsupport::fileText(Api_IniPath(QStringLiteral("TERMAQV5.INI")));
    testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
    {
        // Limits file size to 16 while this block runs; the ini file cannot be rewritten under
        // this limit.
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        QTest::mouseClick(w.chkNoYakugoFlg, Qt::LeftButton);
        w.activateWindow();
        // The box taking the focus back and then losing it to txtWorker are further moments at
        // which it writes, and neither may bring a second box.
        w.chkNoYakugoFlg->setFocus();
        w.txtWorker->setFocus();  // the user moves on
    }
    EXPECT_EQ(answerer.deaf, 0);
    // Exactly one box, with the ini file's path on the line after the reason.
    EXPECT_EQ(boxes.asked, QStringList{QStringLiteral("設定を保存できませんでした。\n") +
                                       Api_IniPath(QStringLiteral("TERMAQV5.INI"))});
    // The click still counts: the box is unticked and the flag is 0 although the save failed.
    EXPECT_FALSE(w.chkNoYakugoFlg->isChecked());
    EXPECT_EQ(w.gintNoYakugoFlg, 0);
    EXPECT_EQ(testsupport::fileText(Api_IniPath(QStringLiteral("TERMAQV5.INI"))), before);

    // Once the disk takes it, the box is saved again without a word.
    QTest::mouseClick(w.chkNoYakugoFlg, Qt::LeftButton);
    QTest::mouseClick(w.chkNoYakugoFlg, Qt::LeftButton);
    EXPECT_EQ(
        Api_GetIni(QStringLiteral("FLG"), QStringLiteral("NOYAKUGOFLG"), QString(), QStringLiteral("TERMAQV5.INI")),
        QStringLiteral("0"));
    EXPECT_EQ(boxes.asked.size(), 1);
}

TEST(DictBuildWindow, ClosingEmptiesTheWorkFolderButKeepsItsFolders)
{
    WindowFixture f;
    const QString work = f.w().mstrTempDir;
    // A file and a subfolder in the work folder: closing must remove the file and keep the folder.
    dictbuildtest::writeFile(work + QStringLiteral("_a-1.txt"), "a");
    QDir().mkpath(work + QStringLiteral("sub"));
    f.w().mnuExit->trigger();
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("sub")});
    // Closing also releases gobjNarrow.
    EXPECT_FALSE(f.w().gobjNarrow);
}

TEST(DictBuildWindow, ToolsAndHelpOpenTheInstalledFiles)
{
    WindowFixture f;
    frmCrtDic &w = f.w();
    // Nothing is installed yet, so neither the template nor the help page can be opened.
    w.mnuNewXls->trigger();
    w.mnuHelp->trigger();
    EXPECT_TRUE(f.launcher.requests.empty()) << "nothing installed: nothing opens";
    dictbuildtest::writeFile(f.instDir + QStringLiteral("辞書新規作成.XLS"), "book");
    QDir().mkpath(f.instDir + QStringLiteral("help"));
    dictbuildtest::writeFile(f.instDir + QStringLiteral("help/dictbuild.html"), "<html/>");
    // Clears anything the first round asked, so the checks below count only the second round.
    f.prompter.asked.clear();
    w.mnuNewXls->trigger();
    w.mnuHelp->trigger();
    // One launcher request for each command, each as a local-file URL of the installed file.
    ASSERT_EQ(f.launcher.requests.size(), 2u);
    EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(f.instDir + QStringLiteral("辞書新規作成.XLS")));
    EXPECT_EQ(f.launcher.requests[1].url, QUrl::fromLocalFile(f.instDir + QStringLiteral("help/dictbuild.html")));
    EXPECT_TRUE(f.prompter.asked.empty());
    // The desktop has no program for either: both openers end with an error.
    ASSERT_TRUE(f.launcher.finishOpen(false));
    ASSERT_TRUE(f.launcher.finishOpen(false));
    ASSERT_EQ(f.prompter.asked.size(), 2u);
    EXPECT_EQ(f.prompter.asked[0].text,
              QStringLiteral("ファイルを開けませんでした。\n") + f.instDir + QStringLiteral("辞書新規作成.XLS"));
    EXPECT_EQ(f.prompter.asked[1].text,
              QStringLiteral("ファイルを開けませんでした。\n") + f.instDir + QStringLiteral("help/dictbuild.html"));
}

TEST(DictBuildWindow, TheBuiltProgramFolderHoldsTheTemplate)
{
    // The build must put the template book 辞書新規作成.XLS into the program folder that TERMA_BIN_DIR
    // names.
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("TERMA_BIN_DIR") + QStringLiteral("/辞書新規作成.XLS")));
}

}  // namespace
