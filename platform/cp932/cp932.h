#pragma once
// Code page 932 (Shift-JIS as Windows writes it): the character walk and conversion to and from Unicode.
// Conversions are table-driven and built once per process; they never use glibc's "SHIFT_JIS", which maps
// 0x5C to the yen sign.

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

// Decoding: bytes CP932 does not define, and a double-byte character cut off at the end, become U+FFFD.
std::u16string toUtf16(std::string_view cp932Text);
std::string toUtf8(std::string_view cp932Text);

// Encoding: each character that CP932 lacks becomes "?" (invalid UTF-8 sequences too).
std::string fromUtf16(std::u16string_view text);
std::string fromUtf8(std::string_view utf8Text);

// True when every character of text has a CP932 form (so fromUtf8 loses nothing).
bool canEncode(std::u16string_view text);
bool canEncodeUtf8(std::string_view utf8Text);

}  // namespace cp932
