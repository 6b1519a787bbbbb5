// The reader on RTF in the shapes other producers write: code page 932 pairs under \fcharset128 fonts,
// \uN with \ucN fallbacks, starred and unstarred destinations, pictures with \bin data, deep nesting.
#include "platform/richtext/richtextbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <functional>
#include <string>

using namespace richtext;

namespace {

// One expectation on a range of the box. The test selects length characters from start, counting
// each CR LF line end as two, then runs expect on the box with that selection.
struct Check {
    int start;
    int length;
    std::function<void(const RichTextBox &)> expect;
};

// A whole case: the RTF bytes fed to the box, the exact Text() they must give with line ends as CR
// LF, and the checks run in order against positions of that text.
struct Fixture {
    const char *name;
    std::string rtf;
    QString text;
    std::vector<Check> checks;
};

// Each builder captures the wanted value by copy and returns a lambda that compares it with the
// matching Sel getter for the current selection, so a fixture can list its checks as plain data.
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
// Only the sign of the offset is checked. Because of value_or(0), a selection for which
// SelCharOffset gives no value fails both raised and lowered, since 0 is neither above nor below
// zero.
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
    // The base folder comes from the environment, so the test can run from any build directory.
    // Without it, paths are taken relative to the working directory.
    const char *source = std::getenv("TERMA_TEST_SOURCE_DIR");
    QFile file(QDir(QString::fromLocal8Bit(source ? source : "."))
                   .filePath(u"tests/data/rtf/"_qs + QString::fromLatin1(name)));
    // A missing fixture is recorded as a failure, but the run goes on. readAll on the unopened
    // file gives no bytes, so that fixture's text check fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// The list is built fresh on each call, so each test reads the fixture files again and gets its
// own copies.
std::vector<Fixture> fixtures()
{
    std::vector<Fixture> f;
    // Positions in this text: 日本語 is 0..2, "text" 3..6, CR LF 7..8, "centre" 9..14, CR LF 15..16,
    // "H2O" 17..19, the tab 20 and "x" 21. So {18, 1} is the "2", whose offset must be -60, and
    // {17, 5} covers "H2O", the tab and the "x".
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

    // Positions: the space is 3, "x23rl" is 4..8, ！ is 9, CR LF is 10..11 and "right" is 12..16.
    // Characters 5 and 6 are only checked for the sign of their offset, while 7..9 pin exact
    // values.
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

    // Positions: 測定 is 3..4, と is 5, 抵抗 is 6..7, "Bold" is 9..12, " and " is 13..17 and "italic"
    // is 18..23. On the second line, 電流ab is 27..30 and 終わり is 31..33, so {0, 34} spans everything
    // except the last CR LF.
    f.push_back({"word processor marking the bold of double-byte text with \\ab after \\dbch, and of right-to-left "
                 "text with \\ab after \\rtlch",
                 rtfFile("word_processor_associated.rtf"),
                 u"電圧の測定と抵抗、Bold and italic.\r\n電流ab終わり\r\n"_qs,
                 {{0, 3, bold(false)},
                  {3, 2, bold(true)},
                  {5, 1, bold(false)},
                  {6, 2, italic(true)},
                  {6, 2, bold(false)},
                  {9, 4, bold(true)},
                  {13, 5, bold(false)},
                  {18, 6, italic(true)},
                  {18, 6, bold(false)},
                  {27, 4, bold(true)},
                  {27, 4, italic(true)},
                  {31, 3, bold(false)},
                  {31, 3, italic(false)},
                  {0, 34, size(12)}}});

    // \ab \ai \aul for the kind of text the last \loch, \hich or \dbch named; \b \i \ul for every kind.
    f.push_back({"\\ab after \\dbch is bold of the double-byte text only",
                 "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 {\\dbch\\ab "
                 "\\'93\\'fa\\'96\\'7b\\loch ab}cd}",
                 u"日本abcd"_qs,
                 {{0, 2, bold(true)}, {2, 4, bold(false)}}});
    f.push_back({"\\ab after \\loch is bold of the rest only",
                 "{\\rtf1 {\\loch\\ab ab\\dbch\\u26085?}}",
                 u"ab日"_qs,
                 {{0, 2, bold(true)}, {2, 1, bold(false)}}});
    // The \ai set while \hich was named also covers y after \loch. It does not reach 日 after
    // \dbch, nor z, which comes after the group closes.
    f.push_back({"\\ai after \\hich is italic of the single-byte text, \\loch's as well",
                 "{\\rtf1 {\\hich\\ai x\\loch y\\dbch\\u26085?}z}",
                 u"xy日z"_qs,
                 {{0, 2, italic(true)}, {2, 2, italic(false)}}});
    f.push_back({"\\ab0 ends the bold",
                 "{\\rtf1\\dbch\\ab\\u26085?\\ab0\\u26412?}",
                 u"日本"_qs,
                 {{0, 1, bold(true)}, {1, 1, bold(false)}}});
    // Closing the inner group undoes all three associated formats at once, so 本 is plain again.
    f.push_back({"a group's end restores the formats of before it",
                 "{\\rtf1\\dbch{\\ab\\ai\\aul \\u26085?}\\u26412?}",
                 u"日本"_qs,
                 {{0, 1, bold(true)},
                  {0, 1, italic(true)},
                  {0, 1, underline(true)},
                  {1, 1, bold(false)},
                  {1, 1, italic(false)},
                  {1, 1, underline(false)}}});
    // Positions: 日 0, 本 1, 語 2, x 3. The double underline from \auldb counts as underlined, and
    // \aul0 ends it just as \aulnone does.
    f.push_back(
        {"\\aul and its kinds, ended by \\aulnone and \\aul0",
         "{\\rtf1\\dbch\\aul\\u26085?\\aulnone\\u26412?\\auldb\\u35486?\\aul0 x}",
         u"日本語x"_qs,
         {{0, 1, underline(true)}, {1, 1, underline(false)}, {2, 1, underline(true)}, {3, 1, underline(false)}}});
    // Traced: \b then \ab0 leaves 日 not bold. a under \loch is bold from \b. \b0 followed by
    // \dbch\ab makes 本 bold. b under \loch follows \b0 and is plain.
    f.push_back({"\\b sets every kind of text, and whichever word came last holds",
                 "{\\rtf1\\dbch\\b\\ab0\\u26085?\\loch a\\b0\\dbch\\ab\\u26412?\\loch b}",
                 u"日a本b"_qs,
                 {{0, 1, bold(false)}, {1, 1, bold(true)}, {2, 1, bold(true)}, {3, 1, bold(false)}}});
    // The \ab and \ai given while \rtlch was on belong to right-to-left text, so after \ltrch 日 is
    // plain. The later \ab, given in left-to-right state, makes 本 bold.
    f.push_back({"after \\rtlch until \\ltrch, associated formats are those of right-to-left text",
                 "{\\rtf1\\dbch\\rtlch\\ab\\ai \\ltrch\\u26085?\\ab\\u26412?}",
                 u"日本"_qs,
                 {{0, 1, bold(false)}, {0, 1, italic(false)}, {1, 1, bold(true)}}});
    // \plain clears both the \ab that made 日 bold and the \rtlch state. So 本 is plain, and the \ab
    // after it applies to 語 as left-to-right double-byte text.
    f.push_back({"\\plain ends the associated formats and right-to-left",
                 "{\\rtf1\\dbch\\ab\\u26085?\\rtlch\\plain\\dbch\\u26412?\\ab\\u35486?}",
                 u"日本語"_qs,
                 {{0, 1, bold(true)}, {1, 1, bold(false)}, {2, 1, bold(true)}}});
    // Under a \fcharset128 font, each lead byte must be taken together with the byte after it as
    // one character, even when that byte is a backslash or a brace. Otherwise an escape would be
    // misread or a group cut short.
    f.push_back({"raw double-byte characters whose trail byte is a brace or a backslash",
                 "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 \x95\x5c\x83\x7b\x83\x7d}",
                 u"表ボマ"_qs,
                 {}});
    {
        // \bin6 makes the next six bytes raw picture data. They are built with an explicit length
        // because they hold a NUL. Read as RTF, their two closing braces would end the picture
        // group and then the outer group early.
        std::string rtf = "{\\rtf1 a{\\pict\\wmetafile8\\picw10 0102{\\*\\blipuid 00}\\bin6 ";
        rtf += std::string("}}{\0\\{", 6);  // binary data: braces, NUL, backslash
        rtf += "01}b}";
        f.push_back({"\\bin data inside a picture holding braces", rtf, u"ab"_qs, {}});
    }
    {
        // Five thousand nested groups surround \b. "before" is 0..5, "deep" 6..9 and "after"
        // 11..15, so bold must end exactly when the last of the braces closes.
        std::string rtf = "{\\rtf1 before";
        rtf += std::string(5000, '{') + "\\b deep" + std::string(5000, '}');
        rtf += " after}";
        f.push_back({"nesting far deeper than any document",
                     rtf,
                     u"beforedeep after"_qs,
                     {{0, 6, bold(false)}, {6, 4, bold(true)}, {11, 5, bold(false)}}});
    }
    // The starred group and the \info destination with its \title leave no text. The unknown
    // destination without a star keeps its text.
    f.push_back({"unknown destinations: starred ones are skipped, others shown",
                 "{\\rtf1 {\\*\\unknownthing hidden}{\\unknownword shown}{\\info{\\title t}}}",
                 u"shown"_qs,
                 {}});
    f.push_back({"\\uc changes the fallback length per group",
                 "{\\rtf1\\uc2 \\u26085\\'93\\'fa{\\uc0\\u26412}\\u35486\\'8c\\'ea x}",
                 u"日本語 x"_qs,
                 {}});
    // Font entries here end with ; and have no braces of their own. With \ansi and no \ansicpg,
    // \'e9 and \'80 decode as Windows-1252, giving é and €; the font check spans all six
    // characters.
    f.push_back({"font table without inner groups and a Latin code page",
                 "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern\\fcharset0 Courier;}\\f1 caf\\'e9 \\'80}",
                 u"café €"_qs,
                 {{0, 6, font(u"Courier"_qs)}}});
    // \fs is in half-points, so \fs40 gives size 20 for a, and \plain returns b to 12. Positions:
    // a 0, b 1, c 4, d 5, e 6, f 7, g 10. The second paragraph is left-aligned as a whole because
    // \pard, though it comes after c, still applies to its own paragraph.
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
    // \- is an optional hyphen and adds no character, so x\rquote\-y yields x’y. \_ becomes U+2011
    // and \~ becomes U+00A0.
    f.push_back({"\\line, \\tab and character symbols",
                 "{\\rtf1 a\\line b\\tab c\\emdash\\~\\lquote x\\rquote\\-y\\_z}",
                 u"a\r\nb\tc\u2014\u00a0\u2018x\u2019y\u2011z"_qs,
                 {}});
    return f;
}

}  // namespace

// Each fixture gets a new box, so formats cannot leak between cases. The traces name the fixture
// first and then the range of any failing check.
TEST(RtfFixtures, OtherProducersFilesReadWithTheirTextAndFormats)
{
    for (const Fixture &fx : fixtures()) {
        SCOPED_TRACE(fx.name);
        RichTextBox box;
        // The explicit size keeps the bytes after an embedded NUL, which the \bin fixture depends
        // on.
        box.setTextRTF(QByteArray(fx.rtf.data(), static_cast<qsizetype>(fx.rtf.size())));
        EXPECT_EQ(box.Text(), fx.text);
        for (const Check &c : fx.checks) {
            SCOPED_TRACE(::testing::Message() << "at " << c.start << " for " << c.length);
            box.select(c.start, c.length);
            c.expect(box);
        }
    }
}

// The checks must also survive our writer. Each fixture is saved to the same temporary path,
// overwriting the last one, and read back by a second box.
TEST(RtfFixtures, SavedFilesReopenWithTheFormatsTheyWereReadWith)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"saved.rtf"_qs);
    for (const Fixture &fx : fixtures()) {
        SCOPED_TRACE(fx.name);
        RichTextBox box;
        box.setTextRTF(QByteArray(fx.rtf.data(), static_cast<qsizetype>(fx.rtf.size())));
        ASSERT_TRUE(box.SaveFile(path, FileType::RTF));
        RichTextBox reopened;
        ASSERT_TRUE(reopened.LoadFile(path, FileType::RTF));
        EXPECT_EQ(reopened.Text(), fx.text);
        for (const Check &c : fx.checks) {
            SCOPED_TRACE(::testing::Message() << "at " << c.start << " for " << c.length);
            reopened.select(c.start, c.length);
            c.expect(reopened);
        }
    }
}

// The second box's RTF is compared with the first box's, not with the fixture. Once a file has
// been read, our writer's output must read back into exactly the same bytes.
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
