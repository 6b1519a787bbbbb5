// Unification: the replacements in ascending position with the running shift, targets and non-targets,
// the choices of the used-term list, a second run, stopping, places the user edited, and the run over
// parts with its stop question, part files and counters.
#include "main/textwin/tests/runs_fixture.h"

#include "common/mdlSpr.h"
#include "main/engine/qbColor.h"
#include "main/textwin/ikatuRun.h"

#include <QRegularExpression>

namespace {

using namespace runs_test;

// Builds a fresh IkatuRun over the fixture's engine, prompter, box, both grids and window on every
// call, so a second run in one test starts new but sees the text and lists the first run left.
IkatuRun ikatuOf(RunFixture &f) { return IkatuRun(f.engine, f.prompter, f.box, f.vaSpread1, f.vaSpread2, f.window); }

// The message expected when exactly one place was skipped.
const QString kSkipped1 = u"1 箇所は文書が変更されていたため置換しませんでした。"_s;

// --- positions and shifts over hand-made rows ---

struct Occurrence {
    int start;
    const char16_t *hit;
    const char16_t *notation;
    const char16_t *target;  // 作業対象
    const char16_t *irowakeId;
};

// Writes one row per Occurrence in the order given; YougoNagasa is taken from the hit's own
// length, so each row's range matches its HitYougo. KouhoSentaku is made an edit cell before its
// text is set.
void setRows(grid::GridModel &grid, const std::vector<Occurrence> &rows)
{
    grid.setMaxRows(static_cast<int32_t>(rows.size()));
    const ListCols c(grid);
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        const Occurrence &o = rows[static_cast<std::size_t>(r - 1)];
        const QString hit = QString::fromUtf16(o.hit);
        grid.setValue(c[L::HitYougo], r, hit);
        grid.setValue(c[L::KaishiIchi], r, QString::number(o.start));
        grid.setValue(c[L::YougoNagasa], r, QString::number(hit.size()));
        Spr_SetCellType(grid, c[L::KouhoSentaku], r, SprTypeEdit);
        grid.setText(c[L::KouhoSentaku], r, QString::fromUtf16(o.notation));
        grid.setValue(c[L::SagyouTaishou], r, QString::fromUtf16(o.target));
        grid.setValue(c[L::IrowakeId], r, QString::fromUtf16(o.irowakeId));
    }
}

// 40 characters with "abc" at 10, "xy" at 20 and "wxyz" at 30.
QString handText()
{
    // Each replace puts in as many characters as it takes out, so the text stays 40 long and the
    // places 10, 20 and 30 hold.
    QString text(40, u'・');
    text.replace(10, 3, u"abc"_s);
    text.replace(20, 2, u"xy"_s);
    text.replace(30, 4, u"wxyz"_s);
    return text;
}

TEST(Ikatu1, ReplacesTargetsInAscendingPositionAndMovesTheOthers)
{
    const struct {
        const char *name;
        std::vector<Occurrence> rows;                       // listed out of text order: the run sorts by position
        std::vector<std::pair<int, QString>> expectedText;  // what stands where afterwards
        std::vector<Row> expectedRows;
        int32_t replaced;  // occurrences moved to class 0
    } cases[] = {
        {"3 chars to 5 at 10 (+2), a non-target at 20 moves to 22, 4 chars to 2 at 30 lands at 32",
         {{30, u"wxyz", u"QR", u"1", u"3"}, {20, u"xy", u"ZZZ", u"0", u"1"}, {10, u"abc", u"ABCDE", u"1", u"1"}},
         {{10, u"ABCDE"_s}, {22, u"xy"_s}, {32, u"QR"_s}},
         {{u"ABCDE"_s, 10, 5}, {u"xy"_s, 22, 2}, {u"QR"_s, 32, 2}},
         2},
        {"作業対象 empty or \"0\": nothing is replaced, nothing moves",
         {{10, u"abc", u"ABCDE", u"", u"1"}, {30, u"wxyz", u"QR", u"0", u"2"}},
         {{10, u"abc"_s}, {30, u"wxyz"_s}},
         {{u"abc"_s, 10, 3}, {u"wxyz"_s, 30, 4}},
         0},
        {"a notation with markup counts its plain characters only",
         {{10, u"abc", u"H<sub>2</sub>O", u"1", u"2"}, {20, u"xy", u"ZZZ", u"", u"1"}},
         {{10, u"H2O"_s}, {20, u"xy"_s}},
         {{u"H2O"_s, 10, 3}, {u"xy"_s, 20, 2}},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        f.box.setText(handText());
        setRows(f.vaSpread1, c.rows);
        // The three colour counters start at 1.
        f.engine.glngIroCount1 = f.engine.glngIroCount2 = f.engine.glngIroCount3 = 1;

        ikatuOf(f).Ikatu1();

        const QString text = f.box.Text();
        // Only the listed spans are checked, each read at its position for the expected string's
        // length.
        for (const auto &[at, expected] : c.expectedText) EXPECT_EQ(text.mid(at, expected.size()), expected) << at;
        EXPECT_EQ(rowsOf(f.vaSpread1), c.expectedRows);
        // In the first case two targets move to class 0; the non-target at 20 is not counted.
        EXPECT_EQ(f.engine.glngIroCount0, c.replaced);
        // The shift is the net growth of the text: in the first case +2 at 10 and −2 at 30 cancel
        // to 0, and H2O replaces abc at the same length.
        EXPECT_EQ(f.engine.glngHitShift, text.size() - 40);
        EXPECT_TRUE(f.prompter.asked.empty());
        // After the run the box's selection is back at start 0, length 0.
        EXPECT_EQ(f.box.SelStart(), 0);
        EXPECT_EQ(f.box.SelLength(), 0);
    }
}

// --- after a term check ---

const QString kDocument = u"レジスタンスと電圧。\r\nコンピューターの電流とレジスタンス。"_s;

// The term row of a matched text in the used-term list.
int32_t termRow(grid::GridModel &terms, const QString &hit)
{
    // Returns the first term row whose HitYougo equals hit, or 0, which the callers reject with
    // ASSERT_GT.
    const ListCols c(terms);
    for (int32_t r = 1; r <= terms.maxRows(); ++r) {
        if (terms.value(c[L::HitYougo], r) == hit) return r;
    }
    return 0;
}

TEST(Ikatu1, AppliesTheChoicesOfTheUsedTermList)
{
    const struct {
        const char *name;
        const char16_t *notChosen;  // term whose 作業対象 the user unticks, or nullptr
        QString text;
        std::vector<Row> rows;
    } cases[] = {
        {"every term chosen",
         nullptr,
         u"抵抗と電圧。\r\nコンピュータの電流と抵抗。"_s,
         {{u"抵抗"_s, 0, 2}, {u"電圧"_s, 3, 2}, {u"コンピュータ"_s, 8, 6}, {u"電流"_s, 15, 2}, {u"抵抗"_s, 18, 2}}},
        {"コンピューター left: it only moves",
         u"コンピューター",
         u"抵抗と電圧。\r\nコンピューターの電流と抵抗。"_s,
         {{u"抵抗"_s, 0, 2}, {u"電圧"_s, 3, 2}, {u"コンピューター"_s, 8, 7}, {u"電流"_s, 16, 2}, {u"抵抗"_s, 19, 2}}},
        {"レジスタンス left: both stay",
         u"レジスタンス",
         u"レジスタンスと電圧。\r\nコンピュータの電流とレジスタンス。"_s,
         {{u"レジスタンス"_s, 0, 6},
          {u"電圧"_s, 7, 2},
          {u"コンピュータ"_s, 12, 6},
          {u"電流"_s, 19, 2},
          {u"レジスタンス"_s, 22, 6}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        // Sets the colour for replaced text; the checks below expect QBColor(12) and underline on
        // the unified text.
        f.config.setClrOkikae(u"赤"_s);
        f.box.setText(kDocument);
        // The check before the run yields the 3 class-2 occurrences that the assertion requires:
        // レジスタンス twice and コンピューター once.
        f.check();
        ASSERT_EQ(f.engine.glngIroCount2, 3);
        if (c.notChosen) {
            const int32_t r = termRow(f.vaSpread2, QString::fromUtf16(c.notChosen));
            ASSERT_GT(r, 0);
            // A "0" in the term row's 作業対象 keeps every occurrence of that term out of the run.
            f.vaSpread2.setValue(Spr_FindCol(f.vaSpread2, u"作業対象"_s), r, u"0"_s);
        }

        ikatuOf(f).Ikatu1();

        EXPECT_EQ(f.box.Text(), c.text);
        EXPECT_EQ(rowsOf(f.vaSpread1), c.rows);
        EXPECT_TRUE(misplaced(f.vaSpread1, f.box.Text()).empty());
        // Whatever was chosen, the five occurrences are all counted between class 0 and class 2.
        EXPECT_EQ(f.engine.glngIroCount0 + f.engine.glngIroCount2, 5);
        // The unified text in the unified style, the text around it as it was.
        const int unifiedAt = c.rows[0].hit == u"抵抗" ? 0 : c.rows[2].start;
        // f.at selects the span, and SelUnderline on the next line reads that same selection.
        EXPECT_EQ(f.at(unifiedAt, 2).SelColor(), QBColor(12));
        EXPECT_EQ(f.box.SelUnderline(), true);
        // The first 電 is 電圧, which keeps the first of the configured colours.
        EXPECT_EQ(f.at(c.text.indexOf(u'電'), 2).SelColor(), QBColor(f.config.gintClrIrowake()[0]));

        // The used-term list was rebuilt: replaced occurrences are class 0 without a candidate.
        const ListCols t(f.vaSpread2);
        int32_t occurrences = 0;
        for (int32_t r = 1; r <= f.vaSpread2.maxRows(); ++r)
            occurrences += f.vaSpread2.value(t[L::HitKaisuu], r).toInt();
        EXPECT_EQ(occurrences, 5);
        const int32_t unified = termRow(f.vaSpread2, u"抵抗"_s);
        // When レジスタンス was left out there is no 抵抗 row, so the check is skipped.
        if (!c.notChosen || QString::fromUtf16(c.notChosen) != u"レジスタンス") {
            ASSERT_GT(unified, 0);
            EXPECT_EQ(f.vaSpread2.value(t[L::HitKaisuu], unified), u"2"_s);
            EXPECT_EQ(f.vaSpread2.value(t[L::KouhoShubetu], unified), u"00"_s);
        }
    }
}

TEST(Ikatu1, ASecondRunReplacesNothing)
{
    RunFixture f;
    f.box.setText(kDocument);
    f.check();
    ikatuOf(f).Ikatu1();
    // The text and rows of the first run are kept so the second run can be compared against them.
    const QString once = f.box.Text();
    const std::vector<Row> rows = rowsOf(f.vaSpread1);

    ikatuOf(f).Ikatu1();
    EXPECT_EQ(f.box.Text(), once);
    EXPECT_EQ(rowsOf(f.vaSpread1), rows);
    // After the first run all five occurrences are counted in class 0, and the second run leaves
    // that count at 5.
    EXPECT_EQ(f.engine.glngIroCount0, 5);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(Ikatu1, StopReplacesNoFurtherRowButMovesEveryLaterOne)
{
    RunFixture f;
    f.box.setText(kDocument);
    f.check();
    int pumps = 0;
    f.window.onPump = [&] {
        if (++pumps == 2) f.window.abort = true;  // 中止 while the second row is due
    };
    ikatuOf(f).Ikatu1();

    // Only the first row, レジスタンス at 0, was replaced, yet the later rows moved by −4 with it, so no
    // row is misplaced.
    EXPECT_EQ(f.box.Text(), u"抵抗と電圧。\r\nコンピューターの電流とレジスタンス。"_s);
    EXPECT_TRUE(misplaced(f.vaSpread1, f.box.Text()).empty());
    EXPECT_TRUE(f.prompter.asked.empty());
    // The progress value is back at 0 after the stop.
    EXPECT_EQ(f.window.progressValue, 0);
}

TEST(Ikatu1, PlacesTheUserEditedAreLeftAndCountedOnce)
{
    const struct {
        const char *name;
        int at;
        int length;
        QString typed;
        QString text;
        std::vector<QString> messages;
    } cases[] = {
        {"one occurrence retyped", 1, 1, u"シ"_s, u"レシスタンスと電圧。\r\nコンピュータの電流と抵抗。"_s, {kSkipped1}},
        {"text put before every occurrence: nothing is replaced",
         0,
         0,
         u"XX"_s,
         u"XXレジスタンスと電圧。\r\nコンピューターの電流とレジスタンス。"_s,
         {u"3 箇所は文書が変更されていたため置換しませんでした。"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        f.box.setText(kDocument);
        f.check();
        // The edit comes after the check, so the saved rows no longer match the text: retyping
        // index 1 spoils only the first レジスタンス, while inserting XX at 0 shifts all three targets,
        // which gives the count of 3.
        f.box.select(c.at, c.length);
        f.box.setSelText(c.typed);

        ikatuOf(f).Ikatu1();
        EXPECT_EQ(f.box.Text(), c.text);
        EXPECT_EQ(f.messages(), c.messages);
        // However many places were skipped, a single message reports them.
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].title, u"メッセージ"_s);
    }
}

// --- over parts ---

// Two parts of two lines at 20 characters a part (43 / 20 gives 2.15, so 3 wanted; four lines make two
// parts): レジスタンス, 電圧, コンピューター, 電流 | レジスタンス.
const QString kSplitDocument =
    u"レジスタンスと電圧。\r\nコンピューターの電流。\r\nレジスタンスを測る。\r\nただの文章。"_s;

// Parts of 20 characters; Irowake2 runs the term check over the parts and saves them, and the
// prompter is cleared so each test counts only the questions its own run asks.
struct PartsFixture : RunFixture {
    PartsFixture() : RunFixture(20)
    {
        box.setText(kSplitDocument);
        s().Irowake2();
        window.kind = 2;  // RunIkatu
        prompter.asked.clear();
    }
    // Reads part k's saved output file from the work folder as plain text.
    QString part(int k) const { return fileText(Split_OutputFile(work(), k)); }
    // Part k's saved occurrences that do not fit its saved text.
    std::vector<Row> misplacedIn(int k)
    {
        // Loads part k's saved occurrence list and returns the rows whose place does not fit part
        // k's saved text.
        grid::GridModel hits;
        EXPECT_TRUE(Split_LoadHits(hits, work(), k));
        return misplaced(hits, part(k));
    }
};

TEST(Ikatu2, UnifiesEveryPartAndStoresItsCounters)
{
    PartsFixture f;
    ASSERT_EQ(f.s().para.gintPartCount, 2);
    // Part 1 holds レジスタンス and コンピューター, part 2 a single レジスタンス.
    ASSERT_EQ(f.s().para.glngPartIro2, (std::vector<int32_t>{2, 1}));

    ikatuOf(f).Ikatu2(f.s());
    EXPECT_EQ(f.part(1), u"抵抗と電圧。\r\nコンピュータの電流。\r\n"_s);
    EXPECT_EQ(f.part(2), u"抵抗を測る。\r\nただの文章。"_s);
    EXPECT_TRUE(f.misplacedIn(1).empty());
    EXPECT_TRUE(f.misplacedIn(2).empty());
    // Every occurrence ends in class 0, four in part 1 and one in part 2, and the sums follow: 5
    // and 0.
    EXPECT_EQ(f.s().para.glngPartIro0, (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(f.s().para.glngPartIro2, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(f.s().para.gvarSumIro0, 5);
    EXPECT_EQ(f.s().para.gvarSumIro2, 0);
    // The window shows part 1 with its used-term list, the chooser on its first entry.
    EXPECT_EQ(f.s().shownPart(), 1);
    EXPECT_EQ(f.box.Text(), f.part(1));
    EXPECT_TRUE(f.window.chooserShown);
    EXPECT_EQ(f.window.chooserChosen, 0);
    EXPECT_TRUE(f.window.termsShown);
    // The window shows part 1's four occurrences.
    EXPECT_EQ(rowsOf(f.vaSpread1).size(), 4u);

    // A second run replaces nothing and leaves the sums as the first left them.
    ikatuOf(f).Ikatu2(f.s());
    EXPECT_EQ(f.part(1), u"抵抗と電圧。\r\nコンピュータの電流。\r\n"_s);
    EXPECT_EQ(f.s().para.gvarSumIro0, 5);
    EXPECT_EQ(f.s().para.gvarSumIro2, 0);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(Ikatu2, StopQuestionEndsThePartOrEverythingWithPositionsKept)
{
    const struct {
        const char *name;
        host::Answer answer;
        QString part2;
        std::vector<int32_t> iro0, iro2;
    } cases[] = {
        {"No: part 1 ends after its first row, part 2 is unified",
         host::Answer::No,
         u"抵抗を測る。\r\nただの文章。"_s,
         {3, 1},
         {1, 0}},
        {"Yes: part 2 is left as the term check saved it",
         host::Answer::Yes,
         u"レジスタンスを測る。\r\nただの文章。"_s,
         {3, 0},
         {1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PartsFixture f;
        int pumps = 0;
        // Pumps 1 to 4: before part 1 starts, twice while it loads, and before its first row; 中止 before
        // its second row.
        f.window.onPump = [&] {
            // The fifth pump comes before part 1's second row; the answer is queued here for the
            // stop question that the abort raises.
            if (++pumps == 5) {
                f.window.abort = true;
                f.prompter.answers.push_back(c.answer);
            }
        };
        ikatuOf(f).Ikatu2(f.s());

        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].title, u"中止の確認"_s);
        EXPECT_EQ(f.prompter.asked[0].buttons, host::Buttons::YesNo);
        EXPECT_EQ(f.s().mblnStopAll, c.answer == host::Answer::Yes);
        // With either answer, part 1 has only its first レジスタンス replaced and keeps コンピューター.
        EXPECT_EQ(f.part(1), u"抵抗と電圧。\r\nコンピューターの電流。\r\n"_s);
        EXPECT_EQ(f.part(2), c.part2);
        // The rows after the stop were moved with the text before them.
        EXPECT_TRUE(f.misplacedIn(1).empty());
        EXPECT_TRUE(f.misplacedIn(2).empty());
        // With No, part 1 has 3 in class 0 and 1 in class 2 and part 2 is unified; with Yes, part
        // 2 keeps its one class-2 occurrence.
        EXPECT_EQ(f.s().para.glngPartIro0, c.iro0);
        EXPECT_EQ(f.s().para.glngPartIro2, c.iro2);
        EXPECT_EQ(f.s().para.gvarSumIro0, c.iro0[0] + c.iro0[1]);
        EXPECT_EQ(f.s().para.gvarSumIro2, c.iro2[0] + c.iro2[1]);
        EXPECT_EQ(f.box.Text(), f.part(1));
    }
}

TEST(Ikatu2, APartWithoutItsOccurrenceListIsLeftAlone)
{
    PartsFixture f;
    // Part 1's occurrence list is removed, so part 1 keeps its text while part 2 is still unified.
    ASSERT_TRUE(QFile::remove(Split_HitsFile(f.work(), 1)));
    ikatuOf(f).Ikatu2(f.s());
    EXPECT_EQ(f.part(1), u"レジスタンスと電圧。\r\nコンピューターの電流。\r\n"_s);
    EXPECT_EQ(f.part(2), u"抵抗を測る。\r\nただの文章。"_s);
    // Part 1's two class-2 occurrences stay in the class-2 sum.
    EXPECT_EQ(f.s().para.gvarSumIro2, 2);
    EXPECT_EQ(f.s().para.gvarSumIro0, 3);
}

TEST(Ikatu2, WithoutAPartInTheBoxUnifiesTheBoxAndNoPartFile)
{
    RunFixture f;
    // Parts of another text lie in the work folder.
    f.box.setText(u"電流"_s);
    f.check();
    QDir().mkpath(f.work());
    ASSERT_TRUE(f.box.SaveFile(Split_OutputFile(f.work(), 1), richtext::FileType::RTF));
    ASSERT_TRUE(Split_SaveHits(f.vaSpread1, f.work(), 1));
    ASSERT_TRUE(Split_SaveTerms(f.vaSpread2, f.work(), 1));

    f.box.setText(kDocument);
    f.check();
    // The box shows no part, so Ikatu2 unifies the box itself and part file 1 still reads 電流.
    ikatuOf(f).Ikatu2(f.s());
    EXPECT_EQ(f.box.Text(), u"抵抗と電圧。\r\nコンピュータの電流と抵抗。"_s);
    EXPECT_EQ(f.fileText(Split_OutputFile(f.work(), 1)), u"電流"_s);
    EXPECT_FALSE(f.s().showsPart());
}

}  // namespace
