#pragma once
// The one half-width/full-width table of the suite, in both directions, on Unicode text.
// Covered: full-width ASCII (U+FF01-U+FF5D except the tilde) and the ideographic space against ASCII,
// full-width katakana against half-width katakana (voiced and semi-voiced forms split into the base
// character plus U+FF9E/U+FF9F when narrowed and joined back when widened), and the punctuation
// 、。「」・ー and the voicing marks. "～" (U+FF5E) is never narrowed and "~" is never widened; every
// other character (hiragana, kanji, ...) is left alone.

#include <string>
#include <string_view>

namespace cp932 {

std::u16string narrow(std::u16string_view text);
std::u16string widen(std::u16string_view text);

// UTF-8 conveniences over the same table.
std::string narrowUtf8(std::string_view utf8Text);
std::string widenUtf8(std::string_view utf8Text);

}  // namespace cp932
