// The position model: box positions count CR LF per line end and UTF-16 code units, and map exactly
// onto the document however the text was changed.
#include "platform/richtext/richtextbox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

using richtext::RichTextBox;

namespace {

// What a selection [start, start + length) of the text selects under the box's rule: a line end is
// never split, a range touching half of one takes all of it.
QString expectedSelection(const QString &text, int start, int length)
{
    // True when p lies between the CR and the LF of one line end.
    const auto insidePair = [&](int p) { return p > 0 && p < text.size() && text[p - 1] == u'\r' && text[p] == u'\n'; };
    int s = std::clamp(start, 0, static_cast<int>(text.size()));
    int e = std::clamp(start + length, s, static_cast<int>(text.size()));
    // Example with "ab\r\ncd": start 3 and length 0 move back to the CR at 2. Start 1 with length
    // 2 ends at 3, inside the pair, so the end moves to 4 and selects "b\r\n".
    if (insidePair(s)) s -= 1;
    // Without this reset, a caret placed at an LF would keep e one past the moved s and select the
    // CR.
    if (length == 0) e = s;
    if (e > s && insidePair(e)) e += 1;
    return text.mid(s, e - s);
}

// The box's mapping checked against the document itself: a document position d is box position
// d + (number of the paragraph holding d).
void expectExactMapping(const RichTextBox &box)
{
    const QTextDocument &doc = *box.document();
    QString expected;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin()) expected += u"\r\n";
        expected += b.text();
    }
    ASSERT_EQ(box.Text(), expected);
    ASSERT_EQ(box.TextLength(), expected.size());
    // characterCount includes the final paragraph separator, so d runs to the end of the last
    // paragraph. Example: "ab\r\ncd" has "c" at document position 3 in paragraph 1, so its box
    // position is 4.
    for (int d = 0; d < doc.characterCount(); ++d) {
        const int boxPos = d + doc.findBlock(d).blockNumber();
        ASSERT_EQ(box.toBoxPosition(d), boxPos) << "document position " << d;
        // Positions built this way never fall between a CR and its LF, so the start and end
        // mappings must give the same answer.
        ASSERT_EQ(box.toDocumentStart(boxPos), d) << "box position " << boxPos;
        ASSERT_EQ(box.toDocumentEnd(boxPos), d) << "box position " << boxPos;
    }
}

}  // namespace

TEST(Positions, LineEndsCountTwoAndSurrogatePairsTwo)
{
    struct Case {
        const char *name;
        QString text;
        int length;
    };
    // Lengths are in UTF-16 code units: "a\nb\rc" becomes a CR LF b CR LF c, which is 7, and the
    // emoji is a pair of two, so "a😀b" is 4.
    const Case cases[] = {
        {"empty text", QString(), 0},
        {"one line", u"abc"_qs, 3},
        {"CR LF counts two", u"ab\r\ncd"_qs, 6},
        {"lone LF and lone CR become CR LF", u"a\nb\rc"_qs, 7},
        {"text ending in a line end", u"ab\r\n"_qs, 4},
        {"empty lines", u"\r\n\r\n"_qs, 4},
        {"surrogate pair is two code units", u"a\U0001F600b"_qs, 4},
        {"Japanese", u"日本語\r\nテキスト"_qs, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(c.text);
        EXPECT_EQ(box.TextLength(), c.length);
        EXPECT_EQ(box.Text().size(), c.length);
        expectExactMapping(box);
    }
}

TEST(Positions, EverySelectionOfATextSelectsWhatTheRuleSays)
{
    const QString text = u"日本\r\n\U0001F600x\r\n\r\nend"_qs;
    RichTextBox box;
    box.setText(text);
    // Starts and ends go one past the text's end, so clamping is checked too.
    for (int start = 0; start <= text.size() + 1; ++start) {
        for (int length = 0; length <= text.size() + 1 - start; ++length) {
            box.select(start, length);
            const QString want = expectedSelection(text, start, length);
            ASSERT_EQ(box.SelText(), want) << "start " << start << " length " << length;
            ASSERT_EQ(box.SelLength(), want.size()) << "start " << start << " length " << length;
            // SelStart and SelLength have to describe the same range that SelText returned.
            ASSERT_EQ(text.mid(box.SelStart(), box.SelLength()), want);
        }
    }
}

TEST(Positions, TheEngineFindsCrLfWhereTheTextHasALineEnd)
{
    RichTextBox box;
    box.setText(u"用語\r\n次"_qs);
    const QString text = box.Text();
    EXPECT_EQ(text.mid(2, 2), u"\r\n"_qs);
    box.select(2, 2);
    EXPECT_EQ(box.SelText(), u"\r\n"_qs);
    box.select(4, 1);
    EXPECT_EQ(box.SelText(), u"次"_qs);
}

TEST(Positions, StartAndEndOfTextAndRefusedValues)
{
    RichTextBox box;
    box.setText(u"abc\r\nde"_qs);
    struct Case {
        const char *name;
        int start;
        int length;
        int wantStart;
        int wantLength;
    };
    // In "abc\r\nde" the CR is at 3 and the LF at 4, so a caret at 4 moves to 3. A start of 50
    // clamps to 7, and a length of 50 from 5 is cut to 2.
    const Case cases[] = {
        {"caret at the start", 0, 0, 0, 0},
        {"caret at the end", 7, 0, 7, 0},
        {"start past the end is the end", 50, 0, 7, 0},
        {"length past the end stops at the end", 5, 50, 5, 2},
        {"whole text", 0, 7, 0, 7},
        {"caret between CR and LF goes before the line end", 4, 0, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clamped values still return true. The negative values below return false and leave the
        // selection at (1, 2).
        EXPECT_TRUE(box.setSelStart(c.start));
        EXPECT_TRUE(box.setSelLength(c.length));
        EXPECT_EQ(box.SelStart(), c.wantStart);
        EXPECT_EQ(box.SelLength(), c.wantLength);
    }
    box.select(1, 2);
    EXPECT_FALSE(box.setSelStart(-1));
    EXPECT_FALSE(box.setSelLength(-3));
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);
}

TEST(Positions, SetSelLengthCountsFromTheSelectionStart)
{
    RichTextBox box;
    box.setText(u"0123456789"_qs);
    box.select(2, 5);
    box.setSelLength(3);
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelText(), u"234"_qs);
}

TEST(Positions, ReplacingShiftsLaterPositionsByTheLengthChange)
{
    RichTextBox box;
    box.setText(u"aaa term bbb\r\nccc term"_qs);
    box.select(4, 4);
    box.setSelText(u"notation\r\nx"_qs);
    EXPECT_EQ(box.Text(), u"aaa notation\r\nx bbb\r\nccc term"_qs);
    // select(4, 4) covers "term", and the 11-unit replacement leaves the caret at 4 + 11 = 15. The
    // later "term" at 18 moves by 11 - 4 = 7, to 25.
    EXPECT_EQ(box.SelStart(), 15);  // the caret after the inserted text
    EXPECT_EQ(box.SelLength(), 0);
    box.select(18 + 11 - 4, 4);  // the second term, recorded at 18, shifted by the length change
    EXPECT_EQ(box.SelText(), u"term"_qs);
}

// Edits through the box and, as the view makes them, straight on the document, in random order; after
// each one the mapping must still be exact.
TEST(Positions, MappingStaysExactUnderRandomEdits)
{
    // The fixed seed makes the 300 steps the same on every run, so a failing step can be repeated.
    std::mt19937 rng(4711);
    RichTextBox box;
    box.setText(u"first line\r\nsecond\r\n\r\n日本語の行"_qs);
    const QString texts[] = {u"x"_qs,          u"\r\n"_qs, u"ab\r\ncd"_qs, u"漢字"_qs,
                             u"\U0001F600"_qs, QString(),  u"\r\n\r\n"_qs};
    const QByteArray rtfTexts[] = {"{\\rtf1 plain}", "{\\rtf1 two\\par lines}", "{\\rtf1 {\\b bold}\\par\\par}",
                                   "not rtf\r\n"};
    for (int step = 0; step < 300; ++step) {
        const int len = box.TextLength();
        const int start = std::uniform_int_distribution<int>(0, len)(rng);
        // The length is at most 6 and never runs past the end of the text.
        const int length = std::uniform_int_distribution<int>(0, std::min(6, len - start))(rng);
        box.select(start, length);
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
        case 0: box.setSelText(texts[std::uniform_int_distribution<int>(0, 6)(rng)]); break;
        case 1: box.setSelRTF(rtfTexts[std::uniform_int_distribution<int>(0, 3)(rng)]); break;
        case 2: box.setSelBold(step % 2 == 0); break;
        case 3: {
            QTextCursor c(box.document());  // as the user types in the view
            // The last valid cursor position of a QTextDocument is characterCount() - 1. These
            // edits go straight to the document, so the mapping check also covers changes made
            // outside the box's setters.
            c.setPosition(std::uniform_int_distribution<int>(0, box.document()->characterCount() - 1)(rng));
            if (step % 3 == 0)
                c.insertBlock();
            else if (step % 3 == 1)
                c.insertText(u"ｶﾅ"_qs);
            else
                c.deletePreviousChar();
            break;
        }
        default: box.setSelText(QString()); break;
        }
        SCOPED_TRACE(step);
        expectExactMapping(box);
        // Stops at the first step whose mapping broke, so later steps do not pile up failures on
        // top of it.
        if (HasFatalFailure()) return;
    }
}

TEST(Positions, FormatChangesKeepTheTextAndItsPositions)
{
    RichTextBox box;
    box.setText(u"abc\r\ndef"_qs);
    const QString before = box.Text();
    // The selection crosses the line end, and changing colour and underline must keep both the
    // text and the mapping.
    box.select(1, 5);
    box.setSelColor(Qt::red);
    box.setSelUnderline(true);
    EXPECT_EQ(box.Text(), before);
    expectExactMapping(box);
}
