#pragma once
// The one half-width/full-width table of the suite, in both directions, on Unicode text. Every user of
// a width conversion (the dictionary keys, the engine's width modes, the source narrowing of the
// dictionary builder, the dictionary tools) goes through these functions, so that all of them agree.
//
// Pairs (full width <-> half width):
//   U+FF01-U+FF5D (！ to ｝, ＼ U+FF3C included)  <->  ASCII 0x21-0x7D
//   U+3000 ideographic space                       <->  space
//   ￥ U+FFE5                                        ->  backslash (narrowing only: widening the
//                                                       backslash gives ＼ U+FF3C, its regular pair)
//   katakana with a half-width form                 <->  U+FF66-U+FF9D; a voiced (ガ, ヴ) or semi-voiced
//                                                       (パ) form narrows to the base character plus
//                                                       ﾞ U+FF9E or ﾟ U+FF9F, and that pair widens back
//                                                       to the one character (ヷ and ヺ narrow to ﾜﾞ and
//                                                       ｦﾞ, which widen to ワ゛ and ヲ゛: code page 932
//                                                       has no ヷ or ヺ)
//   ー、。「」・゛゜                                <->  ｰ､｡｢｣･ﾞﾟ
// The yen sign narrows to the backslash because its half-width form in code page 932 is byte 0x5C
// (Japanese fonts draw that byte as a yen sign) and the dictionary library narrows it so too: a
// headword stored with 0x5C must match a document that types ￥.
// Not converted: "～" (U+FF5E) is never narrowed and "~" is never widened; ’ ‘ “ ” stay as they are
// (the dictionary builder keeps “ and ” full width); ヮ ヰ ヱ ヵ ヶ have no half-width form; a voicing
// mark that cannot join the character before it widens to ゛ or ゜ alone. Hiragana, kanji and every
// other character are left alone, surrogate pairs included. Narrowing leaves half-width text as it is
// and widening leaves full-width text as it is.

#include <string>
#include <string_view>

namespace cp932 {

std::u16string narrow(std::u16string_view text);
std::u16string widen(std::u16string_view text);

// UTF-8 conveniences over the same table; an ill-formed UTF-8 sequence becomes U+FFFD.
std::string narrowUtf8(std::string_view utf8Text);
std::string widenUtf8(std::string_view utf8Text);

}  // namespace cp932
