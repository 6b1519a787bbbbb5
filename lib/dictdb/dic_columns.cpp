// One source line into the fields of a DicEntry: the TAB split over Shift-JIS characters, the quote
// rule, the narrowing of the notation columns, the limits and the defaults of each column.

#include "lib/dictdb/internal/dic_create_internal.h"

#include "platform/cp932/cp932.h"

#include <string>

namespace dicbuild {

namespace {

// CommonZentoHan narrows at most this many bytes per call (its result area holds 40000).
constexpr std::size_t kNarrowChunk = 39999;

// Text columns go straight into one DicEntry string, List columns are split into synonym items by
// setList, EnglishStandard2 first loses its hide tags, and Unused columns are skipped.
enum class Kind { Text, List, EnglishStandard2, Unused };

// field points at the DicEntry string that DicSetColumn writes, so one code path serves every text
// column; it is null for lists and unused columns, whose field is never read.
struct ColumnRule {
    Kind kind;
    bool narrowed;
    std::size_t limit;         // bytes after narrowing; for lists the limit of one item
    const char *emptyDefault;  // what a present but empty column gives
    std::string DicEntry::*field;
};

constexpr ColumnRule kUnused{Kind::Unused, false, 0, "", nullptr};

// Indexed by the column's position in the line: 0 is the reading, 3 the Japanese synonyms, 8 the
// English synonyms, and 14 the field. The lists take their default part of speech from columns 2
// and 5, which the left-to-right split fills first.
constexpr ColumnRule kColumns[kColumnCount] = {
    {Kind::Text, false, kNotationLimit, "", &DicEntry::yomi},
    {Kind::Text, true, kNotationLimit, "", &DicEntry::jaStandard},
    {Kind::Text, false, kJapaneseHinshiLimit, "12", &DicEntry::jaHinshi},
    {Kind::List, true, kNotationLimit, "", nullptr},
    {Kind::Text, true, kNotationLimit, "", &DicEntry::en1},
    {Kind::Text, false, kEnglishHinshiLimit, "3", &DicEntry::en1Hinshi},
    {Kind::EnglishStandard2, true, kNotationLimit, "", &DicEntry::en2},
    {Kind::Text, false, kEnglishHinshiLimit, "3", &DicEntry::en2Hinshi},
    {Kind::List, true, kNotationLimit, "", nullptr},
    {Kind::Text, false, kKaisetuLimit, "", &DicEntry::kaisetu},
    {Kind::Text, false, kImgFilesLimit, "", &DicEntry::imgFiles},
    kUnused,
    kUnused,
    kUnused,
    {Kind::Text, false, kBunyaLimit, "", &DicEntry::bunya},
};

// Tested only at character starts, since DicSplitLine steps by whole CP932 characters.
bool isStopByte(unsigned char b) { return b == '\r' || b == '\n' || b == 0x1A || b == '\0'; }

// Returns -2 on a list or item that is too long, after clearing the items so that no part of the
// list stays in the entry; index 8 picks the English list.
int setList(DicRun &run, std::string text, int index, int64_t lineNumber, DicEntry &entry)
{
    const bool english = index == 8;
    std::vector<DicSynItem> &items = english ? entry.enSynonyms : entry.jaSynonyms;
    const std::string &standardHinshi = english ? entry.en1Hinshi : entry.jaHinshi;
    const int split = DicSplitList(run, text, english, standardHinshi, items);
    if (split == -1) {
        run.messages.DicAddMessage(lengthError(index, lineNumber, true));
        items.clear();
        return -2;
    }
    // The limit holds for each item, not for the whole column.
    for (const DicSynItem &item : items) {
        if (item.text.size() > kNotationLimit) {
            run.messages.DicAddMessage(lengthError(index, lineNumber));
            items.clear();
            return -2;
        }
    }
    return 0;
}

}  // namespace

// The outer quotes go only when the first and last bytes are both '"', and a lone '"' gives an
// empty text. Then each doubled quote becomes one: "a""b" gives a"b.
std::string DicUnquote(std::string_view column)
{
    if (!column.empty() && column.front() == '"' && column.back() == '"')
        column = column.size() == 1 ? std::string_view() : column.substr(1, column.size() - 2);
    std::string out;
    out.reserve(column.size());
    for (std::size_t i = 0; i < column.size();) {
        const std::size_t length = cp932::charLength(column, i);
        if (length == 1 && column[i] == '"' && i + 1 < column.size() && column[i + 1] == '"') {
            out += '"';
            i += 2;
        } else {
            out.append(column.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Chunks end on character boundaries, so no double-byte character is split between two
// CommonZentoHan calls. The std::string copy gives each call its terminating NUL; a 100000-byte
// text takes three calls.
std::string DicNarrow(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::string chunk(cp932::cutAtCharBoundary(text, kNarrowChunk));
        out += CommonZentoHan(chunk.c_str());
        text.remove_prefix(chunk.size());
    }
    return out;
}

// Returns 0 for an out-of-range or unused index and for a stored column, and -2 for a column over
// its limit. The limit is checked after unquoting and narrowing, and a column over it leaves its
// field empty rather than cut.
int DicSetColumn(DicRun &run, std::string_view column, int index, int64_t lineNumber, DicEntry &entry)
{
    if (index < 0 || index >= kColumnCount) return 0;
    const ColumnRule &rule = kColumns[index];
    if (rule.kind == Kind::Unused) return 0;

    std::string text = DicUnquote(column);
    if (rule.narrowed) text = DicNarrow(text);

    if (rule.kind == Kind::List) return setList(run, std::move(text), index, lineNumber, entry);

    // The hide tags are removed before the length check, so their bytes do not count against the
    // limit; any <hide> or </hide> sets the flag to '1'.
    if (rule.kind == Kind::EnglishStandard2) {
        HideState state = HideState::Off;
        entry.en2HideFlg = DicStripHide(text, state) ? '1' : '0';
    }
    if (text.size() > rule.limit) {
        run.messages.DicAddMessage(lengthError(index, lineNumber));
        (entry.*rule.field).clear();
        return -2;
    }
    // A column that becomes empty after unquoting takes its default: an empty column 2 gives
    // jaHinshi "12".
    entry.*rule.field = text.empty() ? std::string(rule.emptyDefault) : std::move(text);
    return 0;
}

// Any column that fails sets run.dataLength, which keeps later entries of the run from being
// written. A stop byte ends the line, and columns beyond kColumnCount are ignored.
void DicSplitLine(DicRun &run, std::string_view line, int64_t lineNumber, DicEntry &entry)
{
    int index = 0;
    std::size_t start = 0;
    std::size_t i = 0;
    auto hand = [&](std::size_t end) {
        if (DicSetColumn(run, line.substr(start, end - start), index, lineNumber, entry) == -2) run.dataLength = true;
    };
    // "a\tb" hands "a" to column 0 at the TAB, then "b" to column 1 after the loop.
    while (i < line.size() && index < kColumnCount) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        if (isStopByte(b)) break;
        if (b == '\t') {
            hand(i);
            ++index;
            start = ++i;
            continue;
        }
        i += cp932::charLength(line, i);
    }
    // The last column has no TAB after it. Columns that the line does not reach are never set,
    // while an empty line still hands column 0 an empty text.
    if (index < kColumnCount) hand(i);
}

}  // namespace dicbuild
