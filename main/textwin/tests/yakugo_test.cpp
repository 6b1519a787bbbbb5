// Translated words: each display mode's text, rows, positions and formats, the scanned range, stopping
// (queued words dropped), the dictionary failures, and the run over parts with its stop question.
#include "main/textwin/tests/runs_fixture.h"

#include "common/mdlSpr.h"
#include "main/engine/qbColor.h"
#include "main/textwin/yakugoRun.h"

#include <QRegularExpression>

#include <optional>

namespace {

using namespace runs_test;

// Builds a run over the fixture's engine, prompter, box, both grids and window.
YakugoRun yakugoOf(RunFixture &f) { return YakugoRun(f.engine, f.prompter, f.box, f.vaSpread1, f.vaSpread2, f.window); }

// Hit offsets: 電圧 0, 電流 3, 抵抗 8, with CR LF at 6 and 13. The two line ends give the paragraph mode
// two places to put queued words.
const QString kDocument = u"電圧と電流。\r\n抵抗だ。\r\n"_s;

struct Span {
    int at;
    int length;
};

// hitColour is left empty where the hit itself is replaced, so there is no colour left to check.
struct ModeCase {
    const char *name;
    const char16_t *mode;
    QString text;
    std::vector<Row> rows;
    std::optional<int> hitColour;  // palette colour of the first hit afterwards (2: kept)
    std::optional<Span> inserted;  // a translated word put into the text
    bool insertedUnderline;
};

// Inserted words shift later rows. Inline: 電圧[voltage] adds 9 characters at 2, so 電流 moves from 3
// to 12 and 抵抗 from 8 to 26. Replace: "voltage " takes 8 characters where there were 2, so 電流
// moves to 9. Rows then give the word's own length, 7 for current.
const ModeCase kModes[] = {
    {"訳語非表示: hits black and underlined, nothing added",
     u"訳語非表示",
     kDocument,
     {{u"電圧"_s, 0, 2}, {u"電流"_s, 3, 2}, {u"抵抗"_s, 8, 2}},
     0,
     std::nullopt,
     false},
    {"段落表示: the words of a line before its line break",
     u"段落表示",
     u"電圧と電流。[voltage][current]\r\n抵抗だ。[resistance]\r\n"_s,
     {{u"電圧"_s, 0, 2}, {u"電流"_s, 3, 2}, {u"抵抗"_s, 26, 2}},
     2,
     Span{6, 18},
     false},
    {"文中表示: each word right after its hit",
     u"文中表示",
     u"電圧[voltage]と電流[current]。\r\n抵抗[resistance]だ。\r\n"_s,
     {{u"電圧"_s, 0, 2}, {u"電流"_s, 12, 2}, {u"抵抗"_s, 26, 2}},
     2,
     Span{2, 9},
     false},
    {"置換表示: each hit gives way to its word and a blank",
     u"置換表示",
     u"voltage とcurrent 。\r\nresistance だ。\r\n"_s,
     {{u"電圧"_s, 0, 7}, {u"電流"_s, 9, 7}, {u"抵抗"_s, 20, 10}},
     std::nullopt,
     Span{0, 8},
     true},
    {"another mode value: lists emptied, text unchanged", u"abc", kDocument, {}, 2, std::nullopt, false},
};

// The whole text is first painted colour 2, and five stale rows are left in the list. This shows
// that the run empties the list and recolours only hits in the hidden mode. With HITWITHFONT
// FALSE, hits and inserted words come out bold and italic.
TEST(Yakugo1, EachModeGivesItsTextRowsAndFormats)
{
    for (const bool useBoldItalic : {false, true}) {
        for (const ModeCase &c : kModes) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(useBoldItalic ? "HITWITHFONT FALSE" : "HITWITHFONT TRUE");
            RunFixture f;
            f.config.setYakugoFlg(QString::fromUtf16(c.mode));
            f.config.setHitWithFont(useBoldItalic ? u"FALSE"_s : u"TRUE"_s);
            f.config.setFontName(u"ＭＳ ゴシック"_s);
            f.config.setFontSize(u"12"_s);
            f.box.setText(kDocument);
            f.at(0, f.box.TextLength()).setSelColor(*QBColor(2));
            f.vaSpread1.setMaxRows(5);  // rows of an earlier run
            f.box.setSelStart(0);

            yakugoOf(f).Yakugo1();

            EXPECT_EQ(f.box.SelStart(), 0);
            EXPECT_EQ(f.box.SelLength(), 0);
            EXPECT_EQ(f.box.Text(), c.text);
            EXPECT_EQ(rowsOf(f.vaSpread1), c.rows);
            EXPECT_EQ(f.vaSpread2.maxRows(), 0);
            EXPECT_TRUE(f.window.hitsShown);
            EXPECT_FALSE(f.window.termsShown);
            EXPECT_EQ(f.engine.glngHitCount, static_cast<int32_t>(c.rows.size()));
            // Hits take ＭＳ 明朝 even though the configured font is ＭＳ ゴシック. Inserted words take the
            // configured font and size, in colour 13.
            if (c.hitColour) {
                EXPECT_EQ(f.at(0, 2).SelColor(), QBColor(*c.hitColour));
                EXPECT_EQ(f.box.SelUnderline(), !c.rows.empty());
                if (*c.hitColour == 0) {
                    EXPECT_EQ(f.box.SelBold(), useBoldItalic);
                    EXPECT_EQ(f.box.SelItalic(), useBoldItalic);
                }
                EXPECT_EQ(f.box.SelFontName(), u"ＭＳ 明朝"_s);
            }
            if (c.inserted) {
                f.at(c.inserted->at, c.inserted->length);
                EXPECT_EQ(f.box.SelColor(), QBColor(13));
                EXPECT_EQ(f.box.SelUnderline(), c.insertedUnderline);
                EXPECT_EQ(f.box.SelBold(), useBoldItalic);
                EXPECT_EQ(f.box.SelItalic(), useBoldItalic);
                EXPECT_EQ(f.box.SelFontName(), u"ＭＳ ゴシック"_s);
                EXPECT_EQ(f.box.SelFontSize(), 12.0);
            }
            EXPECT_TRUE(f.prompter.asked.empty());
        }
    }
}

// The row of 電流 holds the text before and after it, with a line end shown as one blank, plus its
// word, field, check state, colour class and term number.
TEST(Yakugo1, RowsCarryTheTextAroundTheHitAndTheWord)
{
    RunFixture f;
    f.config.setYakugoFlg(u"文中表示"_s);
    f.box.setText(kDocument);
    yakugoOf(f).Yakugo1();

    ASSERT_EQ(f.vaSpread1.maxRows(), 3);
    const ListCols c(f.vaSpread1);
    int32_t r = 1;
    while (r <= 3 && f.vaSpread1.value(c[L::HitYougo], r) != u"電流") ++r;
    ASSERT_LE(r, 3);
    // 前 and 後 come from the scanned text, so they never show an inserted word.
    EXPECT_EQ(f.vaSpread1.value(c[L::Mae], r), u"電圧と"_s);
    EXPECT_EQ(f.vaSpread1.value(c[L::Ato], r), u"。 抵抗だ。"_s);  // a line end as one blank
    EXPECT_EQ(f.vaSpread1.text(c[L::Yakugo], r), u"current"_s);
    EXPECT_EQ(f.vaSpread1.text(c[L::Bunya], r), u"電気"_s);
    EXPECT_EQ(f.vaSpread1.text(c[L::YakugoKakunin], r), u"未確認"_s);
    EXPECT_EQ(f.vaSpread1.value(c[L::IrowakeId], r), u"0"_s);
    EXPECT_EQ(f.vaSpread1.text(c[L::HyoukiNo], r), u"0000002"_s);
}

// The selection (5,6) is "電圧と電流。", which comes after the 5 characters of "電圧。\r\n". Row offsets
// count in the whole box, so 電流 sits at 5+3+9 = 17. 前 is empty because the text before the
// selection is not scanned.
TEST(Yakugo1, ScansTheSelectionAndPutsTheCaretAtItsStart)
{
    RunFixture f;
    f.config.setYakugoFlg(u"文中表示"_s);
    f.box.setText(u"電圧。\r\n電圧と電流。"_s);
    f.box.select(5, 6);
    yakugoOf(f).Yakugo1();

    EXPECT_EQ(f.box.Text(), u"電圧。\r\n電圧[voltage]と電流[current]。"_s);
    EXPECT_EQ(rowsOf(f.vaSpread1), (std::vector<Row>{{u"電圧"_s, 5, 2}, {u"電流"_s, 17, 2}}));
    EXPECT_EQ(f.box.SelStart(), 5);
    EXPECT_EQ(f.box.SelLength(), 0);
    EXPECT_EQ(f.vaSpread1.value(Spr_FindCol(f.vaSpread1, u"前"_s), 1), QString());
}

// Pump two comes after the first hit. The stop drops the words queued for the line, so the text is
// unchanged and only one row remains.
TEST(Yakugo1, StopEndsTheScanAndDropsTheQueuedWords)
{
    RunFixture f;
    f.config.setYakugoFlg(u"段落表示"_s);
    f.box.setText(kDocument);
    int pumps = 0;
    f.window.onPump = [&] {
        if (++pumps == 2) f.window.abort = true;  // 中止 after the first hit
    };
    yakugoOf(f).Yakugo1();

    EXPECT_EQ(f.box.Text(), kDocument);
    EXPECT_EQ(rowsOf(f.vaSpread1), (std::vector<Row>{{u"電圧"_s, 0, 2}}));
    EXPECT_TRUE(f.engine.gstrYakugoPending.isEmpty());
    EXPECT_TRUE(f.prompter.asked.empty());

    // The next run starts clean, the request cleared as the window's run guard clears it.
    f.window.onPump = nullptr;
    f.window.clearAbort();
    yakugoOf(f).Yakugo1();
    EXPECT_EQ(f.box.Text(), u"電圧と電流。[voltage][current]\r\n抵抗だ。[resistance]\r\n"_s);
}

// With no dictionary label the run does nothing, shows no message and leaves the two old rows. A
// dictionary that fails to open shows an error carrying the open's status.
TEST(Yakugo1, DictionaryFailures)
{
    const struct {
        const char *name;
        QString label;
        QString dictionary;
        std::vector<QString> messages;
    } cases[] = {
        {"no dictionary chosen: nothing at all", u""_s, u""_s, {}},
        {"a dictionary that does not open: its error",
         u"/nowhere/x.qv5"_s,
         u"/nowhere/x.qv5"_s,
         {u"辞書DBエラーが発生しました。[CODE=12]"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        f.window.label = c.label;
        f.config.setDicName(c.dictionary);
        f.box.setText(kDocument);
        f.vaSpread1.setMaxRows(2);
        yakugoOf(f).Yakugo1();
        EXPECT_EQ(f.messages(), c.messages);
        EXPECT_EQ(f.vaSpread1.maxRows(), 2);
        EXPECT_EQ(f.box.Text(), kDocument);
        for (const host::Message &m : f.prompter.asked) {
            EXPECT_EQ(m.title, u"メッセージ"_s);
            EXPECT_EQ(m.icon, host::Icon::Error);
        }
    }
}

// --- over parts ---

const QString kSplitDocument =
    u"レジスタンスと電圧。\r\nコンピューターの電流。\r\nレジスタンスを測る。\r\nただの文章。"_s;
// With the fixture built with 20, the document falls into two parts: the first two lines and the
// last two. These are the expected inline outputs of the two parts.
const QString kPart1 = u"レジスタンス[resistance]と電圧[voltage]。\r\nコンピューター[computer]の電流[current]。\r\n"_s;
const QString kPart2 = u"レジスタンス[resistance]を測る。\r\nただの文章。"_s;

// Afterwards the window shows part 1 with its four hits, and the chooser lists both parts with the
// first selected. Progress runs to the part count and is reset to 0 at the end.
TEST(Yakugo2, EveryPartGetsItsWordsAndItsFiles)
{
    RunFixture f(20);
    f.config.setYakugoFlg(u"文中表示"_s);
    f.window.kind = 1;  // RunYakugo
    f.box.setText(kSplitDocument);
    yakugoOf(f).Yakugo2(f.s());

    ASSERT_EQ(f.window.confirmations, std::vector<int32_t>{2});
    EXPECT_EQ(f.fileText(Split_OutputFile(f.work(), 1)), kPart1);
    EXPECT_EQ(f.fileText(Split_OutputFile(f.work(), 2)), kPart2);
    grid::GridModel part2;
    ASSERT_TRUE(Split_LoadHits(part2, f.work(), 2));
    EXPECT_EQ(rowsOf(part2), (std::vector<Row>{{u"レジスタンス"_s, 0, 6}}));
    // The window shows part 1 and its occurrence list; the chooser lists both parts.
    EXPECT_EQ(f.box.Text(), kPart1);
    EXPECT_EQ(f.s().shownPart(), 1);
    EXPECT_EQ(rowsOf(f.vaSpread1).size(), 4u);
    EXPECT_TRUE(f.window.hitsShown);
    EXPECT_TRUE(f.window.chooserShown);
    EXPECT_EQ(f.window.chooserEntries, 2);
    EXPECT_EQ(f.window.chooserChosen, 0);
    EXPECT_EQ(f.window.progressMaximum, 2);
    EXPECT_EQ(f.window.progressValue, 0);
    EXPECT_FALSE(f.s().para.gvarSumHits.has_value());
}

// A stop during part 1, after its first hit, asks once. No ends only part 1, which is saved with
// one word, and part 2 still gets its words. Yes sets stop-all, so only t1.rtf is written. Either
// way the window shows part 1 and the chooser keeps both entries.
TEST(Yakugo2, StopQuestionEndsThePartOrEverything)
{
    const struct {
        const char *name;
        host::Answer answer;
        QStringList outputs;
        QString part1;
    } cases[] = {
        {"No: part 1 ends after its first hit, part 2 gets its words",
         host::Answer::No,
         {u"t1.rtf"_s, u"t2.rtf"_s},
         u"レジスタンス[resistance]と電圧。\r\nコンピューターの電流。\r\n"_s},
        {"Yes: part 2 keeps only its input",
         host::Answer::Yes,
         {u"t1.rtf"_s},
         u"レジスタンス[resistance]と電圧。\r\nコンピューターの電流。\r\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f(20);
        f.config.setYakugoFlg(u"文中表示"_s);
        f.box.setText(kSplitDocument);
        bool asked = false;
        // The flag makes the stop press happen only once, even though the pump keeps running.
        f.window.onPump = [&] {
            if (!asked && f.s().shownPart() == 1 && f.engine.glngHitCount == 1) {
                asked = true;
                f.window.abort = true;
                f.prompter.answers.push_back(c.answer);
            }
        };
        yakugoOf(f).Yakugo2(f.s());

        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0].title, u"中止の確認"_s);
        EXPECT_EQ(f.s().mblnStopAll, c.answer == host::Answer::Yes);
        EXPECT_EQ(f.workFiles().filter(QRegularExpression(u"^t"_s)), c.outputs);
        EXPECT_EQ(f.fileText(Split_OutputFile(f.work(), 1)), c.part1);
        if (c.answer == host::Answer::No) {
            EXPECT_EQ(f.fileText(Split_OutputFile(f.work(), 2)), kPart2);
        }
        EXPECT_EQ(f.window.chooserEntries, 2);
        EXPECT_EQ(f.box.Text(), c.part1);
        grid::GridModel part1;
        ASSERT_TRUE(Split_LoadHits(part1, f.work(), 1));
        EXPECT_EQ(rowsOf(part1), (std::vector<Row>{{u"レジスタンス"_s, 0, 6}}));
    }
}

}  // namespace
