// The Word window's lists: ﾋｯﾄ確認 after a term check, the header sorts, the candidate step and the
// buttons of both lists, the occurrence list of one term with its word-by-word replacement over two
// paragraphs, and the statistics and options opened from the window.
#include "main/wordwin/tests/wordwin_window_fixture.h"

#include "common/mdlSpr.h"
#include "main/dialogs/frmOption.h"
#include "main/dialogs/frmToke.h"
#include "main/dialogs/frmToke2.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/runMessages.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "main/wordwin/frmWordModeMenus.h"
#include "main/wordwin/wordModeGrid.h"
#include "main/wordwin/wordPlaces.h"
#include "platform/grid/gridview.h"
#include "platform/wordlayer/view/documentview.h"
#include "testsupport/grid_input.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace wordwin_test;
using L = ListColumn;

int32_t col(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// The Word window over a document of tables, as the start window opens it.
struct ListsFixture : WindowFixture {
    ListsFixture() { config.setDocFlg(u"表がある"_s); }

    // The term check of the whole document.
    void check()
    {
        w().gobjWordDoc.range(0, 0).select();
        w().cmdIroWake->click();
        ASSERT_GT(w().vaSpread1.maxRows(), 0);
        ASSERT_TRUE(prompter.asked.empty());
    }
    // The occurrence row at paragraph:start; 0 when there is none.
    int32_t hitRow(int32_t paragraph, int32_t start)
    {
        grid::GridModel &g = w().vaSpread1;
        for (int32_t r = 1; r <= g.maxRows(); ++r)
            if (g.value(col(g, L::DanrakuNo), r).toInt() == paragraph &&
                g.value(col(g, L::KaishiIchi), r).toInt() == start)
                return r;
        return 0;
    }
    // The used-term row of term; 0 when there is none.
    int32_t termRow(const QString &term)
    {
        grid::GridModel &g = w().vaSpread2;
        for (int32_t r = 1; r <= g.maxRows(); ++r)
            if (g.value(col(g, L::HitYougo), r) == term) return r;
        return 0;
    }
    // The document's text at an occurrence row's place.
    QString textOf(int32_t row)
    {
        const auto place = Word_PlaceOfRow(w().gobjWordDoc, w().vaSpread1, row);
        return place ? w().gobjWordDoc.range(place->first, place->second).text() : QString();
    }
    QString paragraphText(int number) { return w().gobjWordDoc.range().paragraphs().item(number).text(); }
    // Settles the deferred deletion of a closed window.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

// --- ﾋｯﾄ確認 ---

TEST(WordModeHitCheck, SelectsTheOccurrenceAtTheCursorAndItsTermRow)
{
    ListsFixture f;
    frmWordMode &w = f.w();
    // Text before the first occurrence, so that a cursor can stand before it.
    ASSERT_EQ(w.gobjWordDoc.typeText(0, 0, u"前書き。"_s), wordlayer::PasteStatus::Ok);
    f.check();
    // Paragraph 1 "前書き。電動機のダイオードを接地する。": 電動機 4..7, ダイオード 8..13; 軸受 in the table
    // at 20..22; モータ of the last paragraph at 41 + 3.
    const struct {
        const char *name;
        int32_t cursor;
        int32_t paragraph, start;
        const char16_t *term;
    } cases[] = {
        {"inside the third occurrence of the first paragraph", 16, 1, 14, u"接地する"},
        {"before the first occurrence", 1, 1, 4, u"電動機"},
        {"inside an occurrence", 10, 1, 8, u"ダイオード"},
        {"just after an occurrence's last character", 7, 1, 4, u"電動機"},
        {"between two: the later one", 19, 2, 0, u"軸受"},
        {"inside the last paragraph's variant", 45, 9, 3, u"モータ"},
        {"after the last occurrence: the last one", w.gobjWordDoc.characterCount() - 1, 9, 7, u"ポンプ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A header click between checks must not matter: the term list goes back to its build order.
        emit w.vaSpread2View->cellClicked(col(w.vaSpread2, L::HitYougo), 0);
        w.gobjWordDoc.range(c.cursor, c.cursor).select();
        w.cmdHitList->click();

        // The occurrence is selected in the document, its term row in the used-term list.
        const int32_t hit = f.hitRow(c.paragraph, c.start);
        ASSERT_GE(hit, 1);
        EXPECT_EQ(w.gobjWordDoc.selection().text(), QString::fromUtf16(c.term));
        const auto place = Word_PlaceOfRow(w.gobjWordDoc, w.vaSpread1, hit);
        ASSERT_TRUE(place);
        EXPECT_EQ(w.gobjWordDoc.selection().start(), place->first);
        EXPECT_EQ(w.gobjWordDoc.selection().end(), place->second);
        const int32_t term = w.vaSpread2.currentRow();
        ASSERT_GE(term, 1);
        EXPECT_EQ(w.vaSpread2.value(col(w.vaSpread2, L::HitYougo), term),
                  w.vaSpread1.value(col(w.vaSpread1, L::HitYougo), hit));
        EXPECT_EQ(w.vaSpread2.value(col(w.vaSpread2, L::KouhoShubetu), term).right(1),
                  w.vaSpread1.value(col(w.vaSpread1, L::IrowakeId), hit));
        // The used-term list is back in the order it was built in.
        for (int32_t r = 2; r <= w.vaSpread2.maxRows(); ++r)
            EXPECT_LT(w.vaSpread2.value(col(w.vaSpread2, L::IdNo), r - 1).toInt(),
                      w.vaSpread2.value(col(w.vaSpread2, L::IdNo), r).toInt());
    }
}

TEST(WordModeHitCheck, WithTheOccurrenceListInFrontItsRowIsSelected)
{
    ListsFixture f;
    frmWordMode &w = f.w();
    f.check();
    w.vaSpread2View->hide();
    w.vaSpread1View->show();  // as a translated-word run leaves the window
    w.vaSpread2.setCurrentCell(1, 1);
    w.gobjWordDoc.range(40, 40).select();  // on モータ's start
    w.cmdHitList->click();
    EXPECT_EQ(w.vaSpread1.currentRow(), f.hitRow(9, 3));
    EXPECT_EQ(w.gobjWordDoc.selection().text(), u"モータ"_s);
    EXPECT_EQ(w.vaSpread2.currentRow(), 1);  // the used-term list is left alone

    // Without occurrences nothing happens.
    w.vaSpread1.setMaxRows(0);
    w.gobjWordDoc.range(2, 2).select();
    w.cmdHitList->click();
    EXPECT_EQ(w.gobjWordDoc.selection().start(), 2);
    EXPECT_EQ(w.gobjWordDoc.selection().end(), 2);
}

// --- the list events ---

TEST(WordModeGridEvents, HeaderClicksShareOneOrderAcrossBothLists)
{
    ListsFixture f;
    frmWordMode &w = f.w();
    f.check();
    grid::GridModel &hits = w.vaSpread1;
    EXPECT_EQ(f.services.gintSortOrder, 1);
    // First click after loading: descending. 使用箇所 sorts by paragraph, then offset.
    emit w.vaSpread1View->cellClicked(col(hits, L::Shiyou), 0);
    EXPECT_EQ(f.services.gintSortOrder, 2);
    EXPECT_EQ(hits.value(col(hits, L::DanrakuNo), 1), u"9"_s);
    EXPECT_EQ(hits.value(col(hits, L::DanrakuNo), hits.maxRows()), u"1"_s);
    EXPECT_EQ(hits.value(col(hits, L::KaishiIchi), hits.maxRows()), u"0"_s);
    // The next click, in the other list: ascending.
    emit w.vaSpread2View->cellClicked(col(w.vaSpread2, L::HitKaisuu), 0);
    EXPECT_EQ(f.services.gintSortOrder, 1);
    grid::GridModel &terms = w.vaSpread2;
    for (int32_t r = 2; r <= terms.maxRows(); ++r)
        EXPECT_LE(terms.value(col(terms, L::HitKaisuu), r - 1).toInt(),
                  terms.value(col(terms, L::HitKaisuu), r).toInt());
    // A click on a row other than the captions sorts nothing.
    emit w.vaSpread1View->cellClicked(col(hits, L::Shiyou), 1);
    EXPECT_EQ(f.services.gintSortOrder, 1);
}

// A combo of items at (col, row), item 0 chosen, as the term check makes one for several candidates.
void combo(grid::GridModel &grid, ListColumn which, int32_t row, const QStringList &items)
{
    const int32_t c = col(grid, which);
    grid.setCellType(c, row, grid::CellType::Combo);
    grid.setComboEditable(c, row, true);
    grid.setComboItemList(c, row, items);
    grid.setValue(c, row, u"0"_s);
}

TEST(WordModeGridEvents, ChoosingACandidateKeepsTheFourCellsOfTheRowTogether)
{
    ListsFixture f;
    frmWordMode &w = f.w();
    f.check();
    // The variant モータ with three candidate entries in each list.
    const QStringList candidates = {u"[C4034     ] 電動機"_s, u"[機械      ] 原動機"_s, u"[電気]　モーター　"_s};
    const QStringList fields = {u"C4034"_s, u"機械"_s, u"電気"_s};
    const QStringList numbers = {u"0000001"_s, u"0000008"_s, u"0000009"_s};
    const struct {
        const char *name;
        grid::GridModel &grid;
        grid::GridView *view;
        ListColumn chosen;
        int32_t row;
    } lists[] = {
        {"候補選択 of the used-term list", w.vaSpread2, w.vaSpread2View, L::KouhoSentaku, f.termRow(u"モータ"_s)},
        {"訳語 of the occurrence list", w.vaSpread1, w.vaSpread1View, L::Yakugo, f.hitRow(9, 3)},
    };
    const struct {
        int index, item;
        const char16_t *shown;
    } choices[] = {{2, 2, u"モーター"}, {1, 1, u"原動機"}, {-1, 0, u"電動機"}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_GT(l.row, 0);
        for (const auto &c : choices) {
            SCOPED_TRACE(c.index);
            combo(l.grid, l.chosen, l.row, candidates);
            combo(l.grid, L::KikakuNo, l.row, fields);
            combo(l.grid, L::HyoukiNo, l.row, numbers);
            l.grid.setValue(col(l.grid, l.chosen), l.row, QString::number(c.item));  // the user's choice
            emit l.view->comboSelected(col(l.grid, l.chosen), l.row, c.index);
            EXPECT_EQ(l.grid.text(col(l.grid, L::KikakuNo), l.row), fields[c.item]);
            EXPECT_EQ(l.grid.text(col(l.grid, L::Bunya), l.row), fields[c.item]);
            EXPECT_EQ(l.grid.text(col(l.grid, L::HyoukiNo), l.row), numbers[c.item]);
            EXPECT_EQ(l.grid.text(col(l.grid, l.chosen), l.row), QString::fromUtf16(c.shown));
        }
        // A combo of another column changes nothing else.
        emit l.view->comboSelected(col(l.grid, L::KikakuNo), l.row, 2);
        EXPECT_EQ(l.grid.text(col(l.grid, L::HyoukiNo), l.row), numbers[0]);
    }
}

TEST(WordModeGridEvents, OccurrenceButtonsShowAdoptAndExplain)
{
    ListsFixture f;
    frmWordMode &w = f.w();
    f.check();
    grid::GridModel &hits = w.vaSpread1;
    const int32_t r = f.hitRow(9, 3);
    ASSERT_GT(r, 0);

    // 確認: the occurrence selected in the document, whatever the paragraphs before it became.
    ASSERT_EQ(w.gobjWordDoc.typeText(0, 0, u"追記"_s), wordlayer::PasteStatus::Ok);
    emit w.vaSpread1View->buttonClicked(col(hits, L::Shiyou), r);
    EXPECT_EQ(w.gobjWordDoc.selection().start(), 42);
    EXPECT_EQ(w.gobjWordDoc.selection().text(), u"モータ"_s);

    // 採用: the translated word to MedDRA.txt, the row marked.
    hits.setText(col(hits, L::Yakugo), r, u"motor"_s);
    emit w.vaSpread1View->buttonClicked(col(hits, L::Saiyou), r);
    EXPECT_EQ(hits.text(col(hits, L::YakugoKakunin), r), u"採用済"_s);
    QFile adopted(QDir(f.config.dataFolder()).filePath(u"MedDRA.txt"_s));
    ASSERT_TRUE(adopted.open(QIODevice::ReadOnly));
    EXPECT_EQ(adopted.readAll(), QByteArray("motor\r\n"));
    EXPECT_EQ(w.gobjWordDoc.range().paragraphs().item(9).text(), u"最後にモータとポンプ\r"_s);  // nothing pasted

    // 解説: the detail pages of the row's entry, in the document's language.
    f.launcher.requests.clear();
    emit w.vaSpread1View->buttonClicked(col(hits, L::KaisetuHyouji), r);
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_EQ(f.launcher.requests[0].arguments,
              (QStringList{fixtureDictionary().path(), hits.text(col(hits, L::HyoukiNo), r), u"0"_s}));

    // Other columns do nothing.
    f.launcher.requests.clear();
    emit w.vaSpread1View->buttonClicked(col(hits, L::HitYougo), r);
    EXPECT_TRUE(f.launcher.requests.empty());
}

TEST(WordModeGridEvents, EveryListButtonAnswersAClickAndSpace)
{
    for (const testsupport::GridPress &p : testsupport::kGridPresses) {
        SCOPED_TRACE(p.name);
        ListsFixture f;
        frmWordMode &w = f.w();
        f.check();
        w.show();
        QApplication::processEvents();
        grid::GridModel &hits = w.vaSpread1;
        grid::GridModel &terms = w.vaSpread2;
        const int32_t r = f.hitRow(9, 3);
        ASSERT_GT(r, 0);
        const QStringList explained{fixtureDictionary().path(), hits.text(col(hits, L::HyoukiNo), r), u"0"_s};

        w.gobjWordDoc.range(0, 0).select();
        p.press(*w.vaSpread1View, col(hits, L::Shiyou), r);
        EXPECT_EQ(w.gobjWordDoc.selection().start(), w.gobjWordDoc.paragraphStart(8) + 3) << "確認";
        EXPECT_EQ(w.gobjWordDoc.selection().text(), u"モータ"_s);

        hits.setText(col(hits, L::Yakugo), r, u"motor"_s);
        p.press(*w.vaSpread1View, col(hits, L::Saiyou), r);
        EXPECT_EQ(hits.text(col(hits, L::YakugoKakunin), r), u"採用済"_s) << "採用";

        f.launcher.requests.clear();
        p.press(*w.vaSpread1View, col(hits, L::KaisetuHyouji), r);
        ASSERT_EQ(f.launcher.requests.size(), 1u) << "解説 of an occurrence";
        EXPECT_EQ(f.launcher.requests[0].arguments, explained);

        const int32_t term = f.termRow(u"モータ"_s);
        ASSERT_GT(term, 0);
        f.launcher.requests.clear();
        p.press(*w.vaSpread2View, col(terms, L::KaisetuHyouji), term);
        ASSERT_EQ(f.launcher.requests.size(), 1u) << "解説 of a used term";
        EXPECT_EQ(f.launcher.requests[0].arguments, explained);

        p.press(*w.vaSpread2View, col(terms, L::Shiyou), term);
        QPointer<frmUsedList> list = w.usedList();
        ASSERT_TRUE(list) << "詳細 opens the term's occurrences";
        list->Timer1_Timer();
        ASSERT_EQ(list->vaSpread1.maxRows(), 1);
        w.gobjWordDoc.range(0, 0).select();
        p.press(*list->vaSpread1View, col(list->vaSpread1, L::Shiyou), 1);
        EXPECT_EQ(w.gobjWordDoc.selection().text(), u"モータ"_s) << "確認 of the term's occurrence";
        f.launcher.requests.clear();
        p.press(*list->vaSpread1View, col(list->vaSpread1, L::KaisetuHyouji), 1);
        EXPECT_EQ(f.launcher.requests.size(), 1u) << "解説 of the term's occurrence";
        delete list.data();
    }
}

TEST(WordModeGridEvents, TheFilterRebuildsTheUsedTermList)
{
    ListsFixture f;
    frmWordMode &w = f.w();
    f.check();
    const int32_t all = w.vaSpread2.maxRows();
    const struct {
        int option;
        QStringList kinds;  // 候補種別 of the rows, the class's candidates kind or 00
    } cases[] = {{1, {u"12"_s, u"11"_s}}, {2, {}}, {0, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        w.optSelect[static_cast<std::size_t>(c.option)]->click();
        QStringList kinds;
        for (int32_t r = 1; r <= w.vaSpread2.maxRows(); ++r)
            kinds << w.vaSpread2.value(col(w.vaSpread2, L::KouhoShubetu), r);
        if (c.option == 1) {
            EXPECT_EQ(kinds, c.kinds);  // 候補有: the terms with candidates
        } else if (c.option == 2) {
            EXPECT_EQ(kinds.size(), all - 2);  // 候補無: the others
            EXPECT_FALSE(kinds.contains(u"12"_s));
        } else {
            EXPECT_EQ(kinds.size(), all);  // すべて
        }
    }
}

// --- the occurrence list of one term ---

class UsedListW : public ::testing::Test, public ListsFixture {
protected:
    // モータ twice in the first paragraph and once in the last: "モータ、モータと電動機の…" and
    // "最後にモータとポンプ", all three variants of 電動機 and ticked.
    void SetUp() override
    {
        ASSERT_EQ(w().gobjWordDoc.typeText(0, 0, u"モータ、モータと"_s), wordlayer::PasteStatus::Ok);
        check();
        const int32_t term = termRow(u"モータ"_s);
        ASSERT_GT(term, 0);
        ASSERT_EQ(w().vaSpread2.value(col(w().vaSpread2, L::HitKaisuu), term), u"3"_s);
        emit w().vaSpread2View->buttonClicked(col(w().vaSpread2, L::Shiyou), term);
        list = w().usedList();
        ASSERT_TRUE(list);
        list->Timer1_Timer();
        ASSERT_EQ(list->vaSpread1.maxRows(), 3);
    }
    void TearDown() override
    {
        if (list) delete list.data();
    }
    void setCandidate(int32_t row, const QString &text)
    {
        list->vaSpread1.setText(col(list->vaSpread1, L::KouhoSentaku), row, text);
    }
    QStringList listPlaces()
    {
        grid::GridModel &g = list->vaSpread1;
        QStringList out;
        for (int32_t r = 1; r <= g.maxRows(); ++r)
            out << g.value(col(g, L::DanrakuNo), r) + u':' + g.value(col(g, L::KaishiIchi), r);
        return out;
    }
    // Every occurrence row still reads its ﾋｯﾄ用語 at its place.
    void expectRowsAddressTheirText()
    {
        grid::GridModel &g = w().vaSpread1;
        for (int32_t r = 1; r <= g.maxRows(); ++r) EXPECT_EQ(textOf(r), g.value(col(g, L::HitYougo), r)) << r;
    }

    QPointer<frmUsedList> list;
};

TEST_F(UsedListW, OpensWithTheParagraphColumnAndShowsPlacesInTheDocument)
{
    frmUsedList &l = *list;
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(l.parentWidget(), &w());
    EXPECT_EQ(l.vaSpread1.maxCols(), 13);
    EXPECT_EQ(ListCols(l.vaSpread1)[L::DanrakuNo], 11);
    EXPECT_EQ(listPlaces(), (QStringList{u"1:0"_s, u"1:4"_s, u"9:3"_s}));

    // 確認 selects the occurrence in the document, by its paragraph's current start.
    ASSERT_EQ(w().gobjWordDoc.typeText(0, 0, u"序"_s), wordlayer::PasteStatus::Ok);
    l.vaSpread1_ButtonClicked(col(l.vaSpread1, L::Shiyou), 3);
    const int32_t base = w().gobjWordDoc.paragraphStart(8);
    EXPECT_EQ(w().gobjWordDoc.selection().start(), base + 3);
    EXPECT_EQ(w().gobjWordDoc.selection().text(), u"モータ"_s);
    // 解説 too, and it opens the entry's pages.
    launcher.requests.clear();
    l.vaSpread1_ButtonClicked(col(l.vaSpread1, L::KaisetuHyouji), 2);
    // The paragraph starts where it did, and the row followed the character typed before it.
    EXPECT_EQ(w().gobjWordDoc.selection().start(), 5);
    EXPECT_EQ(w().gobjWordDoc.selection().text(), u"モータ"_s);
    EXPECT_EQ(launcher.requests.size(), 1u);
}

TEST_F(UsedListW, TwoParagraphsReplacementShiftsOnlyTheLaterOccurrencesOfItsParagraph)
{
    setCandidate(1, u"交流電動機"_s);  // 2 characters longer
    setCandidate(2, u"電動機"_s);
    setCandidate(3, u"直流機"_s);
    const int32_t iro0 = engine.glngIroCount0, iro2 = engine.glngIroCount2;
    list->Command1_Click();
    settle();

    EXPECT_FALSE(list);  // the list closed itself after the walk
    EXPECT_EQ(paragraphText(1), u"交流電動機、電動機と電動機のダイオードを接地する。\r"_s);
    EXPECT_EQ(paragraphText(9), u"最後に直流機とポンプ\r"_s);
    // The second occurrence of paragraph 1 was replaced at 4 + 2, the later rows of that paragraph
    // moved by 2, paragraph 9's occurrence at its unchanged offset.
    EXPECT_GT(hitRow(1, 0), 0);
    EXPECT_GT(hitRow(1, 6), 0);
    EXPECT_GT(hitRow(1, 10), 0);  // 電動機, formerly at 8
    EXPECT_GT(hitRow(9, 3), 0);
    expectRowsAddressTheirText();
    EXPECT_EQ(w().vaSpread1.value(col(w().vaSpread1, L::IrowakeId), hitRow(1, 6)), u"0"_s);
    // Three hits moved from class 2 to class 0; no message.
    EXPECT_EQ(engine.glngIroCount0, iro0 + 3);
    EXPECT_EQ(engine.glngIroCount2, iro2 - 3);
    EXPECT_TRUE(prompter.asked.empty());
    // The used-term list rebuilt: モータ is gone.
    EXPECT_EQ(termRow(u"モータ"_s), 0);
    EXPECT_FALSE(w().isRunning());
    EXPECT_EQ(w().ProgressBar1->value(), 0);
}

TEST_F(UsedListW, UntickedAndChangedPlacesAreLeftAndTheSkippedOnesReportedOnce)
{
    grid::GridModel &g = list->vaSpread1;
    g.setValue(col(g, L::SagyouTaishou), 1, u"0"_s);
    setCandidate(2, u"交流電動機"_s);
    setCandidate(3, u"電動機"_s);
    // The user edits the last paragraph's モータ after the list was filled.
    const int32_t at = w().gobjWordDoc.paragraphStart(8) + 3;
    ASSERT_EQ(w().gobjWordDoc.typeText(at, at + 3, u"ﾓｰﾀ"_s), wordlayer::PasteStatus::Ok);

    list->Command1_Click();
    settle();
    EXPECT_EQ(paragraphText(1), u"モータ、交流電動機と電動機のダイオードを接地する。\r"_s);
    EXPECT_EQ(paragraphText(9), u"最後にﾓｰﾀとポンプ\r"_s);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, Run_SkippedMessage(1).text);
    // The unticked row keeps its place and takes the list's 作業対象.
    const int32_t kept = hitRow(1, 0);
    ASSERT_GT(kept, 0);
    EXPECT_EQ(w().vaSpread1.value(col(w().vaSpread1, L::SagyouTaishou), kept), u"0"_s);
    EXPECT_EQ(w().vaSpread1.value(col(w().vaSpread1, L::HitYougo), kept), u"モータ"_s);
    EXPECT_GT(hitRow(1, 10), 0);  // 電動機, formerly at 8
}

// One character typed before the first occurrence of a paragraph left every occurrence of that
// paragraph unreplaced: the places now follow what the user types in the pane.
TEST_F(UsedListW, PlacesFollowWhatTheUserTypesBeforeThem)
{
    setCandidate(1, u"電動機"_s);
    setCandidate(2, u"電動機"_s);
    setCandidate(3, u"電動機"_s);
    w().gobjWordDoc.range(0, 0).select();
    for (const QChar typed : u"序、"_s)  // keys that carry their text, as an input method sends them
        QTest::sendKeyEvent(QTest::Click, w().WebBrowser1, Qt::Key_unknown, QString(typed), Qt::NoModifier);
    ASSERT_EQ(paragraphText(1), u"序、モータ、モータと電動機のダイオードを接地する。\r"_s);
    expectRowsAddressTheirText();

    list->Command1_Click();
    settle();
    EXPECT_EQ(paragraphText(1), u"序、電動機、電動機と電動機のダイオードを接地する。\r"_s);
    EXPECT_EQ(paragraphText(9), u"最後に電動機とポンプ\r"_s);
    EXPECT_TRUE(prompter.asked.empty());
    expectRowsAddressTheirText();
}

TEST_F(UsedListW, AStopReplacesNothingMoreButStillMovesThePlaces)
{
    setCandidate(1, u"交流電動機"_s);
    setCandidate(2, u"電動機"_s);
    setCandidate(3, u"電動機"_s);
    // The stop comes while the second row is walked: only the first is replaced.
    int pumps = 0;
    w().pump = [this, &pumps] {
        if (++pumps == 2) w().Command1_Click();
    };
    list->Command1_Click();
    settle();
    EXPECT_EQ(paragraphText(1), u"交流電動機、モータと電動機のダイオードを接地する。\r"_s);
    EXPECT_EQ(paragraphText(9), u"最後にモータとポンプ\r"_s);
    expectRowsAddressTheirText();
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(UsedListW, ClosingTheWordWindowDuringTheWalkStopsItAndClosesBothWindows)
{
    setCandidate(1, u"交流電動機"_s);
    prompter.answers = {host::Answer::No};  // the document changed: not saved
    bool unloaded = false;
    QObject::connect(&w(), &frmWordMode::unloaded, [&unloaded] { unloaded = true; });
    int pumps = 0;
    w().pump = [this, &pumps] {
        if (++pumps == 2) w().close();
    };
    list->Command1_Click();
    settle();
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(list);
    EXPECT_EQ(paragraphText(1), u"交流電動機、モータと電動機のダイオードを接地する。\r"_s);
    expectRowsAddressTheirText();
}

// The list stayed open over a translated-word run, and its 逐語置換 then wrote the empty notations of the
// new rows over every occurrence of the term: a run of the window now closes the list.
TEST_F(UsedListW, ATranslatedWordRunClosesTheListAndItsWalkCannotDeleteTheTerm)
{
    config.setYakugoFlg(u"訳語非表示"_s);
    w().gobjWordDoc.range(0, 0).select();
    QTest::mouseClick(w().cmdYakugo, Qt::LeftButton);
    const QString first = paragraphText(1), last = paragraphText(9);
    ASSERT_TRUE(first.startsWith(u"モータ、モータと"_s));
    settle();
    if (list) {
        list->show();
        QTest::mouseClick(list->Command1, Qt::LeftButton);
        settle();
    }
    EXPECT_FALSE(list);
    EXPECT_EQ(paragraphText(1), first);
    EXPECT_EQ(paragraphText(9), last);
}

TEST_F(UsedListW, ClosingTheWordWindowClosesTheList)
{
    prompter.answers = {host::Answer::No};  // the document changed: not saved
    w().close();
    settle();
    EXPECT_FALSE(list);
}

// --- statistics and options ---

TEST(WordModeMenus, TermCheckStatisticsShowTheRunsCountersEvenWithSplittingOn)
{
    ListsFixture f;
    f.config.setDevStrLen(6000);  // the text window's split: not the Word window's
    f.check();
    std::vector<QStringList> shown;
    f.w().menus().showModal = [&shown](QDialog &dialog) {
        auto &form = dynamic_cast<frmToke &>(dialog);
        QStringList figures;
        for (const QLabel *label : form.Label2) figures << label->text();
        shown.push_back(figures);
    };
    f.w().menus().mnuTokeHit->trigger();
    const HitEngine &e = f.engine;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (QStringList{QString::number(f.w().glngTextChars), QString::number(e.glngHitCount),
                                     QString::number(e.glngIroCount0), QString::number(e.glngIroCount1),
                                     QString::number(e.glngIroCount2), QString::number(e.glngIroCount3)}));
    EXPECT_EQ(e.glngHitCount, f.w().vaSpread1.maxRows());
    EXPECT_EQ(e.glngIroCount0 + e.glngIroCount1 + e.glngIroCount2 + e.glngIroCount3, e.glngHitCount);
    EXPECT_GT(e.glngIroCount2, 0);
}

TEST(WordModeMenus, TranslationStatisticsCountTheOccurrenceList)
{
    ListsFixture f;
    f.config.setDevStrLen(6000);
    f.check();
    grid::GridModel &hits = f.w().vaSpread1;
    const int32_t rows = hits.maxRows();
    ASSERT_GE(rows, 3);
    hits.setText(col(hits, L::YakugoKakunin), 1, u"採用済"_s);
    hits.setText(col(hits, L::YakugoKakunin), 2, u"未確認"_s);
    std::vector<YakugoCounts> counted;
    f.w().menus().showModal = [&counted](QDialog &dialog) {
        counted.push_back(dynamic_cast<frmToke2 &>(dialog).counts());
    };
    f.w().menus().mnuTokeYaku->trigger();
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0], (YakugoCounts{rows, 1, rows - 2, 1}));
}

TEST(WordModeMenus, OptionsHideTheSplitAndOkRefreshesTheThreeLabels)
{
    ListsFixture f;
    f.config.setDevStrLen(12000);
    bool splitHidden = false;
    f.w().menus().showModal = [&splitHidden](QDialog &dialog) {
        auto &options = dynamic_cast<frmOption &>(dialog);
        splitHidden = options.QV5_BUNKATU->isHidden();
        options.optJe[1]->setChecked(true);
        options.optHitModeE[1]->setChecked(true);
        options.optYakuGoFlg[3]->setChecked(true);
        options.cmdOk->click();
    };
    f.w().menus().mnuOption->trigger();
    EXPECT_TRUE(splitHidden);
    EXPECT_EQ(f.w().Label2->text(), u"英語"_s);
    EXPECT_EQ(f.w().Label3->text(), u"Ｂ方式"_s);
    EXPECT_EQ(f.w().Label4->text(), u"置換表示"_s);
    // The split size loaded from the file is written back unchanged.
    EXPECT_EQ(f.ini("BUNKATU", "DEVSTRLEN"), u"12000"_s);
    EXPECT_EQ(f.ini("FLG", "YAKUGOFLG"), u"置換表示"_s);

    // 日本語 shows the width mode.
    f.config.setJE(u"日本語"_s);
    f.w().menus().onOptionsApplied(f.config);
    EXPECT_EQ(f.w().Label3->text(), f.config.gstrZenHan());
    EXPECT_TRUE(f.w().menus().mergeSplitPartsBeforeUnsplit());
}

}  // namespace
