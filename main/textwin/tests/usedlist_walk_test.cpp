// 逐語置換: the walk over the document's occurrences with the running shift.
#include "main/dialogs/runMessages.h"
#include "main/textwin/tests/textwin_usedlist_fixture.h"

namespace usedlist_test {
namespace {

const QString kTerm = u"モータ類"_s;        // 4 characters
const QString kLonger = u"電動機械装置"_s;  // 6
const QString kOther = u"軸受"_s;

// Occurrences of kTerm at 10, 30 and 50 (class 1) and of kOther at 40 and 60 (class 0).
class WalkTest : public TextWindowListTest {
protected:
    void SetUp() override
    {
        TextWindowListTest::SetUp();
        doc.box.setText(textWith(70, {{10, kTerm}, {30, kTerm}, {40, kOther}, {50, kTerm}, {60, kOther}}));
        for (const int32_t pos : {10, 30, 50}) addHit(kTerm, pos, u"1"_s, kLonger);
        addHit(kOther, 40, u"0"_s, {});
        addHit(kOther, 60, u"0"_s, {});
        buildUsedList();
        ASSERT_TRUE(chooseTerm(kTerm));
        UsedList_Fill(list, doc);
        ASSERT_EQ(list.maxRows(), 3);
        engine.glngIroCount0 = 2;
        engine.glngIroCount1 = 3;
    }
    // 開始位置 of the occurrence rows in place order, with their ﾋｯﾄ用語.
    QStringList places()
    {
        grid::GridModel &g = doc.vaSpread1;
        const ListCols o(g);
        g.sortRows(std::array{grid::SortKey{o[L::KaishiIchi]}});
        QStringList out;
        for (int32_t r = 1; r <= g.maxRows(); ++r)
            out << g.value(o[L::KaishiIchi], r) + u' ' + g.value(o[L::HitYougo], r);
        return out;
    }
    QString textAt(int32_t pos, int32_t length) { return doc.box.Text().mid(pos, length); }
    void setCandidate(int32_t row, const QString &text) { list.setText(ListCols(list)[L::KouhoSentaku], row, text); }
};

struct ShiftCase {
    const char *name;
    std::array<bool, 3> ticks;          // list rows at 10, 30, 50
    std::array<QString, 3> candidates;  // their notations
    QStringList places;                 // afterwards
    int32_t shift;
};

TEST_F(WalkTest, EveryRowMovesByTheReplacementsBeforeIt)
{
    const ShiftCase cases[] = {
        {"the example: 10 replaced, 30 not ticked, 50 replaced",
         {true, false, true},
         {kLonger, kLonger, kLonger},
         {u"10 電動機械装置"_s, u"32 モータ類"_s, u"42 軸受"_s, u"52 電動機械装置"_s, u"64 軸受"_s},
         4},
        {"lengthened, shortened, shortened",
         {true, true, true},
         {kLonger, u"機"_s, u"電動機"_s},
         {u"10 電動機械装置"_s, u"32 機"_s, u"39 軸受"_s, u"49 電動機"_s, u"58 軸受"_s},
         -2},
        {"nothing ticked: no text and no place changes",
         {false, false, false},
         {kLonger, kLonger, kLonger},
         {u"10 モータ類"_s, u"30 モータ類"_s, u"40 軸受"_s, u"50 モータ類"_s, u"60 軸受"_s},
         0},
    };
    const QString original = doc.box.Text();
    for (const ShiftCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the state of the fixture.
        doc.box.setText(original);
        doc.vaSpread1.setMaxRows(0);
        for (const int32_t pos : {10, 30, 50}) addHit(kTerm, pos, u"1"_s, kLonger);
        addHit(kOther, 40, u"0"_s, {});
        addHit(kOther, 60, u"0"_s, {});
        buildUsedList();
        ASSERT_TRUE(chooseTerm(kTerm));
        UsedList_Fill(list, doc);
        for (int32_t r = 1; r <= 3; ++r) {
            tick(r, c.ticks[static_cast<std::size_t>(r - 1)]);
            setCandidate(r, c.candidates[static_cast<std::size_t>(r - 1)]);
        }

        const UsedListWalkResult result = replace();
        EXPECT_EQ(places(), c.places);
        EXPECT_EQ(engine.glngHitShift, c.shift);
        EXPECT_EQ(doc.box.TextLength(), 70 + c.shift);
        // Each row addresses its own text in the changed document.
        const ListCols o(doc.vaSpread1);
        for (int32_t r = 1; r <= doc.vaSpread1.maxRows(); ++r)
            EXPECT_EQ(textAt(doc.vaSpread1.value(o[L::KaishiIchi], r).toInt(),
                             doc.vaSpread1.value(o[L::YougoNagasa], r).toInt()),
                      doc.vaSpread1.value(o[L::HitYougo], r));
        EXPECT_EQ(result.replaced, static_cast<int32_t>(std::count(c.ticks.begin(), c.ticks.end(), true)));
        EXPECT_EQ(result.skipped, 0);
        EXPECT_TRUE(prompter.asked.empty());
        // The caret back at the start.
        EXPECT_EQ(doc.box.SelStart(), 0);
        EXPECT_EQ(doc.box.SelLength(), 0);
    }
}

TEST_F(WalkTest, ReplacedRowsAndTheRebuiltUsedTermList)
{
    tick(2, false);
    replace();
    const ListCols o(doc.vaSpread1);
    grid::GridModel &g = doc.vaSpread1;
    g.sortRows(std::array{grid::SortKey{o[L::KaishiIchi]}});
    // Row at 10: replaced; row at 30: paired, not ticked, takes the list's 作業対象.
    EXPECT_EQ(g.value(o[L::IrowakeId], 1), u"0"_s);
    EXPECT_EQ(g.value(o[L::YougoNagasa], 1), u"6"_s);
    EXPECT_EQ(g.value(o[L::SagyouTaishou], 1), u"0"_s);
    EXPECT_EQ(g.text(o[L::KouhoSentaku], 1), QString());
    EXPECT_TRUE(g.isLocked(o[L::KouhoSentaku], 1));
    EXPECT_TRUE(g.isLocked(o[L::SagyouTaishou], 1));
    EXPECT_EQ(g.value(o[L::SagyouTaishou], 2), u"0"_s);
    EXPECT_EQ(g.text(o[L::KouhoSentaku], 2), kLonger);
    EXPECT_EQ(g.value(o[L::IrowakeId], 2), u"1"_s);

    // The term keeps one occurrence; the new notation counts two of class 0.
    const ListCols t(doc.vaSpread2);
    QStringList terms;
    for (int32_t r = 1; r <= doc.vaSpread2.maxRows(); ++r)
        terms << doc.vaSpread2.value(t[L::HitYougo], r) + u' ' + doc.vaSpread2.value(t[L::KouhoShubetu], r) + u' ' +
                     doc.vaSpread2.value(t[L::HitKaisuu], r);
    EXPECT_EQ(terms, (QStringList{u"モータ類 11 1"_s, u"軸受 00 2"_s, u"電動機械装置 00 2"_s}));

    // Two occurrences of class 1 moved to class 0.
    EXPECT_EQ(engine.glngIroCount0, 4);
    EXPECT_EQ(engine.glngIroCount1, 1);
}

TEST_F(WalkTest, ProgressRunsOverTheDocumentsRows)
{
    replace();
    EXPECT_EQ(doc.progressMaximum, 5);
    EXPECT_EQ(doc.progress, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(doc.pumps, 5);
}

TEST_F(WalkTest, AnEmptyListChangesNoTextAndNoPlace)
{
    doc.vaSpread2.setCurrentCell(1, 0);
    UsedList_Fill(list, doc);
    ASSERT_EQ(list.maxRows(), 0);
    const QString before = doc.box.Text();
    const UsedListWalkResult result = replace();
    EXPECT_EQ(doc.box.Text(), before);
    EXPECT_EQ(places(),
              (QStringList{u"10 モータ類"_s, u"30 モータ類"_s, u"40 軸受"_s, u"50 モータ類"_s, u"60 軸受"_s}));
    EXPECT_EQ(result.replaced, 0);
    EXPECT_EQ(doc.vaSpread2.maxRows(), 2);  // rebuilt
    EXPECT_EQ(doc.progressMaximum, 5);
}

TEST_F(WalkTest, AChangedPlaceIsSkippedAndReported)
{
    // The user typed over the occurrence at 50 after the term check.
    doc.box.select(53, 1);
    doc.box.setSelText(u"型"_s);
    const UsedListWalkResult result = replace();
    EXPECT_EQ(result.replaced, 2);
    EXPECT_EQ(result.skipped, 1);
    // The place keeps its text and moves with the shift; later rows move as if it were no target.
    EXPECT_EQ(places(),
              (QStringList{u"10 電動機械装置"_s, u"32 電動機械装置"_s, u"44 軸受"_s, u"54 モータ類"_s, u"64 軸受"_s}));
    EXPECT_EQ(textAt(54, 4), u"モータ型"_s);
    EXPECT_EQ(textAt(64, 2), kOther);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, u"1 箇所は文書が変更されていたため置換しませんでした。"_s);
    EXPECT_EQ(prompter.asked[0].title, u"メッセージ"_s);
    EXPECT_EQ(prompter.asked[0], Run_SkippedMessage(1));  // unification's own
}

TEST_F(WalkTest, ListRowsWhoseOccurrenceIsGoneAreReported)
{
    // A run after the filling dropped the occurrences at 30 and 50 from the document's list.
    grid::GridModel &g = doc.vaSpread1;
    const ListCols o(g);
    g.sortRows(std::array{grid::SortKey{o[L::KaishiIchi]}});
    g.deleteRows(4, 1);  // 50
    g.deleteRows(2, 1);  // 30
    const UsedListWalkResult result = replace();
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(result.skipped, 2);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, u"2 箇所は文書が変更されていたため置換しませんでした。"_s);
}

// A translated-word run after the filling put rows of the same places and terms in the document's list,
// but with no candidates: pairing them would write an empty notation over every ticked occurrence.
TEST_F(WalkTest, RowsWithoutTheChosenNotationKeepTheirTextAndAreReported)
{
    const QString before = doc.box.Text();
    grid::GridModel &g = doc.vaSpread1;
    const ListCols o(g);
    for (int32_t r = 1; r <= g.maxRows(); ++r) {  // the column's combo, as a translated-word row leaves it
        g.setFormat(o[L::KouhoSentaku], r, g.columnFormat(o[L::KouhoSentaku]));
        g.setText(o[L::KouhoSentaku], r, QString());
    }
    setCandidate(2, QString());  // a choice emptied by hand is no notation either
    const UsedListWalkResult result = replace();
    EXPECT_EQ(result.replaced, 0);
    EXPECT_EQ(result.skipped, 3);
    EXPECT_EQ(doc.box.Text(), before);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], Run_SkippedMessage(3));
}

// The list holds the class-3 occurrence of a text that also occurs in class 1 before it: pairing by
// text alone would replace the class-1 occurrence at 5 instead.
TEST_F(TextWindowListTest, ListRowsArePairedWithTheirOwnOccurrence)
{
    doc.box.setText(textWith(40, {{5, u"ポンプ"_s}, {20, u"ポンプ"_s}, {30, u"ポンプ"_s}}));
    addHit(u"ポンプ"_s, 5, u"1"_s, u"揚水ポンプ"_s);
    addHit(u"ポンプ"_s, 20, u"3"_s, u"揚水ポンプ"_s);
    addHit(u"ポンプ"_s, 30, u"1"_s, u"揚水ポンプ"_s);
    buildUsedList();
    ASSERT_TRUE(chooseTerm(u"ポンプ"_s, u"3"_s));
    UsedList_Fill(list, doc);
    ASSERT_EQ(list.maxRows(), 1);

    const UsedListWalkResult result = replace();
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(doc.box.Text().mid(5, 3), u"ポンプ"_s);
    EXPECT_EQ(doc.box.Text().mid(20, 5), u"揚水ポンプ"_s);
    EXPECT_EQ(doc.box.Text().mid(32, 3), u"ポンプ"_s);
    EXPECT_EQ(engine.glngIroCount0, 1);
    EXPECT_EQ(engine.glngIroCount3, -1);  // the fixture counted nothing; the move alone shows
}

TEST_F(WalkTest, AStopEndsTheReplacementsButNotThePlaces)
{
    doc.stopAtPump = 2;
    const UsedListWalkResult result = replace();
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(places(),
              (QStringList{u"10 電動機械装置"_s, u"32 モータ類"_s, u"42 軸受"_s, u"52 モータ類"_s, u"62 軸受"_s}));
    EXPECT_EQ(textAt(52, 4), kTerm);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(doc.vaSpread2.maxRows(), 3);  // rebuilt all the same
}

struct CounterCase {
    const char *name;
    bool splitting;
    bool windowKeepsSums;
    std::array<std::optional<int64_t>, 4> sums;
    std::array<int32_t, 4> counters;  // afterwards
    std::array<std::optional<int64_t>, 4> sumsAfter;
};

TEST_F(WalkTest, SplitTotalsCarryTheClassMoves)
{
    const CounterCase cases[] = {
        {"splitting off: the last run's counters", false, true, {10, 5, 4, 3}, {4, 1, 0, 0}, {10, 5, 4, 3}},
        {"splitting on: loaded from the totals and given back",
         true,
         true,
         {10, 5, 4, 3},
         {12, 3, 4, 3},
         {12, 3, 4, 3}},
        {"splitting on before any split check: no totals to carry", true, true, {}, {4, 1, 0, 0}, {}},
        {"splitting on, no totals kept", true, false, {10, 5, 4, 3}, {4, 1, 0, 0}, {10, 5, 4, 3}},
    };
    const QString text = doc.box.Text();
    for (const CounterCase &c : cases) {
        SCOPED_TRACE(c.name);
        config.setDevStrLen(c.splitting ? 6000 : 1);
        doc.box.setText(text);
        doc.vaSpread1.setMaxRows(0);
        for (const int32_t pos : {10, 30, 50}) addHit(kTerm, pos, u"1"_s, kLonger);
        buildUsedList();
        ASSERT_TRUE(chooseTerm(kTerm));
        UsedList_Fill(list, doc);
        tick(2, false);
        doc.keepsSums = c.windowKeepsSums;
        for (std::size_t k = 0; k < 4; ++k) doc.sums[k] = c.sums[k];
        engine.glngIroCount0 = 2;
        engine.glngIroCount1 = 3;
        engine.glngIroCount2 = engine.glngIroCount3 = 0;

        const UsedListWalkResult result = replace();
        EXPECT_EQ((std::array<int32_t, 4>{engine.glngIroCount0, engine.glngIroCount1, engine.glngIroCount2,
                                          engine.glngIroCount3}),
                  c.counters);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(doc.sums[k], c.sumsAfter[k]) << "class " << k;
        EXPECT_EQ(result.classMoves, (std::array<int32_t, 4>{2, -2, 0, 0}));
    }
}

}  // namespace
}  // namespace usedlist_test
