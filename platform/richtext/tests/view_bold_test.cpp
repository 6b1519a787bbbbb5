// Bold drawn at every size the box draws, in a program that has installed the suite's fonts. The
// Japanese fonts the suite installs have no bold face, so their bold is made from the regular glyphs; it
// must show at the largest sizes as at the smallest.
#include "platform/host/font_substitutes.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// Two kanji in the font and size, bold or not.
QByteArray rtfOf(const char *font, int points, bool bold)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0 ") + font + ";}}\\f0\\fs" +
           QByteArray::number(points * 2) + (bold ? "\\b " : " ") + "\\u38651?\\u22311?\\par}";
}

// The pixels of the shown text: those darker than mid grey.
int inkOf(const QByteArray &rtf)
{
    RichTextBox box;
    box.setTextRTF(rtf);
    RichTextBoxView view(box);
    view.resize(600, 300);
    QApplication::processEvents();
    const QImage picture = view.viewport()->grab().toImage();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

TEST(ViewBold, BoldIsDrawnAtEverySizeTheBoxDraws)
{
    host::installFontSubstitutes();
    for (const char *font : {"IPAGothic", "IPAMincho"}) {
        for (int points : {12, 45, 49, 72}) {
            SCOPED_TRACE(std::string(font) + " " + std::to_string(points) + " pt");
            const int regular = inkOf(rtfOf(font, points, false));
            const int bold = inkOf(rtfOf(font, points, true));
            ASSERT_GT(regular, 0);
            // Made bold, the strokes grow by a share of the size on each side: a good deal more ink.
            EXPECT_GT(bold, regular * 23 / 20) << "regular " << regular << ", bold " << bold;
        }
    }
}

}  // namespace
