/*
 * Checks the code page 932 module against fixed tables of bytes and characters and, for every
 * lead/trail pair, against the C library's own "CP932" converter. Each table drives one test
 * through SCOPED_TRACE, so a failure names its case. Expected UTF-8 comes from utf8Of, so UTF-8
 * results are compared with bytes the module did not produce. The last test feeds whole files to
 * textFileAsCp932 and checks its text, fromUtf8 flag and bad line together.
 */
#include "platform/cp932/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

// UTF-8 form of a text of the Basic Multilingual Plane, written out here so that the test does not
// lean on the module's own encoder.
std::string utf8Of(std::u16string_view text)
{
    // Only one- to three-byte forms are built, so a surrogate unit would become a three-byte
    // sequence; none of the texts passed in hold one. Example: U+FF5E gives EF BD 9E.
    std::string out;
    for (const char16_t u : text) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Bytes and the one character they stand for, in both directions.
struct CodeCase {
    const char *name;
    std::string bytes;
    std::u16string text;
};

// Each entry pins one code in both directions, including 0x5C and 0x7E, which CP932 keeps as
// ASCII, and pairs whose trail byte equals 0x5C and so must not be split.
const CodeCase kRoundTrips[] = {
    {"0x5C is the backslash, not the yen sign", "\x5C", u"\\"},
    {"0x7E is the tilde, not the overline", "\x7E", u"~"},
    {"0x815F is the full-width backslash", "\x81\x5F", u"＼"},
    {"0x8160 is the full-width tilde, not the wave dash", "\x81\x60", u"～"},
    {"0x815C is the horizontal bar", "\x81\x5C", u"\u2015"},
    {"0x817C is the full-width hyphen-minus", "\x81\x7C", u"－"},
    {"0x818F is the full-width yen sign", "\x81\x8F", u"￥"},
    {"ideographic space", "\x81\x40", u"　"},
    {"first half-width katakana", "\xA1", u"｡"},
    {"last half-width katakana", "\xDF", u"ﾟ"},
    {"half-width voiced pair stays two characters", "\xB6\xDE", u"ｶﾞ"},
    {"katakana whose trail byte is 0x5C", "\x83\x5C", u"ソ"},
    {"kanji whose trail byte is 0x5C", "\x95\x5C", u"表"},
    {"kanji", "\x8A\xBF\x8E\x9A", u"漢字"},
    {"hiragana", "\x82\xD0\x82\xE7", u"ひら"},
    {"NEC row 13 circled digit", "\x87\x40", u"①"},
    {"NEC row 13 roman numeral wins over the IBM code", "\x87\x54", u"Ⅰ"},
    {"IBM extension small roman numeral wins over the NEC-selected code", "\xFA\x40", u"ⅰ"},
    {"IBM extension kanji wins over the NEC-selected code", "\xFA\x5C", u"纊"},
    {"JIS not sign wins over both extensions", "\x81\xCA", u"￢"},
    {"JIS because sign wins over both extensions", "\x81\xE6", u"∵"},
    {"user-defined area", "\xF0\x40", u"\uE000"},
    {"ASCII with controls", std::string("a\0\t\r\n\x7F", 6), std::u16string(u"a\0\t\r\n\x7F", 6)},
};

TEST(Cp932Conversion, RoundTripsTheSpecialCodes)
{
    // Each case must pass all six checks, both decoders, both encoders and both encodability
    // tests, so one table entry is tested in every direction.
    for (const auto &c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::toUtf16(c.bytes), c.text);
        EXPECT_EQ(cp932::fromUtf16(c.text), c.bytes);
        const std::string utf8 = cp932::toUtf8(c.bytes);
        EXPECT_EQ(utf8, utf8Of(c.text));
        EXPECT_EQ(cp932::fromUtf8(utf8), c.bytes);
        EXPECT_TRUE(cp932::canEncode(c.text));
        EXPECT_TRUE(cp932::canEncodeUtf8(utf8));
    }
}

// Codes that stand for a character held twice: decoding gives the character, encoding the preferred code.
const CodeCase kDuplicates[] = {
    {"NEC-selected kanji", "\xED\x40", u"纊"},
    {"IBM roman numeral", "\xFA\x4A", u"Ⅰ"},
    {"NEC-selected small roman numeral", "\xEE\xEF", u"ⅰ"},
    {"IBM not sign", "\xFA\x54", u"￢"},
    {"NEC row 13 nearly-equal sign", "\x87\x90", u"≒"},
};

TEST(Cp932Conversion, DecodesEveryDuplicateCode)
{
    for (const auto &c : kDuplicates) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::toUtf16(c.bytes), c.text);
        // Only inequality is checked here: 纊 decoded from ED 40 encodes to FA 5C, the preferred
        // code that kRoundTrips pins.
        EXPECT_NE(cp932::fromUtf16(c.text), c.bytes);
    }
}

// Decoding damaged input: the damage becomes U+FFFD and the characters around it survive.
const CodeCase kDamaged[] = {
    {"lead byte cut off at the end", "AB\x82", u"AB\uFFFD"},
    {"lead byte alone", "\x82", u"\uFFFD"},
    {"lead byte before a blank", "\x82 B", u"\uFFFD B"},
    {"lead byte before DEL",
     "\x82\x7F"
     "A",
     u"\uFFFD\x7F"
     u"A"},
    {"lead byte before CR LF", "\x82\r\n", u"\uFFFD\r\n"},
    {"lead byte before a NUL", std::string("\x82\0x", 3), std::u16string(u"\uFFFD\0x", 3)},
    {"undefined single bytes", "\x80\xA0\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"undefined pair is one character",
     "a\x85\x40"
     "b",
     u"a\uFFFDb"},
    {"undefined pair with an ASCII trail byte",
     "\x85\x5C"
     "\\",
     u"\uFFFD\\"},
    {"pair after damage decodes normally", "\x82 \x83\x5C", u"\uFFFD ソ"},
};

TEST(Cp932Conversion, DecodingDamageNeverSwallowsANeighbour)
{
    for (const auto &c : kDamaged) {
        SCOPED_TRACE(c.name);
        // 0x7F lies between the two trail ranges and blank, CR and NUL lie below them, so those
        // lead bytes stand alone; 85 40 has a valid lead/trail shape that CP932 leaves undefined,
        // so both bytes become one U+FFFD, and the 0x5C trail of 85 5C is never read as a
        // backslash.
        EXPECT_EQ(cp932::toUtf16(c.bytes), c.text);
        EXPECT_EQ(cp932::toUtf8(c.bytes), utf8Of(c.text));
    }
}

struct EncodeCase {
    const char *name;
    std::u16string text;
    std::string bytes;
};

// Each missing character yields exactly one '?': the surrogate pair of U+1F600 counts as one
// character, and a lone surrogate counts once.
const EncodeCase kUnmappable[] = {
    {"accented letter", u"caf\u00E9", "caf?"},
    {"euro sign", u"1\u20AC", "1?"},
    {"yen sign U+00A5 has no code of its own", u"\u00A5", "?"},
    {"wave dash U+301C is not the full-width tilde", u"\u301C", "?"},
    {"em dash U+2014 is not the horizontal bar", u"\u2014", "?"},
    {"minus sign U+2212 is not the full-width hyphen-minus", u"\u2212", "?"},
    {"replacement character", u"\uFFFD", "?"},
    {"hangul among kanji", u"漢\uD55C字", "\x8A\xBF?\x8E\x9A"},
    {"surrogate pair is one character", u"a\U0001F600b", "a?b"},
    {"lone high surrogate",
     u"a\xD83D"
     u"b",
     "a?b"},
    {"lone low surrogate at the end", u"a\xDE00", "a?"},
};

TEST(Cp932Conversion, EncodesMissingCharactersAsQuestionMarks)
{
    for (const auto &c : kUnmappable) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::fromUtf16(c.text), c.bytes);
        EXPECT_FALSE(cp932::canEncode(c.text));
    }
}

struct Utf8Case {
    const char *name;
    std::string utf8;
    std::string bytes;
};

// Ill-formed bytes count as maximal subsequences: E3 81 is a valid start cut off by "A" and gives
// one '?', while in C0 AF, ED A0 80 and F4 90 80 80 the second byte is out of range for the first,
// so each byte gives its own '?'.
const Utf8Case kUtf8[] = {
    {"well-formed Japanese", "ガ～\\表", "\x83\x4B\x81\x60\x5C\x95\x5C"},
    {"stray continuation byte",
     "a\x80"
     "b",
     "a?b"},
    {"truncated two-byte sequence at the end", "a\xC3", "a?"},
    {"truncated three-byte sequence before ASCII",
     "\xE3\x81"
     "A",
     "?A"},
    {"byte that never occurs",
     "\xFF"
     "A",
     "?A"},
    {"overlong slash", "\xC0\xAF", "??"},
    {"encoded surrogate", "\xED\xA0\x80", "???"},
    {"four-byte character", "\xF0\x9F\x98\x80", "?"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
};

TEST(Cp932Conversion, EncodesUtf8AndRefusesIllFormedSequences)
{
    for (const auto &c : kUtf8) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::fromUtf8(c.utf8), c.bytes);
    }
    EXPECT_TRUE(cp932::canEncodeUtf8("ガ～\\表"));
    EXPECT_TRUE(cp932::canEncodeUtf8(""));
    EXPECT_FALSE(cp932::canEncodeUtf8("a\xC3"));
    EXPECT_FALSE(cp932::canEncodeUtf8("\xED\xA0\x80"));
    // U+00A5 is well-formed UTF-8 but has no code, since 0x5C decodes to the backslash.
    EXPECT_FALSE(cp932::canEncodeUtf8("\xC2\xA5"));  // U+00A5
}

// Every code the system converter defines decodes to the same character here, and encoding picks
// what the system converter picks, so files written here read the same anywhere.
TEST(Cp932Conversion, AgreesWithTheSystemConverterOnEveryCode)
{
    iconv_t toUnicode = iconv_open("UTF-16LE", "CP932");
    iconv_t toCp932 = iconv_open("CP932", "UTF-16LE");
    ASSERT_NE(toUnicode, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(toCp932, reinterpret_cast<iconv_t>(-1));
    int defined = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!cp932::isTrailByte(static_cast<unsigned char>(trail))) continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            char16_t unit[4];
            char *in = const_cast<char *>(bytes.data());
            char *out = reinterpret_cast<char *>(unit);
            std::size_t inLeft = 2, outLeft = sizeof unit;
            // Resetting before each call clears any state a failed conversion left in the
            // converter.
            iconv(toUnicode, nullptr, nullptr, nullptr, nullptr);
            const bool systemDefines = iconv(toUnicode, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
            const std::u16string decoded = cp932::toUtf16(bytes);
            // A lead byte followed by a trail byte is always one character here, defined or not,
            // so the module's result is exactly one unit.
            ASSERT_EQ(decoded.size(), 1u) << std::hex << lead << trail;
            if (!systemDefines) {
                EXPECT_EQ(decoded, u"\uFFFD") << std::hex << lead << trail;
                continue;
            }
            ++defined;
            ASSERT_EQ(decoded[0], unit[0]) << std::hex << lead << trail;

            char encoded[4];
            in = reinterpret_cast<char *>(unit);
            out = encoded;
            inLeft = 2;
            outLeft = sizeof encoded;
            iconv(toCp932, nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(iconv(toCp932, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1));
            // The system's own encoding of the same unit is the expected code, so for a character
            // held twice the module must choose the code the system chooses.
            EXPECT_EQ(cp932::fromUtf16(decoded), std::string(encoded, sizeof encoded - outLeft))
                << std::hex << lead << trail;
        }
    }
    iconv_close(toUnicode);
    iconv_close(toCp932);
    // A floor on the count keeps the test from passing when the converter defines almost nothing.
    EXPECT_GT(defined, 9000);
}

TEST(Cp932Conversion, EveryHalfWidthKatakanaByteIsOneCharacter)
{
    for (unsigned b = 0xA1; b <= 0xDF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string text = cp932::toUtf16(byte);
        // Half-width katakana run in the same order in both: byte 0xB6 is 0x15 past 0xA1, so it
        // maps to U+FF61 + 0x15 = U+FF76.
        ASSERT_EQ(text, std::u16string(1, static_cast<char16_t>(0xFF61 + (b - 0xA1))));
        EXPECT_EQ(cp932::fromUtf16(text), byte);
    }
}

struct WalkCase {
    const char *name;
    std::string text;
    std::vector<std::size_t> lengths;  // of the characters from the start
};

// 0x82 is a lead byte and also lies in the trail range, so 82 82 82 pairs the first two and leaves
// the third alone at the end.
const WalkCase kWalks[] = {
    {"ソ then a backslash: the trail byte 0x5C is no backslash", "\x83\x5C\x5C", {2, 1}},
    {"half-width katakana are single bytes",
     "\xB6\xDE"
     "a",
     {1, 1, 1}},
    {"lead byte cut off at the end", "a\x82", {1, 1}},
    {"lead byte before a blank counts alone", "\x82 ", {1, 1}},
    {"lead byte as a trail byte", "\x82\x82\x82", {2, 1}},
    {"empty text", "", {}},
};

TEST(Cp932Walk, StepsOverDoubleByteCharactersAsUnits)
{
    for (const auto &c : kWalks) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> lengths;
        // The same length both advances i and is recorded; the checks after the loop pin a length
        // of 0 only at and past the end.
        for (std::size_t i = 0; i < c.text.size(); i += cp932::charLength(c.text, i))
            lengths.push_back(cp932::charLength(c.text, i));
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(cp932::charLength(c.text, c.text.size()), 0u);
        EXPECT_EQ(cp932::charLength(c.text, c.text.size() + 5), 0u);
    }
}

struct CutCase {
    const char *name;
    std::string text;
    std::size_t maxBytes;
    std::string cut;
};

// A lone lead byte at the end counts as one byte, so with maxBytes 3 it still fits after "ab".
const CutCase kCuts[] = {
    {"cut inside ソ drops it whole", "\x83\x5C\x5C", 1, ""},
    {"cut after ソ keeps it", "\x83\x5C\x5C", 2, "\x83\x5C"},
    {"cut at the full length keeps all", "\x83\x5C\x5C", 3, "\x83\x5C\x5C"},
    {"limit beyond the text keeps all", "ab", 10, "ab"},
    {"zero bytes", "ab", 0, ""},
    {"ASCII then kanji cut inside the kanji", "ab\x8A\xBF", 3, "ab"},
    {"lone lead byte at the end fits as one byte", "ab\x82", 3, "ab\x82"},
};

TEST(Cp932Walk, CutsOnlyAtCharacterBoundaries)
{
    for (const auto &c : kCuts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::cutAtCharBoundary(c.text, c.maxBytes), c.cut);
    }
}

}  // namespace

namespace {

TEST(Cp932TextFile, TakesAFileSavedAsUtf8AsUtf8)
{
    struct Case {
        const char *name;
        std::string bytes;
        std::string text;
        bool fromUtf8;
        std::size_t badLine;
    };
    const std::string sjis = "\x8E\x8E\x8C\xB1\ttest\r\n\x93\x64\x8E\x71\telectron\r\n";  // 試験, 電子
    const Case cases[] = {
        {"UTF-8 text", "試験\ttest\r\n電子\telectron\r\n", sjis, true, 0},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "試験\ttest\r\n電子\telectron\r\n",
         sjis, true, 0},
        {"a byte-order mark before ASCII text", "\xEF\xBB\xBFtest\r\n", "test\r\n", true, 0},
        {"code page 932 stays as it is", sjis, sjis, false, 0},
        {"ASCII stays as it is", "test\telectron\r\n", "test\telectron\r\n", false, 0},
        {"neither: taken byte for byte", "\x8E\xFF\xC3", "\x8E\xFF\xC3", false, 0},
        {"well-formed in both: code page 932 (ﾂｧ)", "\xC2\xA7", "\xC2\xA7", false, 0},
        {"a character code page 932 lacks in line 3", "試験\nb\n5 €\n€", "\x8E\x8E\x8C\xB1\nb\n5 ?\n?", true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const cp932::Cp932Text out = cp932::textFileAsCp932(c.bytes);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.fromUtf8, c.fromUtf8);
        EXPECT_EQ(out.badLine, c.badLine);
    }
}

}  // namespace
