/*
 * Tests the text window's settings, labels, layout, dictionary choice, explanation and stop
 * button, each against fake program services. A test either fills a Program's ini before building
 * frmRichMode, since the window reads its settings while it is built, or uses WindowFixture's
 * ready window. The fakes record what the window does: the prompter keeps messages, the launcher
 * keeps start requests, and the ini and config show what a click stored. Label double-clicks are
 * emitted directly, so no mouse events are needed.
 */
#include "main/textwin/tests/textwin_fixture.h"

#include "main/dialogs/statusLabel.h"
#include "main/dialogs/tests/seldic_answer.h"
#include "platform/grid/gridview.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace textwin_test;

// SCREENRATE 25 must tick only the second rate item (index 1 of 0, 25, 50, 75 and 100). DEVSTRLEN
// 12000 must show 大きく分割 with splitting on.
TEST(FrmRichModeLoad, ShowsTheStoredSettings)
{
    Program p;
    p.setIni("DIC", "DICNAME", u"/data/dic/用語.qv5"_s);
    p.setIni("FLG", "JE", u"英語"_s);
    p.setIni("FLG", "HITMODEE", u"Ｂ方式"_s);
    p.setIni("FLG", "YAKUGOFLG", u"abc"_s);
    p.setIni("FLG", "SCREENRATE", u"25"_s);
    p.setIni("BUNKATU", "DEVSTRLEN", u"12000"_s);
    frmRichMode w(p.services);

    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５"_s);
    EXPECT_EQ(w.Label1->text(), u"/data/dic/用語.qv5"_s);
    EXPECT_EQ(w.Label2->text(), u"英語"_s);
    EXPECT_EQ(w.Label3->text(), u"Ｂ方式"_s);
    EXPECT_EQ(w.Label4->text(), u"abc"_s);
    EXPECT_EQ(w.Label5->text(), u"大きく分割"_s);
    EXPECT_TRUE(p.config.gblnBunkatu());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.mnuSetRate[i]->isChecked(), i == 1) << i;
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.vaSpread2.maxRows(), 0);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.vaSpread1View->isHidden());
    EXPECT_FALSE(w.vaSpread2View->isHidden());
    EXPECT_TRUE(w.cmbPara->isHidden());
    EXPECT_FALSE(w.mnuSprOpen->isVisible());
    EXPECT_FALSE(w.mnuSprSave->isVisible());
    // Missing keys got their defaults; the split choice's loading wrote the data folder.
    EXPECT_EQ(p.ini("FLG", "ZENHAN"), u"半角"_s);
    EXPECT_EQ(p.ini("Path", "TMPPATH"), p.dataFolder() + u"/TMP"_s);
}

// Only 6000 and 12000 switch splitting on; 1 and 3000 show 分割しない with splitting off. A stored
// value that is not a number leaves the held length deciding.
TEST(FrmRichModeLoad, SplitSizesOutsideTheThreeLeaveTheLabel)
{
    const struct {
        const char16_t *stored;
        const char16_t *label;
        bool bunkatu;
    } cases[] = {{u"1", u"分割しない", false},
                 {u"6000", u"細かく分割", true},
                 {u"12000", u"大きく分割", true},
                 {u"3000", u"分割しない", false},  // a fresh program: splitting stays off
                 {u"abc", u"細かく分割", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.stored).toStdString());
        Program p;
        // The held length is set to 6000 first, so storing "abc" must still end with 細かく分割 and
        // splitting on.
        if (QString::fromUtf16(c.stored) == u"abc")
            p.config.setDevStrLen(6000);  // a stored value that is no number keeps the one held
        p.setIni("BUNKATU", "DEVSTRLEN", QString::fromUtf16(c.stored));
        frmRichMode w(p.services);
        EXPECT_EQ(w.Label5->text(), QString::fromUtf16(c.label));
        EXPECT_EQ(p.config.gblnBunkatu(), c.bunkatu);
    }
}

// Each double-click moves a label one step and writes the new value to the ini in the same step.
// Label4 has four modes, so the fifth click shows the first value again.
TEST(FrmRichModeLabels, DoubleClicksCycleAndStoreAtOnce)
{
    WindowFixture f;
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        emit f.w().Label4->doubleClicked();
        seen << f.w().Label4->text() + u'=' + f.ini("FLG", "YAKUGOFLG");
    }
    EXPECT_EQ(seen, (QStringList{u"文中表示=文中表示"_s, u"置換表示=置換表示"_s, u"訳語非表示=訳語非表示"_s,
                                 u"段落表示=段落表示"_s, u"文中表示=文中表示"_s}));
    EXPECT_EQ(f.config.gstrYakugoFlg(), u"文中表示"_s);

    emit f.w().Label5->doubleClicked();
    EXPECT_EQ(f.w().Label5->text(), u"細かく分割"_s);
    EXPECT_EQ(f.ini("BUNKATU", "DEVSTRLEN"), u"6000"_s);
    EXPECT_TRUE(f.config.gblnBunkatu());

    emit f.w().Label3->doubleClicked();
    EXPECT_EQ(f.w().Label3->text(), u"全角"_s);
    EXPECT_EQ(f.ini("FLG", "ZENHAN"), u"全角"_s);
    // Setting Label2 to 英語 turns Label3 from 全角/半角 into a hit mode reset to Ａ方式, so the next
    // Label3 click writes HITMODEE instead of ZENHAN.
    emit f.w().Label2->doubleClicked();
    EXPECT_EQ(f.w().Label2->text(), u"英語"_s);
    EXPECT_EQ(f.ini("FLG", "JE"), u"英語"_s);
    EXPECT_EQ(f.w().Label3->text(), u"Ａ方式"_s);
    emit f.w().Label3->doubleClicked();
    EXPECT_EQ(f.ini("FLG", "HITMODEE"), u"Ｂ方式"_s);

    // A window opened later shows what the labels stored.
    frmRichMode again(f.services);
    EXPECT_EQ(again.Label2->text(), u"英語"_s);
    EXPECT_EQ(again.Label3->text(), u"Ｂ方式"_s);
    EXPECT_EQ(again.Label4->text(), u"文中表示"_s);
    EXPECT_EQ(again.Label5->text(), u"細かく分割"_s);
}

// The stored value "abc" matches no mode, yet a single click lands on 訳語非表示 and stores it.
TEST(FrmRichModeLabels, UnknownTranslatedWordModeMovesToTheFirst)
{
    Program p;
    p.setIni("FLG", "YAKUGOFLG", u"abc"_s);
    frmRichMode w(p.services);
    emit w.Label4->doubleClicked();
    EXPECT_EQ(w.Label4->text(), u"訳語非表示"_s);
    EXPECT_EQ(p.ini("FLG", "YAKUGOFLG"), u"訳語非表示"_s);
}

struct LayoutCase {
    const char *name;
    int menuIndex;  // -1: SCREENRATE written as 30
    int textShare;  // expected text height in percent of the height between the bars
};

// The window is shown and events are processed so that the widgets have real geometry. The case
// list ends on index 2, so SCREENRATE is left at 50. Worked example: if 400 pixels lie between the
// toolbar and Picture2, then 25% gives a text height of 300 and both lists start 300 below the
// toolbar, each 100 high.
TEST(FrmRichModeLayout, SharesTheHeightByTheListRate)
{
    WindowFixture f;
    f.w().resize(800, 600);
    f.w().show();
    QApplication::processEvents();
    const int top = f.w().Toolbar1->height();
    const int between = f.w().Picture2->y() - top;
    ASSERT_GT(between, 100);

    const LayoutCase cases[] = {{"0%: the text fills, the lists keep their place", 0, 100},
                                {"25%", 1, 75},
                                {"75%", 3, 25},
                                {"100%: the lists take the whole height", 4, 0},
                                {"50%", 2, 50}};
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect listsBefore = f.w().vaSpread2View->geometry();
        f.w().mnuSetRate_Click(c.menuIndex);
        const int text = f.w().RichTextBox1View->height();
        EXPECT_NEAR(text, between * c.textShare / 100, 1);
        EXPECT_EQ(f.w().RichTextBox1View->y(), top);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.w().mnuSetRate[i]->isChecked(), i == c.menuIndex);
        // With the text taking everything, the lists keep the geometry they had before the click.
        if (c.textShare == 100) {
            EXPECT_EQ(f.w().vaSpread2View->geometry(), listsBefore);
        } else {
            EXPECT_EQ(f.w().vaSpread2View->y(), top + text);
            EXPECT_EQ(f.w().vaSpread1View->geometry(), f.w().vaSpread2View->geometry());
            EXPECT_NEAR(f.w().vaSpread2View->height(), between - text, 1);
        }
    }
    EXPECT_EQ(f.ini("FLG", "SCREENRATE"), u"50"_s);
}

// A rate outside the five menu items ticks none of them, but the config still holds 30.
TEST(FrmRichModeLayout, AnUnlistedRateTicksNothing)
{
    Program p;
    p.setIni("FLG", "SCREENRATE", u"30"_s);
    frmRichMode w(p.services);
    for (QAction *item : w.mnuSetRate) EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(p.config.gintScreenRate(), 30);
}

// When the dialog answers false, the label keeps the fixture's glossary path. When it answers
// true, the chosen file reaches the label, the ini and the config together. Hovering shows the
// full path as the tooltip.
TEST(FrmRichModeDictionary, TheDialogChangesTheLabel)
{
    WindowFixture f;
    const QString other = f.file(u"other.qv5"_s);
    QFile(glossary().path()).copy(other);

    answerDictionaryDialog(other, false);
    emit f.w().Label1->doubleClicked();
    EXPECT_EQ(f.w().Label1->text(), glossary().path());

    answerDictionaryDialog(other, true);
    f.w().cmdSelDic->click();
    EXPECT_EQ(f.w().Label1->text(), other);
    EXPECT_EQ(f.ini("DIC", "DICNAME"), other);
    EXPECT_EQ(f.config.gstrDicName(), other);

    emit f.w().Label1->mouseMoved();
    EXPECT_EQ(f.w().Label1->toolTip(), other);
}

// Selecting (2,2) in "この電流は" gives 電流, which the glossary holds, so the explainer gets the
// dictionary path, the term number and "0". Selecting (1,2) gives "の電", which is not found, so a
// message is shown and nothing new is launched.
TEST(FrmRichModeKaisetu, ExplainsTheSelection)
{
    WindowFixture f;
    f.w().RichTextBox1.setText(u"この電流は"_s);
    f.w().RichTextBox1.select(2, 2);
    f.w().cmdKaisetu->click();
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_EQ(f.launcher.requests[0].arguments, (QStringList{glossary().path(), u"0000002"_s, u"0"_s}));

    f.w().RichTextBox1.select(1, 2);
    f.w().cmdKaisetu->click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"辞書に該当用語が見つかりませんでした。"_s);
    EXPECT_EQ(f.launcher.requests.size(), 1u);
}

// The stop button both sets the abort request and resets the progress bar, whatever value it held.
TEST(FrmRichModeStop, StopsAndResetsTheProgress)
{
    WindowFixture f;
    f.w().ProgressBar1->setRange(0, 10);
    f.w().ProgressBar1->setValue(7);
    f.w().Command1_Click();
    EXPECT_TRUE(f.w().gblnAbort);
    EXPECT_EQ(f.w().ProgressBar1->value(), 0);
}

}  // namespace
