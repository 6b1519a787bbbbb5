// How tall a document is drawn, estimated from its sizes and lengths; a document too tall for Qt's
// layout in its own sizes is drawn smaller and keeps, reports and saves its sizes.
#include "platform/richtext/docformat.h"
#include "platform/richtext/drawnheight.h"
#include "platform/richtext/richcontent.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/rtfoflines.h"
#include "testsupport/qt_files.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace richtext;

namespace {

// Builds a fragment from paragraphs of (text, points) runs, each run's format defaulting in
// everything but its size.
RichFragment fragmentOf(std::initializer_list<std::initializer_list<std::pair<const char *, double>>> paragraphs)
{
    RichFragment fragment;
    // A new RichFragment already holds one paragraph; clearing it makes the fragment hold exactly
    // the listed paragraphs, and an empty inner list gives an empty paragraph.
    fragment.paragraphs.clear();
    for (const auto &runs : paragraphs) {
        Paragraph paragraph;
        for (const auto &[text, points] : runs) {
            CharFormat format;
            format.fontSize = points;
            paragraph.runs.push_back({QString::fromUtf8(text), format});
        }
        fragment.paragraphs.push_back(paragraph);
    }
    return fragment;
}

// The largest size the document's text is drawn in.
double largestDrawn(const QTextDocument &doc)
{
    // Starting at 0, a document with no text reports 0.
    double largest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            largest = std::max(largest, it.fragment().charFormat().fontPointSize());
    }
    return largest;
}

}  // namespace

TEST(DrawnHeight, TextIsCountedAParagraphALineInItsLargestSizeAndItsWidthForTheLinesItWrapsInto)
{
    const double line10 = lineHeightOf(10), line20 = lineHeightOf(20), line72 = lineHeightOf(72);
    struct Case {
        const char *name;
        DrawnHeight height;
        DrawnHeight expected;
    };
    // Expected values are {lines, wrapped, largest}, with wrapped = line height × width in points.
    // "0123456789" is 10 characters × 10 points = 100. "a\tb" is 10 + 80 (a tab stop) + 10 = 100.
    // "a\r\nb\rc\nd" gives four one-character paragraphs, 4 × 10 wide. "ab" at 10 plus "c" at 20
    // is 40 wide at line20. The empty paragraph adds a line20 but no width. 100 points is counted
    // at 72.
    const Case cases[] = {
        {"ten characters are a line ten characters wide", drawnHeightOf(u"0123456789", 10), {line10, line10 * 100, 10}},
        {"a tab is as wide as a tab stop", drawnHeightOf(u"a\tb", 10), {line10, line10 * 100, 10}},
        {"CR LF ends one paragraph, CR and LF one each",
         drawnHeightOf(u"a\r\nb\rc\nd", 10),
         {4 * line10, 4 * line10 * 10, 10}},
        {"a paragraph's lines are as tall as its largest size",
         drawnHeightOf(fragmentOf({{{"ab", 10}, {"c", 20}}}), 10, kMaxDrawnSize),
         {line20, line20 * 40, 20}},
        {"an empty paragraph takes the size of the text before it",
         drawnHeightOf(fragmentOf({{{"x", 20}}, {}}), 10, kMaxDrawnSize),
         {2 * line20, line20 * 20, 20}},
        {"a size above the largest drawn counts as the largest drawn",
         drawnHeightOf(fragmentOf({{{"x", 100}}}), 10, kMaxDrawnSize),
         {line72, line72 * 72, 72}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.height.lines, c.expected.lines);
        EXPECT_DOUBLE_EQ(c.height.wrapped, c.expected.wrapped);
        EXPECT_DOUBLE_EQ(c.height.largest, c.expected.largest);
    }
    // Lines 50 points wide hold 40 points of text of 10 points.
    EXPECT_DOUBLE_EQ(drawnHeightOf(u"0123456789", 10).at(50), line10 + line10 * 100 / 40);
}

TEST(DrawnHeight, AFilledDocumentKeepsWhatItsFillEstimatedAndACountFindsTheSame)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath(u"a.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(
        rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 IPAGothic;}}\\fs20 ab\\par {\\fs40 c\\tab d}\\par\\par e}"));
    const QString text = folder.filePath(u"a.txt"_qs);
    // The trailing CR LF ends a fourth, empty paragraph; the text set below has no trailing line
    // end, so it counts three.
    ASSERT_TRUE(testsupport::writeFile(text, "one\r\n\r\nthree\tthree\r\n"));
    struct Case {
        const char *name;
        std::function<void(RichTextBox &)> fill;
        int lines;
    };
    const Case cases[] = {
        {"an RTF file loaded", [&](RichTextBox &box) { ASSERT_TRUE(box.LoadFile(rtf, FileType::RTF)); }, 4},
        {"a text file loaded", [&](RichTextBox &box) { ASSERT_TRUE(box.LoadFile(text, FileType::Text)); }, 4},
        {"a text set", [](RichTextBox &box) { box.setText(u"one\r\n\r\nthree"_qs); }, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        c.fill(box);
        // A fill must leave a kept height marked exact, equal field by field to a fresh count of
        // the document.
        const std::optional<KeptHeight> kept = keptHeight(*box.document());
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->exact);
        const DrawnHeight counted = drawnHeightOf(*box.document());
        EXPECT_DOUBLE_EQ(counted.lines, kept->height.lines);
        EXPECT_DOUBLE_EQ(counted.wrapped, kept->height.wrapped);
        EXPECT_DOUBLE_EQ(counted.largest, kept->height.largest);
        // Each paragraph counts at least one line of 10 points.
        EXPECT_GE(counted.lines, c.lines * lineHeightOf(10));
    }
}

// Inserting "a\tb" at position 5 adds no paragraph end, so lines stay 0. Its width is two
// characters in the default size plus a tab of at least 80, all priced at the tallest line's
// height.
TEST(DrawnHeight, AnInsertAddsItsCharactersAndItsParagraphEndsInTheTallestLines)
{
    RichTextBox box;
    box.setText(u"first line\r\nsecond line"_qs);
    const double size = box.defaultFontSize();
    const double tallest = 30;
    box.select(5, 0);
    box.setSelText(u"a\tb"_qs);
    const DrawnHeight typed = drawnHeightOfInsert(*box.document(), 5, 8, tallest);
    EXPECT_DOUBLE_EQ(typed.lines, 0);
    EXPECT_DOUBLE_EQ(typed.wrapped, lineHeightOf(tallest) * (2 * size + std::max(size, 80.0)));
    // This insert starts at 8, where the last one ended. "x\r\ny" takes three document positions,
    // since CR LF is one paragraph end: one line and two characters of width.
    box.setSelText(u"x\r\ny"_qs);
    const DrawnHeight broken = drawnHeightOfInsert(*box.document(), 8, 11, tallest);
    EXPECT_DOUBLE_EQ(broken.lines, lineHeightOf(tallest));
    EXPECT_DOUBLE_EQ(broken.wrapped, lineHeightOf(tallest) * 2 * size);
}

// Qt reports a fragment of several paragraphs put in at the document's end as a change from the start of
// the last paragraph to one past the end: the insert is still counted, no less than it adds.
TEST(DrawnHeight, AnInsertReportedPastTheDocumentsEndCountsWhatItAdds)
{
    for (const int paragraphs : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(paragraphs) + " paragraphs");
        RichTextBox box;
        box.setText(u"first line\r\nsecond"_qs);
        const double size = box.defaultFontSize();
        const DrawnHeight before = drawnHeightOf(*box.document());
        CharFormat format;
        format.fontName = box.defaultFontName();
        format.fontSize = size;
        RichFragment fragment;
        for (int i = 0; i < paragraphs; ++i) {
            if (i > 0) fragment.breakParagraph(Alignment::Left);
            fragment.append(u"abcd"_qs, format);
        }
        int from = 0, to = 0;
        // The last change Qt reports is kept as [at, at + added), the range handed to
        // drawnHeightOfInsert.
        QObject::connect(box.document(), &QTextDocument::contentsChange, [&](int at, int, int added) {
            from = at;
            to = at + added;
        });
        QTextCursor end(box.document());
        end.movePosition(QTextCursor::End);
        insertFragment(end, fragment, false);
        const DrawnHeight after = drawnHeightOf(*box.document());
        const DrawnHeight inserted = drawnHeightOfInsert(*box.document(), from, to, size);
        // The 1e-6 absorbs floating-point sums; the insert's estimate must cover at least the
        // growth of a full count.
        EXPECT_GE(inserted.lines + 1e-6, after.lines - before.lines);
        EXPECT_GE(inserted.wrapped + 1e-6, after.wrapped - before.wrapped);
        // Guards against a vacuous pass in which nothing was added.
        EXPECT_GT(after.wrapped, before.wrapped);
    }
}

// 160,000 lines of 72 points would be some 16 million pixels even in the shortest installed font and
// above 25 million in the tallest: Qt's layout holds 33.5 million.
TEST(DrawnHeight, ADocumentTooTallInItsOwnSizesIsDrawnSmallerAndKeepsReportsAndSavesItsSizes)
{
    QTemporaryDir folder;
    struct Case {
        const char *name;
        int lines;
        bool smaller;
    };
    const Case cases[] = {
        {"160,000 lines of 72 points are drawn smaller", 160'000, true},
        {"1,000 lines of 72 points are drawn in 72 points", 1'000, false},
    };
    // The program's own files (parts, the document saved for a run) are read in pieces, unlike the
    // user's: both are drawn within Qt's layout.
    for (const FileOrigin origin : {FileOrigin::Outside, FileOrigin::Own})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(origin == FileOrigin::Own ? "the program's own file" : "a file from outside");
            const QString path = folder.filePath(u"lines.rtf"_qs);
            // Each line is written as \fs144, 72 points in RTF's half-points, the size the box
            // must still report and save.
            ASSERT_TRUE(testsupport::writeFile(path, richtext_test::rtfOfLines(c.lines, 144)));
            RichTextBox box;
            ASSERT_TRUE(box.LoadFile(path, FileType::RTF, {}, {}, origin));
            const double drawn = largestDrawn(*box.document());
            // Only the tall document is drawn below 72; the short one is drawn in its own size.
            if (c.smaller) {
                EXPECT_LT(drawn, 72);
            } else {
                EXPECT_EQ(drawn, 72);
            }
            const std::optional<KeptHeight> kept = keptHeight(*box.document());
            ASSERT_TRUE(kept.has_value());
            const double pixelsPerPoint = screenPixelsPerPoint();
            // at takes a width in points, so the narrowest wrap in pixels is converted to points
            // and the resulting height back to pixels before it is held to kMaxDrawnHeight.
            EXPECT_LE(kept->height.at(kNarrowestWrap / pixelsPerPoint) * pixelsPerPoint, kMaxDrawnHeight);
            box.select(box.TextLength() / 2, 1);
            // The middle character reports the file's 72 points whatever size it is drawn in.
            EXPECT_EQ(box.SelFontSize(), 72);
            EXPECT_TRUE(box.TextRTF().contains("\\fs144")) << "the save writes another size";
        }
}
