#pragma once
// Inside the RTF reader only: the control words it acts on.

#include <cstddef>
#include <string_view>

namespace richtext {

// The control words the reader acts on; every other word is passed over.
enum class RtfWord {
    Unknown,
    Bin,
    FontTable,
    ColorTable,
    Skipped,
    Symbol,
    U,
    Uc,
    AnsiCpg,
    Mac,
    Pc,
    Pca,
    Deff,
    Par,
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    AssocBold,
    AssocItalic,
    AssocUnderline,
    AssocUnderlineNone,
    RightToLeft,
    LeftToRight,
    ColorIndex,
    FontSize,
    Font,
    Up,
    Down,
    Super,
    Sub,
    NoSuperSub,
    Loch,
    Hich,
    Dbch,
    AssocFont,
    Charset,
    FontCodePage,
    Red,
    Green,
    Blue
};

struct RtfWordInfo {
    RtfWord word = RtfWord::Unknown;
    char16_t symbol = 0;  // for RtfWord::Symbol
};

// The meaning of a control word (its letters, without parameter).
RtfWordInfo lookUpRtfWord(std::string_view word);

// A control word as it stands in the input: its letters, an optional parameter (a minus sign and
// digits, of which the first 10 count, clamped to an int) and the one space that may end it.
struct RtfWordToken {
    std::string_view name;  // empty when longer than any word a reader knows (32 letters)
    bool hasParam = false;
    int param = 0;
    std::size_t end = 0;  // the position after the word
};

// The control word whose letters start at `pos`, just after its backslash.
RtfWordToken readRtfWord(std::string_view in, std::size_t pos);

// The character that \uN names: N is signed 16-bit, so -1 is U+FFFF.
inline char16_t rtfUnicodeChar(int param) { return static_cast<char16_t>(param < 0 ? param + 65536 : param); }

}  // namespace richtext
