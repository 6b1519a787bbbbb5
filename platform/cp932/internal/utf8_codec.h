#pragma once
// UTF-8 <-> UTF-16 helpers shared by the code page and width conversions of this module (not part of
// its interface). Ill-formed input is never passed through: each maximal ill-formed subsequence of
// UTF-8 and each lone surrogate of UTF-16 counts as one U+FFFD, the way most decoders count it.

#include <string>
#include <string_view>

namespace cp932::detail {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at utf8[index] and advances index past it (past the ill-formed bytes when
// it returns kReplacement for them). index must be below utf8.size().
char32_t nextCodePoint(std::string_view utf8, std::size_t &index, bool &wellFormed);

// Decodes the code point at text[index] (a surrogate pair as one) and advances index past it; a lone
// surrogate gives kReplacement with wellFormed false.
char32_t nextCodePoint(std::u16string_view text, std::size_t &index, bool &wellFormed);

void appendUtf8(std::string &out, char32_t codePoint);
void appendUtf16(std::u16string &out, char32_t codePoint);

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace cp932::detail
