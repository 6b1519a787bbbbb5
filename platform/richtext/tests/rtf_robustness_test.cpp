// Malformed RTF: nothing crashes, hangs or corrupts the box; what is sound is read.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace richtext;

namespace {

const std::string kSample =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\uc1\\pard\\f0\\fs21 \\'93\\'fa\\'96\\'7b{\\b\\cf1 \\'8c\\'ea}"
    "\\u12354?{\\pict\\bin4 {}\\}\\up6 x\\dn6 y\\par\\qc z\\tab{\\*\\x hidden}}";

// Whatever was read, the box must still map its positions exactly.
void expectConsistentBox(const QByteArray &rtf)
{
    // Pasting over positions 3..7 of "before\r\nafter" (that is "ore", the line end and "a") makes
    // the read RTF replace a span that crosses a paragraph boundary.
    RichTextBox box;
    box.setText(u"before\r\nafter"_qs);
    box.select(3, 5);
    box.setSelRTF(rtf);
    const QTextDocument &doc = *box.document();
    QString expected;
    // The expected text is rebuilt from the document's blocks joined by CR LF, so Text() and
    // TextLength() must count each paragraph break as two characters.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin()) expected += u"\r\n";
        expected += b.text();
    }
    ASSERT_EQ(box.Text(), expected);
    ASSERT_EQ(box.TextLength(), expected.size());
    RichTextBox copy;
    // Writing the result out and reading it again must give the same text, so whatever was read
    // also survives our writer.
    copy.setTextRTF(box.TextRTF());
    ASSERT_EQ(copy.Text(), box.Text());
}

QByteArray bytes(const std::string &s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TEST(RtfRobustness, MalformedInputsAreReadAsFarAsTheyAreSound)
{
    struct Case {
        const char *name;
        std::string rtf;
        QString text;
    };
    const Case cases[] = {
        {"missing closing braces", "{\\rtf1 abc{\\b def", u"abcdef"_qs},
        {"extra closing braces end the document", "{\\rtf1 abc}}}def", u"abc"_qs},
        {"\\' at the very end", "{\\rtf1 abc\\'", u"abc"_qs},
        {"\\' with one hex digit", "{\\rtf1 abc\\'8", u"abc"_qs},
        {"\\' with no hex digits", "{\\rtf1 a\\'zzb}", u"azzb"_qs},
        {"backslash at the end", "{\\rtf1 abc\\", u"abc"_qs},
        {"huge parameters are clamped", "{\\rtf1\\fs99999999999999999\\up-99999999999 a\\u99999999999?b}",
         u"a\uFFFF"_qs + u"b"_qs},
        {"negative \\u wraps to the unit", "{\\rtf1 \\u-255?}", u"！"_qs},
        {"\\bin longer than the file", "{\\rtf1 a\\bin999999999 xyz", u"a"_qs},
        {"negative \\bin skips nothing", "{\\rtf1 a\\bin-5 b}", u"ab"_qs},
        {"a control word of a thousand letters", "{\\rtf1 a\\" + std::string(1000, 'x') + " b}", u"ab"_qs},
        {"colour and font numbers that do not exist", "{\\rtf1\\cf999\\f12345\\cf-1 a}", u"a"_qs},
        {"lone surrogates become U+FFFD", "{\\rtf1 \\u-10179?x\\u-8704?}", u"\uFFFDx\uFFFD"_qs},
        {"NUL bytes are dropped", std::string("{\\rtf1 a\0b\\'00c}", 16), u"abc"_qs},
        {"document structure characters in escapes", "{\\rtf1 a\\u-560?b\\u8233?c\\u65532?}",
         u"a\uFFFDb\r\nc\uFFFD"_qs},
        {"only a header", "{\\rtf1", QString()},
        {"a lead byte cut off", "{\\rtf1\\ansicpg932 a\\'82}", u"a\uFFFD"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setTextRTF(bytes(c.rtf));
        EXPECT_EQ(box.Text(), c.text);
        // Each case is read twice: once into an empty box for its text, and once pasted over a
        // selection to check the box's position mapping.
        expectConsistentBox(bytes(c.rtf));
    }
}

TEST(RtfRobustness, EveryPrefixOfAFileReadsWithoutHarm)
{
    // n runs up to the full length inclusive, so both the empty input and the whole file are
    // covered.
    for (std::size_t n = 0; n <= kSample.size(); ++n) {
        SCOPED_TRACE(n);
        const RtfReadResult r = readRtf(std::string_view(kSample).substr(0, n), u"Mincho"_qs);
        // Five bytes is the length of "{\rtf", the shortest prefix that can be recognised as RTF.
        if (n >= 5) {
            EXPECT_TRUE(r.isRtf);
        }
        // Any shorter prefix leaves the outer group open. It must therefore be reported as cut
        // off, unless it was not taken as RTF at all.
        if (n < kSample.size()) {
            EXPECT_TRUE(r.truncated || !r.isRtf);
        }
        expectConsistentBox(bytes(kSample.substr(0, n)));
        // An ASSERT inside the helper only returns from that helper. This check stops the loop
        // after the first fatal failure instead of repeating it for every prefix.
        if (HasFatalFailure()) return;
    }
}

TEST(RtfRobustness, RandomCorruptionNeverBreaksTheReader)
{
    // A fixed seed makes every run apply the same edits, so a failure can be reproduced from the
    // traced string.
    std::mt19937 rng(20240601);
    const char alphabet[] = "{}\\'*;0123456789abcdefuxbinpcrt\x82\x95\x5c -";
    for (int round = 0; round < 1500; ++round) {
        std::string s = kSample;
        const int edits = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int e = 0; e < edits; ++e) {
            // at may equal s.size(). An insert there appends, while erase and replace are skipped.
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, s.size())(rng);
            // sizeof(alphabet) - 2 is the last index before the terminating NUL, so only the
            // listed characters are drawn.
            const char c = alphabet[std::uniform_int_distribution<int>(0, sizeof(alphabet) - 2)(rng)];
            switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
            case 0: s.insert(at, 1, c); break;
            case 1:
                if (at < s.size()) s.erase(at, 1);
                break;
            default:
                if (at < s.size()) s[at] = c;
                break;
            }
        }
        SCOPED_TRACE(s);
        expectConsistentBox(bytes(s));
        if (HasFatalFailure()) return;
    }
}

TEST(RtfRobustness, DeepNestingAndLongInputsStayLinear)
{
    // A million unclosed groups and a million group pairs: read without recursion, in linear time.
    std::string open = "{\\rtf1 x" + std::string(1000000, '{') + "y";
    EXPECT_EQ(readRtf(open, u"Mincho"_qs).fragment.plainText(), u"xy"_qs);
    std::string pairs = "{\\rtf1 ";
    for (int i = 0; i < 500000; ++i) pairs += "{}";
    pairs += "z}";
    EXPECT_EQ(readRtf(pairs, u"Mincho"_qs).fragment.plainText(), u"z"_qs);
}
