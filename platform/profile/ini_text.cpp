/*
 * Cuts profile text into lines and classifies each, for both the reader and the writer. parseIni
 * skips a leading kBom, then splits at each LF, recording where each line begins, where its
 * content ends without CR LF or LF, and where it ends; classify marks the line as a section
 * header, a key or other. Names in IniLine and the text in IniText are views into the caller's
 * string, so that string must outlive the IniText. findSection and findKey search these lines by
 * name, and valueOf cuts a key's value out of the text.
 */
#include "platform/profile/internal/ini_text.h"

namespace profile::detail {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Folds only A to Z, so UTF-8 letters, full-width ones included, never match another case.
constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void classify(std::string_view text, IniLine &line)
{
    // content stops before the line end, so a CR never enters a name or value.
    const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
    const std::string_view trimmed = trimBlanks(content);
    // Blank lines and lines whose first non-blank character is ';' stay Other.
    if (trimmed.empty() || trimmed.front() == ';') return;
    if (trimmed.front() == '[') {
        // Text after the first ']' is dropped; a '[' without ']' falls through and becomes a key
        // only if the line holds '='.
        const std::size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = trimBlanks(trimmed.substr(1, close - 1));
            return;
        }
    }
    // Searched in the untrimmed content so that valueBegin is an offset into the text; the first
    // '=' splits, so k=a=b gives key k and value a=b.
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return;
    line.kind = LineKind::Key;
    line.name = trimBlanks(content.substr(0, equals));
    line.valueBegin = line.begin + equals + 1;
}

}  // namespace

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

IniText parseIni(std::string_view text)
{
    IniText ini;
    ini.text = text;
    // Lines start after the mark, so it never joins the first header's name.
    ini.bodyBegin = text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
    std::size_t pos = ini.bodyBegin;
    while (pos < text.size()) {
        IniLine line;
        line.begin = pos;
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) {
            // A last line without LF has contentEnd equal to end; the writer tests that equality
            // to know it must add a line end.
            line.contentEnd = line.end = text.size();
        } else {
            line.end = newline + 1;
            // For "k=v\r\n" at offset 0, the LF is at 4, so end is 5 and contentEnd 3; the newline
            // > pos test keeps an empty line from looking before its own start.
            line.contentEnd = (newline > pos && text[newline - 1] == '\r') ? newline - 1 : newline;
        }
        classify(text, line);
        // Every line is kept, blank or not, so indices follow the file's order and the writer can
        // copy untouched lines byte for byte.
        ini.lines.push_back(line);
        pos = line.end;
    }
    return ini;
}

std::optional<SectionRange> findSection(const IniText &ini, std::string_view section)
{
    // Trimmed like a header's name, so " s " finds [s].
    const std::string_view wanted = trimBlanks(section);
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const IniLine &line = ini.lines[i];
        // The first matching header wins; its range runs to the next header of any name or to the
        // last line.
        if (line.kind != LineKind::Section || !equalsIgnoringAsciiCase(line.name, wanted)) continue;
        std::size_t end = i + 1;
        while (end < ini.lines.size() && ini.lines[end].kind != LineKind::Section) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const IniText &ini, const SectionRange &range, std::string_view key)
{
    const std::string_view wanted = trimBlanks(key);
    // Starts past the header; lines above the first header lie in no range and are never searched.
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const IniLine &line = ini.lines[i];
        if (line.kind == LineKind::Key && equalsIgnoringAsciiCase(line.name, wanted)) return i;
    }
    return std::nullopt;
}

std::string_view valueOf(const IniText &ini, const IniLine &line)
{
    std::string_view value = trimBlanks(ini.text.substr(line.valueBegin, line.contentEnd - line.valueBegin));
    // A pair goes only when both ends hold the same quote and there are at least two characters:
    // "" gives the empty value, a lone quote stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return value;
}

}  // namespace profile::detail
