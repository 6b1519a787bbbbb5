#pragma once
// The line model shared by the reader and the writer of profile.h (not part of the module's
// interface): both must agree on what a section, a key and a comment are.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace profile::detail {

enum class LineKind { Other, Section, Key };

struct IniLine {
    std::size_t begin = 0;       // offset of the line in the text
    std::size_t contentEnd = 0;  // end of the line without its CR LF or LF
    std::size_t end = 0;         // end of the line with its line end
    LineKind kind = LineKind::Other;
    std::string_view name;       // section name or key, trimmed
    std::size_t valueBegin = 0;  // Key: offset just after "="
};

struct IniText {
    std::string_view text;      // the whole file
    std::size_t bodyBegin = 0;  // 3 after a UTF-8 byte-order mark, else 0
    std::vector<IniLine> lines;
};

IniText parseIni(std::string_view text);

std::string_view trimBlanks(std::string_view s);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Where a section lives: its header line and the index past its last line.
struct SectionRange {
    std::size_t header = 0;
    std::size_t end = 0;
};
std::optional<SectionRange> findSection(const IniText &ini, std::string_view section);
// The first line of key inside the range, if any.
std::optional<std::size_t> findKey(const IniText &ini, const SectionRange &range, std::string_view key);

// The value of a key line as the profile functions return it: trimmed, one pair of quotes removed.
std::string_view valueOf(const IniText &ini, const IniLine &line);

}  // namespace profile::detail
