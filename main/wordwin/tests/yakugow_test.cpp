// The Word window's translated-word run over the fixture document: each mode's text, rows and
// positions, a selection ending inside a paragraph, a stop, the hit's own span classified in 置換表示,
// and the saved document.
#include "main/wordwin/yakugoRunW.h"

#include "main/engine/writtenText.h"
#include "main/wordwin/mdlWordYakugo.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/engine/qbColor.h"
#include "main/wordwin/tests/wordwin_fixture.h"
#include "platform/wordlayer/charformat.h"

#include <QTemporaryDir>

#include <functional>

namespace {

using L = ListColumn;

// The fixture's terms, ダイオード translated to a word of another length than its own, so that a span
// as long as the word is not the hit's.
struct YakugoEntries {
    static std::vector<engine_test::Entry> entries()
    {
        std::vector<engine_test::Entry> e = wordwin_test::FixtureEntries::entries();
        e[5] = engine_test::Entry(u"<b>ダイオード</b>"_s, u"PN diode"_s);
        return e;
    }
};

struct TestWindow : IrowakeWindow {
    void scanStarts(int32_t maximum) override { progressMaximum = maximum; }
    ScanStop stopTest() override { return stopWhen && stopWhen() ? ScanStop::Text : ScanStop::None; }
    void progress(int32_t value) override { progressValues.push_back(value); }
    void scanEnded() override { ended = true; }

    int32_t progressMaximum = -1;
    std::function<bool()> stopWhen;
    std::vector<int32_t> progressValues;
    bool ended = false;
};

// One occurrence row as the tests compare it.
struct Row {
    int32_t paragraph, start, length;
    QString hit, yakugo, kakunin, irowakeId;
    bool operator==(const Row &) const = default;
};

class YakugoRunWTest : public engine_test::SuiteDictionaryTest<YakugoEntries> {
protected:
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        engine_test::startUp(*this);
        apply(engine_test::Modes::japanese(u"全角"));
        config.setDocFlg(u"表がある"_s);
        config.setHitWithFont(u"TRUE"_s);
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        HitListRow_SetUp(vaSpread1, DocWindow::Word);
        TermListRow_SetUp(vaSpread2);
    }

    ScanStop run(const char16_t *mode)
    {
        config.setYakugoFlg(QString::fromUtf16(mode));
        YakugoRunW yakugo(engine, doc, vaSpread1, vaSpread2, window);
        const ScanStop stop = yakugo.run();
        pos = yakugo.pos;
        textChars = yakugo.glngTextChars;
        return stop;
    }

    std::vector<Row> rows()
    {
        const ListCols c(vaSpread1);
        std::vector<Row> out;
        for (int32_t r = 1; r <= vaSpread1.maxRows(); ++r)
            out.push_back({vaSpread1.value(c[L::DanrakuNo], r).toInt(), vaSpread1.value(c[L::KaishiIchi], r).toInt(),
                           vaSpread1.value(c[L::YougoNagasa], r).toInt(), vaSpread1.value(c[L::HitYougo], r),
                           vaSpread1.text(c[L::Yakugo], r), vaSpread1.text(c[L::YakugoKakunin], r),
                           vaSpread1.value(c[L::IrowakeId], r)});
        return out;
    }

    QString paragraphText(int number) { return doc.range().paragraphs().item(number).text(); }
    wordlayer::CharFormat formatAt(int32_t p) { return doc.range(p, p + 1).copy().formatAt(0); }

    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    TestWindow window;
    WordPosition pos;
    int32_t textChars = 0;
};

struct ModeCase {
    const char16_t *mode;
    const char16_t *paragraph1, *paragraph3, *paragraph9;
    // (開始位置, 用語長さ) of the rows of paragraphs 1 and 9, in hit order.
    std::vector<std::pair<int32_t, int32_t>> places1, places9;
};

const ModeCase kModes[] = {
    {u"訳語非表示",
     u"電動機のダイオードを接地する。\r",
     u"ポンプと\r",
     u"最後にモータとポンプ\r",
     {{0, 3}, {4, 5}, {10, 4}},
     {{3, 3}, {6, 1}, {7, 3}}},
    {u"段落表示",
     u"電動機のダイオードを接地する。 [motor] [PN diode] [grounding]\r",
     u"ポンプと [pump] [and]\r",
     u"最後にモータとポンプ [motor] [and] [pump]\r",
     {{0, 3}, {4, 5}, {10, 4}},
     {{3, 3}, {6, 1}, {7, 3}}},
    // Each row's place includes the words put in after the hits before it.
    {u"文中表示",
     u"電動機 [motor]のダイオード [PN diode]を接地する [grounding]。\r",
     u"ポンプ [pump]と [and]\r",
     u"最後にモータ [motor]と [and]ポンプ [pump]\r",
     {{0, 3}, {12, 5}, {29, 4}},
     {{3, 3}, {14, 1}, {21, 3}}},
    // 用語長さ is the length of the word that took the hit's place.
    {u"置換表示",
     u"motorのPN diodeをgrounding。\r",
     u"pumpand\r",
     u"最後にmotorandpump\r",
     {{0, 5}, {6, 8}, {15, 9}},
     {{3, 5}, {8, 3}, {11, 4}}},
};

TEST_F(YakugoRunWTest, EachModeWritesItsTextRowsAndPlaces)
{
    for (const ModeCase &m : kModes) {
        SCOPED_TRACE(QString::fromUtf16(m.mode).toStdString());
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        window = TestWindow{};
        ASSERT_EQ(run(m.mode), ScanStop::None);
        EXPECT_EQ(paragraphText(1), QString::fromUtf16(m.paragraph1));
        EXPECT_EQ(paragraphText(3), QString::fromUtf16(m.paragraph3));
        EXPECT_EQ(paragraphText(9), QString::fromUtf16(m.paragraph9));
        std::vector<std::pair<int32_t, int32_t>> places1, places9;
        const std::vector<Row> all = rows();
        ASSERT_EQ(all.size(), 11u);
        for (const Row &r : all) {
            EXPECT_EQ(r.kakunin, u"未確認"_s);
            if (r.paragraph == 1) places1.emplace_back(r.start, r.length);
            if (r.paragraph == 9) places9.emplace_back(r.start, r.length);
        }
        EXPECT_EQ(places1, m.places1);
        EXPECT_EQ(places9, m.places9);
        // Terms end three table cells and two paragraphs: no mark shows in 後.
        EXPECT_EQ(wordwin_test::cellsWithControlCharacters(vaSpread1), QStringList{});
        // The row of the bold ダイオード: its word and class (the hit's own span, also in 置換表示).
        EXPECT_EQ(all[1].yakugo, u"PN diode"_s);
        EXPECT_EQ(all[1].irowakeId, u"0"_s);
        EXPECT_EQ(all[6].irowakeId, u"1"_s);  // the plain one of the table
        EXPECT_EQ(engine.glngHitCount, 11);
        EXPECT_EQ(textChars, 48);
        EXPECT_EQ(window.progressMaximum, 9);
        EXPECT_EQ(window.progressValues, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(window.ended);
        EXPECT_EQ(doc.selection().start(), 0);
        EXPECT_EQ(doc.selection().end(), 0);
    }
}

TEST_F(YakugoRunWTest, StylesOfHitsAndWords)
{
    const QRgb purple = QBColor(kYakugoColour)->rgb();
    config.setFontSize(u"10.5"_s);
    const auto last = [this] { return doc.range().paragraphs().item(9).start(); };

    run(u"段落表示");  // 最後にモータとポンプ [motor] [and] [pump]
    EXPECT_EQ(formatAt(last() + 3).underline, 1);
    EXPECT_EQ(formatAt(last() + 3).color, std::nullopt);  // its colour kept
    EXPECT_EQ(formatAt(last() + 2).underline, 0);
    const wordlayer::CharFormat word = formatAt(last() + 12);
    EXPECT_EQ(word.color, purple);
    EXPECT_EQ(word.underline, 0);
    EXPECT_EQ(word.sizeHalfPoints, 20);
    EXPECT_EQ(word.fontName, config.gstrFontName());
    EXPECT_FALSE(word.bold);  // fonts compared: no bold or italic of the switch

    ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
    config.setHitWithFont(u"FALSE"_s);
    run(u"訳語非表示");
    EXPECT_EQ(formatAt(40).color, wordlayer::colorOfIndex(1));
    EXPECT_EQ(formatAt(40).underline, 1);
    EXPECT_TRUE(formatAt(40).bold);
    EXPECT_EQ(formatAt(39).underline, 0);

    ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
    run(u"置換表示");  // 最後にmotorandpump: the word underlined, bold and italic with the switch on
    EXPECT_EQ(formatAt(last() + 3).color, purple);
    EXPECT_EQ(formatAt(last() + 3).underline, 1);
    EXPECT_TRUE(formatAt(last() + 3).italic);
}

// From inside ポンプ of the table to just after と of the last paragraph: ポンプ is cut off and not
// found, the words of each paragraph follow its last scanned character, and those of the last paragraph
// directly follow the selection's last character although earlier paragraphs grew.
TEST_F(YakugoRunWTest, SelectionEndingInsideAParagraph)
{
    doc.range(20, 44).select();
    ASSERT_EQ(run(u"段落表示"), ScanStop::None);
    EXPECT_EQ(paragraphText(3), u"ポンプと [and]\r"_s);
    EXPECT_EQ(paragraphText(4), u"ダイオード [PN diode]\a"_s);
    EXPECT_EQ(paragraphText(9), u"最後にモータと [motor] [and]ポンプ\r"_s);
    EXPECT_EQ(paragraphText(1), u"電動機のダイオードを接地する。\r"_s);
    EXPECT_EQ(pos.glngParaFirst, 3);
    EXPECT_EQ(pos.glngParaLast, 9);
    EXPECT_EQ(pos.glngRangeStart, 20);
    EXPECT_EQ(pos.glngRangeEnd, 44 + 6 + 11 + 13 + 14);  // still just after と, before the words
    EXPECT_EQ(textChars, 24);
    EXPECT_EQ(rows().back().hit, u"と"_s);
    EXPECT_EQ(doc.selection().start(), 20);
    EXPECT_EQ(doc.selection().end(), 20);

    // In 文中表示 a term cut by the selection's end gets no word.
    ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
    doc.range(37, 45).select();  // 最後にモータとポ
    run(u"文中表示");
    EXPECT_EQ(paragraphText(9), u"最後にモータ [motor]と [and]ポンプ\r"_s);
}

// A stop inside the last paragraph: the rows found so far stay, the words of the earlier paragraphs are
// in, those queued for the stopped paragraph are dropped.
TEST_F(YakugoRunWTest, StopDropsTheWordsOfTheStoppedParagraph)
{
    window.stopWhen = [this] { return vaSpread1.maxRows() == 9; };  // after モータ of paragraph 9
    EXPECT_EQ(run(u"段落表示"), ScanStop::All);
    EXPECT_EQ(vaSpread1.maxRows(), 9);
    EXPECT_EQ(paragraphText(9), u"最後にモータとポンプ\r"_s);
    EXPECT_EQ(paragraphText(6), u"揚水機 [water pump]\a"_s);
    EXPECT_TRUE(engine.gstrYakugoPending.isEmpty());
    EXPECT_EQ(window.progressValues.back(), 8);
    EXPECT_TRUE(window.ended);
}

TEST_F(YakugoRunWTest, AnotherModeScansNothingButEmptiesTheLists)
{
    vaSpread1.setMaxRows(3);
    vaSpread2.setMaxRows(2);
    engine.glngHitCount = 5;
    const QString text = doc.range().text();
    EXPECT_EQ(run(u"表示しない"), ScanStop::None);
    EXPECT_EQ(doc.range().text(), text);
    EXPECT_EQ(vaSpread1.maxRows(), 0);
    EXPECT_EQ(vaSpread2.maxRows(), 0);
    EXPECT_EQ(engine.glngHitCount, 0);
    EXPECT_TRUE(window.progressValues.empty());
}

// The flush belongs to the Word window's document kind: for the text window's it leaves the words.
TEST_F(YakugoRunWTest, FlushActsOnlyForTheWordWindowsDocumentKind)
{
    const wordlayer::Range paragraph = doc.range().paragraphs().item(2);
    QString pending = u" [bearing]"_s;
    config.setDocFlg(u"表がない"_s);
    Word_FlushYakugo(engine, pending, paragraph, pos);
    EXPECT_EQ(pending, u" [bearing]"_s);
    EXPECT_EQ(paragraphText(2), u"軸受\a"_s);

    config.setDocFlg(u"表がある"_s);
    pos.glngRangeEnd = 48;
    engine.glngHitShift = 0;
    Word_FlushYakugo(engine, pending, paragraph, pos);
    EXPECT_TRUE(pending.isEmpty());
    EXPECT_EQ(paragraphText(2), u"軸受 [bearing]\a"_s);
    EXPECT_EQ(pos.glngRangeEnd, 58);
    EXPECT_EQ(engine.glngHitShift, 10);
}

TEST_F(YakugoRunWTest, SavedDocumentHoldsTheWords)
{
    run(u"文中表示");
    QTemporaryDir folder;
    const QString saved = folder.filePath(u"yakugo.docx"_s);
    ASSERT_EQ(doc.saveAs(saved), wordlayer::SaveStatus::Ok);
    wordlayer::Document reopened;
    ASSERT_EQ(reopened.open(saved), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(reopened.range().text(), doc.range().text());
    EXPECT_EQ(reopened.range().paragraphs().item(3).text(), u"ポンプ [pump]と [and]\r"_s);
    EXPECT_EQ(reopened.range(17, 18).copy().formatAt(0).color, QBColor(kYakugoColour)->rgb());
}

}  // namespace
