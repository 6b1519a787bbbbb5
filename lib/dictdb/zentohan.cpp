// CommonZentoHan: the library's own full-width to half-width table of 177 pairs. It differs from the
// suite's shared width table on purpose (it leaves 、, ・, ヴ and ＾ full-width); stored headwords are
// built from sources narrowed with the shared table, so both agree on what the build sees.

#include "lib/dictdb/dllqv5.h"

#include "platform/cp932/cp932.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#define DLLQV5_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t kResultAreaSize = 40000;

// In the table's order; the full-width side is written here in UTF-8 and turned into its two
// Shift-JIS bytes once.
constexpr std::array<std::pair<const char *, const char *>, 177> kPairs{{
    {"！", "!"},  {"＃", "#"},  {"＄", "$"},  {"％", "%"},  {"＆", "&"},  {"’", "'"},   {"（", "("},  {"）", ")"},
    {"＋", "+"},  {"，", ","},  {"．", "."},  {"／", "/"},  {"０", "0"},  {"１", "1"},  {"２", "2"},  {"３", "3"},
    {"４", "4"},  {"５", "5"},  {"６", "6"},  {"７", "7"},  {"８", "8"},  {"９", "9"},  {"：", ":"},  {"；", ";"},
    {"＜", "<"},  {"＝", "="},  {"＞", ">"},  {"？", "?"},  {"＠", "@"},  {"Ａ", "A"},  {"Ｂ", "B"},  {"Ｃ", "C"},
    {"Ｄ", "D"},  {"Ｅ", "E"},  {"Ｆ", "F"},  {"Ｇ", "G"},  {"Ｈ", "H"},  {"Ｉ", "I"},  {"Ｊ", "J"},  {"Ｋ", "K"},
    {"Ｌ", "L"},  {"Ｍ", "M"},  {"Ｎ", "N"},  {"Ｏ", "O"},  {"Ｐ", "P"},  {"Ｑ", "Q"},  {"Ｒ", "R"},  {"Ｓ", "S"},
    {"Ｔ", "T"},  {"Ｕ", "U"},  {"Ｖ", "V"},  {"Ｗ", "W"},  {"Ｘ", "X"},  {"Ｙ", "Y"},  {"Ｚ", "Z"},  {"［", "["},
    {"￥", "\\"}, {"］", "]"},  {"＿", "_"},  {"‘", "`"},   {"ａ", "a"},  {"ｂ", "b"},  {"ｃ", "c"},  {"ｄ", "d"},
    {"ｅ", "e"},  {"ｆ", "f"},  {"ｇ", "g"},  {"ｈ", "h"},  {"ｉ", "i"},  {"ｊ", "j"},  {"ｋ", "k"},  {"ｌ", "l"},
    {"ｍ", "m"},  {"ｎ", "n"},  {"ｏ", "o"},  {"ｐ", "p"},  {"ｑ", "q"},  {"ｒ", "r"},  {"ｓ", "s"},  {"ｔ", "t"},
    {"ｕ", "u"},  {"ｖ", "v"},  {"ｗ", "w"},  {"ｘ", "x"},  {"ｙ", "y"},  {"ｚ", "z"},  {"｛", "{"},  {"｜", "|"},
    {"｝", "}"},  {"「", "｢"},  {"」", "｣"},  {"ァ", "ｧ"},  {"ィ", "ｨ"},  {"ゥ", "ｩ"},  {"ェ", "ｪ"},  {"ォ", "ｫ"},
    {"ャ", "ｬ"},  {"ュ", "ｭ"},  {"ョ", "ｮ"},  {"ッ", "ｯ"},  {"－", "-"},  {"ア", "ｱ"},  {"イ", "ｲ"},  {"ウ", "ｳ"},
    {"エ", "ｴ"},  {"オ", "ｵ"},  {"カ", "ｶ"},  {"キ", "ｷ"},  {"ク", "ｸ"},  {"ケ", "ｹ"},  {"コ", "ｺ"},  {"サ", "ｻ"},
    {"シ", "ｼ"},  {"ス", "ｽ"},  {"セ", "ｾ"},  {"ソ", "ｿ"},  {"タ", "ﾀ"},  {"チ", "ﾁ"},  {"ツ", "ﾂ"},  {"テ", "ﾃ"},
    {"ト", "ﾄ"},  {"ナ", "ﾅ"},  {"ニ", "ﾆ"},  {"ヌ", "ﾇ"},  {"ネ", "ﾈ"},  {"ノ", "ﾉ"},  {"ハ", "ﾊ"},  {"ヒ", "ﾋ"},
    {"フ", "ﾌ"},  {"ヘ", "ﾍ"},  {"ホ", "ﾎ"},  {"マ", "ﾏ"},  {"ミ", "ﾐ"},  {"ム", "ﾑ"},  {"メ", "ﾒ"},  {"モ", "ﾓ"},
    {"ヤ", "ﾔ"},  {"ユ", "ﾕ"},  {"ヨ", "ﾖ"},  {"ラ", "ﾗ"},  {"リ", "ﾘ"},  {"ル", "ﾙ"},  {"レ", "ﾚ"},  {"ロ", "ﾛ"},
    {"ワ", "ﾜ"},  {"ヲ", "ｦ"},  {"ン", "ﾝ"},  {"゛", "ﾞ"},  {"。", "｡"},  {"ガ", "ｶﾞ"}, {"ギ", "ｷﾞ"}, {"グ", "ｸﾞ"},
    {"ゲ", "ｹﾞ"}, {"ゴ", "ｺﾞ"}, {"ザ", "ｻﾞ"}, {"ジ", "ｼﾞ"}, {"ズ", "ｽﾞ"}, {"ゼ", "ｾﾞ"}, {"ゾ", "ｿﾞ"}, {"ダ", "ﾀﾞ"},
    {"ヂ", "ﾁﾞ"}, {"ヅ", "ﾂﾞ"}, {"デ", "ﾃﾞ"}, {"ド", "ﾄﾞ"}, {"バ", "ﾊﾞ"}, {"ビ", "ﾋﾞ"}, {"ブ", "ﾌﾞ"}, {"ベ", "ﾍﾞ"},
    {"ボ", "ﾎﾞ"}, {"パ", "ﾊﾟ"}, {"ピ", "ﾋﾟ"}, {"プ", "ﾌﾟ"}, {"ペ", "ﾍﾟ"}, {"ポ", "ﾎﾟ"}, {"ー", "ｰ"},  {"　", " "},
    {"＊", "*"},
}};

// The Shift-JIS form of the table, indexed by the two bytes of the full-width character; every
// full-width character occurs once, so the first matching pair is the only one.
struct Cp932Table {
    std::array<uint8_t, 65536> pairOfCode{};  // pair index + 1, 0 when the character is not in the table
    std::array<std::string, kPairs.size()> halfWidth;
};

const Cp932Table &cp932Table()
{
    static const auto table = [] {
        auto result = std::make_unique<Cp932Table>();
        for (std::size_t i = 0; i < kPairs.size(); ++i) {
            const std::string full = cp932::fromUtf8(kPairs[i].first);
            const unsigned code = (static_cast<unsigned char>(full[0]) << 8) | static_cast<unsigned char>(full[1]);
            if (result->pairOfCode[code] == 0) result->pairOfCode[code] = static_cast<uint8_t>(i + 1);
            result->halfWidth[i] = cp932::fromUtf8(kPairs[i].second);
        }
        return result;
    }();
    return *table;
}

}  // namespace

DLLQV5_EXPORT const char *CommonZentoHan(const char *text)
{
    static char area[kResultAreaSize];
    std::memset(area, 0, sizeof area);
    if (!text) return area;
    const std::string_view input = cp932::cutAtCharBoundary(text, kResultAreaSize - 1);
    const Cp932Table &table = cp932Table();
    std::size_t out = 0;
    for (std::size_t i = 0; i < input.size();) {
        const std::size_t length = cp932::charLength(input, i);
        std::string_view piece = input.substr(i, length);
        if (length == 2) {
            const unsigned code =
                (static_cast<unsigned char>(input[i]) << 8) | static_cast<unsigned char>(input[i + 1]);
            if (const uint8_t pair = table.pairOfCode[code]) piece = table.halfWidth[pair - 1];
        }
        std::memcpy(area + out, piece.data(), piece.size());
        out += piece.size();
        i += length;
    }
    return area;
}
