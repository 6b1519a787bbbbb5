/*
 * Converts Unicode text between full width and half width one character at a time, with one table
 * for both directions. Full-width ASCII moves by a fixed offset. Katakana is narrowed through a
 * 256-entry table over U+3000-U+30FF that is built at compile time from the list of half-width
 * characters, so that narrowing and widening share one source. Widening reads one unit ahead so
 * that a base followed by a voicing mark becomes one character. The UTF-8 forms decode, convert
 * and encode again.
 */
#include "platform/cp932/width.h"

#include "platform/cp932/internal/utf8_codec.h"

#include <array>

namespace cp932 {

namespace {

constexpr char16_t kFullAsciiFirst = 0xFF01, kFullAsciiLast = 0xFF5D;  // ！ .. ｝ (～ U+FF5E stays)
// Full-width Ａ U+FF21 minus 0xFEE0 gives 'A' 0x41; widening adds the same offset.
constexpr char16_t kAsciiOffset = 0xFEE0;                              // U+FF01 - U+0021
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kFullYen = 0xFFE5;
constexpr char16_t kHalfFirst = 0xFF61, kHalfLast = 0xFF9F;  // ｡ .. ﾟ
constexpr char16_t kHalfVoiced = 0xFF9E, kHalfSemiVoiced = 0xFF9F;

// Full-width form of each half-width character U+FF61-U+FF9F, in code order.
constexpr std::u16string_view kWideOfHalf =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
static_assert(kWideOfHalf.size() == kHalfLast - kHalfFirst + 1);

// The caller must pass a character in U+FF61-U+FF9F. For ｶ U+FF76 the index is 0x15, which is カ.
constexpr char16_t wideOf(char16_t half) { return kWideOfHalf[half - kHalfFirst]; }

// In Unicode the voiced form of カ..ト and ハ..ホ follows its base, the semi-voiced form of ハ..ホ
// comes one further; ウ's voiced form ヴ stands apart.
constexpr char16_t voicedOf(char16_t half)
{
    // ｶ gives カ + 1 = ガ and ﾊ gives ハ + 1 = バ; 0 means this half-width character has no voiced
    // form.
    if ((half >= u'ｶ' && half <= u'ﾄ') || (half >= u'ﾊ' && half <= u'ﾎ')) return wideOf(half) + 1;
    if (half == u'ｳ') return u'ヴ';
    return 0;
}

// ﾊ gives ハ + 2 = パ; 0 for any character outside ﾊ..ﾎ.
constexpr char16_t semiVoicedOf(char16_t half) { return (half >= u'ﾊ' && half <= u'ﾎ') ? wideOf(half) + 2 : 0; }

// Half-width form (one or two units) of each character of U+3000-U+30FF; {0, 0} where it has none.
struct HalfForm {
    char16_t base = 0;
    char16_t mark = 0;
};
constexpr char16_t kNarrowBlockFirst = 0x3000;
using NarrowBlock = std::array<HalfForm, 0x100>;

// Each half-width character puts its plain form, and any voiced or semi-voiced form, into the
// block, so ヴ comes from ｳ. ヷ and ヺ have no base in the list and are set by hand. Every other
// entry keeps base 0.
constexpr NarrowBlock buildNarrowBlock()
{
    NarrowBlock block{};
    block[kIdeographicSpace - kNarrowBlockFirst] = {u' ', 0};
    for (char16_t half = kHalfFirst; half <= kHalfLast; ++half) {
        block[wideOf(half) - kNarrowBlockFirst] = {half, 0};
        if (const char16_t voiced = voicedOf(half)) block[voiced - kNarrowBlockFirst] = {half, kHalfVoiced};
        if (const char16_t semi = semiVoicedOf(half)) block[semi - kNarrowBlockFirst] = {half, kHalfSemiVoiced};
    }
    block[u'ヷ' - kNarrowBlockFirst] = {u'ﾜ', kHalfVoiced};
    block[u'ヺ' - kNarrowBlockFirst] = {u'ｦ', kHalfVoiced};
    return block;
}

constexpr NarrowBlock kNarrowBlock = buildNarrowBlock();

}  // namespace

std::u16string narrow(std::u16string_view text)
{
    std::u16string out;
    // Each voiced or semi-voiced character narrows to two units, so some growth beyond the input
    // length is reserved.
    out.reserve(text.size() + text.size() / 4);
    for (const char16_t c : text) {
        if (c >= kFullAsciiFirst && c <= kFullAsciiLast) {
            out += static_cast<char16_t>(c - kAsciiOffset);
        } else if (c == kFullYen) {
            out += u'\\';
        } else if (c >= kNarrowBlockFirst && c < kNarrowBlockFirst + kNarrowBlock.size() &&
                   kNarrowBlock[c - kNarrowBlockFirst].base != 0) {
            const HalfForm &form = kNarrowBlock[c - kNarrowBlockFirst];
            out += form.base;
            if (form.mark != 0) out += form.mark;
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string widen(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // 0x7E, the tilde, is outside this range and reaches the final else unchanged; the
        // backslash 0x5C becomes ＼ U+FF3C.
        if (c >= 0x21 && c <= 0x7D) {
            out += static_cast<char16_t>(c + kAsciiOffset);
        } else if (c == u' ') {
            out += kIdeographicSpace;
        } else if (c >= kHalfFirst && c <= kHalfLast) {
            const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
            // For ｶ followed by ﾞ, voicedOf gives ガ and i skips the mark. ﾜ followed by ﾞ gives 0,
            // so ﾜ widens to ワ and the mark widens to ゛ on the next pass.
            const char16_t joined = next == kHalfVoiced ? voicedOf(c) : next == kHalfSemiVoiced ? semiVoicedOf(c) : 0;
            if (joined != 0) {
                out += joined;
                ++i;
            } else {
                out += wideOf(c);
            }
        } else {
            out += c;
        }
    }
    return out;
}

// An ill-formed UTF-8 sequence has already become U+FFFD by the time narrow sees the text.
std::string narrowUtf8(std::string_view utf8Text) { return detail::utf16ToUtf8(narrow(detail::utf8ToUtf16(utf8Text))); }

std::string widenUtf8(std::string_view utf8Text) { return detail::utf16ToUtf8(widen(detail::utf8ToUtf16(utf8Text))); }

}  // namespace cp932
