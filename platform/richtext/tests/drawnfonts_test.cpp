// The fonts a document draws: a bounded number of families and sizes, no giant size, while every run
// keeps, reports and saves the font, size and style the file gave it.
#include "platform/richtext/docformat.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

using richtext::CharFormat;
using richtext::kMaxDrawnFonts;
using richtext::kMaxDrawnSize;
using richtext::RichTextBox;

namespace {

// An RTF of `fonts` fonts (Font0, Font1, ...), each in the sizes of `halfPoints`, each size in the four
// styles: one run of "x" each, a paragraph a font.
QByteArray manyFontsRtf(int fonts, const std::vector<int> &halfPoints)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int f = 0; f < fonts; ++f)
        rtf += "{\\f" + QByteArray::number(f) + "\\fnil Font" + QByteArray::number(f) + ";}";
    rtf += "}";
    for (int f = 0; f < fonts; ++f) {
        for (int size : halfPoints) {
            for (int style = 0; style < 4; ++style) {
                rtf += "{\\f" + QByteArray::number(f) + "\\fs" + QByteArray::number(size) + (style % 2 ? "\\b" : "") +
                       (style >= 2 ? "\\i" : "") + " x}";
            }
        }
        if (f + 1 < fonts) rtf += "\\par ";
    }
    return rtf + "}";
}

// An RTF of `runs` runs of "x" in sizes from 8 to 1,507 points met out of order, the styles taking turns,
// ten runs a paragraph.
QByteArray giantSizesRtf(int runs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}";
    for (int i = 0; i < runs; ++i) {
        rtf += "{\\fs" + QByteArray::number((8 + i * 617 % 1500) * 2) + (i % 2 ? "\\b" : "") +
               (i % 4 >= 2 ? "\\i" : "") + " x}";
        if (i % 10 == 9 && i + 1 < runs) rtf += "\\par ";
    }
    return rtf + "}";
}

std::vector<int> halfPointsFrom(int first, int count)
{
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back(first + 2 * i);
    return sizes;
}

// What Qt draws the document's text in, and the runs' formats as the box reports them, in order.
struct Drawing {
    std::set<std::tuple<QString, double, bool, bool>> fonts;  // family, size, bold, italic
    std::set<std::pair<QString, double>> pairs;               // family, size
    double largestSize = 0;
    std::vector<CharFormat> runs;  // a format a character
    std::vector<int> positions;    // the box position of each character
};

Drawing drawingOf(const RichTextBox &box)
{
    Drawing d;
    const richtext::DefaultFont defaults{box.defaultFontName(), box.defaultFontSize()};
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        const int lineEnds = b.blockNumber();  // each line end before: one document position, two box positions
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString family = f.fontFamilies().toStringList().value(0);
            d.fonts.insert({family, f.fontPointSize(), f.fontWeight() >= QFont::DemiBold, f.fontItalic()});
            d.pairs.insert({family, f.fontPointSize()});
            d.largestSize = std::max(d.largestSize, f.fontPointSize());
            for (int i = 0; i < it.fragment().length(); ++i) {
                d.runs.push_back(richtext::charFormatOf(f, defaults));
                d.positions.push_back(it.fragment().position() + i + lineEnds);
            }
        }
    }
    return d;
}

// Every run of the fragment, one entry a character, in order.
std::vector<CharFormat> runsOf(const richtext::RichFragment &fragment)
{
    std::vector<CharFormat> runs;
    for (const auto &p : fragment.paragraphs) {
        for (const auto &r : p.runs) runs.insert(runs.end(), r.text.size(), r.format);
    }
    return runs;
}

std::vector<CharFormat> runsOf(const QByteArray &rtf)
{
    return runsOf(richtext::readRtf(std::string_view(rtf.constData(), rtf.size()), u"ＭＳ 明朝"_qs).fragment);
}

}  // namespace

// Qt builds a font for every family, size and style it draws, each new one dearer once it holds a few
// hundred; and laying out glyphs bigger than the view cost minutes.
TEST(DrawnFonts, ADocumentOfManyFontsAndSizesDrawsAFewAndReportsAndSavesEachRunAsTheFileHasIt)
{
    struct Case {
        const char *name;
        QByteArray rtf;
    };
    const Case cases[] = {
        {"40 fonts in 16 sizes and 4 styles", manyFontsRtf(40, halfPointsFrom(16, 16))},
        {"one font in sizes from 8 to 1,507 points", giantSizesRtf(3000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setTextRTF(c.rtf);
        const Drawing drawn = drawingOf(box);
        EXPECT_LE(drawn.pairs.size(), static_cast<std::size_t>(kMaxDrawnFonts));
        EXPECT_LE(drawn.fonts.size(), static_cast<std::size_t>(4 * kMaxDrawnFonts));
        EXPECT_LE(drawn.largestSize, kMaxDrawnSize);

        const std::vector<CharFormat> file = runsOf(c.rtf);
        ASSERT_EQ(drawn.runs.size(), file.size());
        EXPECT_TRUE(drawn.runs == file) << "the box reports a run otherwise than the file has it";
        EXPECT_TRUE(runsOf(box.TextRTF()) == file) << "the save writes a run otherwise than the file has it";
        // The getters of the selection, which the program's runs read, answer with the file's values.
        for (std::size_t run : {std::size_t{0}, file.size() / 2, file.size() - 1}) {
            SCOPED_TRACE(run);
            box.select(drawn.positions[run], 1);
            EXPECT_EQ(box.SelFontName(), file[run].fontName);
            EXPECT_EQ(box.SelFontSize(), file[run].fontSize);
            EXPECT_EQ(box.SelBold(), file[run].bold);
            EXPECT_EQ(box.SelItalic(), file[run].italic);
        }
    }
}

// Text beyond the kept fonts is drawn in the kept font nearest in size, its own family first among
// those as near; a size above the largest drawn is drawn in the largest.
TEST(DrawnFonts, TextBeyondTheKeptFontsIsDrawnInTheNearestKeptOne)
{
    QTextDocument doc;
    const auto drawnAs = [&](const QString &name, double points) {
        QTextCharFormat f;
        richtext::setFont(f, name, points, doc);
        return std::pair{f.fontFamilies().toStringList().value(0), f.fontPointSize()};
    };
    // The kept pairs: Kept in 1 to 64 points by halves (127 pairs), then Other in 72.
    ASSERT_EQ(kMaxDrawnFonts, 128);
    for (int half = 2; half <= 128; ++half) drawnAs(u"Kept"_qs, half / 2.0);
    ASSERT_EQ(drawnAs(u"Other"_qs, 72), std::pair(u"Other"_qs, 72.0));
    struct Case {
        const char *name;
        QString font;
        double points;
        QString drawnFamily;
        double drawnPoints;
    };
    const Case cases[] = {
        {"a kept pair is drawn as it is", u"Kept"_qs, 30, u"Kept"_qs, 30},
        {"a font beyond the kept ones is drawn in a kept font of its size", u"Other"_qs, 30, u"Kept"_qs, 30},
        {"a giant size is drawn in the largest size", u"Other"_qs, 1507, u"Other"_qs, 72},
        {"the nearest size comes before the family", u"Kept"_qs, 70, u"Other"_qs, 72},
        {"of sizes as near, the font's own family", u"Kept"_qs, 68, u"Kept"_qs, 64},
        {"of sizes as near in other families, the smaller", u"New"_qs, 68, u"Kept"_qs, 64},
        {"a size below every kept one takes the smallest", u"New"_qs, 0.5, u"Kept"_qs, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawnAs(c.font, c.points), std::pair(c.drawnFamily, c.drawnPoints));
        QTextCharFormat f;
        richtext::setFont(f, c.font, c.points, doc);
        EXPECT_EQ(richtext::fontSizeOf(f), c.points);
        EXPECT_EQ(richtext::charFormatOf(f, {u"ＭＳ 明朝"_qs, 10.5}).fontName, c.font);
    }

    // The next document draws its own fonts.
    richtext::forgetShownFonts(doc);
    EXPECT_EQ(drawnAs(u"New"_qs, 68), std::pair(u"New"_qs, 68.0));
}

// The program's edits of text drawn in another font: the marks of a check, a font or a size set over it.
TEST(DrawnFonts, EditsOfTextDrawnInAnotherFontKeepWhatTheTextHas)
{
    const QByteArray rtf = manyFontsRtf(40, halfPointsFrom(16, 16));
    const auto marked = [](int position) { return position % 7 < 3; };
    const std::vector<CharFormat> file = runsOf(rtf);

    struct Case {
        const char *name;
        std::function<void(RichTextBox &)> edit;
        std::function<void(CharFormat &, int position)> expected;
    };
    const Case cases[] = {
        {"marks of a check over every run",
         [](RichTextBox &box) {
             const richtext::CharStyle styles[] = {{QColor(255, 0, 0), true, true, std::nullopt}};
             std::vector<richtext::StyledRange> ranges;
             for (int at = 0; at < box.TextLength(); at += 7) ranges.push_back({at, 3, 0});
             box.mergeStyles(styles, ranges);
         },
         [&](CharFormat &f, int position) {
             if (!marked(position)) return;
             f.color = QColor(255, 0, 0);
             f.underline = f.bold = true;
         }},
        {"a font set over the whole text",
         [](RichTextBox &box) {
             box.select(0, box.TextLength());
             box.setSelFontName(u"Font39"_qs);
         },
         [](CharFormat &f, int) { f.fontName = u"Font39"_qs; }},
        {"a size set over the whole text",
         [](RichTextBox &box) {
             box.select(0, box.TextLength());
             box.setSelFontSize(200);
         },
         [](CharFormat &f, int) { f.fontSize = 200; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setTextRTF(rtf);
        c.edit(box);
        const Drawing drawn = drawingOf(box);
        EXPECT_LE(drawn.pairs.size(), static_cast<std::size_t>(kMaxDrawnFonts));
        EXPECT_LE(drawn.largestSize, kMaxDrawnSize);
        ASSERT_EQ(drawn.runs.size(), file.size());
        const std::vector<CharFormat> saved = runsOf(box.TextRTF());
        ASSERT_EQ(saved.size(), file.size());
        for (std::size_t i = 0; i < file.size(); ++i) {
            CharFormat expected = file[i];
            c.expected(expected, drawn.positions[i]);
            if (drawn.runs[i] != expected || saved[i] != expected) {
                ADD_FAILURE() << "run " << i << ": " << drawn.runs[i].fontName.toStdString() << " "
                              << drawn.runs[i].fontSize << ", saved " << saved[i].fontName.toStdString() << " "
                              << saved[i].fontSize << ", expected " << expected.fontName.toStdString() << " "
                              << expected.fontSize;
                break;
            }
        }
    }
}
