// The grid print preview: the print question, the two buttons, the resize rule.

#include "common/frmPreview.h"
#include "testsupport/qt_print.h"

#include "platform/host/prompter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QToolBar>

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A two-column, three-row grid with a caption, one value and a header is enough for the
        // preview to have one page to show.
        grid.setMaxCols(2);
        grid.setCaption(1, QStringLiteral("統合元QV5辞書名"));
        grid.setMaxRows(3);
        grid.setValue(1, 1, QStringLiteral("/data/a.qv5"));
        grid.printSettings().header = QStringLiteral("/cQV5辞書統合");
    }

    // Opens the preview with the answers given to its questions; prints are counted.
    std::unique_ptr<frmPreview> open(std::deque<host::Answer> answers)
    {
        // The scripted prompter gives these answers in order, one per question the form asks.
        prompter.answers = std::move(answers);
        auto form = std::make_unique<frmPreview>(prompter);
        form->gobjCurPrnSpr = &grid;
        // The print action stands in for the printer: it checks that the form passes the fixture's
        // own grid and counts each print.
        form->printAction = [this](grid::GridModel &printed) {
            EXPECT_EQ(&printed, &grid);
            ++prints;
            return true;
        };
        form->show();
        // Processing events lets the form lay out and build its preview before the test reads it.
        QApplication::processEvents();
        return form;
    }

    grid::GridModel grid;
    host::ScriptedPrompter prompter;
    int prints = 0;
};

// Every click on the print button must ask exactly this Yes/No question.
const host::Message kQuestion{QStringLiteral("印刷処理を行います。よろしいですか？"), QStringLiteral("メッセージ"),
                              host::Icon::Question, host::Buttons::YesNo};

TEST_F(PreviewTest, ShowsTheGridsPrintout)
{
    auto form = open({});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("印刷プレビュー画面"));
    EXPECT_EQ(form->cmdPrint->text(), QStringLiteral("印刷"));
    EXPECT_EQ(form->cmdExit->text(), QStringLiteral("戻る"));
    EXPECT_EQ(form->vaSpreadPreview1->pageCount(), 1);
}

TEST_F(PreviewTest, PrintAsksFirstAndKeepsTheWindowOpen)
{
    struct Case {
        const char *name;
        std::deque<host::Answer> answers;
        int clicks;
        int prints;
    };
    // With no answer queued, the question counts as closed, and nothing is printed.
    const Case cases[] = {
        {"No prints nothing", {host::Answer::No}, 1, 0},
        {"Yes prints once", {host::Answer::Yes}, 1, 1},
        {"two prints, each after its own question", {host::Answer::Yes, host::Answer::Yes}, 2, 2},
        {"closing the question prints nothing", {}, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by every case, so the print count and the recorded questions are
        // cleared first.
        prints = 0;
        prompter.asked.clear();
        auto form = open(c.answers);
        for (int i = 0; i < c.clicks; ++i) form->cmdPrint->trigger();
        EXPECT_EQ(prints, c.prints);
        // One question per click, so two clicks mean two questions, each followed by its own
        // print.
        ASSERT_EQ(prompter.asked.size(), static_cast<std::size_t>(c.clicks));
        EXPECT_EQ(prompter.asked[0], kQuestion);
        // Printing, or declining to print, leaves the preview open; only the back button closes
        // it.
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(PreviewTest, BackClosesTheWindow)
{
    auto form = open({});
    form->cmdExit->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prints, 0);
}

TEST_F(PreviewTest, PreviewFillsTheWindowBelowTheToolbarUnlessTooSmall)
{
    auto form = open({});
    // The normal window state is set so that the resizes below take effect as given.
    form->setWindowState(Qt::WindowNoState);
    form->resize(640, 480);
    QApplication::processEvents();
    const int toolbar = form->Toolbar1->height();
    ASSERT_GT(toolbar, 0);
    // The preview starts just below the toolbar, takes the full width, and takes what height is
    // left; for a toolbar 30 high in 640 by 480 that is 0, 30, 640, 450.
    EXPECT_EQ(form->vaSpreadPreview1->geometry(), QRect(0, toolbar, 640, 480 - toolbar));
    // A window one pixel lower than the toolbar leaves no height for the preview, so its geometry
    // must stay as it was.
    form->resize(640, toolbar - 1);
    QApplication::processEvents();
    ASSERT_LT(form->height(), toolbar);
    EXPECT_EQ(form->vaSpreadPreview1->geometry(), QRect(0, toolbar, 640, 480 - toolbar)) << "left where it was";
    form->resize(700, 500);
    QApplication::processEvents();
    // The next size large enough lays the preview out again below the toolbar.
    EXPECT_EQ(form->vaSpreadPreview1->geometry(), QRect(0, toolbar, 700, 500 - toolbar));
}

}  // namespace
