// The messages of a dictionary build and the collector that gathers them into the 960 bytes of the
// result. The texts are the ones DictBuild's users have always seen, irregular spacing included (the
// reading's message lacks the ideographic space, the create, open and close messages end without a
// line feed), so they are kept byte for byte. They are written here in UTF-8 and converted once each:
// a source full of faulty lines asks for the same message millions of times.

#include "lib/dictdb/internal/dic_create_internal.h"

#include "platform/cp932/cp932.h"

#include <array>
#include <string>

namespace dicbuild {

namespace {

// A message that reached this size leaves no room for the closing notice in the 960 bytes.
constexpr std::size_t kCollectBelow = 921;

// Fills a message pattern (code page 932) whose only conversions are %d (a number) and %s (a Shift-JIS
// text taken as bytes).
std::string format(const std::string &pattern, int64_t number, std::string_view text = {})
{
    std::string out;
    out.reserve(pattern.size() + text.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            out += std::to_string(number);
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            out.append(text);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Data-length messages by column; the list columns have a second one for an item's part of speech.
struct LengthMessages {
    std::array<std::string, kColumnCount> column;
    std::string japaneseItemHinshi;
    std::string englishItemHinshi;
};

const LengthMessages &lengthMessages()
{
    static const LengthMessages messages = [] {
        LengthMessages m;
        const std::pair<int, const char *> texts[] = {
            {0, "[%d] 行目：データ長エラー [日本語読み]\n"},
            {1, "[%d] 行目：　データ長エラー [日本語標準表記]\n"},
            {2, "[%d] 行目：　データ長エラー [品詞 (日本語標準表記)]\n"},
            {3, "[%d] 行目：　データ長エラー [日本語異表記]\n"},
            {4, "[%d] 行目：　データ長エラー [英語標準表記１]\n"},
            {5, "[%d] 行目：　データ長エラー [品詞 (英１)]\n"},
            {6, "[%d] 行目：　データ長エラー [英語標準表記２]\n"},
            {7, "[%d] 行目：　データ長エラー [品詞 (英２)]\n"},
            {8, "[%d] 行目：　データ長エラー [英語異表記]\n"},
            {9, "[%d] 行目：　データ長エラー [解説]\n"},
            {10, "[%d] 行目：　データ長エラー [備考]\n"},
            {14, "[%d] 行目：　データ長エラー [分野・出典]\n"},
        };
        for (const auto &[column, text] : texts) m.column[column] = cp932::fromUtf8(text);
        m.japaneseItemHinshi = cp932::fromUtf8("[%d] 行目：　データ長エラー [品詞 (日本語異表記) ]\n");
        m.englishItemHinshi = cp932::fromUtf8("[%d] 行目：　データ長エラー [品詞 (英語異表記)]\n");
        return m;
    }();
    return messages;
}

}  // namespace

void MessageCollector::DicAddMessage(std::string_view message)
{
    if (full_) return;
    if (text_.size() + message.size() < kCollectBelow) {
        text_.append(message);
        return;
    }
    static const std::string tooMany = cp932::fromUtf8("エラーが多すぎて,処理が続行できません。");
    full_ = true;
    text_ += tooMany;
}

std::string sourceOpenFailed(std::string_view sourcePath)
{
    static const std::string pattern = cp932::fromUtf8("辞書ソース [%s] がオープンできません\n");
    return format(pattern, 0, sourcePath);
}

std::string memoryError()
{
    static const std::string text = cp932::fromUtf8("メモリ獲得エラー\n");
    return text;
}

std::string noJapaneseStandard(int64_t line)
{
    static const std::string pattern = cp932::fromUtf8("[%d] 行目：　日本語標準表記なし。\n");
    return format(pattern, line);
}

std::string noEnglishStandard1(int64_t line)
{
    static const std::string pattern = cp932::fromUtf8("[%d] 行目：　英語標準表記１なし。\n");
    return format(pattern, line);
}

std::string createFailed(int32_t status, std::string_view dictionaryPath)
{
    static const std::string pattern = cp932::fromUtf8("DBIO_Createでエラー。rc=[%d] 辞書名 [%s] ");
    return format(pattern, status, dictionaryPath);
}

std::string openFailed(int32_t status, std::string_view dictionaryPath)
{
    static const std::string pattern = cp932::fromUtf8("DBIO_Openでエラー。rc=[%d] 辞書名 [%s] ");
    return format(pattern, status, dictionaryPath);
}

std::string closeFailed(std::string_view dictionaryPath, int32_t status)
{
    static const std::string pattern = cp932::fromUtf8("DBIO_Closeでエラー。辞書名 [%s] rc=[%d]");
    return format(pattern, status, dictionaryPath);
}

std::string insertFailed(int32_t status)
{
    static const std::string pattern = cp932::fromUtf8("DBIO_Insertでエラー rc=[%d]\n");
    return format(pattern, status);
}

std::string entryNumberTooHigh(int64_t line)
{
    static const std::string pattern = cp932::fromUtf8("[%d] 行目：　番号が7桁を超えるため登録できません。\n");
    return format(pattern, line);
}

std::string lengthError(int column, int64_t line, bool itemHinshi)
{
    const LengthMessages &m = lengthMessages();
    if (itemHinshi && column == 3) return format(m.japaneseItemHinshi, line);
    if (itemHinshi && column == 8) return format(m.englishItemHinshi, line);
    if (column < 0 || column >= kColumnCount) return {};
    return format(m.column[column], line);
}

}  // namespace dicbuild
