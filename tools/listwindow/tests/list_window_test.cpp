// The list window both programs share, driven through the real toolbar buttons, the real header of the
// list view and the real worker box, for DictBuild and DictMerge from one table.

#include "tools/dictbuild/buildList.h"
#include "tools/dictbuild/crtDicFiles.h"
#include "tools/dictbuild/frmCrtDic.h"
#include "tools/dictmerge/frmDuzoVed.h"
#include "tools/dictmerge/mergeList.h"
#include "tools/listwindow/tests/list_window_fixture.h"

#include "common/mdlSpr.h"
#include "platform/grid/gridview.h"
#include "platform/host/temporary_files.h"
#include "testsupport/base/files.h"
#include "testsupport/base/killed_writer.h"
#include "testsupport/qt_print.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

// DictBuild's services hold the list window's, so that one fixture serves both programs.
using Fixture = ListWindowFixture<CrtDicServices>;

// One row of the table that runs every test against both programs: start builds the window from
// the fixture's services and folders, add appends a row naming a path, pathCaption names the
// column the tests read back, extension is what the saved list file must end in, and helpPage is
// looked up below the built program folder.
struct Program {
    const char *name;
    std::unique_ptr<ListWindow> (*start)(Fixture &);
    void (*add)(grid::GridModel &, const QString &path);  // a row naming the path
    const QString &pathCaption;
    QString extension;
    QString helpPage;
    // Makes the run ready to start on the listed rows and gives its command.
    QAction *(*readyRun)(ListWindow &, const QString &dataDir);
};

// DictBuild's readyRun ignores the data folder and only hands back its build command; DictMerge's
// first names a target dictionary, t.qv5 in the data folder, and then hands back its start
// command.
const Program kPrograms[] = {
    {"DictBuild",
     [](Fixture &f) -> std::unique_ptr<ListWindow> { return frmCrtDic::start(f.services, f.instDir, f.dataDir, {}); },
     [](grid::GridModel &g, const QString &path) { BuildList_AppendSource(g, path, DictionaryOfSource(path)); },
     buildlist::kExcel辞書名, QStringLiteral(".ss0"), QStringLiteral("help/dictbuild.html"),
     [](ListWindow &w, const QString &) { return static_cast<frmCrtDic &>(w).cmdCrtDic; }},
    {"DictMerge",
     [](Fixture &f) -> std::unique_ptr<ListWindow> { return frmDuzoVed::start(f.services, f.instDir, f.dataDir); },
     [](grid::GridModel &g, const QString &path) { MergeList_AppendSource(g, path); }, mergelist::k統合元QV5辞書名,
     QStringLiteral(".ss1"), QStringLiteral("help/dictmerge.html"),
     [](ListWindow &w, const QString &dataDir) {
         // The static_cast checks nothing at run time; it holds only because this row's start made
         // a frmDuzoVed.
         static_cast<frmDuzoVed &>(w).txtDicName->setText(dataDir + QStringLiteral("t.qv5"));
         return static_cast<frmDuzoVed &>(w).cmdStart;
     }},
};

// A window of the program, shown, with rows naming /1.x, /2.x, ...
struct Shown : Fixture {
    // Rows are added in order, so with rows 3 the list reads /1.x, /2.x, /3.x; the window is shown
    // and exposed before any test clicks, because header sections and cell rectangles have no
    // geometry until then.
    Shown(const Program &program, int rows) : program(program)
    {
        window = program.start(*this);
        for (int i = 1; i <= rows; ++i) program.add(w().vaSpread1, QStringLiteral("/%1.x").arg(i));
        w().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w()));
    }
    ListWindow &w() { return *window; }
    // Reads the path column from row 1 up to maxRows, so an empty list gives an empty QStringList;
    // grid columns and rows count from 1.
    QStringList paths()
    {
        QStringList out;
        const int32_t col = Spr_FindCol(w().vaSpread1, program.pathCaption);
        for (int32_t row = 1; row <= w().vaSpread1.maxRows(); ++row) out << Spr_GetValue(w().vaSpread1, col, row);
        return out;
    }
    // Clicks the toolbar button of the action instead of triggering it, so the click takes the
    // same input path a user's does and the run's input lock can hold it back.
    void press(QAction *action) { QTest::mouseClick(w().Toolbar1->widgetForAction(action), Qt::LeftButton); }
    // A click on the row's number selects the row whole.
    void selectRow(int32_t row)
    {
        // Header sections count from 0, so grid row n is section n - 1; the click lands in the
        // middle of that section.
        QHeaderView *numbers = w().vaSpread1View->verticalHeader();
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                          QPoint(numbers->width() / 2,
                                 numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2));
    }
    void clickCaption(const QString &caption)
    {
        QHeaderView *captions = w().vaSpread1View->horizontalHeader();
        // Spr_FindCol gives a 1-based column, while the header's sections start at 0.
        const int section = Spr_FindCol(w().vaSpread1, caption) - 1;
        QTest::mouseClick(captions->viewport(), Qt::LeftButton, {},
                          QPoint(captions->sectionViewportPosition(section) + captions->sectionSize(section) / 2,
                                 captions->height() / 2));
    }
    void clickCell(const QString &caption, int32_t row)
    {
        grid::GridView &view = *w().vaSpread1View;
        // Both the row and the column are shifted to the model's 0-based index before the click
        // goes to the cell's centre.
        const QModelIndex index = view.model()->index(row - 1, Spr_FindCol(w().vaSpread1, caption) - 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    }

    // A reference: a Shown must not outlive the Program it was built with.
    const Program &program;
    std::unique_ptr<ListWindow> window;
};

// Trace: select /2.x and press ↓ to get 1,3,2,4 with the selection on row 3; two ↑ take it to row
// 1, giving 2,1,3,4; a further ↑ there, or ↓ on row 4, changes nothing; deleting row 3 (/3.x)
// leaves 2,1,4.
TEST(ListWindows, TheToolbarMovesAndDeletesTheSelectedRow)
{
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        Shown f(program, 4);
        f.selectRow(2);
        f.press(f.w().cmdDown);
        EXPECT_EQ(f.paths(), (QStringList{"/1.x", "/3.x", "/2.x", "/4.x"})) << "↓ moves it down";
        f.press(f.w().cmdUp);
        f.press(f.w().cmdUp);
        EXPECT_EQ(f.paths(), (QStringList{"/2.x", "/1.x", "/3.x", "/4.x"})) << "the moved row stays selected";
        f.press(f.w().cmdUp);
        EXPECT_EQ(f.paths(), (QStringList{"/2.x", "/1.x", "/3.x", "/4.x"})) << "↑ on the first row: nothing";
        f.selectRow(4);
        f.press(f.w().cmdDown);
        EXPECT_EQ(f.paths(), (QStringList{"/2.x", "/1.x", "/3.x", "/4.x"})) << "↓ on the last row: nothing";
        f.selectRow(3);
        f.press(f.w().cmdDel);
        EXPECT_EQ(f.paths(), (QStringList{"/2.x", "/1.x", "/4.x"})) << "削除 takes the row without a prompt";
        // No message box was asked for at any step, so 削除 takes the row without a prompt.
        EXPECT_TRUE(f.prompter.asked.empty());
    }
}

// The same caption clicked again alternates the order: descending, ascending, descending. A click
// on a cell in between leaves the order as it is.
TEST(ListWindows, CaptionClicksSortDescendingFirstAndCellClicksDoNot)
{
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        Shown f(program, 3);
        f.clickCaption(program.pathCaption);
        EXPECT_EQ(f.paths(), (QStringList{"/3.x", "/2.x", "/1.x"}));
        f.clickCell(program.pathCaption, 2);
        EXPECT_EQ(f.paths(), (QStringList{"/3.x", "/2.x", "/1.x"})) << "a cell is no caption";
        f.clickCaption(program.pathCaption);
        EXPECT_EQ(f.paths(), (QStringList{"/1.x", "/2.x", "/3.x"})) << "the next caption click: ascending";
        f.clickCaption(program.pathCaption);
        EXPECT_EQ(f.paths(), (QStringList{"/3.x", "/2.x", "/1.x"}));
    }
}

// The save dialog answers "list" with no extension, so the save appends the program's extension;
// the open dialog then answers that full name, which the caption must end with.
TEST(ListWindows, AListFileKeepsTheRowsAndTheTypedWorker)
{
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        Shown f(program, 2);
        QTest::keyClicks(f.w().txtWorker, QStringLiteral("yamada"));
        const QString list = f.data.filePath(QStringLiteral("list"));
        f.fileDialog.answers = {list, list + program.extension};
        f.w().mnuSaveAs->trigger();
        f.w().mnuNew->trigger();
        EXPECT_EQ(f.w().vaSpread1.maxRows(), 0);
        EXPECT_TRUE(f.w().windowTitle().endsWith(QStringLiteral("(新規)")));
        // The worker box is cleared before the open, so its text coming back can only come from
        // the list file.
        f.w().txtWorker->clear();
        f.w().mnuOpen->trigger();
        EXPECT_TRUE(f.prompter.asked.empty());
        EXPECT_EQ(f.paths(), (QStringList{"/1.x", "/2.x"}));
        EXPECT_EQ(f.w().txtWorker->text(), QStringLiteral("yamada"));
        EXPECT_TRUE(f.w().windowTitle().endsWith(u'(' + list + program.extension + u')'))
            << f.w().windowTitle().toStdString();
    }
}

// With no rows and no run, 中止 still sets the stop request.
TEST(ListWindows, StopAsksTheRunToStop)
{
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        Shown f(program, 0);
        QTest::mouseClick(f.w().cmdCancel, Qt::LeftButton);
        EXPECT_TRUE(f.w().gblnAbort);
    }
}

TEST(ListWindows, ARunLetsOnlyStopAndEscThrough)
{
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        Shown f(program, 2);
        QAction *run = program.readyRun(f.w(), f.dataDir);
        // A Yes ready for any question the run asks before it starts.
        f.prompter.answers = {host::Answer::Yes};
        int pumps = 0;
        // The hook acts only on the first pump, while the run holds the input lock: 削除 must leave
        // both rows, and Esc must set the stop request as 中止 does.
        f.services.processEvents = [&] {
            if (++pumps != 1) return;
            EXPECT_TRUE(f.w().isRunning());
            f.selectRow(1);
            f.press(f.w().cmdDel);
            EXPECT_EQ(f.w().vaSpread1.maxRows(), 2) << "削除 does not reach the window";
            QTest::keyClick(f.w().vaSpread1View, Qt::Key_Escape);
            EXPECT_TRUE(f.w().gblnAbort) << "Esc presses 中止";
        };
        f.press(run);
        EXPECT_GE(pumps, 1);
        EXPECT_FALSE(f.w().isRunning());
        // After the run ends the same steps reach the window, so the list goes from 2 rows to 1.
        f.selectRow(1);
        f.press(f.w().cmdDel);
        EXPECT_EQ(f.w().vaSpread1.maxRows(), 1) << "the window takes input again";
    }
}

TEST(ListWindows, TheBuiltProgramFolderHoldsTheProgramAndItsHelpPage)
{
    // TERMA_BIN_DIR names the built program folder; the program's file and its help page must both
    // be found below it.
    const QString bin = qEnvironmentVariable("TERMA_BIN_DIR") + u'/';
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        EXPECT_TRUE(QFileInfo::exists(bin + QString::fromUtf8(program.name)));
        EXPECT_TRUE(QFileInfo::exists(bin + program.helpPage));
    }
}

// Each list program removes at its start what killed processes left in the scratch place (a termscan's
// folder), and nothing of a process that still runs.
TEST(ListWindows, TheBuiltProgramsSweepTheScratchPlaceAtStart)
{
    namespace fs = std::filesystem;
    // Two scratch folders: one named for a process that has ended, one named for this test's own
    // process, which is still running.
    const testsupport::TempFolder place("scratch-place");
    const fs::path left = place.path() / host::temporaryNameFor("termscan", testsupport::endedProcess(), "k1");
    const fs::path running = place.path() / host::temporaryNameFor("termscan", ::getpid(), "k2");
    for (const Program &program : kPrograms) {
        SCOPED_TRACE(program.name);
        // Both folders are made again for each program, because the previous program's sweep has
        // removed the ended one.
        for (const fs::path &folder : {left, running}) {
            fs::create_directories(folder / "data");
            testsupport::writeBytes(folder / "TERMAQV5.INI", "[Path]\n");
        }
        QProcess started;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The started program looks for the scratch place under XDG_RUNTIME_DIR, here pointed at
        // the test's folder.
        environment.insert(u"XDG_RUNTIME_DIR"_qs, QString::fromStdString(place.path().string()));
        started.setProcessEnvironment(environment);
        started.start(qEnvironmentVariable("TERMA_BIN_DIR") + u'/' + QString::fromUtf8(program.name));
        ASSERT_TRUE(started.waitForStarted());
        // Waits up to 10000 ms for the ended process's folder to go; the running process's folder
        // must keep its TERMAQV5.INI.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(left); }, 10000));
        EXPECT_TRUE(fs::exists(running / "TERMAQV5.INI"));
        // The program stays open after its sweep, so it is killed and awaited before the next one
        // starts.
        started.kill();
        started.waitForFinished();
    }
}

}  // namespace
