#include "platform/host/font_substitutes.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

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

// Two kanji drawn in the font at the size in pixels, bold or not: the pixels darker than mid grey.
int inkOf(const QString &name, int pixels, bool bold)
{
    QImage picture(4 * pixels, 2 * pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(name);
    font.setPixelSize(pixels);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixels / 4, pixels * 3 / 2, u"電圧"_s);
    painter.end();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

// The installed Japanese fonts have no bold face, so their bold is made from the regular glyphs: it
// shows at the largest sizes as at the smallest, in whatever window draws it (the text window's view,
// the Word window's pane), whichever the program opens first.
TEST(FontSubstitutes, BoldIsDrawnAtEverySize)
{
    host::installFontSubstitutes();
    for (const QString &name : {u"ＭＳ 明朝"_s, u"ＭＳ ゴシック"_s}) {
        for (int pixels : {16, 60, 66, 96}) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(pixels) + " px");
            const int regular = inkOf(name, pixels, false);
            const int bold = inkOf(name, pixels, true);
            ASSERT_GT(regular, 0);
            // Made bold, the strokes grow by a share of the size on each side: a good deal more ink.
            EXPECT_GT(bold, regular * 23 / 20) << "regular " << regular << ", bold " << bold;
        }
    }
}

}  // namespace
