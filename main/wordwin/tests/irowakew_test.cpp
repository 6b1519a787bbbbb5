// The Word window's term check over the fixture document (a table among paragraphs): its rows, the
// selection run, the marks, progress by paragraphs, and stop.
#include "main/wordwin/irowakeRunW.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/engine/qbColor.h"
#include "main/wordwin/tests/wordwin_fixture.h"

#include <QTemporaryDir>

#include <map>
#include <tuple>

namespace {

using L = ListColumn;

struct TestWindow : IrowakeWindow {
    void scanStarts(int32_t maximum) override { progressMaximum = maximum; }
    void pump() override { ++pumps; }
    ScanStop stopTest() override { return pumps == stopAtPump ? ScanStop::Text : ScanStop::None; }
    void progress(int32_t value) override { progressValues.push_back(value); }
    void scanEnded() override { ended = true; }

    int32_t progressMaximum = -1;
    int pumps = 0;
    int stopAtPump = -1;
    std::vector<int32_t> progressValues;
    bool ended = false;
};

// One occurrence row as the tests compare it.
struct Row {
    QString hit, before, after, start, irowakeId, sagyou;
    bool locked = false;
};

class IrowakeRunWTest : public engine_test::SuiteDictionaryTest<wordwin_test::FixtureEntries> {
protected:
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        engine_test::startUp(*this);
        apply(engine_test::Modes::japanese(u"全角"));
        config.setHitWithFont(u"TRUE"_s);
        ASSERT_EQ(doc.open(wordwin_test::fixturePath()), wordlayer::OpenStatus::Ok);
        HitListRow_SetUp(vaSpread1, DocWindow::Word);
        TermListRow_SetUp(vaSpread2);
    }

    ScanStop run()
    {
        IrowakeRunW check(engine, doc, vaSpread1, vaSpread2, window);
        const ScanStop stop = check.run();
        pos = check.pos;
        textChars = check.glngTextChars;
        return stop;
    }

    // The rows by (段落番号, 開始位置).
    std::map<std::pair<int, int>, Row> rows()
    {
        const ListCols c(vaSpread1);
        std::map<std::pair<int, int>, Row> out;
        for (int32_t r = 1; r <= vaSpread1.maxRows(); ++r) {
            Row row{vaSpread1.value(c[L::HitYougo], r),
                    vaSpread1.value(c[L::Mae], r),
                    vaSpread1.value(c[L::Ato], r),
                    vaSpread1.value(c[L::KaishiIchi], r),
                    vaSpread1.value(c[L::IrowakeId], r),
                    vaSpread1.value(c[L::SagyouTaishou], r),
                    vaSpread1.isLocked(c[L::SagyouTaishou], r)};
            out[{vaSpread1.value(c[L::DanrakuNo], r).toInt(), row.start.toInt()}] = row;
        }
        return out;
    }

    std::optional<QRgb> colourAt(int32_t p) { return doc.range(p, p + 1).copy().formatAt(0).color; }
    std::optional<QRgb> classColour(int id)
    {
        return wordlayer::colorOfIndex(Comm_WordColorIndex(config.gintClrIrowake()[static_cast<std::size_t>(id)]));
    }

    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    TestWindow window;
    WordPosition pos;
    int32_t textChars = 0;
};

TEST_F(IrowakeRunWTest, WholeDocumentRowsCarryParagraphAndOffsetInIt)
{
    ASSERT_EQ(run(), ScanStop::None);
    auto r = rows();
    struct Expect {
        int paragraph, start;
        const char16_t *hit, *before, *after, *id;
    };
    for (const Expect &e : {
             Expect{1, 0, u"電動機", u"", u"のダイオードを接地する。", u"0"},
             Expect{1, 4, u"ダイオード", u"電動機の", u"を接地する。", u"0"},  // bold as the headword
             Expect{2, 0, u"軸受", u"", u"", u"0"},                            // a table cell
             Expect{4, 0, u"ダイオード", u"", u"", u"1"},                      // plain: bold differs
             Expect{6, 0, u"揚水機", u"", u"", u"0"},
             Expect{9, 3, u"モータ", u"最後に", u"とポンプ", u"2"},
         }) {
        SCOPED_TRACE(QString::number(e.paragraph).toStdString() + ":" + QString::number(e.start).toStdString());
        ASSERT_TRUE(r.count({e.paragraph, e.start}));
        const Row &row = r[{e.paragraph, e.start}];
        EXPECT_EQ(row.hit, QString::fromUtf16(e.hit));
        EXPECT_EQ(row.before, QString::fromUtf16(e.before));
        EXPECT_EQ(row.after, QString::fromUtf16(e.after));
        EXPECT_EQ(row.irowakeId, QString::fromUtf16(e.id));
        // Class 0 is no unification target: 作業対象 empty and locked; the others are targets.
        EXPECT_EQ(row.sagyou, row.irowakeId == u"0" ? QString() : u"1"_s);
        EXPECT_EQ(row.locked, row.irowakeId == u"0");
    }
    EXPECT_EQ(engine.glngHitCount, vaSpread1.maxRows());
    EXPECT_GT(vaSpread2.maxRows(), 0);
    EXPECT_EQ(textChars, doc.characterCount());
    EXPECT_EQ(pos.glngParaFirst, 1);
    EXPECT_EQ(pos.glngParaLast, 9);
    // Coloured by class; the caret back at the start.
    EXPECT_EQ(colourAt(24), classColour(1));
    EXPECT_EQ(colourAt(40), classColour(2));
    EXPECT_EQ(doc.selection().start(), 0);
    EXPECT_EQ(doc.selection().end(), 0);
    EXPECT_EQ(window.progressMaximum, 9);
    EXPECT_EQ(window.progressValues, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(window.ended);
}

// 前 and 後 are cut from a paragraph's text, which ends in its paragraph mark or, in a table, its cell
// mark: a term at the end of a cell had the cell mark in 後, shown as a box. The lists show text only:
// no mark, and a tab or line break inside the paragraph as one blank.
TEST_F(IrowakeRunWTest, NoListCellHoldsAMarkOrAControlCharacter)
{
    ASSERT_EQ(doc.typeText(37, 37, u"表\t一\v"_s), wordlayer::PasteStatus::Ok);  // paragraph 9: "表\t一\v最後に..."
    ASSERT_EQ(run(), ScanStop::None);
    auto r = rows();
    for (const std::pair<int, int> &endOfCell : {std::pair{2, 0}, std::pair{4, 0}, std::pair{6, 0}}) {
        ASSERT_TRUE(r.count(endOfCell));
        EXPECT_EQ(r[endOfCell].after, u""_s);
    }
    ASSERT_TRUE(r.count({9, 7}));
    EXPECT_EQ((r[{9, 7}].before), u"表 一 最後に"_s);
    EXPECT_EQ((r[{9, 7}].after), u"とポンプ"_s);
    ASSERT_TRUE(r.count({9, 11}));
    EXPECT_EQ((r[{9, 11}].after), u""_s);  // ポンプ at the end of the document
    EXPECT_EQ(wordwin_test::cellsWithControlCharacters(vaSpread1), QStringList{});
    EXPECT_EQ(wordwin_test::cellsWithControlCharacters(vaSpread2), QStringList{});
}

// From inside paragraph 1 (inside ダイオード) to just after the と of paragraph 9: the cut-off term is
// not found, 前 reaches back before the selection, and a one-character term at the very end is found.
TEST_F(IrowakeRunWTest, SelectionFromInsideOneParagraphIntoAnother)
{
    doc.range(0, 48).font().setColorIndex(6);  // an earlier run's colours, also outside the selection
    doc.range(5, 44).select();
    ASSERT_EQ(run(), ScanStop::None);
    auto r = rows();
    EXPECT_FALSE(r.count({1, 0}));
    EXPECT_FALSE(r.count({1, 4}));
    ASSERT_TRUE(r.count({1, 10}));
    EXPECT_EQ((r[{1, 10}].before), u"電動機のダイオードを"_s);
    ASSERT_TRUE(r.count({9, 6}));
    EXPECT_EQ((r[{9, 6}].hit), u"と"_s);
    EXPECT_FALSE(r.count({9, 7}));  // ポンプ lies after the selection
    EXPECT_EQ(pos.glngParaFirst, 1);
    EXPECT_EQ(pos.glngParaLast, 9);
    EXPECT_EQ(textChars, 39);
    EXPECT_EQ(colourAt(0), wordlayer::colorOfIndex(1));
    EXPECT_EQ(colourAt(46), wordlayer::colorOfIndex(1));
    EXPECT_EQ(doc.selection().start(), 5);
    EXPECT_EQ(doc.selection().end(), 5);
}

TEST_F(IrowakeRunWTest, SelectionInsideTheTableNumbersParagraphsFromTheDocumentStart)
{
    doc.range(31, 34).select();  // 揚水機, paragraph 6
    ASSERT_EQ(run(), ScanStop::None);
    ASSERT_EQ(vaSpread1.maxRows(), 1);
    const ListCols c(vaSpread1);
    EXPECT_EQ(vaSpread1.value(c[L::DanrakuNo], 1), u"6"_s);
    EXPECT_EQ(vaSpread1.value(c[L::KaishiIchi], 1), u"0"_s);
    EXPECT_EQ(pos.glngParaFirst, 6);
    EXPECT_EQ(pos.glngParaLast, 6);
    EXPECT_EQ(window.progressValues, (std::vector<int32_t>{6}));
}

// A stop ends both loops at once: rows found so far stay and are listed, no later paragraph is
// scanned, the caret goes back to the range start.
TEST_F(IrowakeRunWTest, StopKeepsTheRowsFoundSoFar)
{
    ASSERT_EQ(run(), ScanStop::None);
    const int32_t all = vaSpread1.maxRows();
    const int pumpsOfAll = window.pumps;
    vaSpread1.setMaxRows(0);
    vaSpread2.setMaxRows(0);
    window = TestWindow{};
    window.stopAtPump = 20;  // inside paragraph 2 or later, before paragraph 9
    ASSERT_LT(window.stopAtPump, pumpsOfAll);
    EXPECT_EQ(run(), ScanStop::All);
    EXPECT_GT(vaSpread1.maxRows(), 0);
    EXPECT_LT(vaSpread1.maxRows(), all);
    EXPECT_EQ(window.pumps, 20);
    EXPECT_FALSE(rows().count({9, 3}));
    EXPECT_GT(vaSpread2.maxRows(), 0);
    EXPECT_TRUE(window.ended);
    EXPECT_LT(window.progressValues.size(), 9u);
}

// A term under a reading (ruby) is text of its paragraph: it is found, listed with the text around it,
// coloured in the ruby's base and on past it, and the document saves and reads back with it coloured.
TEST_F(IrowakeRunWTest, ATermUnderARubyIsFoundAndColouredInItsBase)
{
    ASSERT_EQ(doc.open(wordwin_test::fixturePath().replace(u"fixture.docx"_s, u"ruby.docx"_s)),
              wordlayer::OpenStatus::Ok);
    ASSERT_EQ(run(), ScanStop::None);
    auto r = rows();
    ASSERT_TRUE(r.count({1, 4}));
    const Row &row = r[std::pair{1, 4}];
    EXPECT_EQ(row.hit, u"接地する"_s);  // the verb's ending goes on past the ruby
    EXPECT_EQ(row.before, u"電動機を"_s);
    EXPECT_EQ(row.after, u"。"_s);
    const int id = row.irowakeId.toInt();
    for (int32_t p = 4; p < 8; ++p) EXPECT_EQ(colourAt(p), classColour(id)) << p;
    EXPECT_EQ(colourAt(8), wordlayer::colorOfIndex(1));  // cleared to black before the check

    QTemporaryDir dir;
    ASSERT_EQ(doc.saveAs(dir.filePath(u"checked.docx"_s)), wordlayer::SaveStatus::Ok);
    wordlayer::Document back;
    ASSERT_EQ(back.open(dir.filePath(u"checked.docx"_s)), wordlayer::OpenStatus::Ok);
    EXPECT_EQ(back.range().text(), u"電動機を接地する。\r"_s);
    EXPECT_EQ(back.range(4, 5).copy().formatAt(0).color, classColour(id));
}

TEST_F(IrowakeRunWTest, WholeCheckWithoutAWindowOpensAndClosesTheDictionary)
{
    Btr_Close(engine.gbytPosBlock);
    grid::GridModel a, b;
    const IrowakeResult result = Irowake_CheckWordDocument(engine, dictionary_->path(), doc, a, b, window);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.glngTextChars, doc.characterCount());
    EXPECT_GT(a.maxRows(), 5);
    const IrowakeResult missing =
        Irowake_CheckWordDocument(engine, dictionary_->path() + u".none"_s, doc, a, b, window);
    EXPECT_NE(missing.status, 0);
    open(*dictionary_);  // for the fixture's own close
}

}  // namespace
