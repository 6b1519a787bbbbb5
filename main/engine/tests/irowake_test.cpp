/*
 * Runs IrowakeRun over a rich text box and two grid models, then checks the results against
 * expected values: the hit list in vaSpread1, the term list in vaSpread2, the document's marks and
 * the window callbacks. IrowakeRunTest loads a six-entry dictionary through SuiteDictionaryTest
 * and switches to Japanese modes. It also sets up both lists' columns before each test. Its run()
 * empties both lists and sets the text before each scan. TestWindow counts pumps and marks,
 * records progress, and can end the scan at a chosen pump or mark. SampleDocuments builds the
 * sample dictionary once per suite and passes the sample documents through Irowake_CheckDocument,
 * keeping each hit term's class and candidate.
 */
#include "main/engine/hitRowCells.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/listText.h"
#include "main/engine/mdlRichMark.h"
#include "main/engine/tests/suite_dictionary_fixture.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/base/dictionary.h"
#include "testsupport/qt_files.h"

#include "common/mdlBtr.h"

#include <QFile>

#include <map>
#include <set>

namespace {

using engine_test::Entry;
using L = ListColumn;

// A window that answers as the text window does and records what the run told it.
struct TestWindow : IrowakeWindow {
    // EmptyDocument expects this to be 1 for an empty text, so the run calls this even when there
    // is nothing to scan.
    void scanStarts(int32_t maximum) override { progressMaximum = maximum; }
    void pump() override { ++pumps; }
    // Compares the pumps counted so far, so stopAtPump = 4 ends the text at the fourth pump; the
    // default -1 never matches because pumps starts at 0 and only counts up.
    ScanStop stopTest() override { return pumps == stopAtPump ? ScanStop::Text : ScanStop::None; }
    // The mark is counted before the comparison, so stopAtMark = 2 stops right after the second
    // mark.
    ScanStop afterMark() override { return ++marks == stopAtMark ? ScanStop::All : ScanStop::None; }
    void progress(int32_t scanned) override
    {
        progressValues.push_back(scanned);
        // Remembered on every progress call, so after the scan it holds the pump count at the last
        // step.
        pumpsAtProgress = pumps;
    }
    void scanEnded() override
    {
        ended = true;
        // With 9000 hits, ManyMarksGoInWhileTheWindowAnswers expects at least 2 here, one pump per
        // slice of marks.
        pumpsAfterScan = pumps - pumpsAtProgress;
    }

    // Stays -1 until scanStarts reports a maximum.
    int32_t progressMaximum = -1;
    int pumps = 0, marks = 0;
    int pumpsAtProgress = 0, pumpsAfterScan = 0;  // pumps after the scan's last step: the marks' edit
    // Both stay -1 unless a test sets them, which means the scan is never stopped.
    int stopAtPump = -1, stopAtMark = -1;
    std::vector<int32_t> progressValues;
    bool ended = false;
};

// The entries are numbered 1 to 6 in this order, and the lists show these numbers as 標準表記番号, for
// example 電動機 as 0000001 and 接地 as 0000002.
struct RunEntries {
    static std::vector<Entry> entries()
    {
        return {
            /* 1 */ Entry(u"電動機"_s, u"motor"_s).jaSynonyms(u"モータ\\"_s).field(u"C4034"_s),
            /* 2 */ Entry(u"接地"_s, u"grounding"_s).jaPos(u"12"_s).jaSynonyms(u"アース\\"_s).field(u"C8201-1-30"_s),
            /* 3 */ Entry(u"軸受"_s, u"bearing"_s).field(u"B1506"_s),
            /* 4 */ Entry(u"ポンプ"_s, u"pump"_s).field(u"JIS"_s),
            /* 5 */ Entry(u"揚水機"_s, u"water pump"_s).jaSynonyms(u"ポンプ\\"_s).field(u"機械"_s),
            /* 6 */ Entry(u"点"_s, u"point"_s),
        };
    }
};

// Each test starts from the sample entries with Japanese modes and both lists' columns set up, so
// ListCols finds every column used below.
class IrowakeRunTest : public engine_test::SuiteDictionaryTest<RunEntries> {
protected:
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        engine_test::startUp(*this);
        apply(engine_test::Modes::japanese());
        HitListRow_SetUp(vaSpread1, DocWindow::Text);
        TermListRow_SetUp(vaSpread2);
    }

    // The window's part before a run: both lists emptied.
    ScanStop run(const QString &text)
    {
        // Without emptying both lists, the tests that loop over cases would keep the rows of
        // earlier runs and fail their single-row asserts.
        vaSpread1.setMaxRows(0);
        vaSpread2.setMaxRows(0);
        box.setText(text);
        // Returns the stop reason, so the abort tests can check whether it was None, Text or All.
        return IrowakeRun(engine, box, vaSpread1, vaSpread2, window).run();
    }

    QStringList column(grid::GridModel &grid, L column)
    {
        // Grid rows are 1-based and run up to maxRows, so an empty list gives an empty
        // QStringList.
        const int32_t col = ListCols(grid)[column];
        QStringList values;
        for (int32_t row = 1; row <= grid.maxRows(); ++row) values << grid.text(col, row);
        return values;
    }

    // The RTF of text with the occurrence rows' spans marked one by one in their class style, as a run
    // should leave the document.
    std::string markedRowByRow(const QString &text)
    {
        // Uses each hit row's 開始位置 and 用語長さ as the span and its 色分けID as the class style, so the
        // RTF depends only on the rows.
        const ListCols o(vaSpread1);
        richtext::RichTextBox oneByOne;
        oneByOne.setText(text);
        // Clearing comes first because the run clears the whole document before marking.
        Rich_ClearAllFont(config, oneByOne);
        for (int32_t r = 1; r <= vaSpread1.maxRows(); ++r) {
            oneByOne.select(vaSpread1.text(o[L::KaishiIchi], r).toInt(), vaSpread1.text(o[L::YougoNagasa], r).toInt());
            Rich_SetClassStyle(config, oneByOne, static_cast<int16_t>(vaSpread1.text(o[L::IrowakeId], r).toInt()));
        }
        return oneByOne.TextRTF().toStdString();
    }

    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    TestWindow window;
};

// The whole output of a short text of two lines, every cell of both lists.
TEST_F(IrowakeRunTest, ShortTextInFull)
{
    // The \r\n counts as two positions: the first line has 13 characters, so ポンプ starts at 15, 軸受
    // at 15 + 3 + 1 = 19 and アース at 19 + 2 + 1 = 22.
    run(u"電動機とﾓｰﾀを接地する。\r\nポンプの軸受、アース"_s);
    const QString expected =
        u"使用箇所\t前\tﾋｯﾄ用語\t訳語\t分野・出典\t採用\t訳語確認\t後\t開始位置\t用語長さ\t候補選択\t作業対象\t解説表示\t"
        u"色分けID\t規格番号\t標準表記番号\tﾋｯﾄ確認ID\n"
        // Sorted by ﾋｯﾄ用語 (code units: katakana, kanji, half-width katakana), 色分けID, 開始位置.
        u"\t動機とﾓｰﾀを接地する。 ポンプの軸受、\tアース\t\tC8201-1-30\t\t未確認 | 採用済 | 不採用\t\t22\t3\t"
        u"接地\t1\t\t3\tC8201-1-30\t0000002\t1\n"
        u"\t電動機とﾓｰﾀを接地する。\tポンプ\t\tJIS\t\t未確認 | 採用済 | 不採用\tの軸受、アース\t15\t3\t"
        u"[JIS"_s +
        QString(11, u' ') + u"] ﾎﾟﾝﾌﾟ | [機械"_s + QString(11, u' ') +
        u"] 揚水機\t1\t\t1\tJIS | 機械\t"
        u"0000004 | 0000005\t2\n"
        u"\t電動機とﾓｰﾀを\t接地する\t\tC8201-1-30\t\t未確認 | 採用済 | 不採用\t。 ポンプの軸受、アース\t8\t4\t\t\t\t0\t"
        u"C8201-1-30\t0000002\t3\n"
        u"\t電動機とﾓｰﾀを接地する。 ポンプの\t軸受\t\tB1506\t\t未確認 | 採用済 | 不採用\t、アース\t19\t2\t\t\t\t0\t"
        u"B1506\t0000003\t4\n"
        u"\t\t電動機\t\tC4034\t\t未確認 | 採用済 | 不採用\tとﾓｰﾀを接地する。 ポンプの軸受、ア\t0\t3\t\t\t\t0\tC4034\t"
        u"0000001\t5\n"
        u"\t電動機と\tﾓｰﾀ\t\tC4034\t\t未確認 | 採用済 | 不採用\tを接地する。 ポンプの軸受、アース\t4\t3\t電動機\t1\t\t2\t"
        u"C4034\t0000001\t6\n"_s;
    // 前 and 後 show the line end as one blank.
    EXPECT_EQ(List_TabText(vaSpread1), expected);

    // One row per distinct ﾋｯﾄ用語, with its hit count; the three terms with a candidate (作業対象 1)
    // come before the three class-0 terms.
    const QString terms =
        u"使用箇所\t作業対象\tﾋｯﾄ用語\t候補選択\t分野・出典\tﾋｯﾄ回数\t解説表示\t候補種別\tID番号\t規格番号\t標準表記番号\n"
        u"\t1\tポンプ\t[JIS"_s +
        QString(11, u' ') + u"] ﾎﾟﾝﾌﾟ | [機械"_s + QString(11, u' ') +
        u"] 揚水機\tJIS\t1\t\t21\t2\t"
        u"JIS | 機械\t0000004 | 0000005\n"
        u"\t1\tアース\t接地\tC8201-1-30\t1\t\t13\t1\tC8201-1-30\t0000002\n"
        u"\t1\tﾓｰﾀ\t電動機\tC4034\t1\t\t12\t6\tC4034\t0000001\n"
        u"\t\t接地する\t\tC8201-1-30\t1\t\t00\t3\tC8201-1-30\t0000002\n"
        u"\t\t軸受\t\tB1506\t1\t\t00\t4\tB1506\t0000003\n"
        u"\t\t電動機\t\tC4034\t1\t\t00\t5\tC4034\t0000001\n"_s;
    EXPECT_EQ(List_TabText(vaSpread2), terms);

    // The six hit rows by 色分けID are three of class 0 (接地する, 軸受, 電動機) and one each of class 1
    // (ポンプ), class 2 (ﾓｰﾀ) and class 3 (アース).
    EXPECT_EQ(engine.glngHitCount, 6);
    EXPECT_EQ((std::array<int32_t, 4>{engine.glngIroCount0, engine.glngIroCount1, engine.glngIroCount2,
                                      engine.glngIroCount3}),
              (std::array<int32_t, 4>{3, 1, 1, 1}));
}

TEST_F(IrowakeRunTest, ComboCellsShowTheirFirstNotation)
{
    // The combo of ポンプ holds the two notations of entries 4 and 5; each cell shows the first one,
    // ﾎﾟﾝﾌﾟ from entry 4.
    run(u"ポンプ。"_s);
    const ListCols o(vaSpread1), t(vaSpread2);
    EXPECT_EQ(vaSpread1.text(o[L::KouhoSentaku], 1), u"ﾎﾟﾝﾌﾟ"_s);
    EXPECT_EQ(vaSpread1.text(o[L::KikakuNo], 1), u"JIS"_s);
    EXPECT_EQ(vaSpread1.text(o[L::HyoukiNo], 1), u"0000004"_s);
    EXPECT_EQ(vaSpread1.text(o[L::Bunya], 1), u"JIS"_s);
    EXPECT_EQ(vaSpread2.text(t[L::KouhoSentaku], 1), u"ﾎﾟﾝﾌﾟ"_s);
    EXPECT_EQ(vaSpread2.cellType(t[L::KouhoSentaku], 1), grid::CellType::Combo);
}

struct ContextCase {
    const char *name;
    QString text;
    int32_t before;  // length of 前
    int32_t after;   // length of 後
};

// 前 is cut to at most 21 characters and 後 to at most 20: 29 characters before a hit give 21, and
// 30 after give 20.
const ContextCase kContexts[] = {
    {"a hit at position 5 has 4 characters before it", u"ああああ軸受"_s + QString(30, u'い'), 4, 20},
    {"at position 21: 20 before", QString(20, u'あ') + u"軸受"_s, 20, 0},
    {"at position 22: 21 before", QString(21, u'あ') + u"軸受いいい"_s, 21, 3},
    {"at position 30: exactly 21 before", QString(29, u'あ') + u"軸受"_s, 21, 0},
    {"the last character is a start as well", u"あ点"_s, 1, 0},
};

TEST_F(IrowakeRunTest, ContextBeforeAndAfter)
{
    for (const ContextCase &c : kContexts) {
        SCOPED_TRACE(c.name);
        run(c.text);
        const ListCols o(vaSpread1);
        ASSERT_EQ(vaSpread1.maxRows(), 1);
        EXPECT_EQ(vaSpread1.text(o[L::Mae], 1).size(), c.before);
        EXPECT_EQ(vaSpread1.text(o[L::Ato], 1).size(), c.after);
        // Once 前 is cut at 21 its length no longer equals the start position, so the start is
        // looked up in the text instead.
        EXPECT_EQ(vaSpread1.text(o[L::KaishiIchi], 1).toInt(), c.before == 21 ? c.text.indexOf(u"軸"_s) : c.before);
    }
}

// 前 and 後 are cut from the scanned text across its line ends; the list shows text only: a line end
// between two pieces of text as one blank, none at either end of the cell.
struct ShownContextCase {
    const char *name;
    QString text;
    QString before, after;
};

// Each case has exactly one hit, so row 1 holds it.
const ShownContextCase kShownContexts[] = {
    {"a term at a line end", u"前の行の軸受\r\n次の行。\r\n"_s, u"前の行の"_s, u"次の行。"_s},
    {"a term at a line start", u"前の行。\r\n軸受です\r\n"_s, u"前の行。"_s, u"です"_s},
    {"empty lines and a tab: one blank each run", u"一\r\n\r\n二の軸受と\t三\r\n四"_s, u"一 二の"_s, u"と 三 四"_s},
};

TEST_F(IrowakeRunTest, ContextCellsShowTextOnly)
{
    for (const ShownContextCase &c : kShownContexts) {
        SCOPED_TRACE(c.name);
        run(c.text);
        const ListCols o(vaSpread1);
        ASSERT_EQ(vaSpread1.maxRows(), 1);
        EXPECT_EQ(vaSpread1.text(o[L::Mae], 1), c.before);
        EXPECT_EQ(vaSpread1.text(o[L::Ato], 1), c.after);
        EXPECT_EQ(vaSpread1.text(o[L::KaishiIchi], 1).toInt(), c.text.indexOf(u"軸"_s));  // positions as scanned
    }
}

// The characters of a Word paragraph as a context cell shows them.
TEST(HitShownContext, ShowsTextOnly)
{
    // Each piece is a context cell's raw characters; shown is what the cell must display.
    const struct {
        const char *name;
        QString piece, shown;
    } cases[] = {
        {"plain text stays", u"接地する。"_s, u"接地する。"_s},
        {"a cell mark at the end goes", u"ポンプ\a"_s, u"ポンプ"_s},
        {"a row end after a cell mark goes", u"\a\a揚水機"_s, u"揚水機"_s},
        {"a line break inside: one blank", u"電子\v計算機"_s, u"電子 計算機"_s},
        {"a page or column break inside: one blank", u"前\f\x0e後"_s, u"前 後"_s},
        {"a non-breaking hyphen shows as a hyphen",
         u"A\x1e"
         u"B"_s,
         u"A-B"_s},
        {"a soft hyphen, a picture's place and DEL are left out",
         u"図\x01と\x1f"
         u"1\x7f"
         u"2"_s,
         u"図と12"_s},
        {"only marks: nothing", u"\r\n\a"_s, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hit_ShownContext(c.piece), c.shown);
        // A piece counts as having control characters exactly when showing it changes it.
        EXPECT_EQ(Hit_HasControlChar(c.piece), c.piece != c.shown);
    }
}

TEST_F(IrowakeRunTest, SelectionOffsetAndClearingOfTheWholeDocument)
{
    // 98 characters plus \r\n make 100, so the selection starting at 100 with length 5 covers
    // "軸受と軸受", and the hits land at 100 and 103.
    const QString text = QString(98, u'あ') + u"\r\n軸受と軸受"_s;
    box.setText(text);
    // The first two characters, outside the later selection, get colour, underline and bold so the
    // test can see which ones the run clears.
    box.select(0, 2);
    box.setSelColor(Qt::red);
    box.setSelUnderline(true);
    box.setSelBold(true);
    box.select(100, 5);
    IrowakeRun run(engine, box, vaSpread1, vaSpread2, window);
    run.run();
    // The run scans only the selection: 100 is its start, and the 5 checked on the next line is
    // its length.
    EXPECT_EQ(run.glngSelOffset, 100);
    EXPECT_EQ(run.glngTextChars, 5);
    EXPECT_EQ(column(vaSpread1, L::KaishiIchi), (QStringList{u"100"_s, u"103"_s}));
    // The first hit's 前 is empty because the context does not reach back before the selection.
    EXPECT_EQ(column(vaSpread1, L::Mae), (QStringList{u""_s, u"軸受と"_s}));
    // Marks outside the selection are gone; bold stays, since marks do not touch it under HITWITHFONT.
    box.select(0, 2);
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
    EXPECT_EQ(box.SelUnderline(), false);
    EXPECT_EQ(box.SelBold(), true);
    // The hits carry the class-0 style (水色, underlined); the caret is back at the selection start.
    box.select(100, 2);
    EXPECT_EQ(box.SelColor(), QColor(0, 255, 255));
    EXPECT_EQ(box.SelUnderline(), true);
    box.select(102, 1);
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
    // The caret is moved away first so restoreCaret must put it back at 100 with no length.
    box.setSelStart(0);
    run.restoreCaret();
    EXPECT_EQ(box.SelStart(), 100);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST_F(IrowakeRunTest, BoldAndItalicOnlyWithoutFormatComparison)
{
    // "FALSE" turns HitWithFont off, so the marks also set bold and italic.
    config.setHitWithFont(u"FALSE"_s);
    box.setText(u"ﾓｰﾀと軸受"_s);
    box.select(0, 6);
    box.setSelItalic(true);
    box.setSelStart(0);
    IrowakeRun(engine, box, vaSpread1, vaSpread2, window).run();
    box.select(0, 3);
    EXPECT_EQ(box.SelColor(), QColor(255, 0, 255)) << "class 2: 明るい紫";
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelItalic(), true);
    // と at position 3 had italic before the run and no mark afterwards.
    box.select(3, 1);
    EXPECT_EQ(box.SelItalic(), false) << "clearing removes italic while marks set it";
}

TEST_F(IrowakeRunTest, ClassZeroRowsAreLockedAndUntargeted)
{
    // 軸受 is class 0 and ﾓｰﾀ is class 2 here, so row 1 is the class-0 row.
    run(u"軸受とﾓｰﾀ。"_s);
    const ListCols o(vaSpread1);
    ASSERT_EQ(column(vaSpread1, L::HitYougo), (QStringList{u"軸受"_s, u"ﾓｰﾀ"_s}));
    EXPECT_EQ(vaSpread1.value(o[L::SagyouTaishou], 1), u""_s);
    EXPECT_TRUE(vaSpread1.isLocked(o[L::SagyouTaishou], 1));
    EXPECT_TRUE(vaSpread1.isLocked(o[L::KouhoSentaku], 1));
    EXPECT_EQ(vaSpread1.cellType(o[L::KouhoSentaku], 1), grid::CellType::Edit);
    EXPECT_EQ(vaSpread1.value(o[L::SagyouTaishou], 2), u"1"_s);
    EXPECT_FALSE(vaSpread1.isLocked(o[L::SagyouTaishou], 2));
}

TEST_F(IrowakeRunTest, ProgressAndAbort)
{
    // Eight characters; the progress values are the ends of each 軸受 (2, 5, 8) and of each と (3,
    // 6).
    run(u"軸受と軸受と軸受"_s);
    EXPECT_EQ(window.progressMaximum, 8);
    EXPECT_EQ(window.progressValues, (std::vector<int32_t>{2, 3, 5, 6, 8}));
    EXPECT_TRUE(window.ended);
    EXPECT_EQ(vaSpread1.maxRows(), 3);

    window = TestWindow();
    // At the fourth pump the run ends the text; the two hits found before then stay, and the term
    // list counts them.
    window.stopAtPump = 4;
    EXPECT_EQ(run(u"軸受と軸受と軸受"_s), ScanStop::Text);
    EXPECT_EQ(column(vaSpread1, L::KaishiIchi), (QStringList{u"0"_s, u"3"_s})) << "the hits before the stop";
    EXPECT_EQ(column(vaSpread2, L::HitKaisuu), (QStringList{u"2"_s}));
    EXPECT_TRUE(window.ended);
}

TEST_F(IrowakeRunTest, StopAfterAMarkDropsItsRow)
{
    // The second mark stops everything: that hit is counted and marked in the document, but its
    // row is not kept.
    window.stopAtMark = 2;
    EXPECT_EQ(run(u"軸受と軸受と軸受"_s), ScanStop::All);
    EXPECT_EQ(vaSpread1.maxRows(), 1);
    EXPECT_EQ(engine.glngHitCount, 2) << "the second hit was marked and counted";
    box.select(3, 2);
    EXPECT_EQ(box.SelColor(), QColor(0, 255, 255));
}

TEST_F(IrowakeRunTest, WordsQueuedByAnEarlierRunAreDropped)
{
    QStringList seen;
    // The hook takes what is queued at a line end and clears it, so whatever it records is what
    // the run left to insert.
    engine.setLineEndHook([&seen](QString &pending, int32_t) {
        seen << pending;
        pending.clear();
    });
    // A word queued before the run; the run must drop it so the hook sees an empty string.
    engine.gstrYakugoPending = u"[motor]"_s;
    run(u"軸受\r\n軸受"_s);
    EXPECT_EQ(seen, (QStringList{u""_s})) << "the hook at the line end gets nothing to insert";
    EXPECT_EQ(column(vaSpread1, L::KaishiIchi), (QStringList{u"0"_s, u"4"_s}));
}

// Later hits of a term take the cells its first hit built (their combo items shared); each must read
// exactly as the same hit checked on its own reads, for every class and ending, and the marks must be
// those that marking hit by hit gives.
TEST_F(IrowakeRunTest, RepeatedHitsOfATermGetTheCellsOfItsFirstHit)
{
    // Each copy holds nine hits (ポンプ, ﾎﾟﾝﾌﾟ, 揚水機, ﾓｰﾀ, 接地し, 接地する, 軸受, アースし, アースする), so three
    // copies give 27 rows.
    const QString once = u"ポンプとﾎﾟﾝﾌﾟ、揚水機、ﾓｰﾀを接地し、接地する軸受。アースし、アースする。\r\n"_s;
    const QString text = once + once + once;
    run(text);
    const ListCols o(vaSpread1);
    ASSERT_EQ(vaSpread1.maxRows(), 27);
    struct Cell {
        grid::CellFormat format;
        QString text, value;
    };
    // These are the cells a later hit takes from its term's first hit.
    const L shared[] = {L::KouhoSentaku, L::KikakuNo, L::Bunya, L::HyoukiNo, L::SagyouTaishou, L::IrowakeId};
    std::vector<std::pair<QString, std::vector<Cell>>> rows;
    for (int32_t r = 1; r <= vaSpread1.maxRows(); ++r) {
        std::vector<Cell> cells;
        for (L column : shared)
            cells.push_back(
                {vaSpread1.format(o[column], r), vaSpread1.text(o[column], r), vaSpread1.value(o[column], r)});
        rows.emplace_back(vaSpread1.text(o[L::HitYougo], r), cells);
    }

    // The document's marks: those that marking the rows' spans one by one in their class style gives.
    EXPECT_EQ(box.TextRTF().toStdString(), markedRowByRow(text));

    // The RTF is compared before this loop because every run below replaces the box text and the
    // lists.
    for (const auto &[surface, cells] : rows) {
        SCOPED_TRACE(surface.toStdString());
        run(surface);
        ASSERT_EQ(vaSpread1.maxRows(), 1);
        for (std::size_t i = 0; i < std::size(shared); ++i) {
            EXPECT_EQ(vaSpread1.format(o[shared[i]], 1), cells[i].format);
            EXPECT_EQ(vaSpread1.text(o[shared[i]], 1), cells[i].text);
            EXPECT_EQ(vaSpread1.value(o[shared[i]], 1), cells[i].value);
        }
    }
}

// A long run's marks go into the document in slices with the window's pump between them; the document
// ends as marking hit by hit leaves it.
TEST_F(IrowakeRunTest, ManyMarksGoInWhileTheWindowAnswers)
{
    QString text;
    // Each repeat holds two hits, 軸受 and 接地し, so 4500 repeats give 9000 rows.
    for (int k = 0; k < 4500; ++k) text += u"軸受と接地し、"_s;
    run(text);
    ASSERT_EQ(vaSpread1.maxRows(), 9000);
    EXPECT_GE(window.pumpsAfterScan, 2);

    EXPECT_EQ(box.TextRTF().toStdString(), markedRowByRow(text));
    EXPECT_EQ(box.SelStart(), 0) << "the caret back at the start of the range";
}

TEST_F(IrowakeRunTest, EmptyDocument)
{
    // Nonzero values are set first so the test can see that the run resets the hit count and sets
    // the progress maximum.
    engine.glngHitCount = 7;
    window.progressMaximum = 0;
    EXPECT_EQ(run(QString()), ScanStop::None);
    EXPECT_EQ(vaSpread1.maxRows(), 0);
    EXPECT_EQ(vaSpread2.maxRows(), 0);
    EXPECT_EQ(engine.glngHitCount, 0);
    EXPECT_EQ(window.progressMaximum, 1);
}

TEST_F(IrowakeRunTest, CheckDocumentOpensAndCloses)
{
    // Closing the position block first makes Irowake_CheckDocument open the dictionary itself; the
    // nonzero status of a second close shows that it closed it again.
    Btr_Close(engine.gbytPosBlock);
    box.setText(u"軸受"_s);
    const IrowakeResult done = Irowake_CheckDocument(engine, dictionary_->path(), box, vaSpread1, vaSpread2, window);
    EXPECT_EQ(done.status, 0);
    EXPECT_EQ(done.glngTextChars, 2);
    EXPECT_EQ(vaSpread1.maxRows(), 1);
    EXPECT_NE(Btr_Close(engine.gbytPosBlock), 0) << "already closed";

    const IrowakeResult failed =
        Irowake_CheckDocument(engine, folder.filePath(u"missing.qv5"_s), box, vaSpread1, vaSpread2, window);
    EXPECT_NE(failed.status, 0);
    // The row left by the successful check is still there.
    EXPECT_EQ(vaSpread1.maxRows(), 1) << "a failed open changes nothing";
    // Reopens the dictionary that the first Btr_Close shut, for the fixture.
    open(*dictionary_);
}

// --- the sample dictionary over the sample documents ---

class SampleDocuments : public engine_test::EngineFixture, public ::testing::Test {
protected:
    // The dictionary is built once for both tests; a build that ends with warnings is accepted.
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        path_ = folder_->filePath(u"sample.qv5"_s);
        const testsupport::DictionaryBuild built =
            testsupport::runDicCreate(testsupport::samplePath("sample_source.txt"), path_.toStdString());
        ASSERT_TRUE(built.code == DicCreateOk || built.code == DicCreateWarning) << built.messages;
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Each call starts the engine up and applies the modes again, so each test picks its own
    // language.
    void check(const char *document, const engine_test::Modes &modes)
    {
        engine_test::startUp(*this);
        apply(modes);
        ASSERT_TRUE(box.LoadFile(testsupport::sampleFile(document), richtext::FileType::Text));
        TestWindow window;
        ASSERT_EQ(Irowake_CheckDocument(engine, path_, box, vaSpread1, vaSpread2, window).status, 0);
        const ListCols o(vaSpread1);
        for (int32_t row = 1; row <= vaSpread1.maxRows(); ++row) {
            const QString hit = vaSpread1.text(o[L::HitYougo], row);
            // Later rows of the same ﾋｯﾄ用語 overwrite earlier ones, so rows keeps the last hit of
            // each term.
            rows[hit] = {vaSpread1.text(o[L::IrowakeId], row), vaSpread1.text(o[L::KouhoSentaku], row)};
            classes.insert(vaSpread1.text(o[L::IrowakeId], row));
        }
    }

    static std::unique_ptr<QTemporaryDir> folder_;
    static QString path_;
    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    std::map<QString, std::pair<QString, QString>> rows;  // ﾋｯﾄ用語 -> class, 候補選択
    std::set<QString> classes;
};

std::unique_ptr<QTemporaryDir> SampleDocuments::folder_;
QString SampleDocuments::path_;

using Row = std::pair<QString, QString>;

TEST_F(SampleDocuments, Japanese)
{
    check("sample_ja.txt", engine_test::Modes::japanese());
    EXPECT_EQ(classes, (std::set<QString>{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
    // operator[] inserts an empty pair for a term with no hit, so a missing term fails the
    // comparison instead of stopping the test.
    EXPECT_EQ(rows[u"ｲﾝﾊﾞｰﾀ"_s], (Row{u"0"_s, u""_s})) << "written as stored";
    EXPECT_EQ(rows[u"インバータ"_s], (Row{u"1"_s, u"ｲﾝﾊﾞｰﾀ"_s})) << "full width under 半角";
    EXPECT_EQ(rows[u"ﾓｰﾀ"_s], (Row{u"2"_s, u"電動機"_s})) << "a synonym as stored";
    EXPECT_EQ(rows[u"アース"_s], (Row{u"3"_s, u"接地"_s})) << "a synonym in full width";
    EXPECT_EQ(rows[u"接地し"_s].first, u"0"_s) << "a noun-verb with its ending";
    EXPECT_EQ(rows[u"締め付けする"_s], (Row{u"2"_s, u"締付けする"_s})) << "the ending carried to the notation";
    EXPECT_GT(vaSpread2.maxRows(), 50);
}

TEST_F(SampleDocuments, English)
{
    check("sample_en.txt", engine_test::Modes::english(u"Ａ方式"));
    EXPECT_EQ(classes, (std::set<QString>{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(rows[u"batteries"_s].first, u"0"_s) << "the stem of notation 2 with its ending";
    EXPECT_EQ(rows[u"Bearings"_s], (Row{u"1"_s, u"bearings"_s})) << "the ending carried to the notation";
    EXPECT_EQ(rows[u"gearbox"_s], (Row{u"2"_s, u"speed reducer"_s}));
    EXPECT_EQ(rows[u"Gearbox"_s], (Row{u"3"_s, u"speed reducer"_s}));
}

}  // namespace
