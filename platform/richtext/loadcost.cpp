// Counting what a document file will cost once loaded.

#include "platform/richtext/loadcost.h"

#include "platform/richtext/internal/codepage.h"
#include "platform/richtext/internal/rtfwords.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace richtext {

namespace {

// The file and the reader's result, as the reader makes it.
int64_t readingBytes(const LoadCost &c)
{
    return c.bytes * LoadCost::kPerFileByte + c.chars * LoadCost::kReadPerChar + c.lines * LoadCost::kReadPerLine +
           c.runs * LoadCost::kReadPerRun + c.fonts * LoadCost::kPerFont + c.colors * LoadCost::kPerColor +
           c.formats * LoadCost::kReadPerFormat;
}

// The reader's result, held whole.
int64_t heldReadBytes(const LoadCost &c)
{
    const int64_t roomRuns = std::min(c.runs, (c.lines + 1) * LoadCost::kRoomRunsPerParagraph);
    return c.chars * LoadCost::kHeldReadPerChar + c.lines * LoadCost::kHeldReadPerLine +
           c.runs * LoadCost::kHeldReadPerRun + roomRuns * LoadCost::kPerRunRoom;
}

int64_t documentBytes(const LoadCost &c)
{
    return c.chars * LoadCost::kPerChar + c.lines * LoadCost::kPerLine + c.runs * LoadCost::kPerRun +
           c.formats * LoadCost::kPerFormat;
}

// Qt's layout of the shown document.
int64_t layoutBytes(const LoadCost &c)
{
    return c.chars * LoadCost::kPerShownChar + c.lines * LoadCost::kPerShownLine +
           c.longestLine * LoadCost::kPerLaidOutChar + c.formats * LoadCost::kPerShownFormat;
}

}  // namespace

int64_t LoadCost::memoryBytes(bool displayed) const
{
    const int64_t document = documentBytes(*this);
    const int64_t loading = std::max(readingBytes(*this), heldReadBytes(*this) + document);
    return kPerLoad + (displayed ? std::max(loading, document + layoutBytes(*this)) : loading);
}

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lines of a plain text as a pass over its bytes meets their ends; every character is counted as
// one of its bytes, which is never fewer than the reader makes of them.
class LineMeasure {
public:
    LineMeasure(std::string_view in, std::size_t start) : m_size(in.size()), m_lineStart(start)
    {
        m_cost.chars = static_cast<int64_t>(in.size());
    }
    // A line ends at end; the next starts at next.
    void endLine(std::size_t end, std::size_t next)
    {
        ++m_cost.lines;
        m_cost.longestLine = std::max(m_cost.longestLine, static_cast<int64_t>(end - m_lineStart));
        m_lineStart = next;
    }
    LoadCost finish()
    {
        m_cost.longestLine = std::max(m_cost.longestLine, static_cast<int64_t>(m_size - m_lineStart));
        m_cost.textLines = m_cost.lines + (m_size > m_lineStart ? 1 : 0);
        return m_cost;
    }

private:
    std::size_t m_size;
    std::size_t m_lineStart;
    LoadCost m_cost;
};

// The lines of a text from byte `start` in units of `width` bytes (unitAt gives the unit at a byte), ended
// as the reader ends them: at LF, CR LF, CR CR LF (a CR LF text whose line ends were converted once
// more: one line end) and a CR alone. A unit holds a line end only whole: in code page 932 and UTF-8 no
// byte of a character is CR or LF, and a UTF-16 text is walked by units.
template <typename UnitAt>
LoadCost measureLines(std::string_view in, std::size_t start, std::size_t width, UnitAt unitAt)
{
    const std::size_t units = (in.size() - start) / width;
    const auto unit = [&](std::size_t n) { return n < units ? unitAt(start + n * width) : char16_t(0); };
    LineMeasure lines(in, start);
    for (std::size_t n = 0; n < units;) {
        const char16_t u = unit(n);
        std::size_t endUnits = 0;
        if (u == u'\n') {
            endUnits = 1;
        } else if (u == u'\r') {
            endUnits = unit(n + 1) == u'\n' ? 2 : unit(n + 1) == u'\r' && unit(n + 2) == u'\n' ? 3 : 1;
        }
        if (endUnits == 0) {
            ++n;
            continue;
        }
        lines.endLine(start + n * width, start + (n + endUnits) * width);
        n += endUnits;
    }
    return lines.finish();
}

// Code page 932 and UTF-8 (U+2029 ends no line: the reader shows it as a mark).
LoadCost textCost(std::string_view in)
{
    return measureLines(in, 0, 1,
                        [&](std::size_t i) { return static_cast<char16_t>(static_cast<unsigned char>(in[i])); });
}

// A file with a UTF-16 byte-order mark is read two bytes a character, and a byte 0x0A or 0x0D is
// then as likely half of a character as a line end: its lines end only at the units LF and CR. Lines
// are measured in bytes, which is more than a damaged unit can give (a mark for each of its bytes).
LoadCost utf16TextCost(std::string_view in)
{
    const bool bigEndian = in[0] == '\xFE';
    return measureLines(in, 2, 2, [&](std::size_t i) {
        const auto high = static_cast<unsigned char>(in[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(in[bigEndian ? i + 1 : i]);
        return static_cast<char16_t>(high << 8 | low);
    });
}

bool startsAsUtf16(std::string_view in) { return in.starts_with("\xFF\xFE") || in.starts_with("\xFE\xFF"); }

// A pass over an RTF file that counts, without decoding or building anything, at least as many
// characters, paragraph ends and runs as the reader will make of it. The longest paragraph is left to
// the count of the reader's result: a paragraph end this pass cannot be sure of (after a possible
// trail byte, in \bin data, in a \u's fallback, in a skipped destination) may not end the reader's.
//
// The reader takes a backslash that follows the lead byte of a double-byte character as that
// character's trail byte, and skips the data of \bin; this pass knows neither code page nor state, so
// it looks at every brace and backslash as one that may count, but for one that a backslash the reader
// cannot take for text escapes: the counts can only come out higher.
// Only a group that opens with a destination the reader skips whole ({\*\... or {\pict ...) is passed
// over, its braces matched as the reader matches them there; so a picture or a field instruction costs
// nothing, as in the loaded document.
//
// The entries of the font and colour tables are counted from the word that opens a table to the end of
// the group it stands in (a font for each number the table names, a colour for each ";"). The pass
// closes a group only at a brace the reader cannot take for anything else, so it never leaves a table
// before the reader does.
class RtfCostScan {
public:
    explicit RtfCostScan(std::string_view in) : m_in(in) {}

    LoadCost run()
    {
        m_cost.bytes = static_cast<int64_t>(m_in.size());
        while (m_pos < m_in.size()) step();
        endRun();
        if (m_unboundedCodePage) {
            // Bytes in such a code page may each become two characters and a line end.
            m_cost.chars += 2 * m_cost.bytes;
            m_cost.lines += m_cost.bytes;
            m_cost.runs += m_cost.bytes;
        }
        m_cost.textLines = m_cost.lines + (m_textAfterParagraphEnd ? 1 : 0);
        return m_cost;
    }

private:
    void step()
    {
        const char c = m_in[m_pos];
        switch (c) {
        case '{':
            endRun();
            if (m_pos >= m_binaryUntil && opensSkippedGroup(m_pos + 1)) {
                m_pos = endOfSkippedGroup(m_pos + 1);
                endRun();
            } else {
                ++m_depth;
                ++m_pos;
            }
            return;
        case '}':
            endRun();
            if (surelyClosesGroup()) {
                --m_depth;
                m_fontTable.leaveBelow(m_depth);
                m_colorTable.leaveBelow(m_depth);
            }
            ++m_pos;
            return;
        case '\r':
        case '\n': ++m_pos; return;  // the reader passes line ends of the file over
        case '\\': backslash(); return;
        default:
            if (c == ';' && m_colorTable.entered()) ++m_cost.colors;  // the reader's colours end at one
            text();
            ++m_pos;
            return;
        }
    }

    // A brace that the reader may take for text (a trail byte, after a backslash, in \bin data) does
    // not close a group here: the pass then stays in a table longer than the reader, never shorter.
    bool surelyClosesGroup() const
    {
        if (m_pos < m_binaryUntil) return false;
        if (m_pos == 0) return true;
        const auto before = static_cast<unsigned char>(m_in[m_pos - 1]);
        return before != '\\' && before < 0x81;
    }

    // A backslash and what follows it. A brace or backslash after it is looked at again, in case the
    // reader took this backslash for text: as the trail byte of a double-byte character, when it follows
    // a byte that may lead one, or as the second of \\; or skipped it in \bin data that may end inside
    // the word. Then what follows it is text too.
    void backslash()
    {
        const bool maybeText =
            m_pos < m_binaryUntil || (m_pos > 0 && (static_cast<unsigned char>(m_in[m_pos - 1]) >= 0x81 ||
                                                    (m_in[m_pos - 1] == '\\' && m_pos != m_escapedEnd)));
        const std::size_t start = ++m_pos;
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        if (isLetter(c)) {
            const RtfWordToken word = readRtfWord(m_in, m_pos);
            controlWord(word);
            m_pos = word.end;
        } else if (c == '{' || c == '}' || c == '\\') {
            text();
            // Escaped by a backslash the reader cannot take for text, it is text alone: looked at again, every
            // brace and backslash of a text full of them counted a run, and its file many times what it loads.
            if (!maybeText) m_escapedEnd = ++m_pos;
        } else {
            ++m_pos;
            controlSymbol(c);
        }
        if (maybeText) moreText(static_cast<int64_t>(m_pos - start));
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\r':
        case '\n': paragraphEnd(); return;
        case '*': endRun(); return;  // the next word starts a skipped destination, ending the run
        case '\'': {
            const int hi = m_pos + 1 < m_in.size() ? hexValue(m_in[m_pos]) : -1;
            const int lo = hi >= 0 ? hexValue(m_in[m_pos + 1]) : -1;
            if (lo >= 0) {
                m_pos += 2;
                if (hi * 16 + lo == '\r' || hi * 16 + lo == '\n') {
                    paragraphEnd();
                    return;
                }
            }
            text();
            return;
        }
        default: text(); return;  // \~ \_ and the rest: a character at most
        }
    }

    void controlWord(const RtfWordToken &word)
    {
        switch (lookUpRtfWord(word.name).word) {
        case RtfWord::Unknown: return;  // the reader passes it over
        case RtfWord::Par: paragraphEnd(); return;
        case RtfWord::Symbol: text(); return;
        case RtfWord::U: {
            const char16_t ch = rtfUnicodeChar(word.param);
            if (ch == u'\r' || ch == u'\n' || ch == 0x2029)
                paragraphEnd();
            else
                text();
            return;
        }
        case RtfWord::Bin:
            // Raw bytes, if the reader took the word as one: no group is passed over among them.
            if (word.hasParam && word.param > 0)
                m_binaryUntil = std::max(m_binaryUntil, word.end + static_cast<std::size_t>(word.param));
            return;
        case RtfWord::FontTable:
            m_fontTable.enter(m_depth);
            endRun();
            return;
        case RtfWord::ColorTable:
            m_colorTable.enter(m_depth);
            endRun();
            return;
        case RtfWord::Font:
            if (m_fontTable.entered()) ++m_cost.fonts;  // each number the table names may be an entry
            endRun();
            return;
        case RtfWord::AnsiCpg:
        case RtfWord::FontCodePage:
            if (word.param > 0 && !isByteBoundedCodePage(word.param)) m_unboundedCodePage = true;
            endRun();
            return;
        default: endRun(); return;  // any other word the reader acts on may change the format
        }
    }

    void text() { moreText(1); }

    void moreText(int64_t chars)
    {
        m_cost.chars += chars;
        m_inRun = true;
        m_textAfterParagraphEnd = m_textAfterParagraphEnd || chars > 0;
    }

    void endRun()
    {
        if (m_inRun) ++m_cost.runs;
        m_inRun = false;
    }

    void paragraphEnd()
    {
        endRun();
        ++m_cost.lines;
        m_textAfterParagraphEnd = false;
    }

    // True when the group whose content starts at `at` opens with \* and a word, or with a word the
    // reader skips with its group: the reader skips everything in it. \bin is the one word that does not
    // take the \* before it.
    bool opensSkippedGroup(std::size_t at) const
    {
        const bool starred = m_in.substr(at, 2) == "\\*";
        if (starred) at += 2;
        if (m_in.substr(at, 1) != "\\" || at + 1 >= m_in.size() || !isLetter(m_in[at + 1])) return false;
        const RtfWord word = lookUpRtfWord(readRtfWord(m_in, at + 1).name).word;
        return starred ? word != RtfWord::Bin : word == RtfWord::Skipped;
    }

    // The position after the brace that closes a skipped group whose content starts at `at`, found as the
    // reader reads a skipped group: control symbols and the data of \bin hold no brace there.
    std::size_t endOfSkippedGroup(std::size_t at) const
    {
        int depth = 1;
        std::size_t p = at;
        while (p < m_in.size()) {
            const char c = m_in[p];
            if (c == '{') {
                ++depth;
                ++p;
            } else if (c == '}') {
                ++p;
                if (--depth == 0) return p;
            } else if (c != '\\') {
                ++p;
            } else if (p + 1 < m_in.size() && isLetter(m_in[p + 1])) {
                const RtfWordToken word = readRtfWord(m_in, p + 1);
                p = word.end;
                if (lookUpRtfWord(word.name).word == RtfWord::Bin && word.hasParam && word.param > 0)
                    p += std::min(static_cast<std::size_t>(word.param), m_in.size() - p);
            } else {
                p += 2;
            }
        }
        return m_in.size();
    }

    // The stretch in which the reader may be reading a table: from its word to the end of the group the
    // word stands in. The reader reads a group deeper than it follows as a part of the deepest one.
    class TableStretch {
    public:
        void enter(int depth) { m_depth = std::min(m_depth, std::min(depth, kMaxRtfGroupDepth)); }
        void leaveBelow(int depth)
        {
            if (depth < m_depth) m_depth = kOutside;
        }
        bool entered() const { return m_depth != kOutside; }

    private:
        static constexpr int kOutside = std::numeric_limits<int>::max();
        int m_depth = kOutside;  // of the group the word stands in
    };

    std::string_view m_in;
    std::size_t m_pos = 0;
    LoadCost m_cost;
    int m_depth = 0;  // groups open, never fewer than the reader has open
    TableStretch m_fontTable, m_colorTable;
    bool m_inRun = false;                  // text since the last point where a run may end
    bool m_textAfterParagraphEnd = false;  // the last paragraph holds text: a line without an end
    std::size_t m_binaryUntil = 0;         // bytes before this may be the data of a \bin
    std::size_t m_escapedEnd = 0;          // after the last brace or backslash surely escaped
    bool m_unboundedCodePage = false;
};

// The formats of a document's runs are told apart by a hash of what they hold.
struct CharFormatHash {
    std::size_t operator()(const CharFormat &f) const
    {
        return qHashMulti(0, f.fontName, f.fontSize, f.bold, f.italic, f.underline, f.color.rgba(), f.color.isValid(),
                          f.charOffset, static_cast<int>(f.script));
    }
};

}  // namespace

LoadCost loadCostOf(const RtfReadResult &read, int64_t fileBytes)
{
    LoadCost cost;
    cost.bytes = fileBytes;
    cost.fonts = read.fonts;
    cost.colors = read.colors;
    const std::vector<Paragraph> &paragraphs = read.fragment.paragraphs;
    cost.lines = static_cast<int64_t>(paragraphs.size()) - 1;
    std::unordered_set<CharFormat, CharFormatHash> formats;
    for (const Paragraph &p : paragraphs) {
        int64_t chars = 0;
        for (const TextRun &r : p.runs) {
            chars += r.text.size();
            formats.insert(r.format);
        }
        cost.runs += static_cast<int64_t>(p.runs.size());
        cost.chars += chars;
        cost.longestLine = std::max(cost.longestLine, chars);
    }
    const bool lastLineHoldsText =
        !paragraphs.empty() && std::any_of(paragraphs.back().runs.begin(), paragraphs.back().runs.end(),
                                           [](const TextRun &r) { return !r.text.isEmpty(); });
    cost.textLines = cost.lines + (lastLineHoldsText ? 1 : 0);
    cost.formats = static_cast<int64_t>(formats.size());
    return cost;
}

LoadCost loadCostOf(const QByteArray &file, FileType type)
{
    const std::string_view in(file.constData(), static_cast<std::size_t>(file.size()));
    if (type == FileType::RTF) return RtfCostScan(in).run();
    LoadCost cost = startsAsUtf16(in) ? utf16TextCost(in) : textCost(in);
    cost.bytes = file.size();
    return cost;
}

}  // namespace richtext
