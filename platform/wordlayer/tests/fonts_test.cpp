// Reading and setting fonts of ranges: tri-state getters over mixed ranges, Word's colour indexes and
// underline codes, run splits and joins.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordlayer;

namespace {

// Each test reopens the committed sample, so edits made in one test never reach another.
class Fonts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok); }
    // The resolved format of the single character at pos, read through a copy of a one-character
    // range.
    CharFormat formatAt(int pos) { return doc.range(pos, pos + 1).copy().formatAt(0); }
    Document doc;
};

}  // namespace

TEST_F(Fonts, TriStateGetters)
{
    struct Case {
        const char *name;
        int start, end;
        Tri bold, italic;
        std::optional<int> underline;
    };
    // Offsets are character positions in the sample. An underline of nullopt means the range mixes
    // kinds: 12 to 16 spans codes 3, 7 and 11.
    const Case cases[] = {
        {"bold run", 0, 2, Tri::True, Tri::False, 0},
        {"bold and plain", 0, 3, Tri::Mixed, Tri::False, 0},
        {"italic from the character style", 7, 9, Tri::False, Tri::True, 0},
        {"plain, tab and styled italic", 5, 9, Tri::False, Tri::Mixed, 0},
        {"double underline", 12, 13, Tri::False, Tri::False, 3},
        {"dash on the field result", 13, 15, Tri::False, Tri::False, 7},
        {"wave", 15, 16, Tri::False, Tri::False, 11},
        {"three underline kinds", 12, 16, Tri::False, Tri::False, std::nullopt},
        {"empty range reads the character at it", 1, 1, Tri::True, Tri::False, 0},
        {"range over the picture only", 11, 12, Tri::False, Tri::False, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Font f = doc.range(c.start, c.end).font();
        EXPECT_EQ(f.bold(), c.bold);
        EXPECT_EQ(f.italic(), c.italic);
        EXPECT_EQ(f.underline(), c.underline);
    }
}

TEST_F(Fonts, ColourIndexesMapToWordsTable)
{
    struct Case {
        const char *name;
        int index;
        std::optional<QRgb> color;
    };
    // Index 0 resets the colour to automatic, which reads back as nullopt.
    const Case cases[] = {
        {"1 black", 1, qRgb(0, 0, 0)},    {"2 blue", 2, qRgb(0, 0, 255)},    {"5 pink", 5, qRgb(255, 0, 255)},
        {"6 red", 6, qRgb(255, 0, 0)},    {"11 green", 11, qRgb(0, 128, 0)}, {"16 grey 25 %", 16, qRgb(192, 192, 192)},
        {"0 automatic", 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doc.range(0, 5).font().setColorIndex(c.index);
        for (int pos = 0; pos < 5; ++pos) EXPECT_EQ(formatAt(pos).color, c.color) << pos;
        // Recolouring may split runs, but the text must come out unchanged after every index.
        EXPECT_EQ(doc.range(0, 10).text(), QStringLiteral("電子計算機の\t設計\r"));
    }
    // The last case left the colour automatic, and an index of 17 must keep it that way.
    doc.range(0, 5).font().setColorIndex(17);  // outside the table: nothing changes
    EXPECT_EQ(formatAt(0).color, std::nullopt);
}

TEST_F(Fonts, UnderlineCodesRoundTrip)
{
    // Each code is set and read back on the same range; the list ends on 0, so no underline is
    // left set.
    for (int code : {1, 3, 7, 11, 4, 0}) {
        SCOPED_TRACE(code);
        doc.range(2, 9).font().setUnderline(code);
        EXPECT_EQ(doc.range(2, 9).font().underline(), code);
        EXPECT_EQ(doc.range(0, 2).font().underline(), 0);  // untouched neighbour
    }
    // Code 5 reads back as 0, the value the loop left behind.
    doc.range(2, 9).font().setUnderline(5);  // no such code
    EXPECT_EQ(doc.range(2, 9).font().underline(), 0);
}

TEST_F(Fonts, SettersOnMixedRangesMakeThemUniform)
{
    // 0 to 9 holds a bold run, plain text and italic from a character style, the mix shown in
    // TriStateGetters.
    Range r = doc.range(0, 9);
    r.font().setBold(true);
    EXPECT_EQ(r.font().bold(), Tri::True);
    r.font().setItalic(false);  // stated explicitly, so the character style no longer shows
    EXPECT_EQ(r.font().italic(), Tri::False);
    r.font().setBold(false);
    EXPECT_EQ(r.font().bold(), Tri::False);
}

TEST_F(Fonts, ColourInsideARunSplitsItAndKeepsTheNeighbours)
{
    // Only character 3 turns blue; characters 2 and 4 keep the run's red, so the run is split into
    // three.
    doc.range(3, 4).font().setColorIndex(2);
    EXPECT_EQ(formatAt(2).color, qRgb(255, 0, 0));
    EXPECT_EQ(formatAt(3).color, qRgb(0, 0, 255));
    EXPECT_EQ(formatAt(4).color, qRgb(255, 0, 0));
    EXPECT_EQ(doc.range(0, 10).text(), QStringLiteral("電子計算機の\t設計\r"));
    EXPECT_TRUE(doc.isModified());
}

TEST_F(Fonts, RunsSplitByAnEditAreJoinedWhenAlikeAgain)
{
    // Blue and then red again makes the three pieces alike, so the saved XML must hold characters
    // 2 to 4 as one w:t.
    doc.range(3, 4).font().setColorIndex(2);
    doc.range(3, 4).font().setColorIndex(6);
    QTemporaryDir dir;
    const QString out = dir.filePath("joined.docx");
    ASSERT_EQ(doc.saveAs(out), SaveStatus::Ok);
    const QByteArray xml = test::readPart(out, "word/document.xml");
    EXPECT_TRUE(xml.contains(QStringLiteral(">計算機</w:t>").toUtf8())) << xml.constData();
}

TEST_F(Fonts, RgbColourAndTableWideColouring)
{
    // range() without bounds covers the whole document; object spans carry no text colour and are
    // skipped.
    doc.range().font().setColor(qRgb(0x12, 0x34, 0x56));
    for (int i = 0; i < doc.paragraphCount(); ++i) {
        const ParagraphView p = doc.paragraphView(i);
        for (const ParagraphView::Span &s : p.spans) {
            if (s.object) continue;
            EXPECT_EQ(s.format.color, qRgb(0x12, 0x34, 0x56)) << i;
        }
    }
    // Colouring every run must not add or remove any of the sample's ten paragraphs.
    EXPECT_EQ(doc.range().paragraphs().count(), 10);
}

TEST(Styles, FormatsComeFromDefaultsStylesAndDirectProperties)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("styles.docx");
    test::writeDocx(
        path,
        "<w:p><w:r><w:t>n</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Heading\"/></w:pPr><w:r><w:t>h</w:t></w:r>"
        "<w:r><w:rPr><w:b w:val=\"0\"/></w:rPr><w:t>d</w:t></w:r>"
        "<w:r><w:rPr><w:rStyle w:val=\"Emph\"/></w:rPr><w:t>e</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"LoopA\"/></w:pPr><w:r><w:t>l</w:t></w:r></w:p>",
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:color w:val=\"00FF00\"/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:rPr><w:u w:val=\"wave\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading\"><w:basedOn w:val=\"Base\"/><w:rPr><w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Emph\"><w:rPr><w:i/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"LoopA\"><w:basedOn w:val=\"LoopB\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"LoopB\"><w:basedOn w:val=\"LoopA\"/><w:rPr><w:i/></w:rPr></w:style>");
    Document doc;
    ASSERT_EQ(doc.open(path), OpenStatus::Ok);
    struct Case {
        const char *name;
        int pos;
        bool bold, italic;
        int underline, size;
    };
    // Paragraph marks take positions 1 and 5, so h, d and e are 2, 3 and 4, and l is 6. Heading is
    // not based on Normal, so its runs lose Normal's wave underline (11), and size 32 replaces the
    // default 24.
    const Case cases[] = {
        {"document defaults and the default paragraph style", 0, false, false, 11, 24},
        {"paragraph style on the style it is based on", 2, true, false, 0, 32},
        {"direct property over the style", 3, false, false, 0, 32},
        {"character style over the paragraph style", 4, true, true, 0, 32},
        {"styles based on each other in a loop", 6, false, true, 0, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CharFormat f = doc.range(c.pos, c.pos + 1).copy().formatAt(0);
        EXPECT_EQ(f.bold, c.bold);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.underline, c.underline);
        EXPECT_EQ(f.sizeHalfPoints, c.size);
        // No style sets a colour, so every case keeps the document default's green.
        EXPECT_EQ(f.color, qRgb(0, 255, 0));
    }
}
