/*
 * Turns RTF control words into what the reader acts on. lookUpRtfWord maps a name to an
 * RtfWordInfo through a table that is built on its first call and kept for the life of the
 * program. readRtfWord reads one control word from a given position: its letters, an optional
 * signed number and one delimiting blank. It reports where the word ends, and its work stays
 * bounded however long the letters or digits run.
 */
#include "platform/richtext/internal/rtfwords.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace richtext {

RtfWordInfo lookUpRtfWord(std::string_view w)
{
    // Built once, on the first call, by the lambda; a function-local static is initialised only
    // once even when calls race. The keys are views of string literals, which last for the whole
    // program, so every key stays valid.
    static const std::unordered_map<std::string_view, RtfWordInfo> kWords = [] {
        std::unordered_map<std::string_view, RtfWordInfo> m;
        // Destinations whose content is not text of the document.
        for (const char *d : {"aftncn",
                              "aftnsep",
                              "aftnsepc",
                              "annotation",
                              "atnauthor",
                              "atnid",
                              "background",
                              "bkmkend",
                              "bkmkstart",
                              "colorschememapping",
                              "datastore",
                              "docvar",
                              "falt",
                              "filetbl",
                              "fldinst",
                              "footer",
                              "footerf",
                              "footerl",
                              "footerr",
                              "footnote",
                              "ftncn",
                              "ftnsep",
                              "ftnsepc",
                              "generator",
                              "header",
                              "headerf",
                              "headerl",
                              "headerr",
                              "info",
                              "latentstyles",
                              "listoverridetable",
                              "listpicture",
                              "listtable",
                              "mmathPr",
                              "nonshppict",
                              "object",
                              "objdata",
                              "panose",
                              "pgdsctbl",
                              "pict",
                              "pn",
                              "revtbl",
                              "rsidtbl",
                              "shp",
                              "shpinst",
                              "shprslt",
                              "stylesheet",
                              "tc",
                              "tcn",
                              "template",
                              "themedata",
                              "txe",
                              "upr",
                              "userprops",
                              "xe",
                              "xmlnstbl"}) {
            m[d] = {RtfWord::Skipped};
        }
        // Control words that stand for one character.
        const std::pair<const char *, char16_t> symbols[] = {
            {"tab", u'\t'},           {"cell", u'\t'},          {"nestcell", u'\t'},    {"emdash", u'\u2014'},
            {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},  {"rquote", u'\u2019'},
            {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
            {"qmspace", u'\u2005'},   {"zwj", u'\u200D'},       {"zwnj", u'\u200C'},    {"zwbo", u'\u200B'},
            {"ltrmark", u'\u200E'},   {"rtlmark", u'\u200F'}};
        // Table cells read as tabs and the typographic words as their Unicode characters, so a
        // row's cells come out as one tab-separated line, which row then ends as a paragraph.
        for (const auto &[name, ch] : symbols) m[name] = {RtfWord::Symbol, ch};
        for (const char *u :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
              "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
            // Every underline style, whether dotted, doubled, wavy or thick, reads as the one kind
            // Underline.
            m[u] = {RtfWord::Underline};
        }
        // The same underlines for the kind of text that \loch, \hich or \dbch named.
        for (const char *u :
             {"aul", "auld", "auldash", "auldashd", "auldashdd", "auldb", "aulhwave", "aulldash", "aulth", "aulthd",
              "aulthdash", "aulthdashd", "aulthdashdd", "aulthldash", "aululdbwave", "aulw", "aulwave"}) {
            m[u] = {RtfWord::AssocUnderline};
        }
        // \line and the ends of table rows end the line as \par does: every line end is a paragraph end.
        for (const char *p : {"par", "line", "sect", "row", "nestrow"}) m[p] = {RtfWord::Par};
        // Justified and distributed paragraphs are read as left-aligned.
        for (const char *q : {"ql", "qj", "qd"}) m[q] = {RtfWord::AlignLeft};
        const std::pair<const char *, RtfWord> words[] = {{"bin", RtfWord::Bin},
                                                          {"fonttbl", RtfWord::FontTable},
                                                          {"colortbl", RtfWord::ColorTable},
                                                          {"u", RtfWord::U},
                                                          {"uc", RtfWord::Uc},
                                                          {"ansicpg", RtfWord::AnsiCpg},
                                                          {"mac", RtfWord::Mac},
                                                          {"pc", RtfWord::Pc},
                                                          {"pca", RtfWord::Pca},
                                                          {"deff", RtfWord::Deff},
                                                          {"pard", RtfWord::Pard},
                                                          {"qr", RtfWord::AlignRight},
                                                          {"qc", RtfWord::AlignCenter},
                                                          {"plain", RtfWord::Plain},
                                                          {"b", RtfWord::Bold},
                                                          {"i", RtfWord::Italic},
                                                          {"ulnone", RtfWord::UnderlineNone},
                                                          {"ab", RtfWord::AssocBold},
                                                          {"ai", RtfWord::AssocItalic},
                                                          {"aulnone", RtfWord::AssocUnderlineNone},
                                                          {"rtlch", RtfWord::RightToLeft},
                                                          {"ltrch", RtfWord::LeftToRight},
                                                          {"cf", RtfWord::ColorIndex},
                                                          {"fs", RtfWord::FontSize},
                                                          {"f", RtfWord::Font},
                                                          {"up", RtfWord::Up},
                                                          {"dn", RtfWord::Down},
                                                          {"super", RtfWord::Super},
                                                          {"sub", RtfWord::Sub},
                                                          {"nosupersub", RtfWord::NoSuperSub},
                                                          {"loch", RtfWord::Loch},
                                                          {"hich", RtfWord::Hich},
                                                          {"dbch", RtfWord::Dbch},
                                                          {"af", RtfWord::AssocFont},
                                                          {"fcharset", RtfWord::Charset},
                                                          {"cpg", RtfWord::FontCodePage},
                                                          {"red", RtfWord::Red},
                                                          {"green", RtfWord::Green},
                                                          {"blue", RtfWord::Blue}};
        // Lookups are exact and case-sensitive: "mmathPr" matches only with its capital P, and "B"
        // is not "b".
        for (const auto &[name, word] : words) m[name] = {word};
        return m;
    }();
    const auto it = kWords.find(w);
    // A name outside the table gives a default-constructed RtfWordInfo.
    return it != kWords.end() ? it->second : RtfWordInfo{};
}

namespace {

// A longer name is still consumed up to its last letter, but the token keeps an empty name, so it
// matches no word in the table.
constexpr std::size_t kMaxWordLetters = 32;
// Ten digits, at most 9999999999, fit a long long. Digits past the tenth are consumed and ignored,
// so the work per number stays bounded and never overflows.
constexpr int kMaxParamDigits = 10;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The name starts at pos. When no letter is there, the name is empty, but a number and a blank are
// still read.
RtfWordToken readRtfWord(std::string_view in, std::size_t pos)
{
    RtfWordToken t;
    const std::size_t nameStart = pos;
    while (pos < in.size() && isLetter(in[pos])) ++pos;
    const std::size_t letters = pos - nameStart;
    if (letters <= kMaxWordLetters) t.name = in.substr(nameStart, letters);
    bool negative = false;
    long long param = 0;
    // A minus counts only when a digit follows it. In "\li-x" the word stops before the "-", and
    // end points at it.
    if (pos + 1 < in.size() && in[pos] == '-' && isDigit(in[pos + 1])) {
        negative = true;
        ++pos;
    }
    int digits = 0;
    while (pos < in.size() && isDigit(in[pos])) {
        // Example: \fs123456789012 keeps 1234567890 and moves past all twelve digits.
        if (digits < kMaxParamDigits) param = param * 10 + (in[pos] - '0');
        ++digits;
        ++pos;
    }
    // One blank after the word is its delimiter and belongs to the word. end lies past it, so it
    // never becomes text; a second blank is left in place.
    if (pos < in.size() && in[pos] == ' ') ++pos;
    t.hasParam = digits > 0;
    // The clamp is symmetric at ±2147483647, so int's lowest value never occurs. In the example
    // above 1234567890 fits, while \fs9999999999 gives 2147483647. A word without digits, such as
    // \b, has hasParam false and param 0.
    t.param = static_cast<int>(std::clamp(negative ? -param : param, -2147483647LL, 2147483647LL));
    t.end = pos;
    return t;
}

}  // namespace richtext
