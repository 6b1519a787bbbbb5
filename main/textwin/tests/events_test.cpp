// The text window with its runs, list events and menus wired: 用語統一 and 訳語付与 from their buttons,
// split and unsplit, the list events through the views' signals, every list button pressed by a click
// and by Space, and every entry of the format, statistics, tools and help menus.
#include "main/textwin/tests/textwin_fixture.h"
#include "main/textwin/tests/startmes_answer.h"

#include "common/mdlSpr.h"
#include "main/dialogs/frmUsedList.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "main/textwin/frmRichModeGrid.h"
#include "main/textwin/frmRichModeMenus.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridview.h"
#include "testsupport/grid_input.h"
#include "testsupport/sample_dictionary.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <numeric>
#include <typeinfo>

namespace {

using namespace textwin_test;
using L = ListColumn;

// Columns are found by their caption, so the tests work whatever order the lists give their
// columns.
int32_t col(grid::GridModel &grid, ListColumn which) { return Spr_FindCol(grid, ListCaption(which)); }

// The row of a matched text.
int32_t rowOf(grid::GridModel &grid, const QString &hit)
{
    // Rows count from 1 to maxRows and the first match wins; 0 means no row, which the callers
    // turn into a failed assertion.
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        if (grid.value(col(grid, L::HitYougo), r) == hit) return r;
    }
    return 0;
}

// Both helpers take the first child of that type the window owns, which is how the tests reach the
// menu and list handlers.
RichModeMenus &menus(frmRichMode &w) { return *w.findChild<RichModeMenus *>(); }
RichModeGrid &lists(frmRichMode &w) { return *w.findChild<RichModeGrid *>(); }

// --- the runs from their buttons ---

TEST(RichModeRuns, UnificationAfterACheckReplacesTheVariant)
{
    WindowFixture f;
    f.w().RichTextBox1.setText(u"レジスタンスと電圧。"_s);
    f.config.setZenHan(u"全角"_s);
    // With 全角 set, the check finds both レジスタンス and 電圧, giving the two occurrence rows the
    // unification then works from.
    f.w().cmdIroWake->click();
    ASSERT_EQ(f.w().vaSpread1.maxRows(), 2);
    // The part chooser is shown by hand, so the unification of an unsplit document is seen to hide
    // it again.
    f.w().cmbPara->show();

    f.w().cmdIkatu->click();
    // The variant becomes 抵抗, while 電圧 stays as it was.
    EXPECT_EQ(f.w().RichTextBox1.Text(), u"抵抗と電圧。"_s);
    EXPECT_TRUE(f.w().cmbPara->isHidden());
    EXPECT_FALSE(f.w().vaSpread2View->isHidden());
    EXPECT_FALSE(f.w().isRunning());
    // An empty record of questions means the whole run ended without any message box.
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(RichModeRuns, TranslatedWordsShowTheOccurrenceList)
{
    WindowFixture f;
    // 文中表示 writes each translated word in brackets right after its term, as the expected text
    // shows.
    f.config.setYakugoFlg(u"文中表示"_s);
    f.w().RichTextBox1.setText(u"電圧と電流。"_s);
    f.w().cmdYakugo->click();
    EXPECT_EQ(f.w().RichTextBox1.Text(), u"電圧[voltage]と電流[current]。"_s);
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 2);
    EXPECT_FALSE(f.w().vaSpread1View->isHidden());
    EXPECT_TRUE(f.w().vaSpread2View->isHidden());
    // The count is of the text before the words were added: 電圧と電流。 is 6 characters, while the
    // result holds 24.
    EXPECT_EQ(f.w().glngTextChars, 6);
}

// Splitting on at 20 characters a part: two parts of two lines.
struct SplitFixture : WindowFixture {
    StartMesAnswer ok;
    SplitFixture() : WindowFixture(u"6000"_s)
    {
        setIni("BUNKATU", "DEVSTRLEN", u"20"_s);
        config.loadDevStrLen();
        config.setZenHan(u"全角"_s);
        // With their CR LF the lines are 12, 8, 12 and 6 characters long, so the first two fill
        // the 20 exactly and the last two make part 2.
        w().RichTextBox1.setText(u"レジスタンスと電圧。\r\n電流を測る。\r\nレジスタンスを測る。\r\nただの文章。"_s);
    }
};

TEST(RichModeRuns, SplitUnificationRunsOverTheCheckedParts)
{
    SplitFixture f;
    // The check cuts the document, so the chooser lists one entry per part.
    f.w().cmdIroWake->click();
    ASSERT_EQ(f.w().cmbPara->count(), 2);
    // Unification then runs over the parts the check cut, not over the box alone.
    f.w().cmdIkatu->click();
    EXPECT_EQ(f.w().gintRunKind, frmRichMode::RunIkatu);
    // After the run the box shows part 1 again, ending with the CR LF each part keeps; part 2
    // changed only on disk.
    EXPECT_EQ(f.w().RichTextBox1.Text(), u"抵抗と電圧。\r\n電流を測る。\r\n"_s);
    EXPECT_EQ(f.w().splitDocument().shownPart(), 1);
    EXPECT_FALSE(f.w().cmbPara->isHidden());
    EXPECT_EQ(f.w().cmbPara->currentIndex(), 0);
    richtext::RichTextBox part2;
    // Part 2's result is read from its output file t2.rtf, where the run left it.
    ASSERT_TRUE(part2.LoadFile(Split_OutputFile(f.workFolder(), 2)));
    EXPECT_EQ(part2.Text(), u"抵抗を測る。\r\nただの文章。"_s);
    // The class 0 sum covers both parts, not only the one shown.
    EXPECT_EQ(f.w().splitDocument().para.gvarSumIro0, 4);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(RichModeRuns, SplitTranslatedWordsRunPartByPart)
{
    SplitFixture f;
    f.config.setYakugoFlg(u"文中表示"_s);
    // A translated-word run over the split document also goes part by part, with no check run
    // first.
    f.w().cmdYakugo->click();
    EXPECT_EQ(f.w().gintRunKind, frmRichMode::RunYakugo);
    EXPECT_EQ(f.w().RichTextBox1.Text(), u"レジスタンス[resistance]と電圧[voltage]。\r\n電流[current]を測る。\r\n"_s);
    EXPECT_EQ(f.w().splitDocument().shownPart(), 1);
    EXPECT_TRUE(QFile::exists(Split_OutputFile(f.workFolder(), 2)));
    // The box shows part 1, so the occurrence list holds its three hits: レジスタンス, 電圧 and 電流.
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 3);
    EXPECT_FALSE(f.w().vaSpread1View->isHidden());
    EXPECT_EQ(f.w().cmbPara->count(), 2);
}

// --- the list events ---

struct CheckedFixture : WindowFixture {
    CheckedFixture()
    {
        // The terms sit at 0 (電圧), 3 (電流) and 6 (抵抗); the selection and sort tests below rely on
        // these starts.
        w().RichTextBox1.setText(u"電圧と電流。抵抗"_s);
        w().cmdIroWake->click();
    }
};

TEST(RichModeGridEvents, JumpSelectsTheOccurrence)
{
    CheckedFixture f;
    grid::GridModel &hits = f.w().vaSpread1;
    const int32_t r = rowOf(hits, u"電流"_s);
    ASSERT_GT(r, 0);
    // The signal is emitted directly, as the view would on a button press, so no widget has to be
    // shown.
    emit f.w().vaSpread1View->buttonClicked(col(hits, L::Shiyou), r);
    // 電流 starts after 電圧と, at 3, and is 2 characters long.
    EXPECT_EQ(f.w().RichTextBox1.SelStart(), 3);
    EXPECT_EQ(f.w().RichTextBox1.SelLength(), 2);
}

// "電圧と電流。" with its translated words listed (訳語非表示): the occurrence row of term, 0 when none.
int32_t translatedRow(WindowFixture &f, const QString &term)
{
    // 訳語非表示 is the display setting every translated-word run of these tests uses.
    f.config.setYakugoFlg(u"訳語非表示"_s);
    f.w().RichTextBox1.setText(u"電圧と電流。"_s);
    f.w().cmdYakugo->click();
    return rowOf(f.w().vaSpread1, term);
}

TEST(RichModeGridEvents, AdoptionMarksTheRowAndStoresPart1)
{
    WindowFixture f;
    const int32_t r = translatedRow(f, u"電流"_s);
    ASSERT_GT(r, 0);
    grid::GridModel &hits = f.w().vaSpread1;

    // Adoption both marks the row and stores part 1's lists, even though the document was never
    // split.
    emit f.w().vaSpread1View->buttonClicked(col(hits, L::Saiyou), r);
    EXPECT_EQ(hits.text(col(hits, L::YakugoKakunin), r), u"採用済"_s);
    grid::GridModel stored;
    // A fresh grid holds only what the file gives, so the mark found there proves it was written.
    ASSERT_TRUE(Split_LoadHits(stored, f.workFolder(), 1));
    EXPECT_EQ(stored.text(col(stored, L::YakugoKakunin), rowOf(stored, u"電流"_s)), u"採用済"_s);
    EXPECT_TRUE(QFile::exists(Split_TermsFile(f.workFolder(), 1)));
}

// An adoption that MedDRA.txt did not record was marked 採用済 without a word.
TEST(RichModeGridEvents, AnAdoptionNotRecordedLeavesTheRowAndSaysSo)
{
    WindowFixture f;
    const int32_t r = translatedRow(f, u"電流"_s);
    ASSERT_GT(r, 0);
    grid::GridModel &hits = f.w().vaSpread1;
    // The data folder cannot be made: a file stands where one of its folders would.
    const QString blocked = f.file(u"a-file"_s);
    QFile(blocked).open(QIODevice::WriteOnly);
    f.setIni("Path", "INSTPATH", blocked + u"/data"_s);
    // Questions from the run are cleared, so only the adoption's own message is counted.
    f.prompter.asked.clear();

    emit f.w().vaSpread1View->buttonClicked(col(hits, L::Saiyou), r);
    // The row keeps 未確認 when the word could not be recorded.
    EXPECT_EQ(hits.text(col(hits, L::YakugoKakunin), r), u"未確認"_s);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"採用した訳語をMedDRA.txtに書き込めませんでした。"_s);
}

TEST(RichModeGridEvents, ExplanationStartsTheDetailPagesOfTheRowsEntry)
{
    CheckedFixture f;
    // Each pass clears the recorded launches, so only that view's press is counted.
    for (grid::GridView *view : {f.w().vaSpread1View, f.w().vaSpread2View}) {
        grid::GridModel &grid = *view->grid();
        f.launcher.requests.clear();
        const int32_t r = rowOf(grid, u"電流"_s);
        ASSERT_GT(r, 0);
        emit view->buttonClicked(col(grid, L::KaisetuHyouji), r);
        ASSERT_EQ(f.launcher.requests.size(), 1u);
        // Either list gives the same argument list for 電流: the glossary path followed by the two
        // fixed values seen here.
        EXPECT_EQ(f.launcher.requests[0].arguments, (QStringList{glossary().path(), u"0000002"_s, u"0"_s}));
    }
}

TEST(RichModeGridEvents, UsedTermButtonOpensTheOccurrencesOfItsTerm)
{
    CheckedFixture f;
    std::vector<int32_t> opened;
    // The used-list opener is replaced by a recorder, so only the row passed to it is checked.
    lists(f.w()).showUsedList = [&opened](int32_t row) { opened.push_back(row); };
    grid::GridModel &terms = f.w().vaSpread2;
    emit f.w().vaSpread2View->buttonClicked(col(terms, L::Shiyou), 2);
    emit f.w().vaSpread2View->buttonClicked(col(terms, L::Shiyou), 1);
    // Rows reach the opener in press order, 2 and then 1.
    EXPECT_EQ(opened, (std::vector<int32_t>{2, 1}));
    // The current cell follows the last press: row 1, in the button's column.
    EXPECT_EQ(terms.currentRow(), 1);
    EXPECT_EQ(terms.currentCol(), col(terms, L::Shiyou));
}

// --- the occurrence list of one term, opened from the used-term list ---

// Presses the 使用箇所 button of the used-term row of term and lets the opened list fill itself.
frmUsedList *openUsedList(frmRichMode &w, const QString &term)
{
    const int32_t r = rowOf(w.vaSpread2, term);
    // A term with no row gives nullptr, which the callers reject with ASSERT_TRUE.
    if (r == 0) return nullptr;
    emit w.vaSpread2View->buttonClicked(col(w.vaSpread2, L::Shiyou), r);
    auto *list = w.findChild<frmUsedList *>();
    // Calling the timer handler directly fills the list at once instead of waiting for its timer
    // to fire.
    if (list) list->Timer1_Timer();
    return list;
}

QStringList columnOf(grid::GridModel &grid, ListColumn which)
{
    QStringList values;
    // Values come in row order, 1 to maxRows.
    for (int32_t r = 1; r <= grid.maxRows(); ++r) values << grid.value(col(grid, which), r);
    return values;
}

// The int64_t start value makes accumulate sum in 64 bits, so the per-part counts of int32_t
// cannot overflow.
int64_t total(const std::vector<int32_t> &counts) { return std::accumulate(counts.begin(), counts.end(), int64_t{0}); }

TEST(RichModeUsedList, UsedTermButtonListsTheTermAndItsWalkReplacesTheTicked)
{
    WindowFixture f;
    f.config.setZenHan(u"全角"_s);
    // レジスタンス occurs at 0 and again at 10, after レジスタンスと電圧。 (6 + 1 + 2 + 1 characters).
    f.w().RichTextBox1.setText(u"レジスタンスと電圧。レジスタンス"_s);
    f.w().cmdIroWake->click();

    QPointer<frmUsedList> list = openUsedList(f.w(), u"レジスタンス"_s);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    // The list is a child of the window, which is what lets findChild find it.
    EXPECT_EQ(list->parentWidget(), &f.w());
    EXPECT_EQ(columnOf(list->vaSpread1, L::HitYougo), (QStringList{u"レジスタンス"_s, u"レジスタンス"_s}));
    EXPECT_EQ(columnOf(list->vaSpread1, L::KaishiIchi), (QStringList{u"0"_s, u"10"_s}));

    // Another run of the window replaces the rows the list was filled from: the list closes.
    {
        // The list is closed by a deferred delete, which sendPostedEvents carries out at once so
        // the QPointer can be seen to be null.
        frmRichMode::RunGuard other(f.w());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.isNull());
        // Starting another run closes the list without touching the text.
        EXPECT_EQ(f.w().RichTextBox1.Text(), u"レジスタンスと電圧。レジスタンス"_s);
    }

    list = openUsedList(f.w(), u"レジスタンス"_s);
    ASSERT_TRUE(list);
    // Row 2 is the occurrence at 10; setting its SagyouTaishou cell to 0 unticks it, so the walk
    // replaces only the one at 0.
    list->vaSpread1.setValue(col(list->vaSpread1, L::SagyouTaishou), 2, u"0"_s);
    list->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(f.w().RichTextBox1.Text(), u"抵抗と電圧。レジスタンス"_s);
    EXPECT_FALSE(f.w().isRunning());
    // After the walk no run is left open and the window's Command1 is disabled.
    EXPECT_FALSE(f.w().Command1->isEnabled());
    EXPECT_GT(rowOf(f.w().vaSpread2, u"抵抗"_s), 0);
    // The used-term list now holds both the new 抵抗 and the レジスタンス still in the text.
    EXPECT_GT(rowOf(f.w().vaSpread2, u"レジスタンス"_s), 0);
    // The changed lists are stored as after any list edit.
    grid::GridModel stored;
    ASSERT_TRUE(Split_LoadHits(stored, f.workFolder(), 1));
    EXPECT_GT(rowOf(stored, u"抵抗"_s), 0);
    EXPECT_TRUE(f.prompter.asked.empty());
}

// The list of one term stayed open over a translated-word run, and its 逐語置換 then wrote the empty
// notations of the new rows over every occurrence: a run of the window now closes the list.
TEST(RichModeUsedList, ATranslatedWordRunClosesTheListAndItsWalkCannotDeleteTheTerm)
{
    // Each display mode gets a fresh window and its own check before the translated-word run.
    for (const QString &mode : {u"訳語非表示"_s, u"段落表示"_s, u"文中表示"_s}) {
        SCOPED_TRACE(mode.toStdString());
        WindowFixture f;
        f.config.setZenHan(u"全角"_s);
        f.w().RichTextBox1.setText(u"レジスタンスと電圧。レジスタンス"_s);
        f.w().cmdIroWake->click();
        QPointer<frmUsedList> list = openUsedList(f.w(), u"レジスタンス"_s);
        ASSERT_TRUE(list);

        f.config.setYakugoFlg(mode);
        QTest::mouseClick(f.w().cmdYakugo, Qt::LeftButton);
        const QString translated = f.w().RichTextBox1.Text();
        // The term must still be in the text after the run, or a walk could not delete it and the
        // test would prove nothing.
        ASSERT_TRUE(translated.contains(u"レジスタンス"_s));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The branch runs only when the run left the list alive; its walk is then pressed, so any
        // harm it does shows in the text compared below.
        if (list) {
            list->show();
            QTest::mouseClick(list->Command1, Qt::LeftButton);
        }
        EXPECT_TRUE(list.isNull());
        EXPECT_EQ(f.w().RichTextBox1.Text(), translated);
    }
}

TEST(RichModeUsedList, AWalkOverAShownPartStoresItAndTheNextUnificationCountsItsMoves)
{
    SplitFixture f;
    f.w().cmdIroWake->click();
    ASSERT_EQ(f.w().splitDocument().shownPart(), 1);
    // A copy of the state before the walk, for comparing the sums after it.
    const ParaState before = f.w().splitDocument().para;
    ASSERT_TRUE(before.gvarSumIro0.has_value());

    QPointer<frmUsedList> list = openUsedList(f.w(), u"レジスタンス"_s);
    ASSERT_TRUE(list);
    // Part 1 holds one レジスタンス; the second is in part 2, outside the box.
    ASSERT_EQ(list->vaSpread1.maxRows(), 1);
    list->Command1->click();
    EXPECT_EQ(f.w().RichTextBox1.Text(), u"抵抗と電圧。\r\n電流を測る。\r\n"_s);

    const ParaState &para = f.w().splitDocument().para;
    // The walk's one replacement is added to the class 0 sum at once.
    EXPECT_EQ(*para.gvarSumIro0, *before.gvarSumIro0 + 1);
    // For each class, the per-part counts must add up to the stored sum; value_or(-1) makes an
    // empty sum fail against any total.
    const std::array<std::pair<const char *, std::pair<const std::vector<int32_t> *, const std::optional<int64_t> *>>,
                     4>
        classes{{{"class 0", {&para.glngPartIro0, &para.gvarSumIro0}},
                 {"class 1", {&para.glngPartIro1, &para.gvarSumIro1}},
                 {"class 2", {&para.glngPartIro2, &para.gvarSumIro2}},
                 {"class 3", {&para.glngPartIro3, &para.glngSumIro3}}}};
    for (const auto &[name, counts] : classes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(total(*counts.first), counts.second->value_or(-1));
    }

    // The part's text and lists on disk are the walk's.
    richtext::RichTextBox part1;
    // Part 1 is read back from its output file t1.rtf, written after the walk.
    ASSERT_TRUE(part1.LoadFile(Split_OutputFile(f.workFolder(), 1)));
    EXPECT_EQ(part1.Text(), u"抵抗と電圧。\r\n電流を測る。\r\n"_s);
    grid::GridModel stored;
    ASSERT_TRUE(Split_LoadHits(stored, f.workFolder(), 1));
    EXPECT_GT(rowOf(stored, u"抵抗"_s), 0);
    EXPECT_EQ(rowOf(stored, u"レジスタンス"_s), 0);

    // Unification over parts replaces part 2's occurrence and sums the parts anew: both moves count.
    f.w().cmdIkatu->click();
    EXPECT_EQ(*f.w().splitDocument().para.gvarSumIro0, *before.gvarSumIro0 + 2);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(RichModeGridEvents, HeaderClicksSortDescendingFirstAndDataRowsNothing)
{
    CheckedFixture f;
    grid::GridModel &hits = f.w().vaSpread1;
    // Collects the KaishiIchi column as ints in row order.
    const auto starts = [&hits] {
        std::vector<int> values;
        for (int32_t r = 1; r <= hits.maxRows(); ++r) values.push_back(hits.value(col(hits, L::KaishiIchi), r).toInt());
        return values;
    };
    // Row 0 is the header: the first click sorts descending, so the starts 0, 3, 6 become 6, 3, 0.
    emit f.w().vaSpread1View->cellClicked(col(hits, L::Shiyou), 0);
    EXPECT_EQ(starts(), (std::vector<int>{6, 3, 0}));
    // A click on data row 1 leaves the order as it is.
    emit f.w().vaSpread1View->cellClicked(col(hits, L::Shiyou), 1);
    EXPECT_EQ(starts(), (std::vector<int>{6, 3, 0}));
    // A second header click turns the order ascending.
    emit f.w().vaSpread1View->cellClicked(col(hits, L::Shiyou), 0);
    EXPECT_EQ(starts(), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(f.services.gintSortOrder, 1);
    EXPECT_FALSE(QFile::exists(Split_HitsFile(f.workFolder(), 1)));  // a sort stores nothing
}

TEST(RichModeGridEvents, AChangeStoresTheListsOfTheShownPart)
{
    CheckedFixture f;
    // Any finished edit stores both lists of the shown part, here part 1 of an unsplit document.
    emit f.w().vaSpread2View->editFinished(1, 1);
    EXPECT_TRUE(QFile::exists(Split_HitsFile(f.workFolder(), 1)));
    EXPECT_TRUE(QFile::exists(Split_TermsFile(f.workFolder(), 1)));
    EXPECT_EQ(lists(f.w()).currentPart(), 1);
}

TEST(RichModeGridEvents, ACandidateChoiceStepsTheRowAndStoresItOnce)
{
    CheckedFixture f;
    grid::GridModel &terms = f.w().vaSpread2;
    // A used-term row whose candidate cell lists two entries, as the engine fills it for a homograph.
    const int32_t r = 1;
    const int32_t kouho = col(terms, L::KouhoSentaku);
    terms.setCellType(kouho, r, grid::CellType::Combo);
    terms.setComboEditable(kouho, r, true);
    // The combo items and the KikakuNo and HyoukiNo lists line up by index: entry 1 is [機械] 電位差,
    // 機械 and 0000009.
    terms.setComboItemList(kouho, r, {u"[電気] 電圧"_s, u"[機械] 電位差"_s});
    for (ListColumn c : {L::KikakuNo, L::HyoukiNo}) {
        terms.setCellType(col(terms, c), r, grid::CellType::Combo);
        terms.setComboItemList(col(terms, c), r,
                               c == L::KikakuNo ? QStringList{u"電気"_s, u"機械"_s}
                                                : QStringList{u"0000001"_s, u"0000009"_s});
    }
    // The cell value is set to the chosen index first, as the view would before it reports the
    // choice.
    terms.setValue(kouho, r, u"1"_s);

    emit f.w().vaSpread2View->comboSelected(kouho, r, 1);
    // Choice 1 fills the cell with its term and the row with the field and number at the same
    // index.
    EXPECT_EQ(terms.text(kouho, r), u"電位差"_s);
    EXPECT_EQ(terms.text(col(terms, L::Bunya), r), u"機械"_s);
    EXPECT_EQ(terms.text(col(terms, L::HyoukiNo), r), u"0000009"_s);
    grid::GridModel stored;
    // The choice is stored at once, in the terms file of part 1.
    ASSERT_TRUE(Split_LoadTerms(stored, f.workFolder(), 1));
    EXPECT_EQ(stored.text(kouho, r), u"電位差"_s);

    // The change the view reports right after the choice does not write the files again.
    ASSERT_TRUE(QFile::remove(Split_TermsFile(f.workFolder(), 1)));
    emit f.w().vaSpread2View->editFinished(kouho, r);
    EXPECT_FALSE(QFile::exists(Split_TermsFile(f.workFolder(), 1)));
    emit f.w().vaSpread2View->editFinished(kouho, r);
    EXPECT_TRUE(QFile::exists(Split_TermsFile(f.workFolder(), 1)));
}

// --- the menus ---

TEST(RichModeMenus, ColourCancelChangesNothingAndAChoiceIsKept)
{
    WindowFixture f;
    f.w().RichTextBox1.setText(u"abcdef"_s);
    f.w().RichTextBox1.select(0, 3);
    std::vector<QColor> offered;
    std::optional<QColor> answer;
    // The colour dialog is replaced by a recorder that offers nothing, a cancel, until answer is
    // set.
    menus(f.w()).chooseColour = [&](const QColor &initial) {
        offered.push_back(initial);
        return answer;
    };
    menus(f.w()).mnuColor->trigger();  // cancelled
    EXPECT_EQ(f.w().RichTextBox1.SelColor(), QColor(Qt::black));
    answer = QColor(255, 0, 0);
    menus(f.w()).mnuColor->trigger();
    EXPECT_EQ(f.w().RichTextBox1.SelColor(), QColor(255, 0, 0));
    answer.reset();
    menus(f.w()).mnuColor->trigger();  // cancelled again: still red
    EXPECT_EQ(f.w().RichTextBox1.SelColor(), QColor(255, 0, 0));
    // Each offer starts from the selection's current colour: black twice, then the red just
    // chosen.
    EXPECT_EQ(offered, (std::vector<QColor>{QColor(Qt::black), QColor(Qt::black), QColor(255, 0, 0)}));
}

TEST(RichModeMenus, BoldOnAPartlyBoldSelectionMakesItAllBold)
{
    WindowFixture f;
    richtext::RichTextBox &box = f.w().RichTextBox1;
    box.setText(u"abcdef"_s);
    // Only ab is bold when the 4-character selection abcd is toggled.
    box.select(0, 2);
    box.setSelBold(true);
    box.select(0, 4);
    // On a mixed selection the first toggle makes all of it bold, the second clears it.
    menus(f.w()).mnuBold->trigger();
    EXPECT_EQ(box.SelBold(), true);
    menus(f.w()).mnuBold->trigger();
    EXPECT_EQ(box.SelBold(), false);
    menus(f.w()).mnuUnderline->trigger();
    EXPECT_EQ(box.SelUnderline(), true);
    menus(f.w()).mnuItalic->trigger();
    EXPECT_EQ(box.SelItalic(), true);
    // The strikethrough entry exists but stays hidden.
    EXPECT_FALSE(menus(f.w()).mnuStrikethru->isVisible());
}

TEST(RichModeMenus, FormatRemovalKeepsBoldAndItalicOnlyWithHitWithFont)
{
    // Each setting gets a fresh window whose text is fully bold, italic, underlined and red.
    for (const bool hitWithFont : {true, false}) {
        SCOPED_TRACE(hitWithFont ? "HITWITHFONT TRUE" : "HITWITHFONT FALSE");
        WindowFixture f;
        f.config.setHitWithFont(hitWithFont ? u"TRUE"_s : u"FALSE"_s);
        richtext::RichTextBox &box = f.w().RichTextBox1;
        box.setText(u"abc"_s);
        box.select(0, 3);
        box.setSelBold(true);
        box.setSelItalic(true);
        box.setSelUnderline(true);
        box.setSelColor(QColor(255, 0, 0));
        menus(f.w()).mnuDelFont->trigger();
        // Colour and underline go in both cases; bold and italic stay only when HITWITHFONT is
        // TRUE.
        EXPECT_EQ(box.SelColor(), QColor(Qt::black));
        EXPECT_EQ(box.SelUnderline(), false);
        EXPECT_EQ(box.SelBold(), hitWithFont);
        EXPECT_EQ(box.SelItalic(), hitWithFont);
    }
}

TEST(RichModeMenus, ToolsStartWhatTheInstallFolderHolds)
{
    WindowFixture f;
    const QString install = f.config.gstrInstDir();
    // Only DictMerge and the template are created; DictBuild and DictAdmin stay absent.
    QDir().mkpath(install);
    {
        QFile program(install + u"DictMerge"_s);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // The owner execute bit lets the file count as a program that can be started.
        program.setPermissions(program.permissions() | QFile::ExeOwner);
        QFile page(install + u"辞書新規作成.XLS"_s);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    // Entries 0 to 3 are the template, DictBuild, DictMerge and DictAdmin, so the two present
    // files give the two requests in that order.
    for (int i = 0; i < 4; ++i) menus(f.w()).mnuDicMent[i]->trigger();
    ASSERT_EQ(f.launcher.requests.size(), 2u);
    EXPECT_EQ(f.launcher.requests[0].kind, host::RecordingLauncher::Kind::OpenUrl);
    EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(install + u"辞書新規作成.XLS"_s));
    EXPECT_EQ(f.launcher.requests[1].kind, host::RecordingLauncher::Kind::Detached);
    EXPECT_EQ(f.launcher.requests[1].program, install + u"DictMerge"_s);
    EXPECT_TRUE(f.launcher.requests[1].arguments.isEmpty());
    // DictBuild and DictAdmin are missing: their entries said nothing.
    ASSERT_EQ(f.prompter.asked.size(), 2u);
    EXPECT_EQ(f.prompter.asked[0].text, u"プログラムを起動できませんでした。\n"_s + install + u"DictBuild"_s);
    EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
    EXPECT_EQ(f.prompter.asked[1].text, u"プログラムを起動できませんでした。\n"_s + install + u"DictAdmin"_s);
    // The desktop has no program for the template: its opener ends with an error.
    ASSERT_TRUE(f.launcher.finishOpen(false));
    ASSERT_EQ(f.prompter.asked.size(), 3u);
    EXPECT_EQ(f.prompter.asked[2].text, u"ファイルを開けませんでした。\n"_s + install + u"辞書新規作成.XLS"_s);
    EXPECT_EQ(f.prompter.asked[2].icon, host::Icon::Error);
}

TEST(RichModeMenus, DictionaryEntriesStartTheBuiltProgramsAndOpenTheTemplate)
{
    WindowFixture f;
    // The program folder of the build, which holds DictBuild, DictMerge, DictAdmin and the template beside TermaQV5.
    const QString bin = qEnvironmentVariable("TERMA_BIN_DIR") + u'/';
    f.config.startUp(bin);
    // Entry 3 is triggered before entry 2, so requests follow trigger order: DictAdmin lands at
    // index 2 and DictMerge at 3.
    menus(f.w()).mnuDicMent[0]->trigger();
    menus(f.w()).mnuDicMent[1]->trigger();
    menus(f.w()).mnuDicMent[3]->trigger();
    menus(f.w()).mnuDicMent[2]->trigger();
    ASSERT_EQ(f.launcher.requests.size(), 4u);
    EXPECT_EQ(f.launcher.requests[3].kind, host::RecordingLauncher::Kind::Detached);
    EXPECT_EQ(f.launcher.requests[3].program, bin + u"DictMerge"_s);
    EXPECT_TRUE(f.launcher.requests[3].arguments.isEmpty());
    EXPECT_EQ(f.launcher.requests[0].kind, host::RecordingLauncher::Kind::OpenUrl);
    EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(bin + u"辞書新規作成.XLS"_s));
    EXPECT_EQ(f.launcher.requests[1].kind, host::RecordingLauncher::Kind::Detached);
    EXPECT_EQ(f.launcher.requests[1].program, bin + u"DictBuild"_s);
    EXPECT_TRUE(f.launcher.requests[1].arguments.isEmpty());
    // QV5辞書管理 starts DictAdmin.
    EXPECT_EQ(f.launcher.requests[2].kind, host::RecordingLauncher::Kind::Detached);
    EXPECT_EQ(f.launcher.requests[2].program, bin + u"DictAdmin"_s);
    EXPECT_TRUE(f.launcher.requests[2].arguments.isEmpty());
}

TEST(RichModeMenus, HelpOpensThePageOfTheInstallFolder)
{
    WindowFixture f;
    menus(f.w()).mnuHelp->trigger();
    // With no page file present the entry launches nothing.
    EXPECT_TRUE(f.launcher.requests.empty());  // no page installed: nothing
    const QString page = f.config.gstrInstDir() + u"help/qv5_ope03.htm"_s;
    QDir().mkpath(f.config.gstrInstDir() + u"help"_s);
    // An empty file at help/qv5_ope03.htm under the install folder is enough for the entry to open
    // it.
    QFile(page).open(QIODevice::WriteOnly);
    menus(f.w()).mnuHelp->trigger();
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_EQ(f.launcher.requests[0].url, QUrl::fromLocalFile(page));
}

TEST(RichModeMenus, AboutWaitsAndThenShowsTheUsedTermList)
{
    WindowFixture f;
    f.w().vaSpread1View->show();
    f.w().vaSpread2View->hide();
    // A zero-delay timer fires only once an event loop runs; finish(0) is done by the time trigger
    // returns, so the entry waits in such a loop for the program to end.
    QTimer::singleShot(0, [&f] { f.launcher.finish(0); });
    menus(f.w()).mnuAbout->trigger();
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_EQ(f.launcher.requests[0].program, f.config.gstrInstDir() + u"AboutQV5"_s);
    // No launch is left pending once the entry returns.
    EXPECT_EQ(f.launcher.pendingCount(), 0u);
    EXPECT_TRUE(f.w().vaSpread1View->isHidden());
    // Once the program has ended the entry shows the used-term list and hides the occurrence list.
    EXPECT_FALSE(f.w().vaSpread2View->isHidden());
}

TEST(RichModeMenus, StatisticsAndOptionsOpenModally)
{
    WindowFixture f;
    std::vector<std::string> shown;
    // showModal is replaced so the dialogs are recorded by class name instead of run.
    menus(f.w()).showModal = [&shown](QDialog &dialog) { shown.push_back(dialog.metaObject()->className()); };
    menus(f.w()).mnuTokeHit->trigger();
    menus(f.w()).mnuTokeYaku->trigger();
    menus(f.w()).mnuOption->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{"frmToke", "frmToke2", "frmOption"}));
}

TEST(RichModeMenus, OptionsOkRefreshesTheLabelsAndHidesThePartChooser)
{
    WindowFixture f;
    f.w().cmbPara->show();
    f.config.setJE(u"英語"_s);
    f.config.setHitModeE(u"Ｂ方式"_s);
    f.config.setYakugoFlg(u"置換表示"_s);
    f.config.setDevStrLen(12000);
    // The config is changed first and then applied, as the options dialog's OK would.
    menus(f.w()).onOptionsApplied(f.config);
    EXPECT_EQ(f.w().Label2->text(), u"英語"_s);
    EXPECT_EQ(f.w().Label3->text(), u"Ｂ方式"_s);
    EXPECT_EQ(f.w().Label4->text(), u"置換表示"_s);
    // A DevStrLen of 12000 shows as 大きく分割 in Label5.
    EXPECT_EQ(f.w().Label5->text(), u"大きく分割"_s);
    EXPECT_TRUE(f.w().cmbPara->isHidden());
}

TEST(RichModeMenus, MenuBarOrder)
{
    WindowFixture f;
    QStringList titles;
    for (QAction *action : f.w().menuBar()->actions()) titles << action->text();
    // The titles are compared as they stand, half-width katakana and mnemonics included.
    EXPECT_EQ(titles, (QStringList{u"ﾌｧｲﾙ(&F)"_s, u"表示(&V)"_s, u"書式(&O)"_s, u"統計表示(&S)"_s, u"ﾂｰﾙ(&T)"_s,
                                   u"ﾍﾙﾌﾟ(&H)"_s}));
}

// --- the walk-through on the bundled sample ---

// Occurrence rows whose place in text does not read their ﾋｯﾄ用語.
int misplaced(grid::GridModel &hits, const QString &text)
{
    int wrong = 0;
    for (int32_t r = 1; r <= hits.maxRows(); ++r) {
        const int start = hits.value(col(hits, L::KaishiIchi), r).toInt();
        const int length = hits.value(col(hits, L::YougoNagasa), r).toInt();
        // A row is wrong when the characters at its start and length differ from its hit word; the
        // comparison adds 1 or 0.
        wrong += text.mid(start, length) != hits.value(col(hits, L::HitYougo), r);
    }
    return wrong;
}

TEST(RichModeWalkThrough, CheckChooseUnifyTranslateAndSaveTheSample)
{
    Program p;
    const QString dictionary = p.file(u"sample.qv5"_s);
    // The dictionary is built fresh and its path written to the ini before the window is made.
    ASSERT_TRUE(testsupport::buildSampleDictionary(dictionary));
    p.setIni("DIC", "DICNAME", dictionary);
    p.setIni("BUNKATU", "DEVSTRLEN", u"1"_s);
    p.config.setZenHan(u"全角"_s);
    frmRichMode w(p.services);
    // The pump does nothing, so no events are processed in the middle of the runs.
    w.pump = [] {};
    p.fileDialog.answers = {testsupport::sampleFile("sample_ja.txt")};
    // The file dialog's queued answer opens the bundled sample.
    ASSERT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Done);

    w.cmdIroWake->click();
    grid::GridModel &hits = w.vaSpread1;
    grid::GridModel &terms = w.vaSpread2;
    int32_t targets = 0;
    // The check must leave at least one row ticked for work, or the unification below would prove
    // nothing.
    for (int32_t r = 1; r <= hits.maxRows(); ++r) targets += hits.value(col(hits, L::SagyouTaishou), r) == u"1";
    ASSERT_GT(targets, 0);
    // The user picks the second candidate wherever a term offers several.
    const int32_t kouho = col(terms, L::KouhoSentaku);
    // Every term with more than one candidate item gets its second chosen, as a user would through
    // the view.
    for (int32_t r = 1; r <= terms.maxRows(); ++r) {
        if (terms.format(kouho, r).items.size() > 1) {
            terms.setValue(kouho, r, u"1"_s);
            emit w.vaSpread2View->comboSelected(kouho, r, 1);
        }
    }

    w.cmdIkatu->click();
    const QString unified = w.RichTextBox1.Text();
    // After unification every row's start and length still read its hit word in the new text.
    EXPECT_EQ(misplaced(hits, unified), 0);
    for (int32_t r = 1; r <= hits.maxRows(); ++r) ASSERT_NE(hits.value(col(hits, L::SagyouTaishou), r), u"1"_s) << r;
    EXPECT_TRUE(p.prompter.asked.empty());
    // A second unification finds no ticked row and leaves the text as it was.
    w.cmdIkatu->click();  // nothing is left to replace
    EXPECT_EQ(w.RichTextBox1.Text(), unified);

    p.config.setYakugoFlg(u"文中表示"_s);
    w.cmdYakugo->click();
    const QString translated = w.RichTextBox1.Text();
    EXPECT_GT(translated.size(), unified.size());
    // The occurrence list has one row per hit the engine counted.
    EXPECT_EQ(w.vaSpread1.maxRows(), p.engine.glngHitCount);

    const QString saved = p.file(u"translated.rtf"_s);
    p.fileDialog.answers = {saved};
    // The text is saved as RTF and the same file opened again; the text must come back unchanged.
    ASSERT_EQ(w.mnuSave_Click(), frmRichMode::FileStep::Done);
    p.fileDialog.answers = {saved};
    ASSERT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Done);
    EXPECT_EQ(w.RichTextBox1.Text(), translated);
}

// --- the list buttons pressed by the user ---

// The window after a run over "電圧と電流。抵抗", shown; 電流 is the row every case presses.
struct ShownFixture : WindowFixture {
    explicit ShownFixture(bool translate)
    {
        // 訳語非表示 with a translated-word run, otherwise the check, both over the same text.
        if (translate) config.setYakugoFlg(u"訳語非表示"_s);
        w().RichTextBox1.setText(u"電圧と電流。抵抗"_s);
        (translate ? w().cmdYakugo : w().cmdIroWake)->click();
        // The window is shown and its events processed, so presses reach a laid-out, visible view.
        w().show();
        QApplication::processEvents();
        // The caret goes to 0, so a selection of 3 and 2 can only come from the press.
        w().RichTextBox1.select(0, 0);
    }
};

TEST(RichModeGridPresses, EveryListButtonAnswersAClickAndSpace)
{
    // Both 解説 cases expect this argument list for 電流.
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
             EXPECT_EQ(f.w().vaSpread1.text(col(f.w().vaSpread1, L::YakugoKakunin), row), u"採用済"_s);
         }},
        {"詳細 opens the term's occurrences", false, true, L::Shiyou,
         [](ShownFixture &f, int32_t) {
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
    // Every press kind meets every case, each with a new window, so launches and lists never carry
    // over between combinations.
    for (const testsupport::GridPress &p : testsupport::kGridPresses) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << p.name << ": " << c.name);
            ShownFixture f(c.translate);
            grid::GridView &view = *(c.termList ? f.w().vaSpread2View : f.w().vaSpread1View);
            const int32_t r = rowOf(*view.grid(), u"電流"_s);
            ASSERT_GT(r, 0);
            // The press kind's own function delivers its input to the button cell of 電流's row.
            p.press(view, col(*view.grid(), c.button), r);
            c.expect(f, r);
        }
    }
}

TEST(RichModeGridPresses, TheOccurrencesOfOneTermAnswerAClickAndSpace)
{
    for (const testsupport::GridPress &p : testsupport::kGridPresses) {
        SCOPED_TRACE(p.name);
        ShownFixture f(false);
        grid::GridModel &terms = f.w().vaSpread2;
        // The button of the used-term 電流 row opens the occurrences of that term.
        p.press(*f.w().vaSpread2View, col(terms, L::Shiyou), rowOf(terms, u"電流"_s));
        QPointer<frmUsedList> list = f.w().findChild<frmUsedList *>();
        ASSERT_TRUE(list);
        list->Timer1_Timer();
        // 電流 occurs once in the text, so the list has one row.
        ASSERT_EQ(list->vaSpread1.maxRows(), 1);

        p.press(*list->vaSpread1View, col(list->vaSpread1, L::Shiyou), 1);
        EXPECT_EQ(f.w().RichTextBox1.SelStart(), 3) << "確認 selects the occurrence";
        EXPECT_EQ(f.w().RichTextBox1.SelLength(), 2);

        // Earlier requests are cleared, so only the 解説 press is counted.
        f.launcher.requests.clear();
        p.press(*list->vaSpread1View, col(list->vaSpread1, L::KaisetuHyouji), 1);
        ASSERT_EQ(f.launcher.requests.size(), 1u);
        EXPECT_EQ(f.launcher.requests[0].arguments, (QStringList{glossary().path(), u"0000002"_s, u"0"_s}));
        delete list.data();
    }
}

}  // namespace
