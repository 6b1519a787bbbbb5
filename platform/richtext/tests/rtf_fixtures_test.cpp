// The reader on RTF in the shapes other producers write: code page 932 pairs under \fcharset128 fonts,
// \uN with \ucN fallbacks, starred and unstarred destinations, pictures with \bin data, deep nesting.
#include "platform/richtext/richtextbox.h"

#include <gtest/gtest.h>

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

auto bold(bool on) { return [on](const RichTextBox &b) { EXPECT_EQ(b.SelBold(), on); }; }
auto color(QColor c) { return [c](const RichTextBox &b) { EXPECT_EQ(b.SelColor(), c); }; }
auto font(QString f) { return [f](const RichTextBox &b) { EXPECT_EQ(b.SelFontName(), f); }; }
auto size(double s) { return [s](const RichTextBox &b) { EXPECT_EQ(b.SelFontSize(), s); }; }
auto offset(int o) { return [o](const RichTextBox &b) { EXPECT_EQ(b.SelCharOffset(), o); }; }
auto underline(bool on) { return [on](const RichTextBox &b) { EXPECT_EQ(b.SelUnderline(), on); }; }
auto italic(bool on) { return [on](const RichTextBox &b) { EXPECT_EQ(b.SelItalic(), on); }; }
auto aligned(Alignment a) { return [a](const RichTextBox &b) { EXPECT_EQ(b.SelAlignment(), a); }; }
auto raised() { return [](const RichTextBox &b) { EXPECT_GT(b.SelCharOffset().value_or(0), 0); }; }
auto lowered() { return [](const RichTextBox &b) { EXPECT_LT(b.SelCharOffset().value_or(0), 0); }; }

std::vector<Fixture> fixtures()
{
    std::vector<Fixture> f;
    f.push_back({"system rich edit control, code page 932 throughout",
                 "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fnil\\fcharset128 "
                 "\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
                 "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                 "{\\*\\generator Editor 10.0}\\viewkind4\\uc1 \r\n"
                 "\\pard\\sa200\\sl276\\slmult1\\f0\\fs21\\lang1041 \\'93\\'fa\\'96\\'7b\\cf1\\b\\'8c\\'ea\\cf0\\b0 text\\par\r\n"
                 "\\pard\\qc\\cf2\\ul centre\\ulnone\\cf0\\par\r\n"
                 "\\pard\\f1 H\\dn6 2\\up0 O\\tab\\i x\\i0\\par\r\n}\r\n",
                 u"日本語text\r\ncentre\r\nH2O\tx\r\n"_qs,
                 {{0, 2, bold(false)}, {0, 2, font(u"ＭＳ 明朝"_qs)}, {0, 7, size(10.5)},
                  {2, 1, bold(true)}, {2, 1, color(QColor(255, 0, 0))}, {3, 4, color(Qt::black)},
                  {9, 6, aligned(Alignment::Center)}, {9, 6, color(QColor(0, 0, 255))}, {9, 6, underline(true)},
                  {0, 7, aligned(Alignment::Left)}, {17, 5, font(u"Arial"_qs)}, {18, 1, offset(-60)},
                  {19, 1, offset(0)}, {21, 1, italic(true)}}});

    f.push_back({"word processor with ANSI code page, \\dbch fonts, fields, shapes and pictures",
                 "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc2\\adeff31507\\deff0\\deflang1033\\deflangfe1041\r\n"
                 "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
                 "{\\f13\\fbidi \\fnil\\fcharset128\\fprq2{\\*\\panose 02020609040205080304}MS Mincho{\\*\\falt "
                 "\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9};}}\r\n"
                 "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                 "{\\*\\defchp \\fs21\\kerning2\\loch\\af31506\\hich\\af31506\\dbch\\af31505 }\r\n"
                 "{\\stylesheet{\\qj \\li0\\ri0\\widctlpar \\rtlch\\fcs1 \\af0\\afs24 \\ltrch\\fcs0 \\fs21 Normal;}}\r\n"
                 "{\\*\\rsidtbl \\rsid1\\rsid2}{\\info{\\author \\'8e\\'52\\'93\\'63}{\\creatim\\yr2020\\mo1\\dy1}}\r\n"
                 "\\paperw11906\\paperh16838\r\n"
                 "\\pard\\plain \\ltrpar\\qj \\li0\\widctlpar\\rtlch\\fcs1 \\af0\\afs24 \\ltrch\\fcs0 \\fs21\\lang1033"
                 "\\langfe1041\\loch\\af0\\hich\\af0\\dbch\\af13\\cgrid {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 "
                 "\\hich\\af0\\dbch\\af13\\loch\\f0 \\'93\\'fa\\'96\\'7b}{\\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b\\cf2"
                 "\\hich\\af0\\dbch\\af13\\loch\\f0 \\uc2\\u35486\\'8c\\'ea}"
                 "{\\field{\\*\\fldinst {HYPERLINK \"http://example/\"}}{\\fldrslt {link}}}"
                 "{\\*\\bkmkstart b}{\\*\\bkmkend b}\r\n"
                 "{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 0}}}{\\shprslt{\\*\\do\\dobxcolumn}}}\r\n"
                 "{\\*\\shppict{\\pict{\\*\\picprop}\\pngblip\\picw10\\pich10 89504e470d0a1a0a}}"
                 "{\\nonshppict{\\pict\\wmetafile8 0100}}\r\n"
                 "\\par }",
                 u"日本語link\r\n"_qs,
                 {{0, 2, bold(false)}, {0, 2, font(u"Times New Roman"_qs)}, {2, 1, bold(true)},
                  {2, 1, color(QColor(255, 0, 0))}, {3, 4, bold(false)}, {0, 7, size(10.5)}}});

    f.push_back({"word processor writing every non-ASCII character as \\u with a \\'3f fallback",
                 "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
                 "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f3\\froman\\fprq2\\fcharset0 "
                 "Liberation Serif{\\*\\falt Times New Roman};}{\\f5\\fnil\\fprq2\\fcharset0 IPAMincho;}}\r\n"
                 "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                 "{\\stylesheet{\\s0\\snext0\\dbch\\af5\\langfe1041\\loch\\f3\\fs24\\lang1033 Normal;}}\r\n"
                 "{\\*\\generator Office 7.3}{\\info{\\creatim\\yr2023\\mo1\\dy1\\hr0\\min0}}\\deftab709\r\n"
                 "{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838\\pgdscnxt0 Default Page Style;}}\r\n"
                 "\\formshade{\\*\\pgdscno0}\\paperh16838\\paperw11906\\sectd\\sbknone\\pgndec\r\n"
                 "{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\widctlpar\\ltrpar\\cf0\\dbch\\af5\\langfe1041"
                 "\\loch\\f3\\hich\\af3\\fs24\\lang1033{\\rtlch \\ltrch\\loch\r\n"
                 "\\u26085\\'3f\\u26412\\'3f}{\\b\\cf2\\rtlch \\ltrch\\loch \\u35486\\'3f}{\\rtlch \\ltrch\\loch\r\n"
                 " x}{\\super 2}{\\sub 3}{\\up12 r}{\\dn4 l}\\u-255\\'3f\r\n"
                 "\\par \\pard\\plain \\s0\\qr\\loch\\f3\\fs24 {\\rtlch \\ltrch\\loch right}\r\n"
                 "\\par }",
                 u"日本語 x23rl！\r\nright\r\n"_qs,
                 {{0, 2, font(u"Liberation Serif"_qs)}, {0, 2, size(12)}, {2, 1, bold(true)},
                  {2, 1, color(QColor(255, 0, 0))}, {5, 1, raised()}, {6, 1, lowered()}, {7, 1, offset(120)},
                  {8, 1, offset(-40)}, {9, 1, offset(0)}, {12, 5, aligned(Alignment::Right)},
                  {0, 10, aligned(Alignment::Left)}}});

    f.push_back({"raw double-byte characters whose trail byte is a brace or a backslash",
                 "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 \x95\x5c\x83\x7b\x83\x7d}",
                 u"表ボマ"_qs, {}});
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
        f.push_back({"nesting far deeper than any document", rtf, u"beforedeep after"_qs,
                     {{0, 6, bold(false)}, {6, 4, bold(true)}, {11, 5, bold(false)}}});
    }
    f.push_back({"unknown destinations: starred ones are skipped, others shown",
                 "{\\rtf1 {\\*\\unknownthing hidden}{\\unknownword shown}{\\info{\\title t}}}", u"shown"_qs, {}});
    f.push_back({"\\uc changes the fallback length per group",
                 "{\\rtf1\\uc2 \\u26085\\'93\\'fa{\\uc0\\u26412}\\u35486\\'8c\\'ea x}", u"日本語 x"_qs, {}});
    f.push_back({"font table without inner groups and a Latin code page",
                 "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern\\fcharset0 Courier;}\\f1 caf\\'e9 \\'80}",
                 u"café €"_qs, {{0, 6, font(u"Courier"_qs)}}});
    f.push_back({"\\plain, \\ulnone and \\pard reset what they reset",
                 "{\\rtf1\\qc\\b\\ul\\i\\fs40 a\\plain b\\par c\\pard d\\ul e\\ulnone f\\par\\ql g}",
                 u"ab\r\ncdef\r\ng"_qs,
                 {{0, 1, bold(true)}, {0, 1, size(20)}, {1, 1, bold(false)}, {1, 1, size(12)},
                  {0, 2, aligned(Alignment::Center)}, {4, 4, aligned(Alignment::Left)}, {6, 1, underline(true)},
                  {7, 1, underline(false)}}});
    f.push_back({"\\line, \\tab and character symbols",
                 "{\\rtf1 a\\line b\\tab c\\emdash\\~\\lquote x\\rquote\\-y\\_z}",
                 u"a\r\nb\tc\u2014\u00a0\u2018x\u2019y\u2011z"_qs, {}});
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
