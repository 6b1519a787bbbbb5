// The buttons of the text window's lists pressed as a user does: a mouse click on the cell and Space
// on the current cell, on the occurrence list, the used-term list and the occurrence list of one term.
#include "main/textwin/tests/textwin_fixture.h"

#include "common/mdlSpr.h"
#include "main/dialogs/frmUsedList.h"
#include "main/engine/listRows.h"
#include "main/textwin/frmRichModeGrid.h"
#include "platform/grid/gridview.h"
#include "testsupport/grid_input.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

using namespace textwin_test;
using L = ListColumn;

// Same caption lookup as in the list tests, giving the column index the presses and reads use.
int32_t col(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// Scans rows 1 to maxRows and returns the first whose HitYougo value equals hit; 0 means none,
// which callers reject with ASSERT_GT before pressing.
int32_t rowOf(grid::GridModel &grid, const QString &hit)
{
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        if (grid.value(col(grid, L::HitYougo), r) == hit)
            return r;
    }
    return 0;
}

// The two ways of input every case repeats; each takes the view, a column and a 1-based row as col
// and rowOf give them.
const struct {
    const char *name;
    void (*press)(grid::GridView &, int32_t col, int32_t row);
} kPresses[] = {{"click", testsupport::clickGridCell}, {"Space", testsupport::pressSpaceOnGridCell}};

// The window after a run over "電圧と電流。抵抗", shown; 電流 is the row every case presses.
struct ShownFixture : WindowFixture {
    // With translate, the flag is set in the config before the run and the run goes through
    // cmdYakugo, otherwise through cmdIroWake; the run chosen decides which buttons the lists
    // carry.
    explicit ShownFixture(bool translate)
    {
        if (translate)
            config.setYakugoFlg(u"訳語非表示"_s);
        w().RichTextBox1.setText(u"電圧と電流。抵抗"_s);
        (translate ? w().cmdYakugo : w().cmdIroWake)->click();
        // The window is shown and events are processed so the views are laid out before a click is
        // aimed at a cell.
        w().show();
        QApplication::processEvents();
        // The caret is put back at 0 with nothing selected, so a later SelStart of 3 can only come
        // from the press.
        w().RichTextBox1.select(0, 0);
    }
};

TEST(RichModeGridPresses, EveryListButtonAnswersAClickAndSpace)
{
    // What each 解説 press must hand the launcher: the glossary path followed by two fixed values,
    // the same for the occurrence and the used-term list.
    const QStringList explained{glossary().path(), u"0000002"_s, u"0"_s};
    struct Case {
        const char *name;
        bool translate;  // 訳語付与 instead of 用語確認
        bool termList;   // the used-term list instead of the occurrence list
        ListColumn button;
        std::function<void(ShownFixture &, int32_t row)> expect;
    };
    const Case cases[] = {
        {"確認 selects the occurrence", false, false, L::Shiyou,
         [](ShownFixture &f, int32_t) {
             // 電流 starts at index 3 of "電圧と電流。抵抗" and is 2 characters long.
             EXPECT_EQ(f.w().RichTextBox1.SelStart(), 3);
             EXPECT_EQ(f.w().RichTextBox1.SelLength(), 2);
         }},
        {"解説 of an occurrence", false, false, L::KaisetuHyouji,
         [&](ShownFixture &f, int32_t) {
             ASSERT_EQ(f.launcher.requests.size(), 1u);
             EXPECT_EQ(f.launcher.requests[0].arguments, explained);
         }},
        {"採用 adopts the word", true, false, L::Saiyou,
         [](ShownFixture &f, int32_t row) {
             // The Saiyou press is checked on the YakugoKakunin cell of the same row r that was
             // pressed.
             EXPECT_EQ(f.w().vaSpread1.text(col(f.w().vaSpread1, L::YakugoKakunin), row), u"採用済"_s);
         }},
        {"詳細 opens the term's occurrences", false, true, L::Shiyou,
         [](ShownFixture &f, int32_t) {
             // The dialog is looked up as a child of the window, so it only exists if the press
             // created it.
             frmUsedList *list = f.w().findChild<frmUsedList *>();
             ASSERT_NE(list, nullptr);
             EXPECT_TRUE(list->isVisible());
         }},
        {"解説 of a used term", false, true, L::KaisetuHyouji,
         [&](ShownFixture &f, int32_t) {
             ASSERT_EQ(f.launcher.requests.size(), 1u);
             EXPECT_EQ(f.launcher.requests[0].arguments, explained);
         }},
    };
    // Every case runs under a fresh fixture for each kind of press, 2 × 5 runs in all, so launcher
    // requests and dialogs never carry over from one run to the next.
    for (const auto &p : kPresses) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << p.name << ": " << c.name);
            ShownFixture f(c.translate);
            // termList picks the used-term list's view; the row of 電流 is looked up in whatever
            // grid that view shows.
            grid::GridView &view = *(c.termList ? f.w().vaSpread2View : f.w().vaSpread1View);
            const int32_t r = rowOf(*view.grid(), u"電流"_s);
            ASSERT_GT(r, 0);
            p.press(view, col(*view.grid(), c.button), r);
            c.expect(f, r);
        }
    }
}

TEST(RichModeGridPresses, TheOccurrencesOfOneTermAnswerAClickAndSpace)
{
    for (const auto &p : kPresses) {
        SCOPED_TRACE(p.name);
        ShownFixture f(false);
        grid::GridModel &terms = f.w().vaSpread2;
        // Pressing Shiyou on the used-term list's 電流 row opens the frmUsedList dialog, as the 詳細
        // case above checks.
        p.press(*f.w().vaSpread2View, col(terms, L::Shiyou), rowOf(terms, u"電流"_s));
        QPointer<frmUsedList> list = f.w().findChild<frmUsedList *>();
        ASSERT_TRUE(list);
        // Timer1_Timer is called directly to fill the dialog's list, which must then hold exactly
        // the one occurrence of 電流, in row 1.
        list->Timer1_Timer();
        ASSERT_EQ(list->vaSpread1.maxRows(), 1);

        p.press(*list->vaSpread1View, col(list->vaSpread1, L::Shiyou), 1);
        EXPECT_EQ(f.w().RichTextBox1.SelStart(), 3) << "確認 selects the occurrence";
        EXPECT_EQ(f.w().RichTextBox1.SelLength(), 2);

        // The requests are cleared first, so the size check of 1 counts only the 解説 press on the
        // dialog.
        f.launcher.requests.clear();
        p.press(*list->vaSpread1View, col(list->vaSpread1, L::KaisetuHyouji), 1);
        ASSERT_EQ(f.launcher.requests.size(), 1u);
        EXPECT_EQ(f.launcher.requests[0].arguments, (QStringList{glossary().path(), u"0000002"_s, u"0"_s}));
        // The dialog is deleted through the QPointer at the end of each pass.
        delete list.data();
    }
}

}  // namespace
