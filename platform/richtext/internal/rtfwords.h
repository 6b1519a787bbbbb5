#pragma once
// Inside the RTF reader only: the control words it acts on.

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

}  // namespace richtext
