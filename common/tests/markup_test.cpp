/*
 * Checks how Api_MarkupToRich turns tag markup into the text and character formats of a
 * RichTextBox, how Api_SameFormat compares the formats of two boxes, and Api_Sign. Attr holds the
 * bold, italic and offset of one character, and attributesOf reads them by selecting each
 * character in turn, which moves the box's selection. The equality operator and PrintTo let gtest
 * compare and print vectors of Attr, and the named constants give the expected states of each
 * case. Api_SameFormat is checked both against a box and against the formats Api_CharFormatsOf
 * takes from that box once, and the two must agree.
 */
#include "common/mdlApiMarkup.h"

#include "platform/richtext/richtextbox.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using richtext::RichTextBox;

namespace {

// The attributes of one rendered character, as the comparison and the edit operations read them.
struct Attr {
    bool bold = false;
    bool italic = false;
    int offset = 0;
};

std::vector<Attr> attributesOf(RichTextBox &box)
{
    std::vector<Attr> out;
    // Reads one character at a time, so a box of length zero gives an empty vector, as the
    // empty-markup case expects.
    for (int i = 0; i < box.TextLength(); ++i) {
        box.select(i, 1);
        // With exactly one character selected, each attribute is expected to have a single value,
        // so value() is taken without a check.
        out.push_back({box.SelBold().value(), box.SelItalic().value(), box.SelCharOffset().value()});
    }
    return out;
}

bool operator==(const Attr &a, const Attr &b)
{
    return a.bold == b.bold && a.italic == b.italic && a.offset == b.offset;
}

void PrintTo(const Attr &a, std::ostream *os) { *os << (a.bold ? "B" : "-") << (a.italic ? "I" : "-") << a.offset; }

constexpr Attr P{};  // plain
constexpr Attr B{true, false, 0};
constexpr Attr I{false, true, 0};
constexpr Attr BI{true, true, 0};
// Raised and lowered characters carry offsets of 60 and -60, the values the rendering tests expect
// for sup and sub.
constexpr Attr Up{false, false, 60};
constexpr Attr Down{false, false, -60};

}  // namespace

TEST(MarkupToRich, TagsSwitchAttributesAndDisappearFromTheText)
{
    struct Case {
        const char *name;
        QString markup;
        QString text;
        std::vector<Attr> attrs;
    };
    // Tags are switches and not counters: one closing bold ends two opening ones, overlapping bold
    // and italic switch on their own, and upper-case, full-width and mixed-width tag names all
    // count.
    const Case cases[] = {
        {"lowered digit", u"H<sub>2</sub>O"_qs, u"H2O"_qs, {P, Down, P}},
        {"raised digit", u"m<sup>2</sup>"_qs, u"m2"_qs, {P, Up}},
        {"bold and italic overlap", u"<b>a<i>b</b>c</i>d"_qs, u"abcd"_qs, {B, BI, I, P}},
        {"hidden text is rendered, its tags dropped", u"a<hide>b</hide>c"_qs, u"abc"_qs, {P, P, P}},
        {"the line-break tag inserts nothing", u"a<br>b"_qs, u"ab"_qs, {P, P}},
        {"a < that starts no tag is text", u"a<c"_qs, u"a<c"_qs, {P, P, P}},
        {"upper-case tags", u"<B>x</B>y"_qs, u"xy"_qs, {B, P}},
        {"full-width tags", u"＜Ｉ＞x＜／Ｉ＞y"_qs, u"xy"_qs, {I, P}},
        {"full-width lowered tag", u"H＜ＳＵＢ＞2＜/sub＞O"_qs, u"H2O"_qs, {P, Down, P}},
        {"an unclosed bold lasts to the end", u"<b>ab"_qs, u"ab"_qs, {B, B}},
        {"switches are not counted", u"<b><b>x</b>y"_qs, u"xy"_qs, {B, P}},
        {"a tag cut off at the end is text", u"ab<su"_qs, u"ab<su"_qs, {P, P, P, P, P}},
        {"raised then lowered without closing", u"<sup>a<sub>b"_qs, u"ab"_qs, {Up, Down}},
        {"empty markup", QString(), QString(), {}},
        {"Japanese with markup", u"<i>標準</i>表記"_qs, u"標準表記"_qs, {I, I, P, P}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box per case keeps formats of an earlier rendering out of the next one.
        RichTextBox box;
        Api_MarkupToRich(box, c.markup);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(attributesOf(box), c.attrs);
    }
}

TEST(MarkupToRich, EveryCharacterHasTheBaseFormatWhateverTheBoxHeldBefore)
{
    // The box starts with its own font and size, and its old text gets a colour, underline and
    // size 30, all of which the rendering must replace.
    RichTextBox box(u"IPAGothic"_qs, 20);
    box.setText(u"old"_qs);
    box.select(0, 3);
    box.setSelColor(QColor(255, 0, 0));
    box.setSelUnderline(true);
    box.setSelFontSize(30);
    Api_MarkupToRich(box, u"H<sub>2</sub>O"_qs);
    box.select(0, box.TextLength());
    EXPECT_EQ(box.SelColor(), QColor(Qt::black));
    EXPECT_EQ(box.SelFontName(), u"ＭＳ 明朝"_qs);
    // Font, size, colour and underline are read over the whole text, so each character must carry
    // the base format, the lowered digit included.
    EXPECT_EQ(box.SelFontSize(), 10.5);
    EXPECT_EQ(box.SelUnderline(), false);
    EXPECT_EQ(box.SelStart(), 0);
}

TEST(MarkupToRich, TheRenderingIsTheSourceOfRtfForInsertion)
{
    RichTextBox scratch;
    // The bold and lowered characters are rendered into a scratch box whose RTF is then inserted
    // into the document.
    Api_MarkupToRich(scratch, u"<b>CO</b><sub>2</sub>"_qs);
    scratch.select(0, scratch.TextLength());
    RichTextBox doc;
    doc.setText(u"x  y"_qs);
    // A zero-length selection at 2 puts the caret between the two spaces of "x  y", where the
    // rendered text goes in.
    doc.select(2, 0);
    doc.setSelRTF(scratch.SelRTF());
    EXPECT_EQ(doc.Text(), u"x CO2 y"_qs);
    // The inserted characters keep bold and the lowered offset, while the document's own
    // characters stay plain.
    EXPECT_EQ(attributesOf(doc), (std::vector<Attr>{P, P, B, B, Down, P, P}));
}

TEST(SameFormat, ComparesTheSignOfTheOffsetAndBoldAndItalicOnly)
{
    struct Case {
        const char *name;
        std::function<void(RichTextBox &)> hit;  // A, as found in the document
        QString notation;                        // B, rendered from markup
        bool same;
    };
    // Builds a set-up that writes the text into box A and then, if given, runs a format step on
    // it.
    const auto text = [](QString t, std::function<void(RichTextBox &)> format = {}) {
        return [t, format](RichTextBox &a) {
            a.setText(t);
            if (format) format(a);
        };
    };
    // Wraps a format step so it works on the one character at pos.
    const auto at = [](int pos, std::function<void(RichTextBox &)> f) {
        return [pos, f](RichTextBox &a) {
            a.select(pos, 1);
            f(a);
        };
    };
    // Only the sign of the offset counts, so 20 and 60 both count as raised; underline, colour and
    // size do not count; an empty B always matches, and when A is longer only B's length is
    // compared.
    const Case cases[] = {
        {"raised by another amount is still raised",
         text(u"x2"_qs, at(1, [](RichTextBox &a) { a.setSelCharOffset(20); })), u"x<sup>2</sup>"_qs, true},
        {"only B's 2 raised", text(u"x2"_qs), u"x<sup>2</sup>"_qs, false},
        {"only A's 2 raised", text(u"x2"_qs, at(1, [](RichTextBox &a) { a.setSelCharOffset(60); })), u"x2"_qs, false},
        {"raised against lowered", text(u"x2"_qs, at(1, [](RichTextBox &a) { a.setSelCharOffset(60); })),
         u"x<sub>2</sub>"_qs, false},
        {"only A bold", text(u"x2"_qs, at(0, [](RichTextBox &a) { a.setSelBold(true); })), u"x2"_qs, false},
        {"only B italic", text(u"x2"_qs), u"<i>x</i>2"_qs, false},
        {"underline and colour alone do not count",
         text(u"x2"_qs, at(0,
                           [](RichTextBox &a) {
                               a.setSelUnderline(true);
                               a.setSelColor(QColor(255, 0, 0));
                               a.setSelFontSize(30);
                           })),
         u"x2"_qs, true},
        {"superscript read from RTF counts as raised", [](RichTextBox &a) { a.setTextRTF("{\\rtf1 x{\\super 2}}"); },
         u"x<sup>2</sup>"_qs, true},
        {"an empty B is always the same", text(u"anything"_qs), QString(), true},
        {"B longer than A: the missing characters differ", text(u"x"_qs), u"xy"_qs, false},
        {"A longer than B: only B's length is compared", text(u"xyz"_qs), u"xy"_qs, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox a;
        RichTextBox b;
        c.hit(a);
        Api_MarkupToRich(b, c.notation);
        // The states taken once must give what the box gives, for every case.
        const Api_CharFormats formats = Api_CharFormatsOf(b);
        // One format state is taken for each character of B.
        EXPECT_EQ(formats.size(), static_cast<std::size_t>(b.TextLength()));
        EXPECT_EQ(Api_SameFormat(a, formats), c.same);
        EXPECT_EQ(Api_SameFormat(a, b), c.same);
    }
}

TEST(SameFormat, LeavesBothBoxesAtTheLastCharacterCompared)
{
    RichTextBox a;
    RichTextBox b;
    a.setText(u"abc"_qs);
    Api_MarkupToRich(b, u"ab<b>c</b>"_qs);
    EXPECT_FALSE(Api_SameFormat(a, b));
    // The boxes differ at their third character, and both are left selecting it, start 2 and
    // length 1.
    EXPECT_EQ(a.SelStart(), 2);
    EXPECT_EQ(a.SelLength(), 1);
    EXPECT_EQ(b.SelStart(), 2);
    EXPECT_EQ(b.SelLength(), 1);
}

TEST(Sign, GivesTheSignOfA16BitNumber)
{
    struct Case {
        int16_t value;
        int16_t sign;
    };
    // The extremes of a 16-bit number are included to show they give -1 and 1.
    const Case cases[] = {{-5, -1}, {0, 0}, {7, 1}, {-32768, -1}, {32767, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Api_Sign(c.value), c.sign);
    }
}
