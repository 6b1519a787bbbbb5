// The list printouts' set-up and the header template filler.

#include "common/mdlPrn.h"
#include "testsupport/qt_print.h"

#include "platform/grid/printsettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PrnSetup, MakesEverySettingOfAListPrintout)
{
    grid::GridModel g;
    grid::PrintSettings &p = g.printSettings();
    // Each setting starts away from what Prn_Setup must give, such as portrait, colour and pages 3
    // to 4, so every check shows a value the set-up wrote.
    p.orientation = grid::PageOrientation::Portrait;
    p.colour = true;
    p.pageFrom = 3;
    p.pageTo = 4;
    p.border = false;
    Prn_Setup(g, QStringLiteral("/cHead"), QStringLiteral("/n/c/p"));
    // 720 twips is half an inch at 1440 twips per inch, on all four sides.
    EXPECT_EQ(p.marginTopTwips, 720);
    EXPECT_EQ(p.marginBottomTwips, 720);
    EXPECT_EQ(p.marginLeftTwips, 720);
    EXPECT_EQ(p.marginRightTwips, 720);
    EXPECT_EQ(p.jobName, QStringLiteral("印刷ジョブ"));
    EXPECT_EQ(p.header, QStringLiteral("/cHead"));
    EXPECT_EQ(p.footer, QStringLiteral("/n/c/p"));
    EXPECT_EQ(p.abortPrompt, QStringLiteral("印刷を中止しますか?"));
    EXPECT_TRUE(p.columnHeaders);
    EXPECT_TRUE(p.rowHeaders);
    EXPECT_TRUE(p.gridLines);
    EXPECT_TRUE(p.border);
    EXPECT_TRUE(p.shadeHeaders);
    EXPECT_FALSE(p.colour);
    EXPECT_EQ(p.pageFrom, 1);
    EXPECT_EQ(p.pageTo, 0) << "every page";
    EXPECT_EQ(p.extent, grid::PrintExtent::WholeGrid);
    EXPECT_EQ(p.orientation, grid::PageOrientation::Landscape);
}

TEST(PrnFillTemplate, PutsEachValueIntoItsOwnSlot)
{
    struct Case {
        const char *name;
        QString templ;
        QStringList values;
        QString filled;
    };
    // Each ? is a slot filled by the next value in order; the count of values must match the count
    // of slots, or the result is empty.
    const Case cases[] = {
        {"values in slot order",
         QStringLiteral("/la ?/nb ??"
                        "/n"),
         {"1", "2", "3"},
         QStringLiteral("/la 1/nb 23/n")},
        {"a ? in a value stays in its slot", QStringLiteral("?|?"), {"x?y", "z"}, QStringLiteral("x?y|z")},
        {"header codes in a value print literally",
         QStringLiteral("[?]"),
         {"/home/a/n/fb1.ss0"},
         QStringLiteral("[//home//a//n//fb1.ss0]")},
        {"a line break in a value prints as a blank", QStringLiteral("?"), {"a\r\nb\nc"}, QStringLiteral("a b c")},
        {"too few values: no header", QStringLiteral("??"), {"1"}, QString()},
        {"too many values: no header", QStringLiteral("?"), {"1", "2"}, QString()},
        {"an empty template: no header", QString(), {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Prn_FillTemplate(c.templ, c.values), c.filled);
    }
    // A filled header parsed back gives one line whose left part holds the value as text, its /n
    // and ? included.
    const auto lines = grid::parseHeaderCodes(Prn_FillTemplate(QStringLiteral("/l?/n"), {"/data/a?/n.ss0"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(grid::headerRunsText(lines[0].left, 1), QStringLiteral("/data/a?/n.ss0"));
}

}  // namespace
