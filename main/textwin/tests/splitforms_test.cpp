// The small windows of the split: the confirmation's answers and the progress texts.
#include "main/textwin/frmMain.h"
#include "main/textwin/frmMerge.h"
#include "main/textwin/frmStartMes.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// confirm shows the form modally; the zero-delay timer fires inside its loop, checks the message
// built from the count 7, then gives the case's answer.
TEST(frmStartMes, AnswersCancelOnlyForCancel)
{
    const struct {
        const char *name;
        std::function<void(frmStartMes &)> user;
        int16_t answer;
    } cases[] = {
        {"OK", [](frmStartMes &f) { f.cmdDo[0]->click(); }, StartOk},
        {"Cancel", [](frmStartMes &f) { f.cmdDo[1]->click(); }, StartCancel},
        {"the close box counts as OK", [](frmStartMes &f) { f.close(); }, StartOk},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmStartMes form;
        QTimer::singleShot(0, &form, [&] {
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.lblMes->text(), u"7個に分割しました。処理を開始します。"_s);
            c.user(form);
        });
        EXPECT_EQ(form.confirm(7), c.answer);
        EXPECT_EQ(form.gintStartAnswer(), c.answer);
        // Any answer, the close box included, hides the form before confirm returns.
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.windowTitle(), u"処理開始"_s);
    }
}

TEST(frmStartMes, GoesOnAsAfterOkWhenNobodyAnswers)
{
    frmStartMes form;
    // Nothing clicks here: confirm still returns StartOk, while the stored answer stays StartNone.
    EXPECT_EQ(form.confirm(3, 1), StartOk);
    EXPECT_EQ(form.gintStartAnswer(), StartNone);
}

TEST(frmMain, ShowsThePartOverThePartsWantedThenItsEnd)
{
    int pumps = 0;
    // The callback given to the form counts how often pump reaches it.
    frmMain form([&] { ++pumps; });
    EXPECT_EQ(form.windowTitle(), u"RTFファイル分割"_s);
    EXPECT_EQ(form.lblMes->text(), u"分割中......"_s);
    EXPECT_EQ(form.lbl0->text(), u"/"_s);
    form.showPart(3, 10);
    form.pump();
    EXPECT_EQ(form.lbl1->text(), u"3"_s);
    EXPECT_EQ(form.lbl2->text(), u"10"_s);
    // showPart alone does not call the callback; one pump calls it exactly once.
    EXPECT_EQ(pumps, 1);
    form.finished();
    EXPECT_EQ(form.lblMes->text(), u"分割処理終了"_s);
    // finished clears the slash and both numbers, leaving only the end message.
    EXPECT_TRUE(form.lbl0->text().isEmpty() && form.lbl1->text().isEmpty() && form.lbl2->text().isEmpty());
}

TEST(frmMerge, ShowsThePartBeingJoinedThenItsEnd)
{
    // The merge form lays out its labels differently from frmMain: lbl0 holds the part, Label1 the
    // slash, and lbl1 the total.
    frmMerge form({});
    EXPECT_EQ(form.windowTitle(), u"分割ファイルマージ"_s);
    EXPECT_EQ(form.lblMes->text(), u"分割ファイルマージ処理中....."_s);
    form.showPart(2, 5);
    form.pump();
    EXPECT_EQ(form.lbl0->text(), u"2"_s);
    EXPECT_EQ(form.Label1->text(), u"/"_s);
    EXPECT_EQ(form.lbl1->text(), u"5"_s);
    form.finished();
    EXPECT_EQ(form.lblMes->text(), u"分割ファイルマージ終了"_s);
    EXPECT_TRUE(form.lbl0->text().isEmpty() && form.lbl1->text().isEmpty());
}

}  // namespace
