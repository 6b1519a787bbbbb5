// The Word window's unification over the fixture document (a table among paragraphs): positions and
// shifts per paragraph with targets and non-targets, a second run, the stale-text guard, a stop, and
// the whole way from a term check to the saved document.
#include "main/wordwin/ikatuRunW.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/wordwin/irowakeRunW.h"
#include "main/wordwin/tests/wordwin_fixture.h"
#include "platform/host/prompter.h"

#include <QTemporaryDir>

namespace {

using L = ListColumn;

struct TestWindow : IrowakeWindow {
    void scanStarts(int32_t maximum) override { progressMaximum = maximum; }
    void pump() override { ++pumps; }
    ScanStop stopTest() override { return pumps >= stopAtPump ? ScanStop::Text : ScanStop::None; }
    void progress(int32_t value) override { progressValues.push_back(value); }
    void scanEnded() override { ended = true; }

    int32_t progressMaximum = -1;
    int pumps = 0;
    int stopAtPump = 1 << 30;
    std::vector<int32_t> progressValues;
    bool ended = false;
};

// An occurrence row as a term check leaves it; candidate null: not a target.
struct Occurrence {
    int32_t paragraph, start;
    const char16_t *hit;
    const char16_t *candidate;
    const char16_t *irowakeId;
};

class IkatuRunWTest : public engine_test::SuiteDictionaryTest<wordwin_test::FixtureEntries> {
protected:
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        engine_test::startUp(*this);
        apply(engine_test::Modes::japanese(u"全角"));
        config.setDocFlg(u"表がある"_s);
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        HitListRow_SetUp(vaSpread1, DocWindow::Word);
        TermListRow_SetUp(vaSpread2);
    }

    void add(const Occurrence &o)
    {
        const ListCols c(vaSpread1);
        const int32_t row = vaSpread1.maxRows() + 1;
        vaSpread1.setMaxRows(row);
        const QString hit = QString::fromUtf16(o.hit);
        vaSpread1.setValue(c[L::DanrakuNo], row, QString::number(o.paragraph));
        vaSpread1.setValue(c[L::KaishiIchi], row, QString::number(o.start));
        vaSpread1.setValue(c[L::YougoNagasa], row, QString::number(hit.size()));
        vaSpread1.setValue(c[L::HitYougo], row, hit);
        vaSpread1.setValue(c[L::IrowakeId], row, QString::fromUtf16(o.irowakeId));
        Spr_SetCellType(vaSpread1, c[L::KouhoSentaku], row, SprTypeEdit);
        vaSpread1.setText(c[L::KouhoSentaku], row, o.candidate ? QString::fromUtf16(o.candidate) : QString());
        vaSpread1.setValue(c[L::SagyouTaishou], row, o.candidate ? u"1"_s : u"0"_s);
    }

    void run()
    {
        IkatuRunW unify(engine, prompter, doc, vaSpread1, vaSpread2, window);
        unify.run();
        skipped = unify.skipped();
    }

    // (開始位置, 用語長さ, 作業対象) of the row whose 段落番号 and ﾋｯﾄ用語 are given.
    std::tuple<int32_t, int32_t, QString> rowOf(int32_t paragraph, const QString &hit)
    {
        const ListCols c(vaSpread1);
        for (int32_t r = 1; r <= vaSpread1.maxRows(); ++r) {
            if (vaSpread1.value(c[L::DanrakuNo], r).toInt() == paragraph && vaSpread1.value(c[L::HitYougo], r) == hit)
                return {vaSpread1.value(c[L::KaishiIchi], r).toInt(), vaSpread1.value(c[L::YougoNagasa], r).toInt(),
                        vaSpread1.value(c[L::SagyouTaishou], r)};
        }
        ADD_FAILURE() << paragraph << " " << hit.toStdString();
        return {-1, -1, QString()};
    }

    QString paragraphText(int number) { return doc.range().paragraphs().item(number).text(); }

    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    host::ScriptedPrompter prompter;
    TestWindow window;
    int32_t skipped = 0;
};

// Every occurrence of the document, targets and non-targets, longer and shorter notations, in
// paragraphs and table cells; listed out of document order, as the used-term order leaves them.
const Occurrence kDocument[] = {
    {9, 7, u"ポンプ", u"揚水機", u"2"},              // after a shorter one: found one place earlier
    {1, 10, u"接地", nullptr, u"0"},                 // after two replacements two longer each: + 4
    {1, 4, u"ダイオード", u"ダイオード素子", u"1"},  // found 2 further on, at 6
    {1, 0, u"電動機", u"電動機械類", u"1"},
    {3, 3, u"と", nullptr, u"0"},  // after a longer one in its cell
    {3, 0, u"ポンプ", u"ポンプ類", u"2"},
    {4, 0, u"ダイオード", nullptr, u"1"},  // the next paragraph of the same cell: no shift
    {2, 0, u"軸受", u"軸受け", u"1"},
    {6, 0, u"揚水機", u"揚水", u"1"},  // shorter, in the second row of the table
    {9, 3, u"モータ", u"電機", u"2"},
    {9, 6, u"と", nullptr, u"0"},
};

struct Expected {
    int32_t paragraph;
    const char16_t *hit;  // ﾋｯﾄ用語 after the run
    int32_t start, length;
};

const Expected kAfter[] = {
    {1, u"電動機械類", 0, 5}, {1, u"ダイオード素子", 6, 7}, {1, u"接地", 14, 2},
    {2, u"軸受け", 0, 3},     {3, u"ポンプ類", 0, 4},       {3, u"と", 4, 1},
    {4, u"ダイオード", 0, 5}, {6, u"揚水", 0, 2},           {9, u"電機", 3, 2},
    {9, u"と", 5, 1},         {9, u"揚水機", 6, 3},
};

TEST_F(IkatuRunWTest, ShiftsArePerParagraphAndCoverEveryLaterRow)
{
    for (const Occurrence &o : kDocument) add(o);
    engine.glngIroCount1 = 5;
    engine.glngIroCount2 = 3;
    run();

    EXPECT_EQ(paragraphText(1), u"電動機械類のダイオード素子を接地する。\r"_s);
    EXPECT_EQ(paragraphText(2), u"軸受け\a"_s);
    EXPECT_EQ(paragraphText(3), u"ポンプ類と\r"_s);
    EXPECT_EQ(paragraphText(4), u"ダイオード\a"_s);
    EXPECT_EQ(paragraphText(6), u"揚水\a"_s);
    EXPECT_EQ(paragraphText(9), u"最後に電機と揚水機\r"_s);
    for (const Expected &e : kAfter) {
        SCOPED_TRACE(QString::fromUtf16(e.hit).toStdString());
        const auto [start, length, sagyou] = rowOf(e.paragraph, QString::fromUtf16(e.hit));
        EXPECT_EQ(start, e.start);
        EXPECT_EQ(length, e.length);
        EXPECT_EQ(sagyou, u"0"_s);
    }
    // Seven replacements moved their counts to class 0; the term list holds the replaced text.
    EXPECT_EQ(engine.glngIroCount0, 7);
    EXPECT_EQ(engine.glngIroCount1, 1);
    EXPECT_EQ(engine.glngIroCount2, 0);
    EXPECT_GT(vaSpread2.maxRows(), 0);
    EXPECT_EQ(skipped, 0);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(window.progressMaximum, 11);
    EXPECT_EQ(window.progressValues.size(), 11u);
    EXPECT_TRUE(window.ended);
    EXPECT_EQ(doc.selection().start(), 0);
    EXPECT_EQ(doc.selection().end(), 0);

    // Replaced rows are class 0 without candidates: a second run replaces nothing and moves nothing.
    const QString text = doc.range().text();
    run();
    EXPECT_EQ(doc.range().text(), text);
    for (const Expected &e : kAfter) {
        SCOPED_TRACE(QString::fromUtf16(e.hit).toStdString());
        EXPECT_EQ(std::get<0>(rowOf(e.paragraph, QString::fromUtf16(e.hit))), e.start);
    }
    EXPECT_EQ(engine.glngIroCount0, 7);
}

// Paragraph 9 retyped at ポンプ after the term check: that row is left, said once, and the others of the
// paragraph are still replaced and moved.
TEST_F(IkatuRunWTest, StaleOccurrenceIsLeftAndCountedOnce)
{
    ASSERT_EQ(doc.typeText(44, 45, u"ボ"_s), wordlayer::PasteStatus::Ok);  // ポンプ -> ボンプ
    ASSERT_EQ(doc.typeText(16, 17, u"車"_s), wordlayer::PasteStatus::Ok);  // 軸受 -> 車受
    add({9, 3, u"モータ", u"電動機械", u"2"});
    add({9, 7, u"ポンプ", u"揚水機", u"2"});
    add({2, 0, u"軸受", u"軸受け", u"1"});
    run();
    EXPECT_EQ(paragraphText(9), u"最後に電動機械とボンプ\r"_s);
    EXPECT_EQ(paragraphText(2), u"車受\a"_s);
    EXPECT_EQ(std::get<0>(rowOf(9, u"ポンプ"_s)), 8);
    EXPECT_EQ(skipped, 2);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, u"2 箇所は文書が変更されていたため置換しませんでした。"_s);
}

// A stop after the first replacement of a paragraph with three targets: only the first is replaced;
// the two others are moved by its shift and stay chosen, and the term list is still rebuilt.
TEST_F(IkatuRunWTest, StopReplacesNothingMoreButMovesTheRest)
{
    add({9, 3, u"モータ", u"電動機械", u"2"});
    add({9, 6, u"と", u"及び", u"1"});
    add({9, 7, u"ポンプ", u"揚水機", u"2"});
    add({1, 0, u"電動機", u"電動機械", u"1"});  // paragraph 1 comes first
    window.stopAtPump = 3;                      // before the third row in document order
    run();
    EXPECT_EQ(paragraphText(1), u"電動機械のダイオードを接地する。\r"_s);
    EXPECT_EQ(paragraphText(9), u"最後に電動機械とポンプ\r"_s);
    EXPECT_EQ(rowOf(9, u"と"_s), std::make_tuple(7, 1, u"1"_s));
    EXPECT_EQ(rowOf(9, u"ポンプ"_s), std::make_tuple(8, 3, u"1"_s));
    EXPECT_EQ(rowOf(9, u"電動機械"_s), std::make_tuple(3, 4, u"0"_s));
    EXPECT_GT(vaSpread2.maxRows(), 0);
    EXPECT_TRUE(window.ended);
    EXPECT_EQ(window.progressValues.size(), 4u);
}

TEST_F(IkatuRunWTest, WithoutRowsNothingChangesAndTheCaretGoesToTheStart)
{
    const QString text = doc.range().text();
    doc.range(20, 23).select();
    run();
    EXPECT_EQ(doc.range().text(), text);
    EXPECT_EQ(vaSpread2.maxRows(), 0);
    EXPECT_EQ(doc.selection().start(), 0);
    EXPECT_EQ(doc.selection().end(), 0);
    EXPECT_EQ(window.progressMaximum, 1);
}

// From the term check through the choices of the used-term list to the saved document: unticked terms
// change nothing, the ticked モータ (a variant of 電動機) becomes its chosen candidate everywhere.
TEST_F(IkatuRunWTest, TermListChoicesReachTheSavedDocument)
{
    config.setHitWithFont(u"TRUE"_s);
    IrowakeRunW check(engine, doc, vaSpread1, vaSpread2, window);
    check.run();
    const ListCols t(vaSpread2);
    int32_t motor = 0;
    for (int32_t r = 1; r <= vaSpread2.maxRows(); ++r) {
        vaSpread2.setValue(t[L::SagyouTaishou], r, u"0"_s);
        if (vaSpread2.value(t[L::HitYougo], r) == u"モータ") motor = r;
    }
    ASSERT_GT(motor, 0);
    const QString candidate = vaSpread2.text(t[L::KouhoSentaku], motor);
    ASSERT_EQ(candidate, u"電動機"_s);
    vaSpread2.setValue(t[L::SagyouTaishou], motor, u"1"_s);
    const int32_t count0 = engine.glngIroCount0;
    const int32_t count2 = engine.glngIroCount2;
    const QString paragraph1 = paragraphText(1);

    window = TestWindow{};
    run();
    EXPECT_EQ(paragraphText(9), u"最後に電動機とポンプ\r"_s);
    EXPECT_EQ(paragraphText(1), paragraph1);
    EXPECT_EQ(engine.glngIroCount0, count0 + 1);
    EXPECT_EQ(engine.glngIroCount2, count2 - 1);
    // The replaced occurrence is listed under its new text, class 0, without candidates.
    bool listed = false;
    for (int32_t r = 1; r <= vaSpread2.maxRows(); ++r)
        listed = listed ||
                 (vaSpread2.value(t[L::HitYougo], r) == u"電動機" && vaSpread2.value(t[L::KouhoShubetu], r) == u"00");
    EXPECT_TRUE(listed);

    QTemporaryDir folder;
    const QString saved = folder.filePath(u"unified.docx"_s);
    ASSERT_EQ(doc.saveAs(saved), wordlayer::SaveStatus::Ok);
    wordlayer::Document reopened;
    ASSERT_EQ(reopened.open(saved), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(reopened.range().text(), doc.range().text());
    EXPECT_EQ(reopened.range().paragraphs().item(9).text(), u"最後に電動機とポンプ\r"_s);
}

}  // namespace
