// The reader on RTF in the shapes other producers write: code page 932 pairs under \fcharset128 fonts,
// \uN with \ucN fallbacks, starred and unstarred destinations, pictures with \bin data, deep nesting.
#include "platform/richtext/richtextbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>

#include <functional>
#include <string>

using namespace richtext;

namespace {

struct Check {
    int start;
    int length;
    std::function<void(const RichTextBox &)> expect;
};

struct Fixture {
    const char *name;
    std::string rtf;
    QString text;
    std::vector<Check> checks;
};

auto bold(bool on)
{
    return [on](const RichTextBox &b) { EXPECT_EQ(b.SelBold(), on); };
}
auto color(QColor c)
{
    return [c](const RichTextBox &b) { EXPECT_EQ(b.SelColor(), c); };
}
auto font(QString f)
{
    return [f](const RichTextBox &b) { EXPECT_EQ(b.SelFontName(), f); };
}
auto size(double s)
{
    return [s](const RichTextBox &b) { EXPECT_EQ(b.SelFontSize(), s); };
}
auto offset(int o)
{
    return [o](const RichTextBox &b) { EXPECT_EQ(b.SelCharOffset(), o); };
}
auto underline(bool on)
{
    return [on](const RichTextBox &b) { EXPECT_EQ(b.SelUnderline(), on); };
}
auto italic(bool on)
{
    return [on](const RichTextBox &b) { EXPECT_EQ(b.SelItalic(), on); };
}
auto aligned(Alignment a)
{
    return [a](const RichTextBox &b) { EXPECT_EQ(b.SelAlignment(), a); };
}
auto raised()
{
    return [](const RichTextBox &b) { EXPECT_GT(b.SelCharOffset().value_or(0), 0); };
}
auto lowered()
{
    return [](const RichTextBox &b) { EXPECT_LT(b.SelCharOffset().value_or(0), 0); };
}

// A fixture file of tests/data/rtf, as its producer wrote it.
std::string rtfFile(const char *name)
{
    const char *source = std::getenv("TERMA_TEST_SOURCE_DIR");
    QFile file(QDir(QString::fromLocal8Bit(source ? source : "."))
                   .filePath(u"tests/data/rtf/"_qs + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

std::vector<Fixture> fixtures()
{
    std::vector<Fixture> f;
    f.push_back({"system rich edit control, code page 932 throughout",
                 rtfFile("rich_edit_cp932.rtf"),
                 u"日本語text\r\ncentre\r\nH2O\tx\r\n"_qs,
                 {{0, 2, bold(false)},
                  {0, 2, font(u"ＭＳ 明朝"_qs)},
                  {0, 7, size(10.5)},
                  {2, 1, bold(true)},
                  {2, 1, color(QColor(255, 0, 0))},
                  {3, 4, color(Qt::black)},
                  {9, 6, aligned(Alignment::Center)},
                  {9, 6, color(QColor(0, 0, 255))},
                  {9, 6, underline(true)},
                  {0, 7, aligned(Alignment::Left)},
                  {17, 5, font(u"Arial"_qs)},
                  {18, 1, offset(-60)},
                  {19, 1, offset(0)},
                  {21, 1, italic(true)}}});

    f.push_back({"word processor with ANSI code page, \\dbch fonts, fields, shapes and pictures",
                 rtfFile("word_processor_dbch.rtf"),
                 u"日本語link\r\n"_qs,
                 {{0, 2, bold(false)},
                  {0, 2, font(u"Times New Roman"_qs)},
                  {2, 1, bold(true)},
                  {2, 1, color(QColor(255, 0, 0))},
                  {3, 4, bold(false)},
                  {0, 7, size(10.5)}}});

    f.push_back({"word processor writing every non-ASCII character as \\u with a \\'3f fallback",
                 rtfFile("word_processor_unicode.rtf"),
                 u"日本語 x23rl！\r\nright\r\n"_qs,
                 {{0, 2, font(u"Liberation Serif"_qs)},
                  {0, 2, size(12)},
                  {2, 1, bold(true)},
                  {2, 1, color(QColor(255, 0, 0))},
                  {5, 1, raised()},
                  {6, 1, lowered()},
                  {7, 1, offset(120)},
                  {8, 1, offset(-40)},
                  {9, 1, offset(0)},
                  {12, 5, aligned(Alignment::Right)},
                  {0, 10, aligned(Alignment::Left)}}});

    f.push_back({"raw double-byte characters whose trail byte is a brace or a backslash",
                 "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 \x95\x5c\x83\x7b\x83\x7d}",
                 u"表ボマ"_qs,
                 {}});
    {
        std::string rtf = "{\\rtf1 a{\\pict\\wmetafile8\\picw10 0102{\\*\\blipuid 00}\\bin6 ";
        rtf += std::string("}}{\0\\{", 6);  // binary data: braces, NUL, backslash
        rtf += "01}b}";
        f.push_back({"\\bin data inside a picture holding braces", rtf, u"ab"_qs, {}});
    }
    {
        std::string rtf = "{\\rtf1 before";
        rtf += std::string(5000, '{') + "\\b deep" + std::string(5000, '}');
        rtf += " after}";
        f.push_back({"nesting far deeper than any document",
                     rtf,
                     u"beforedeep after"_qs,
                     {{0, 6, bold(false)}, {6, 4, bold(true)}, {11, 5, bold(false)}}});
    }
    f.push_back({"unknown destinations: starred ones are skipped, others shown",
                 "{\\rtf1 {\\*\\unknownthing hidden}{\\unknownword shown}{\\info{\\title t}}}",
                 u"shown"_qs,
                 {}});
    f.push_back({"\\uc changes the fallback length per group",
                 "{\\rtf1\\uc2 \\u26085\\'93\\'fa{\\uc0\\u26412}\\u35486\\'8c\\'ea x}",
                 u"日本語 x"_qs,
                 {}});
    f.push_back({"font table without inner groups and a Latin code page",
                 "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern\\fcharset0 Courier;}\\f1 caf\\'e9 \\'80}",
                 u"café €"_qs,
                 {{0, 6, font(u"Courier"_qs)}}});
    f.push_back({"\\plain, \\ulnone and \\pard reset what they reset",
                 "{\\rtf1\\qc\\b\\ul\\i\\fs40 a\\plain b\\par c\\pard d\\ul e\\ulnone f\\par\\ql g}",
                 u"ab\r\ncdef\r\ng"_qs,
                 {{0, 1, bold(true)},
                  {0, 1, size(20)},
                  {1, 1, bold(false)},
                  {1, 1, size(12)},
                  {0, 2, aligned(Alignment::Center)},
                  {4, 4, aligned(Alignment::Left)},
                  {6, 1, underline(true)},
                  {7, 1, underline(false)}}});
    f.push_back({"\\line, \\tab and character symbols",
                 "{\\rtf1 a\\line b\\tab c\\emdash\\~\\lquote x\\rquote\\-y\\_z}",
                 u"a\r\nb\tc\u2014\u00a0\u2018x\u2019y\u2011z"_qs,
                 {}});
    return f;
}

}  // namespace

TEST(RtfFixtures, OtherProducersFilesReadWithTheirTextAndFormats)
{
    for (const Fixture &fx : fixtures()) {
        SCOPED_TRACE(fx.name);
        RichTextBox box;
        box.setTextRTF(QByteArray(fx.rtf.data(), static_cast<qsizetype>(fx.rtf.size())));
        EXPECT_EQ(box.Text(), fx.text);
        for (const Check &c : fx.checks) {
            SCOPED_TRACE(::testing::Message() << "at " << c.start << " for " << c.length);
            box.select(c.start, c.length);
            c.expect(box);
        }
    }
}

TEST(RtfFixtures, ReadFilesWriteBackToTheSameContent)
{
    for (const Fixture &fx : fixtures()) {
        SCOPED_TRACE(fx.name);
        RichTextBox box;
        box.setTextRTF(QByteArray(fx.rtf.data(), static_cast<qsizetype>(fx.rtf.size())));
        RichTextBox again;
        again.setTextRTF(box.TextRTF());
        EXPECT_EQ(again.Text(), box.Text());
        EXPECT_EQ(again.TextRTF(), box.TextRTF());
    }
}
