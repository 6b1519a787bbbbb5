// The buttons of the build list pressed as a user does, a click on the cell and Space on it, and the
// 重複有り button that stays with its row's source when ↑ and ↓ move the rows.
#include "tools/dictbuild/tests/run_fixture.h"

#include "platform/grid/gridview.h"
#include "testsupport/grid_input.h"
#include "tools/dictbuild/frmJyufukuChk.h"

#include <QAction>
#include <QApplication>

namespace {

using namespace buildlist;
using runtest::RunFixture;
using testsupport::kGridPresses;

// A clean source in row 1 and one with duplicates in row 2, checked, the window shown; the sources of
// the reports it shows are counted.
struct CheckedList : RunFixture {
    CheckedList()
    {
        add(text(QStringLiteral("words.txt"), runtest::cleanLines()));
        add(text(QStringLiteral("dup.txt"), runtest::duplicateLines()));
        check();
        services.showReport = [this](frmJyufukuChk &window) { reports << window.cmdPrintTag; };
        w().show();
        QApplication::processEvents();
    }
    int32_t column(const QString &caption) { return Spr_FindCol(w().vaSpread1, caption); }
    void press(int p, const QString &caption, int32_t row)
    {
        kGridPresses[p].press(*w().vaSpread1View, column(caption), row);
    }

    QStringList reports;
};

TEST(BuildListButtons, StartAndDuplicateButtonsAnswerAClickAndSpace)
{
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(kGridPresses[p].name);
        CheckedList f;
        ASSERT_FALSE(f.isButton(1));
        ASSERT_TRUE(f.isButton(2));

        f.press(p, k起動, 2);
        ASSERT_EQ(f.launcher.requests.size(), 1u);
        EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(f.cell(kExcel辞書名, 2)));

        f.press(p, k重複ﾁｪｯｸ, 2);
        EXPECT_EQ(f.reports, QStringList{f.cell(kExcel辞書名, 2)});
        f.press(p, k重複ﾁｪｯｸ, 1);
        EXPECT_EQ(f.reports.size(), 1) << "an OK cell is no button";
    }
}

// 起動 on a source that the desktop has no program for showed nothing at all: the desktop refused it,
// or its opener started and then ended with an error.
TEST(BuildListButtons, StartSaysSoWhenNothingOpensTheSource)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "the opener failed");
        CheckedList f;
        f.launcher.failOpens = refused;
        f.prompter.asked.clear();
        f.press(0, k起動, 2);
        if (!refused) {
            EXPECT_TRUE(f.prompter.asked.empty());
            ASSERT_TRUE(f.launcher.finishOpen(false));
        }
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].text, u"ファイルを開けませんでした。\n"_qs + f.cell(kExcel辞書名, 2));
        EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
    }
}

TEST(BuildListButtons, TheDuplicateButtonMovesWithItsRow)
{
    CheckedList f;
    const QString dupSource = f.cell(kExcel辞書名, 2);
    const QStringList dupCells = f.cells(2), cleanCells = f.cells(1);
    struct Step {
        const char *name;
        QAction *command;
        int32_t selected, dupRow;
    };
    const Step steps[] = {
        {"↑ moves it up", f.w().cmdUp, 2, 1},
        {"↓ moves it back", f.w().cmdDown, 1, 2},
        {"↓ of the clean row", f.w().cmdDown, 1, 1},
        {"↓ past the last row moves nothing", f.w().cmdDown, 2, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        f.w().vaSpread1.selectRows(step.selected, step.selected);
        step.command->trigger();
        const int32_t cleanRow = 3 - step.dupRow;
        EXPECT_EQ(f.cells(step.dupRow), dupCells);
        EXPECT_EQ(f.cells(cleanRow), cleanCells);
        EXPECT_TRUE(f.isButton(step.dupRow));
        EXPECT_FALSE(f.isButton(cleanRow));

        f.reports.clear();
        f.press(0, k重複ﾁｪｯｸ, step.dupRow);
        EXPECT_EQ(f.reports, QStringList{dupSource});
        f.press(1, k重複ﾁｪｯｸ, cleanRow);
        EXPECT_EQ(f.reports, QStringList{dupSource}) << "the clean row shows no report";
    }
}

}  // namespace
