// The Word window's 用語統一 and 訳語付与 buttons: the runs through the window with its lock, stop
// button, lists and messages.
#include "main/wordwin/tests/wordwin_window_fixture.h"

#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "platform/grid/gridview.h"

#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace wordwin_test;
using L = ListColumn;

// Paragraph numbers start at 1, and the text keeps its closing paragraph mark, as the expected
// strings ending in \r show.
QString paragraphText(frmWordMode &w, int number) { return w.gobjWordDoc.range().paragraphs().item(number).text(); }

// After a term check: only the term row of ﾋｯﾄ用語 term ticked for work.
void tickOnly(frmWordMode &w, const QString &term)
{
    // Every row is rewritten, with "1" for the rows of the given term and "0" for all others, so
    // ticks left by the check on other terms are cleared.
    const ListCols t(w.vaSpread2);
    for (int32_t r = 1; r <= w.vaSpread2.maxRows(); ++r)
        w.vaSpread2.setValue(t[L::SagyouTaishou], r, w.vaSpread2.value(t[L::HitYougo], r) == term ? u"1"_s : u"0"_s);
}

bool listsTerm(grid::GridModel &terms, const QString &term)
{
    const ListCols t(terms);
    // A linear scan; a grid with no rows lists no term.
    for (int32_t r = 1; r <= terms.maxRows(); ++r)
        if (terms.value(t[L::HitYougo], r) == term) return true;
    return false;
}

TEST(FrmWordModeUnify, ReplacesTheTickedTermAndRebuildsTheTermList)
{
    // The check must run first, because the unification works on the rows and ticks it leaves
    // behind.
    WindowFixture f;
    frmWordMode &w = f.w();
    w.cmdIroWake->click();
    tickOnly(w, u"モータ"_s);
    bool stopEnabledDuringRun = false;
    // The hook runs during the run, so this records whether the stop button was ever enabled while
    // rows were being worked.
    w.pump = [&] { stopEnabledDuringRun = stopEnabledDuringRun || w.Command1->isEnabled(); };
    // A selection is set before the run so that the expected 0..0 selection afterwards is a change
    // made by the run.
    w.gobjWordDoc.range(20, 22).select();
    ASSERT_TRUE(w.cmdIkatu->isEnabled());
    w.cmdIkatu->click();

    // Both places of the ticked term are replaced, and the term list is rebuilt from the new text,
    // so only the new term is listed.
    EXPECT_EQ(paragraphText(w, 9), u"最後に電動機とポンプ\r"_s);
    EXPECT_EQ(paragraphText(w, 1), u"電動機のダイオードを接地する。\r"_s);
    EXPECT_TRUE(listsTerm(w.vaSpread2, u"電動機"_s));
    EXPECT_FALSE(listsTerm(w.vaSpread2, u"モータ"_s));
    EXPECT_EQ(w.gobjWordDoc.selection().start(), 0);
    EXPECT_EQ(w.gobjWordDoc.selection().end(), 0);
    EXPECT_TRUE(stopEnabledDuringRun);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum());
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_FALSE(w.isRunning());
}

// The user typed over the ticked occurrence after the check: it is left, and the run says so once.
TEST(FrmWordModeUnify, TellsOnceHowManyPlacesItLeft)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.cmdIroWake->click();
    tickOnly(w, u"モータ"_s);
    // Paragraph 9 starts at 37 and モータ spans 40..43, so this overwrites its last character and the
    // stored row no longer matches the text.
    ASSERT_EQ(w.gobjWordDoc.typeText(42, 43, u"ー"_s), wordlayer::PasteStatus::Ok);  // モータ -> モーー
    w.cmdIkatu->click();
    EXPECT_EQ(paragraphText(w, 9), u"最後にモーーとポンプ\r"_s);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"1 箇所は文書が変更されていたため置換しませんでした。"_s);
    EXPECT_EQ(f.prompter.asked[0].title, u"メッセージ"_s);
}

TEST(FrmWordModeUnify, StopReplacesNothingMore)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.cmdIroWake->click();
    const QString text = w.gobjWordDoc.range().text();
    // Stop is pressed at the first pump, so the document text and the term list must both stay as
    // the check left them.
    w.pump = [&w] { w.Command1->click(); };  // before the first row
    w.cmdIkatu->click();
    EXPECT_EQ(w.gobjWordDoc.range().text(), text);
    EXPECT_TRUE(listsTerm(w.vaSpread2, u"モータ"_s));
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_FALSE(w.isRunning());
}

TEST(FrmWordModeYakugo, AddsTheWordsInTheModeOfTheLabelAndShowsTheOccurrences)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    f.config.setYakugoFlg(u"文中表示"_s);
    ASSERT_TRUE(w.cmdYakugo->isEnabled());
    w.cmdYakugo->click();
    // In the 文中表示 mode each found word gets its translation in brackets right after it.
    EXPECT_EQ(paragraphText(w, 9), u"最後にモータ [motor]と [and]ポンプ [pump]\r"_s);
    EXPECT_EQ(w.vaSpread1.maxRows(), 11);
    EXPECT_EQ(w.vaSpread2.maxRows(), 0);
    EXPECT_FALSE(w.vaSpread1View->isHidden());
    EXPECT_TRUE(w.vaSpread2View->isHidden());
    EXPECT_EQ(w.glngTextChars, 48);
    // The maximum equals the fixture's paragraph count, which is 9.
    EXPECT_EQ(w.ProgressBar1->maximum(), 9);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(f.prompter.asked.empty());

    // A unification after it replaces nothing: its rows carry no work choice.
    const QString text = w.gobjWordDoc.range().text();
    // Without ticked rows the unification has nothing to replace and shows no message.
    w.cmdIkatu->click();
    EXPECT_EQ(w.gobjWordDoc.range().text(), text);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(FrmWordModeYakugo, RefusesAnEmptyLabelSilentlyAndReportsADictionaryThatDoesNotOpen)
{
    WindowFixture f;
    f.config.setYakugoFlg(u"文中表示"_s);
    frmWordMode &w = f.w();
    const QString text = w.gobjWordDoc.range().text();
    // With an empty dictionary label the run is refused and nothing is said.
    w.Label1->setText(QString());
    w.cmdYakugo->click();
    EXPECT_TRUE(f.prompter.asked.empty());

    const QString broken = f.file(u"broken.qv5"_s);
    // An empty file with the dictionary extension passes the name test but fails to open, which
    // gives the database error rather than the bad-selection message.
    QFile(broken).open(QIODevice::WriteOnly);
    f.setIni("DIC", "DICNAME", broken);
    // The window is built again so that it reads the new DICNAME.
    f.window = std::make_unique<frmWordMode>(f.services);
    frmWordMode &v = f.w();
    // The term list is given two rows so the test can show that a failed open leaves it as it was.
    v.vaSpread2.setMaxRows(2);
    v.cmdYakugo->click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_TRUE(f.prompter.asked[0].text.startsWith(u"辞書DBエラーが発生しました。[CODE="_s));
    EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
    EXPECT_EQ(v.gobjWordDoc.range().text(), text);
    EXPECT_EQ(v.vaSpread2.maxRows(), 2);
    EXPECT_FALSE(v.isRunning());
}

}  // namespace
