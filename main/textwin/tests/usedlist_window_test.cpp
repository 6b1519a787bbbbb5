// The window "使用箇所一覧": opening, its buttons and grid events, and its end.
#include "main/dialogs/frmUsedList.h"
#include "main/textwin/tests/textwin_usedlist_fixture.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QPushButton>

namespace usedlist_test {
namespace {

const QString kPumps = u"ポンプとアース。ポンプの軸受。\r\nポンプ"_s;

class WindowTest : public TextWindowListTest {
protected:
    void SetUp() override
    {
        TextWindowListTest::SetUp();
        owner.show();
        checkTerms(kPumps);
        ASSERT_TRUE(chooseTerm(u"ポンプ"_s));
    }
    void TearDown() override
    {
        if (slot) delete slot.data();
    }
    // Lets the deferred deletion of a closed window happen.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    frmUsedList &open()
    {
        UsedList_Open(slot, services, doc, &owner);
        return *slot;
    }

    QWidget owner;
    QPointer<frmUsedList> slot;
};

TEST_F(WindowTest, OpeningShowsTheWindowAndFillsItOnItsTimer)
{
    frmUsedList &w = open();
    EXPECT_EQ(w.windowTitle(), u"使用箇所一覧"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.parentWidget(), &owner);
    EXPECT_EQ(w.Command1->text(), u"逐語置換"_s);
    EXPECT_EQ(w.Command2->text(), u"閉じる"_s);
    EXPECT_TRUE(w.Timer1.isActive());
    EXPECT_EQ(w.Timer1.interval(), 100);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    // The list's own columns, as the text window's grids lay theirs out.
    EXPECT_EQ(
        List_TabLine(w.vaSpread1, 0),
        u"使用箇所\t作業対象\t前\tﾋｯﾄ用語\t後\t候補選択\t分野・出典\t解説表示\t開始位置\t用語長さ\t規格番号\t標準表記番号"_s);

    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer1.isActive());
    EXPECT_EQ(column(w.vaSpread1, L::KaishiIchi), (QStringList{u"0"_s, u"8"_s, u"17"_s}));

    // Another term while the window is open: the same window, filled anew.
    ASSERT_TRUE(chooseTerm(u"アース"_s));
    frmUsedList *again = UsedList_Open(slot, services, doc, &owner);
    EXPECT_EQ(again, &w);
    EXPECT_TRUE(w.Timer1.isActive());
    w.Timer1_Timer();
    EXPECT_EQ(column(w.vaSpread1, L::HitYougo), QStringList{u"アース"_s});
}

// It opened at the screen's corner over the document window's menus, and fell behind at the first
// click into the document.
TEST_F(WindowTest, OpensOverTheWindowItServesAndStaysAboveIt)
{
    owner.setGeometry(20, 20, 760, 560);
    frmUsedList &w = open();
    EXPECT_EQ(w.windowType(), Qt::Tool);
    EXPECT_TRUE(owner.frameGeometry().contains(w.pos())) << w.pos().x() << ',' << w.pos().y();
    EXPECT_GT(w.pos().y(), owner.frameGeometry().top() + 100);
}

TEST_F(WindowTest, WordByWordReplacementClosesTheWindow)
{
    frmUsedList &w = open();
    w.Timer1_Timer();
    const ListCols u(w.vaSpread1);
    w.vaSpread1.setValue(u[L::KouhoSentaku], 2, u"1"_s);
    w.vaSpread1_ComboSelChange(u[L::KouhoSentaku], 2, 1);  // 揚水機
    w.vaSpread1.setValue(u[L::SagyouTaishou], 1, u"0"_s);

    bool hiddenDuringWalk = false;
    doc.onPump = [&] { hiddenDuringWalk = !w.isVisible(); };
    w.Command1->click();
    EXPECT_TRUE(hiddenDuringWalk);
    EXPECT_EQ(doc.begins, 1);
    ASSERT_EQ(doc.ended.size(), 1u);
    EXPECT_EQ(doc.ended[0].replaced, 2);
    EXPECT_EQ(doc.box.Text(), u"ポンプとアース。揚水機の軸受。\r\nﾎﾟﾝﾌﾟ"_s);
    settle();
    EXPECT_TRUE(slot.isNull());
}

TEST_F(WindowTest, ClosingDropsTheTicksAndChoices)
{
    frmUsedList &w = open();
    w.Timer1_Timer();
    bool unloaded = false;
    QObject::connect(&w, &frmUsedList::unloaded, [&] { unloaded = true; });
    const QString rows = List_TabText(doc.vaSpread1);
    w.Command2->click();
    EXPECT_TRUE(unloaded);
    settle();
    EXPECT_TRUE(slot.isNull());
    EXPECT_EQ(List_TabText(doc.vaSpread1), rows);
    EXPECT_EQ(doc.box.Text(), kPumps);
}

TEST_F(WindowTest, NoReplacementWhileAnotherRunWorks)
{
    frmUsedList &w = open();
    w.Timer1_Timer();
    doc.lockFree = false;
    w.Command1_Click();
    EXPECT_EQ(doc.begins, 1);
    EXPECT_TRUE(doc.ended.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(doc.box.Text(), kPumps);
}

// The walk reads the list to its end: a click on another term's button meanwhile neither shows nor
// fills the list, and a close waits for the walk.
TEST_F(WindowTest, TheListStaysAsItIsDuringTheWalk)
{
    frmUsedList &w = open();
    w.Timer1_Timer();
    bool closedDuringWalk = true;
    doc.onPump = [&] {
        chooseTerm(u"アース"_s);
        UsedList_Open(slot, services, doc, &owner);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.Timer1.isActive());
        EXPECT_EQ(w.vaSpread1.maxRows(), 3);
        closedDuringWalk = w.close();
    };
    w.Command1_Click();
    EXPECT_FALSE(closedDuringWalk);
    ASSERT_EQ(doc.ended.size(), 1u);
    EXPECT_EQ(doc.ended[0].replaced, 3);
}

// The document window closed during the walk closes when the walk lets it go, and closes the list.
TEST_F(WindowTest, TheDocumentWindowMayCloseTheListAtTheWalksEnd)
{
    frmUsedList &w = open();
    w.Timer1_Timer();
    int unloads = 0;
    QObject::connect(&w, &frmUsedList::unloaded, [&] { ++unloads; });
    doc.onEndWalk = [&] { w.close(); };
    w.Command1_Click();
    EXPECT_EQ(unloads, 1);
    settle();
    EXPECT_TRUE(slot.isNull());
}

TEST_F(WindowTest, ExplanationButtonOpensTheEntryOfTheChosenCandidate)
{
    frmUsedList &w = open();
    w.Timer1_Timer();
    const ListCols u(w.vaSpread1);
    w.vaSpread1.setValue(u[L::KouhoSentaku], 3, u"1"_s);
    w.vaSpread1_ComboSelChange(u[L::KouhoSentaku], 3, 1);

    w.vaSpread1_ButtonClicked(u[L::KaisetuHyouji], 3);
    EXPECT_EQ(doc.box.SelStart(), 17);
    EXPECT_EQ(doc.box.SelLength(), 3);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, config.gstrResultExe());
    EXPECT_EQ(launcher.requests[0].arguments, (QStringList{glossary().path(), u"0000005"_s, u"0"_s}));

    // 確認 shows the place and starts nothing.
    w.vaSpread1_ButtonClicked(u[L::Shiyou], 1);
    EXPECT_EQ(doc.box.SelStart(), 0);
    EXPECT_EQ(launcher.requests.size(), 1u);
}

}  // namespace
}  // namespace usedlist_test
