// The statistics printouts' header templates, their date and time texts and the seal grid.

#include "main/dialogs/tests/windows_fixture.h"
#include "main/dialogs/tokeprint.h"

#include "platform/grid/printsettings.h"

namespace {

TEST(TokePrint, TemplatesHoldTheTitleAndTheAlignedLines)
{
    // The Japanese template is the title, four head lines and six figure lines, each a /l…/n line.
    const QString japanese = toke::termCheckTemplate(u"日本語"_qs);
    EXPECT_TRUE(japanese.startsWith(u"/fn\"標準明朝\"/fz\"16\"/fb1/cQV5日本語専門用語使用結果/fb0/fz\"9\"/n/n/n"_qs));
    EXPECT_TRUE(japanese.contains(u"/lチェック日時：   ??"
                                  "/n"_qs));
    EXPECT_TRUE(japanese.contains(u"/l使用辞書：       ?/n"_qs));
    EXPECT_TRUE(japanese.contains(u"/lＡ　総文字数"_qs + QString(33, u' ') + u"?/n"_qs));
    EXPECT_TRUE(japanese.contains(u"/lＤ　標準表記と不完全一致用語数"_qs + QString(15, u' ') + u"?/n"_qs));
    EXPECT_TRUE(japanese.endsWith(u"/l注）Ａは参考数値、Ｂ＝Ｃ＋Ｄ＋Ｅ＋Ｆ/n/n/n/n"_qs));
    // 11 slots: the head lines hold 2+1+1+1 = 5 (the check date takes date and time) and the six
    // figure lines one each; the note line has none.
    EXPECT_EQ(japanese.count(u'?'), 11);
    EXPECT_EQ(toke::termCheckTemplate(u"英語"_qs),
              QString(japanese).replace(u"QV5日本語専門用語使用結果"_qs, u"QV5英語専門用語使用結果"_qs))
        << "the templates differ in their title alone";

    const QString translation = toke::translationTemplate(u"英語"_qs);
    EXPECT_TRUE(translation.contains(u"/cQV5英日翻訳専門用語使用結果/fb0"_qs));
    EXPECT_TRUE(translation.contains(u"/lＣ　不採用語数"_qs + QString(15, u' ') + u"?/n"_qs));
    EXPECT_TRUE(translation.endsWith(u"/l注）Ａ＝Ｂ＋Ｃ＋Ｄ/n/n/n/n"_qs));
    // 9 slots: the same 5 head slots plus one for each of the four figure lines.
    EXPECT_EQ(translation.count(u'?'), 9);
    EXPECT_TRUE(toke::translationTemplate(u"日本語"_qs).contains(u"QV5日英翻訳専門用語使用結果"_qs));

    // Only the exact texts 英語 and 日本語 have a template; any other language, or none, yields an
    // empty string.
    EXPECT_TRUE(toke::termCheckTemplate(u"ドイツ語"_qs).isEmpty());
    EXPECT_TRUE(toke::translationTemplate(QString()).isEmpty());
}

TEST(TokePrint, DateAndTimeTexts)
{
    struct Case {
        const char *name;
        QTime time;
        QString text;
    };
    // The hour is taken modulo 12 with 0 shown as 12, and minutes are padded to two digits while
    // hours are not.
    const Case cases[] = {
        {"morning without leading zero", QTime(9, 7), u"9:07 AM"_qs},
        {"midnight is 12 AM", QTime(0, 5), u"12:05 AM"_qs},
        {"noon is 12 PM", QTime(12, 0), u"12:00 PM"_qs},
        {"evening", QTime(23, 59), u"11:59 PM"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toke::timeText(c.time), c.text);
    }
    EXPECT_EQ(toke::dateText(QDate(2024, 3, 5)), u"2024年03月05日"_qs);
    // The year is padded to four digits and month and day to two, so 987 becomes 0987.
    EXPECT_EQ(toke::dateText(QDate(987, 12, 31)), u"0987年12月31日"_qs);
}

TEST(TokePrint, UseModeNamesTheWidthOrTheEnglishMode)
{
    // Japanese shows the width setting (the third argument is ignored), any other language shows
    // the English matching mode.
    EXPECT_EQ(toke::useModeText(u"日本語"_qs, u"半角"_qs, u"Ａ方式"_qs), u"日本語  半角"_qs);
    EXPECT_EQ(toke::useModeText(u"英語"_qs, u"半角"_qs, u"Ｂ方式"_qs), u"英語  Ｂ方式"_qs);
}

TEST(TokePrint, SealGridHoldsTwoBoxes)
{
    grid::GridModel grid;
    toke::setUpSealGrid(grid);
    EXPECT_EQ(grid.maxCols(), 2);
    EXPECT_EQ(grid.maxRows(), 2);
    EXPECT_EQ(grid.text(1, 1), u"検収印２"_qs);
    EXPECT_EQ(grid.text(2, 1), u"検収印１"_qs);
    // The lower row, 47.73 high against 12.95, is the empty box the seals go into.
    EXPECT_GT(grid.rowHeight(2), grid.rowHeight(1));
    EXPECT_EQ(grid.printSettings().jobName, u"印刷ジョブ"_qs);
    EXPECT_EQ(grid.printSettings().abortPrompt, u"印刷を中止しますか?"_qs);
}

}  // namespace
