// The colours the options offer by name, as the document, the lists and the statistics draw them.
#include "common/mdlApi.h"
#include "main/engine/qbColor.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

bool isBrown(const QColor &c)
{
    // An orange hue, dark and well saturated: what anyone would call brown.
    return c.hue() >= 10 && c.hue() <= 40 && c.value() <= 170 && c.saturation() >= 128;
}

TEST(ClassColours, EachNameDrawsTheColourItNames)
{
    KeyedTable table;
    Api_FillColours(table);
    struct Case {
        const char *name;
        QString colourName;
        int16_t stored;
        std::function<bool(const QColor &)> looks;
    };
    const Case cases[] = {
        {"黒", u"黒"_s, 0, [](const QColor &c) { return c == QColor(0, 0, 0); }},
        {"水色", u"水色"_s, 11, [](const QColor &c) { return c == QColor(0, 255, 255); }},
        {"黄緑", u"黄緑"_s, 10, [](const QColor &c) { return c == QColor(0, 255, 0); }},
        {"明るい紫", u"明るい紫"_s, 13, [](const QColor &c) { return c == QColor(255, 0, 255); }},
        {"赤", u"赤"_s, 12, [](const QColor &c) { return c == QColor(255, 0, 0); }},
        {"青", u"青"_s, 9, [](const QColor &c) { return c == QColor(0, 0, 255); }},
        {"緑", u"緑"_s, 2, [](const QColor &c) { return c == QColor(0, 128, 0); }},
        {"茶色 is brown, not dark purple", u"茶色"_s, 5, isBrown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The number kept in the configuration keeps its meaning.
        EXPECT_EQ(table.item(c.colourName), c.stored);
        const std::optional<QColor> drawn = QBColor(c.stored);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_TRUE(c.looks(*drawn)) << drawn->name().toStdString();
    }
}

}  // namespace
