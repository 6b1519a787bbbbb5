// Styles merged over many ranges at once end in the very document that merging them range by range
// gives: the same fragments, each in the same format, the same paragraph ends.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/samedocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <random>

using richtext::CharStyle;
using richtext::RichTextBox;
using richtext::StyledRange;

namespace {

const CharStyle kStyles[] = {
    {QColor(255, 0, 0), true, std::nullopt, std::nullopt},
    {QColor(0, 0, 255), false, true, false},
    {std::nullopt, true, std::nullopt, true},
    {QColor(0, 128, 0), std::nullopt, false, std::nullopt},
};
constexpr int kStyleCount = static_cast<int>(std::size(kStyles));

QTextCharFormat formatOf(const CharStyle &s)
{
    QTextCharFormat f;
    if (s.color) f.setForeground(*s.color);
    if (s.underline) f.setFontUnderline(*s.underline);
    if (s.bold) f.setFontWeight(*s.bold ? QFont::Bold : QFont::Normal);
    if (s.italic) f.setFontItalic(*s.italic);
    return f;
}

// Each range merged on its own through a cursor, as a caller without the batch would.
void mergeOneByOne(RichTextBox &box, const std::vector<StyledRange> &ranges)
{
    const int length = box.TextLength();
    QTextCursor c(box.document());
    for (const StyledRange &r : ranges) {
        if (r.style < 0 || r.style >= kStyleCount || r.start < 0 || r.length <= 0 || r.start >= length) continue;
        c.setPosition(box.toDocumentStart(r.start));
        c.setPosition(box.toDocumentEnd(std::min(r.start + r.length, length)), QTextCursor::KeepAnchor);
        c.mergeCharFormat(formatOf(kStyles[r.style]));
    }
}

// Three paragraphs, some words already formatted: "plain WORD plain", "second line", "third one".
void fillThreeParagraphs(RichTextBox &box)
{
    box.setText(u"plain WORD plain\r\nsecond line\r\nthird one"_qs);
    box.select(6, 4);
    box.setSelBold(true);
    box.setSelColor(QColor(255, 0, 255));
    box.select(18, 6);
    box.setSelItalic(true);
    box.select(22, 9);
    box.setSelUnderline(true);
    box.select(1, 2);
}

}  // namespace

// Both boxes filled alike, the batch merged into one and the ranges one by one into the other: the
// same document and the same RTF.
template <typename Fill>
void mergeBothWays(Fill fill, RichTextBox &batched, RichTextBox &oneByOne, const std::vector<StyledRange> &ranges)
{
    fill(batched);
    fill(oneByOne);
    batched.mergeStyles(kStyles, ranges);
    mergeOneByOne(oneByOne, ranges);
    richtext_test::expectSameDocument(*batched.document(), *oneByOne.document());
    EXPECT_EQ(batched.TextRTF(), oneByOne.TextRTF());
}

TEST(MergeStyles, TheBatchEndsInTheDocumentThatRangeByRangeGives)
{
    struct Case {
        const char *name;
        std::vector<StyledRange> ranges;
    };
    // Box positions: "plain WORD plain" 0..15, CR LF 16..17, "second line" 18..28, CR LF 29..30,
    // "third one" 31..39.
    const Case cases[] = {
        {"disjoint ranges in plain text", {{0, 3, 0}, {11, 2, 1}, {31, 3, 2}}},
        {"ranges over formatted text and across a format's edge", {{6, 4, 0}, {19, 5, 1}, {24, 3, 3}}},
        {"adjacent ranges, same style and another", {{0, 2, 0}, {2, 3, 0}, {5, 3, 1}, {8, 4, 1}}},
        {"a range across a line end", {{12, 9, 2}}},
        {"a range across two line ends", {{14, 20, 1}}},
        {"a range of a line end only", {{16, 2, 3}}},
        {"a range over a formatted line end and the text around it", {{27, 4, 0}, {31, 2, 1}}},
        {"a range ending inside a line end, the next starting inside it", {{12, 5, 0}, {17, 4, 1}}},
        {"the whole text", {{0, 40, 2}}},
        {"ranges cut at the end of the text", {{35, 100, 0}}},
        {"empty, outside, negative and unknown-style ranges",
         {{2, 0, 0}, {400, 3, 1}, {1, 2, 7}, {-1, 3, 0}, {3, 2, -1}}},
        {"ranges out of order", {{20, 3, 0}, {2, 3, 1}, {31, 2, 2}}},
        {"overlapping ranges", {{2, 6, 0}, {4, 6, 1}, {4, 2, 2}}},
        {"the same range twice in two styles", {{6, 4, 1}, {6, 4, 3}}},
        {"a style that changes nothing of the text it meets", {{6, 4, 3}, {0, 1, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox batched, oneByOne;
        mergeBothWays(fillThreeParagraphs, batched, oneByOne, c.ranges);
        EXPECT_EQ(batched.SelStart(), 1);
        EXPECT_EQ(batched.SelLength(), 2);
    }
}

// Dense marks as a long check puts them, in slices, twice over (a second check over the marks of the
// first), on a text with formats of its own and short and long paragraphs.
TEST(MergeStyles, ManyDenseRangesInSlicesMatchRangeByRange)
{
    std::mt19937 rng(17);
    QString text;
    for (int line = 0; line < 300; ++line) {
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) text += QChar(u'あ' + static_cast<char16_t>(rng() % 60));
        text += u"\r\n";
    }
    RichTextBox batched, oneByOne;
    for (RichTextBox *box : {&batched, &oneByOne}) {
        box->setText(text);
        std::mt19937 formats(3);
        for (int i = 0; i < 200; ++i) {
            box->select(static_cast<int>(formats() % static_cast<unsigned>(text.size())),
                        1 + static_cast<int>(formats() % 9));
            if (i % 3 == 0)
                box->setSelBold(true);
            else if (i % 3 == 1)
                box->setSelColor(QColor(0, 0, 255));
            else
                box->setSelFontSize(12);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<StyledRange> ranges;
        for (int at = static_cast<int>(rng() % 3); at < text.size();) {
            const int n = 1 + static_cast<int>(rng() % 6);
            ranges.push_back({at, n, static_cast<int>(rng() % kStyleCount)});
            at += n + static_cast<int>(rng() % 4);  // now and then adjacent
        }
        const std::span<const StyledRange> all(ranges);
        for (std::size_t at = 0; at < all.size(); at += 500)
            batched.mergeStyles(kStyles, all.subspan(at, std::min<std::size_t>(500, all.size() - at)));
        mergeOneByOne(oneByOne, ranges);
        richtext_test::expectSameDocument(*batched.document(), *oneByOne.document());
    }
}

// Paragraphs in one format taking several ranges, at their start and end, next to paragraphs with two
// formats, an empty one and an image; the text, positions and selection read the same afterwards.
TEST(MergeStyles, ManyRangesInAParagraphMatchRangeByRange)
{
    // Box positions: "alpha beta gamma delta" 0..21, CR LF, "" 24, CR LF, "mixed BOLD words here" 26..46,
    // CR LF, "one" 49..51, CR LF, "x", an image, "yz" 54..57.
    const auto fill = [](RichTextBox &box) {
        box.setText(u"alpha beta gamma delta\r\n\r\nmixed BOLD words here\r\none\r\nx"_qs);
        box.select(32, 4);
        box.setSelBold(true);
        QTextCursor c(box.document());
        c.movePosition(QTextCursor::End);
        QTextImageFormat image;
        image.setName(u"picture"_qs);
        c.insertImage(image);
        c.insertText(u"yz"_qs);
        box.select(37, 3);
    };
    struct Case {
        const char *name;
        std::vector<StyledRange> ranges;
    };
    const Case cases[] = {
        {"several ranges in a paragraph", {{1, 2, 0}, {6, 4, 1}, {12, 3, 0}, {17, 2, 2}}},
        {"ranges at a paragraph's start and end", {{0, 5, 0}, {8, 3, 1}, {17, 5, 1}}},
        {"adjacent ranges, one style and one changing nothing", {{0, 3, 0}, {3, 3, 0}, {6, 4, 3}, {10, 2, 3}}},
        {"ranges in a paragraph with two formats", {{26, 3, 0}, {31, 3, 1}, {37, 2, 2}, {44, 3, 0}}},
        {"a range ending at a line end, the next across it", {{0, 2, 1}, {20, 6, 0}, {26, 2, 2}, {29, 2, 3}}},
        {"ranges around an image and in a short paragraph", {{49, 1, 0}, {50, 2, 1}, {54, 2, 0}, {56, 2, 1}}},
        {"every paragraph", {{0, 2, 0}, {5, 3, 1}, {27, 2, 2}, {30, 3, 0}, {49, 1, 1}, {51, 1, 2}, {55, 1, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox batched, oneByOne;
        mergeBothWays(fill, batched, oneByOne, c.ranges);
        EXPECT_EQ(batched.Text(), oneByOne.Text());
        EXPECT_EQ(batched.TextLength(), oneByOne.TextLength());
        EXPECT_EQ(batched.SelStart(), 37);
        EXPECT_EQ(batched.SelLength(), 3);
        EXPECT_EQ(batched.SelText(), u"wor"_qs);
        for (const int at : {0, 22, 26, 49, 55, 57}) {
            batched.select(at, 1);
            oneByOne.select(at, 1);
            EXPECT_EQ(batched.SelText(), oneByOne.SelText()) << at;
            EXPECT_EQ(batched.SelColor(), oneByOne.SelColor()) << at;
            EXPECT_EQ(batched.SelBold(), oneByOne.SelBold()) << at;
        }
    }
}

namespace {

// Hits one to six characters long, zero to three apart, over box positions from..to, in random styles.
std::vector<StyledRange> hitsOver(int from, int to, std::mt19937 &rng)
{
    std::vector<StyledRange> ranges;
    for (int at = from; at < to;) {
        const int n = 1 + static_cast<int>(rng() % 6);
        ranges.push_back({at, n, static_cast<int>(rng() % kStyleCount)});
        at += n + static_cast<int>(rng() % 4);
    }
    return ranges;
}

int fragmentsOf(const QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) ++n;
    return n;
}

}  // namespace

// A batch of several edits (tens of thousands of hits) over a long paragraph of runs in several formats
// and short paragraphs around it ends in the document that range by range gives, and the window's pump
// runs between the edits.
TEST(MergeStyles, ABatchOfManyEditsOverManyFormatsMatchesRangeByRange)
{
    std::mt19937 rng(23);
    QString text = u"first line\r\n"_qs;
    for (int i = 0; i < 90000; ++i) text += QChar(u'ア' + static_cast<char16_t>(rng() % 80));
    text += u"\r\nshort\r\n\r\nlast line"_qs;
    RichTextBox batched, oneByOne;
    for (RichTextBox *box : {&batched, &oneByOne}) {
        box->setText(text);
        std::mt19937 formats(5);
        for (int at = 12; at < 90012;) {
            const int n = 3 + static_cast<int>(formats() % 9);
            box->select(at, n);
            switch (formats() % 6) {
            case 0: box->setSelBold(true); break;
            case 1: box->setSelColor(QColor(0, 0, 255)); break;
            case 2: box->setSelFontSize(14); break;
            case 3: box->setSelFontName(u"Gothic"_qs); break;
            case 4: box->setSelItalic(true); break;
            default: break;
            }
            at += n;
        }
    }
    const std::vector<StyledRange> ranges = hitsOver(0, static_cast<int>(text.size()), rng);
    ASSERT_GT(ranges.size(), 16384u);
    int pumped = 0;
    batched.mergeStyles(kStyles, ranges, [&pumped] { ++pumped; });
    // One by one inside one edit of Qt's, so that no change lays the long paragraph out again.
    QTextCursor edit(oneByOne.document());
    edit.beginEditBlock();
    mergeOneByOne(oneByOne, ranges);
    edit.endEditBlock();
    richtext_test::expectSameDocument(*batched.document(), *oneByOne.document());
    EXPECT_EQ(batched.TextRTF(), oneByOne.TextRTF());
    EXPECT_GT(pumped, 1);
}

// The edits of a batch over one long paragraph read each of its fragments once, not the paragraph again
// from its start for each edit.
TEST(MergeStyles, ABatchReadsALongParagraphsFragmentsOnce)
{
    RichTextBox box;
    box.setTextRTF("{\\rtf1\\ansi " + QByteArray("{\\b ab}cd").repeated(20000) + "}");
    const int fragments = fragmentsOf(*box.document());
    ASSERT_EQ(fragments, 40000);
    std::vector<StyledRange> ranges;
    for (int at = 0; at < 80000; at += 2) ranges.push_back({at, 2, at / 4 % 2});
    const std::int64_t before = box.mergeWork().fragmentsRead;
    box.mergeStyles(kStyles, ranges, [] {});
    EXPECT_LE(box.mergeWork().fragmentsRead - before, fragments);
}

// Merged formats are worked out for the formats the ranges meet, not for every format of the document
// in every edit: thousands of formats, and hits in two styles over plain text only.
TEST(MergeStyles, ABatchMergesOnlyTheFormatsItsRangesMeet)
{
    QByteArray colours = "{\\colortbl;";
    QByteArray words;
    for (int i = 1; i <= 3000; ++i) {
        colours += "\\red" + QByteArray::number(i % 256) + "\\green" + QByteArray::number(i / 256) + "\\blue0;";
        words += "{\\cf" + QByteArray::number(i) + " x}";
    }
    RichTextBox box;
    box.setTextRTF("{\\rtf1\\ansi" + colours + "}" + words + "\\par " + QByteArray(60000, 'p') + "}");
    ASSERT_GE(box.document()->allFormats().size(), 3000);
    std::vector<StyledRange> ranges;
    for (int at = 3002; at + 2 < box.TextLength(); at += 3) ranges.push_back({at, 2, at % 2});
    ASSERT_GT(ranges.size(), 16384u);
    const std::int64_t before = box.mergeWork().formatEntries;
    int edits = 0;
    box.mergeStyles(kStyles, ranges, [&edits] { ++edits; });
    // One format met in each edit, in two styles.
    EXPECT_LE(box.mergeWork().formatEntries - before, 2 * edits);
    box.select(3002, 2);
    EXPECT_EQ(box.SelColor(), kStyles[0].color);
}
