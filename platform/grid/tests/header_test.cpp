// Header codes of printouts.

#include "platform/grid/printsettings.h"
#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

using grid::HeaderLine;
using grid::HeaderRun;

namespace {

// A line drawn as "left|centre|right" with page 7.
QString lineText(const HeaderLine &line)
{
    // Page numbers read as 7 and the three segments are joined by "|", so "/c/p" reads "|7|".
    return grid::headerRunsText(line.left, 7) + u'|' + grid::headerRunsText(line.centre, 7) + u'|' +
           grid::headerRunsText(line.right, 7);
}

QStringList linesOf(const QString &codes)
{
    QStringList lines;
    // Each parsed line becomes one string, so a test can compare line count and content in one
    // check.
    for (const HeaderLine &line : grid::parseHeaderCodes(codes)) lines << lineText(line);
    return lines;
}

TEST(HeaderCodes, LinesAndAlignments)
{
    struct Case {
        const char *name;
        QString codes;
        QStringList lines;
    };
    // In the first case, "/n/n" makes an empty second line, and the final "/n" adds no fifth line.
    // Dates such as "2024/03/05" keep their slashes because "/0" is no code. In the "unknown code"
    // case, each "/" prints since "/x", "/f"" and "/fb2" are no codes and the last "/" has nothing
    // after it.
    const Case cases[] = {
        {"build-list header",
         QStringLiteral(
             "/fn\"標準明朝\"/fz\"16\"/cQV5辞書作成/fz\"9\"/n/n/lQV5辞書作成ファイル名：  新規    /r作成日付：  2024/03/05/n"
             "/l作業者：  山田    /r作成時間：  09:07:00  /n"),
         {QStringLiteral("|QV5辞書作成|"), QStringLiteral("||"),
          QStringLiteral("QV5辞書作成ファイル名：  新規    ||作成日付：  2024/03/05"),
          QStringLiteral("作業者：  山田    ||作成時間：  09:07:00  ")}},
        {"footer with the page number", QStringLiteral("/n/c/p"), {QStringLiteral("||"), QStringLiteral("|7|")}},
        {"a line starts on the left again", QStringLiteral("/ra/nb"), {QStringLiteral("||a"), QStringLiteral("b||")}},
        {"escaped slash prints once", QStringLiteral("a//b"), {QStringLiteral("a/b||")}},
        {"unknown code prints as it stands", QStringLiteral("/x/f\"9\"/fb2/"), {QStringLiteral("/x/f\"9\"/fb2/||")}},
        {"font name without closing quote prints as it stands",
         QStringLiteral("/fn\"abc"),
         {QStringLiteral("/fn\"abc||")}},
        {"no codes, no lines", QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.codes), c.lines);
    }
}

TEST(HeaderCodes, FontSizeAndBoldCarryAcrossLines)
{
    // The expected lines are the bold title, an empty line, then the body.
    const auto lines = grid::parseHeaderCodes(QStringLiteral("/fn\"標準明朝\"/fz\"16\"/fb1/c題/fb0/fz\"9\"/n/n/l本文"));
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].centre.size(), 1u);
    const HeaderRun &title = lines[0].centre[0];
    EXPECT_EQ(title.fontFamily, QStringLiteral("標準明朝"));
    EXPECT_DOUBLE_EQ(title.fontSize, 16);
    EXPECT_TRUE(title.bold);
    EXPECT_DOUBLE_EQ(lines[0].endStyle.fontSize, 9) << "the size switch before /n sets the height of what follows";
    EXPECT_DOUBLE_EQ(lines[1].endStyle.fontSize, 9);
    const HeaderRun &body = lines[2].left.at(0);
    EXPECT_DOUBLE_EQ(body.fontSize, 9);
    EXPECT_FALSE(body.bold);
    EXPECT_EQ(body.fontFamily, QStringLiteral("標準明朝"));
}

TEST(HeaderCodes, EscapedDataPrintsLiterally)
{
    // Unescaped, the "/n", "/p" and "/fb1" in this path would act as codes.
    const QString path = QStringLiteral("/home/ユーザー/n/p/fb1.ss0");
    // escapeHeaderText doubles every "/", so the parsed left segment shows the path whole.
    const QString codes = QStringLiteral("/lファイル名：") + grid::escapeHeaderText(path) + QStringLiteral("/r/p");
    EXPECT_EQ(linesOf(codes), QStringList{QStringLiteral("ファイル名：") + path + QStringLiteral("||7")});
}

}  // namespace
