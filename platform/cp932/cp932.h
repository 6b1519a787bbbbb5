#pragma once
// Code page 932 (Shift-JIS as Windows writes it): the character walk and conversion to and from Unicode.
// Conversions are table-driven: the tables are read once per process from the C library's "CP932"
// converter (never "SHIFT_JIS", which maps 0x5C to the yen sign and 0x8160 to U+301C); the first
// conversion throws std::runtime_error when that converter is not installed. The conversions are
// strict inverses of each other: a character encodes only to the code that decodes back to it, so
// look-alikes such as U+00A5 or U+301C become "?" rather than 0x5C or 0x8160. Where CP932 holds a
// character twice (NEC and IBM extensions), encoding writes the code Windows writes: the JIS code,
// else NEC row 13, else the IBM extension. Safe to call from several threads.

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

// A lead byte followed by a trail byte is one double-byte character.
constexpr bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool isTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Byte length of the character at text[index]: 2 for a lead byte followed by a trail byte, 1 otherwise
// (a lead byte without a valid trail byte counts alone), 0 at or past the end.
std::size_t charLength(std::string_view text, std::size_t index);

// Longest prefix of text that is at most maxBytes long and does not end inside a double-byte character.
std::string_view cutAtCharBoundary(std::string_view text, std::size_t maxBytes);

// Decoding walks the text as charLength does. Each character CP932 does not define becomes one U+FFFD:
// an undefined single byte (0x80, 0xA0, 0xFD-0xFF), an undefined lead/trail pair (both bytes), and a
// lead byte cut off at the end or followed by a byte that cannot be a trail byte (the lead byte alone;
// the following byte then decodes normally, so no neighbouring character is lost).
std::u16string toUtf16(std::string_view cp932Text);
// The same into out, which has room for cp932Text.size() units (never more are written); returns the
// units written. For callers that own the buffer the text ends in (a document's one large string).
std::size_t toUtf16(std::string_view cp932Text, char16_t *out);
std::string toUtf8(std::string_view cp932Text);

// Encoding: each character that CP932 lacks becomes "?" (one per character, a surrogate pair counting
// as one), and so does each ill-formed UTF-8 sequence and each lone surrogate.
std::string fromUtf16(std::u16string_view text);
std::string fromUtf8(std::string_view utf8Text);

// True when every character of text has a CP932 form (so fromUtf16/fromUtf8 lose nothing); false for
// ill-formed input.
bool canEncode(std::u16string_view text);
bool canEncodeUtf8(std::string_view utf8Text);

// A text file meant to be code page 932, as code page 932. A file that is well-formed UTF-8 holding
// non-ASCII text (or starting with a byte-order mark) and that code page 932 does not decode whole was
// saved as UTF-8: it is converted, its byte-order mark dropped, and badLine names the first line (from
// 1, lines ending in LF) holding a character code page 932 lacks, 0 when there is none. Any other file
// is taken byte for byte.
struct Cp932Text {
    std::string text;
    bool fromUtf8 = false;
    std::size_t badLine = 0;
};
Cp932Text textFileAsCp932(std::string_view bytes);

}  // namespace cp932
