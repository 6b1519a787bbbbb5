/*
 * Walks and converts code page 932 text through the lookup tables from codeTables(), which each
 * conversion and check fetches before its loop, so the first call builds them. Decoding and the
 * walk share one rule: a lead byte takes the next byte only when that byte can be a trail byte, so
 * decodeAt, charLength and cutAtCharBoundary split any text the same way. Encoding reads each
 * Unicode character with nextCodePoint and writes its one or two bytes with appendEncoded. The
 * checks and textFileAsCp932 reuse these passes to decide without keeping output.
 */
#include "platform/cp932/cp932.h"

#include "platform/cp932/internal/code_table.h"
#include "platform/cp932/internal/utf8_codec.h"

#include <algorithm>

namespace cp932 {

namespace {

using detail::CodeTables;
using detail::codeTables;

// Decodes the character at text[i] (as charLength walks) and advances i past it.
char16_t decodeAt(const CodeTables &tables, std::string_view text, std::size_t &i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (!isLeadByte(b)) {
        ++i;
        return tables.single[b];
    }
    // Checking i + 1 against the size first keeps a lead byte at the very end from reading past
    // the text. Example: lead 0x83 with trail 0x5C indexes pair at leadIndex(0x83) * 256 + 0x5C =
    // 2 * 256 + 92 = 604.
    if (i + 1 < text.size() && isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        i += 2;
        return tables.pair[detail::leadIndex(b) * 256 + trail];
    }
    // A lead byte cut off at the end, or followed by a byte that cannot be a trail byte: the lead
    // byte alone is the damaged character and the next byte starts afresh.
    ++i;
    return detail::kUndefined;
}

void appendEncoded(const CodeTables &tables, std::string &out, char32_t cp)
{
    // The encode table has one slot per BMP unit, so code points above U+FFFF go straight to '?'
    // and the bound keeps the index in range.
    const uint16_t code = cp < 0x10000 ? tables.encode[cp] : detail::kNoCode;
    if (code == detail::kNoCode) {
        out += '?';
    } else if (code < 0x100) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

bool hasCode(const CodeTables &tables, char32_t cp) { return cp < 0x10000 && tables.encode[cp] != detail::kNoCode; }

}  // namespace

std::size_t charLength(std::string_view text, std::size_t index)
{
    if (index >= text.size()) return 0;
    if (isLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() &&
        isTrailByte(static_cast<unsigned char>(text[index + 1])))
        return 2;
    return 1;
}

std::string_view cutAtCharBoundary(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = charLength(text, end);
        // The character that would cross maxBytes is dropped whole: "ab" followed by a two-byte
        // kanji with maxBytes 3 stops at end 2, since 2 + 2 > 3.
        if (end + length > maxBytes) break;
        end += length;
    }
    return text.substr(0, end);
}

std::u16string toUtf16(std::string_view cp932Text)
{
    // Each decodeAt call writes one unit and consumes at least one byte, so the units never
    // outnumber the bytes; the string is sized to that bound, then trimmed to what was written.
    std::u16string out(cp932Text.size(), u'\0');
    out.resize(toUtf16(cp932Text, out.data()));
    return out;
}

std::size_t toUtf16(std::string_view cp932Text, char16_t *out)
{
    // Written through a pointer: a check of the string's room at every character was a third of the
    // decoding. Every character takes at least one byte, so out's room is enough.
    const CodeTables &tables = codeTables();
    char16_t *at = out;
    for (std::size_t i = 0; i < cp932Text.size();) *at++ = decodeAt(tables, cp932Text, i);
    return static_cast<std::size_t>(at - out);
}

std::string toUtf8(std::string_view cp932Text)
{
    const CodeTables &tables = codeTables();
    std::string out;
    // A reserve only: a pair becomes at most three UTF-8 bytes, while a high single byte such as
    // half-width katakana also becomes three, so the string may still grow.
    out.reserve(cp932Text.size() + cp932Text.size() / 2);
    for (std::size_t i = 0; i < cp932Text.size();) {
        const auto b = static_cast<unsigned char>(cp932Text[i]);
        if (b < 0x80) {  // ASCII maps to itself; most keys and paths are mostly ASCII
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        detail::appendUtf8(out, decodeAt(tables, cp932Text, i));
    }
    return out;
}

std::string fromUtf16(std::u16string_view text)
{
    const CodeTables &tables = codeTables();
    std::string out;
    out.reserve(text.size() * 2);
    bool wellFormed = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = detail::nextCodePoint(text, i, wellFormed);
        appendEncoded(tables, out, wellFormed ? cp : detail::kReplacement);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8Text)
{
    const CodeTables &tables = codeTables();
    std::string out;
    // Output never outgrows input: ASCII stays one byte, any other code point takes at least two
    // UTF-8 bytes and yields at most two, and each ill-formed subsequence yields one '?'.
    out.reserve(utf8Text.size());
    bool wellFormed = true;
    for (std::size_t i = 0; i < utf8Text.size();) {
        const auto b = static_cast<unsigned char>(utf8Text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        appendEncoded(tables, out, detail::nextCodePoint(utf8Text, i, wellFormed));
    }
    return out;
}

bool canEncode(std::u16string_view text)
{
    const CodeTables &tables = codeTables();
    bool wellFormed = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = detail::nextCodePoint(text, i, wellFormed);
        if (!wellFormed || !hasCode(tables, cp)) return false;
    }
    return true;
}

bool canEncodeUtf8(std::string_view utf8Text)
{
    const CodeTables &tables = codeTables();
    bool wellFormed = true;
    for (std::size_t i = 0; i < utf8Text.size();) {
        const char32_t cp = detail::nextCodePoint(utf8Text, i, wellFormed);
        if (!wellFormed || !hasCode(tables, cp)) return false;
    }
    return true;
}

namespace {

bool isWellFormedUtf8(std::string_view text, bool &nonAscii)
{
    // nonAscii tells textFileAsCp932 whether any byte from 0x80 up appeared before the first
    // ill-formed sequence; pure ASCII is then kept as it is.
    nonAscii = false;
    bool wellFormed = true;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) nonAscii = true;
        detail::nextCodePoint(text, i, wellFormed);
        if (!wellFormed) return false;
    }
    return true;
}

bool isWellFormedCp932(std::string_view text)
{
    const CodeTables &tables = codeTables();
    for (std::size_t i = 0; i < text.size();)
        if (decodeAt(tables, text, i) == detail::kUndefined) return false;
    return true;
}

}  // namespace

Cp932Text textFileAsCp932(std::string_view bytes)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const bool marked = bytes.substr(0, bom.size()) == bom;
    bool nonAscii = false;
    // The bytes are converted only when they are well-formed UTF-8 and either start with a
    // byte-order mark or hold non-ASCII text that CP932 cannot decode whole. Example: C2 A7 is
    // well-formed in both, so it stays CP932.
    if (!isWellFormedUtf8(bytes, nonAscii) || !(marked || (nonAscii && !isWellFormedCp932(bytes))))
        return {std::string(bytes), false, 0};
    const std::string_view body = marked ? bytes.substr(bom.size()) : bytes;
    Cp932Text out{fromUtf8(body), true, 0};
    std::size_t line = 1, begin = 0;
    // Splitting at LF cannot cut a UTF-8 sequence, since 0x0A never occurs inside one. The <=
    // bound also checks the text after the last LF, even when it is empty, and the loop ends at
    // the first bad line.
    while (begin <= body.size() && out.badLine == 0) {
        const std::size_t end = std::min(body.find('\n', begin), body.size());
        if (!canEncodeUtf8(body.substr(begin, end - begin))) out.badLine = line;
        begin = end + 1;
        ++line;
    }
    return out;
}

}  // namespace cp932
