/*
 * Decodes UTF-8 and UTF-16 one code point at a time and encodes code points back into either form;
 * the width conversion uses this to reach its UTF-16 table from UTF-8 text. Each nextCodePoint
 * reads at index, moves index past what it consumed and sets wellFormed. Ill-formed input gives
 * kReplacement, and decoding goes on at the next byte or unit. The two whole-string converters
 * pair one decoder with the other form's encoder and ignore the wellFormed flag.
 */
#include "platform/cp932/internal/utf8_codec.h"

namespace cp932::detail {

namespace {

// A continuation byte has the bit pattern 10xxxxxx, that is 0x80-0xBF.
constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// The caller must keep index below utf8.size(); the lead byte is read without a bounds check.
char32_t nextCodePoint(std::string_view utf8, std::size_t &index, bool &wellFormed)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char b0 = byteAt(index);
    wellFormed = true;
    if (b0 < 0x80) {
        ++index;
        return b0;
    }
    // Bounds of the second byte per lead byte exclude overlong forms, surrogates and values past
    // U+10FFFF, so every later byte is an ordinary continuation byte.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms, and 0xF5-0xFF would go past
    // U+10FFFF, so these bytes fall to the final else as single bad bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        // E0 80-9F would be overlong and ED A0-BF would encode surrogates, so the allowed range of
        // the second byte is narrowed for these two lead bytes.
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        ++index;
        wellFormed = false;
        return kReplacement;
    }
    std::size_t i = index + 1;
    // Only the second byte has a narrowed range; bytes three and four need only be continuation
    // bytes, because the second byte has already ruled out every bad value.
    for (std::size_t k = 1; k < length; ++k, ++i) {
        const bool inRange =
            i < utf8.size() && (k == 1 ? (byteAt(i) >= low && byteAt(i) <= high) : isContinuation(byteAt(i)));
        if (!inRange) {
            // The lead byte and the continuation bytes that fitted form one ill-formed subsequence;
            // the byte that broke it starts the next character.
            index = i;
            wellFormed = false;
            return kReplacement;
        }
        // For E3 81 82: value starts at 3, becomes (3 << 6) | 1 = 0xC1, then (0xC1 << 6) | 2 =
        // 0x3042.
        value = (value << 6) | (byteAt(i) & 0x3F);
    }
    index = i;
    return value;
}

char32_t nextCodePoint(std::u16string_view text, std::size_t &index, bool &wellFormed)
{
    const char16_t unit = text[index++];
    wellFormed = true;
    // Any unit outside D800-DFFF is a code point of its own.
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    // A high surrogate counts only when a low surrogate follows it. A lone low surrogate, or a
    // high one at the end of the text, takes up one unit and gives the replacement.
    if (unit <= 0xDBFF && index < text.size() && text[index] >= 0xDC00 && text[index] <= 0xDFFF) {
        const char16_t low = text[index++];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
    wellFormed = false;
    return kReplacement;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string &out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        // For 0x1F600: 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit, so the output never grows past this reserve.
    out.reserve(utf8.size());
    bool wellFormed = true;
    for (std::size_t i = 0; i < utf8.size();) appendUtf16(out, nextCodePoint(utf8, i, wellFormed));
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // One UTF-16 unit takes at most three UTF-8 bytes, and a surrogate pair takes four bytes for
    // two units, so this reserve is always enough.
    out.reserve(text.size() * 3);
    bool wellFormed = true;
    for (std::size_t i = 0; i < text.size();) appendUtf8(out, nextCodePoint(text, i, wellFormed));
    return out;
}

}  // namespace cp932::detail
