#include "platform/host/font_substitutes.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Words written by unification came out in a smaller fallback font: the names must reach the
// installed Japanese fonts (the suite's setup installs the IPA fonts), while a font keeps its name.
TEST(FontSubstitutes, TheSuitesFontNamesDrawInTheInstalledJapaneseFonts)
{
    host::installFontSubstitutes();
    const struct {
        const char16_t *name;
        const char16_t *drawn;
    } cases[] = {
        {u"ＭＳ 明朝", u"IPAMincho"},        {u"ＭＳ Ｐ明朝", u"IPAPMincho"},  {u"ＭＳ ゴシック", u"IPAGothic"},
        {u"ＭＳ Ｐゴシック", u"IPAPGothic"}, {u"MS UI Gothic", u"IPAPGothic"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        const QFont font(name, 10);
        EXPECT_EQ(font.family(), name);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf16(c.drawn));
    }
}

}  // namespace
