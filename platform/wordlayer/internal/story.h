#pragma once
// The main story of document.xml as a list of paragraphs, each with the pieces of its runs that take
// character positions. One position per UTF-16 code unit of text; a tab, a break, a picture or other
// object is one position; every paragraph ends in one mark position: the paragraph mark, the cell mark
// of a table cell's last paragraph, or the row-end mark that each table row adds as a paragraph of its
// own. Field codes take no positions, field results do. Deleted text of tracked changes is not shown
// and takes none. The base text of a ruby (w:rubyBase's runs) is text of the paragraph, its pieces
// held by those inner runs; the reading above it (w:rt) takes no position.

#include "platform/wordlayer/charformat.h"
#include "platform/wordlayer/internal/stylesheet.h"
#include "platform/wordlayer/internal/wordnames.h"

#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace wordlayer {

enum class Mark { Paragraph, Cell, RowEnd };

enum class PieceKind {
    Text,    // characters of a w:t
    Tab,     // w:tab, w:ptab
    Break,   // w:br, w:cr
    Char,    // w:noBreakHyphen, w:softHyphen
    Object,  // pictures, embedded objects, symbols, note references: kept, never edited
};

// The w:rubyBase that holds run (innermost, when rubies nest), or an empty node when it stands in no
// ruby; the search ends at the paragraph.
pugi::xml_node rubyBaseOf(pugi::xml_node run, const WordNames &w);

struct Piece {
    pugi::xml_node run;   // the w:r that holds it
    pugi::xml_node item;  // the child of the run
    int start = 0;        // offset from the paragraph's start
    int length = 0;
    PieceKind kind = PieceKind::Text;
    CharFormat format;
};

struct Paragraph {
    pugi::xml_node node;  // the w:p; empty for a row end and for a cell that holds no paragraph
    Mark mark = Mark::Paragraph;
    // Top-level table cell that holds the paragraph (-1 outside tables); nested tables are shown
    // inside the cell of their outer table.
    int table = -1;
    int row = -1;
    int column = -1;
    std::vector<Piece> pieces;
    QString text;           // the pieces' characters and the mark's
    CharFormat markFormat;  // how the paragraph's empty places look (style defaults)
    int length() const { return static_cast<int>(text.size()); }
    int contentLength() const { return length() - 1; }
};

// Characters that Range text gives for what is not plain text.
constexpr char16_t kParagraphMarkChar = u'\r';
constexpr char16_t kCellMarkChar = u'\a';
constexpr char16_t kRowEndChar = u'\a';
constexpr char16_t kTabChar = u'\t';
constexpr char16_t kLineBreakChar = u'\v';
constexpr char16_t kPageBreakChar = u'\f';
constexpr char16_t kColumnBreakChar = u'\x0e';
constexpr char16_t kNoBreakHyphenChar = u'\x1e';
constexpr char16_t kSoftHyphenChar = u'\x1f';
constexpr char16_t kObjectChar = u'\x01';

class MemoryBudget;

// A stepped read calls between after this many paragraphs, or fewer holding this many characters.
constexpr int kStoryStepParagraphs = 256;
constexpr int64_t kStoryStepChars = 1 << 14;

// The fields open at a place of the story, as a stack of their phases: the code of a field runs from its
// begin to its separator, its result from there to its end. One stack is carried through the story and
// changed in place, so a story of many open fields costs each of them once, not once a paragraph.
class OpenFields {
public:
    void begin();
    void separate();  // the innermost field's code ends, its result starts
    void end();
    // Text inside the code of any open field is code: it takes no position.
    bool inCode() const { return m_codes > 0; }

private:
    std::vector<bool> m_inResult;
    int64_t m_codes = 0;  // open fields whose code runs
};

class StoryReader {
public:
    StoryReader(const WordNames &names, const StyleSheet &styles) : w(names), m_styles(styles) {}

    // Charges every paragraph that read makes (its text and pieces) to budget; read then stops with
    // false when budget refuses a charge. A counting reader (refuse false) only counts them.
    void setBudget(MemoryBudget *budget, bool refuse = true)
    {
        m_budget = budget;
        m_refuse = refuse;
    }
    // Calls between after every few hundred paragraphs made (or kStoryStepChars of their text); read
    // then stops with false, and stopped() says so, when it answered false. between must outlive read.
    void setBetween(const std::function<bool()> *between) { m_between = between; }
    bool stopped() const { return m_stopped; }
    // What the paragraphs of the last read hold, as charged to the budget: without the formats the
    // styles made meanwhile, which the styles keep.
    int64_t paragraphBytes() const { return m_paragraphBytes; }

    // Walks body; false when the structure nests deeper than a sound document does, when the budget
    // refused a paragraph, or when between answered false.
    bool read(const pugi::xml_node &body, std::vector<Paragraph> &out);

    // The format of a run's characters: its paragraph's style, its own style, its properties.
    CharFormat runFormat(const pugi::xml_node &run, std::string_view paraStyle) const;
    // The name of the style of the paragraph node p ("" for none).
    std::string_view paragraphStyle(const pugi::xml_node &p) const;
    // The w:pPr of the paragraph node p (empty for none).
    pugi::xml_node paragraphProperties(const pugi::xml_node &p) const;

private:
    bool readBlocks(const pugi::xml_node &container, int depth, OpenFields &fields);
    bool readTable(const pugi::xml_node &tbl, int depth, OpenFields &fields);
    // These return false, as read does, when the content nests deeper than a sound document does.
    bool addParagraph(const pugi::xml_node &p, OpenFields &fields);
    // fields: open at the paragraph's start on entry, at its end on return.
    bool readContent(Paragraph &para, OpenFields &fields) const;
    bool readInline(const pugi::xml_node &parent, int depth, Paragraph &para, OpenFields &fields,
                    std::string_view paraStyle) const;
    bool readRun(const pugi::xml_node &run, int depth, Paragraph &para, OpenFields &fields,
                 std::string_view paraStyle) const;
    // Appends para to the story, charged to the budget; false when the budget refused it.
    bool keep(Paragraph &&para);

    const WordNames &w;
    const StyleSheet &m_styles;
    std::vector<Paragraph> *m_out = nullptr;
    int m_table = -1, m_row = -1, m_column = -1;
    int m_tableCount = 0;
    int m_tableDepth = 0;
    MemoryBudget *m_budget = nullptr;
    const std::function<bool()> *m_between = nullptr;
    int m_stepParagraphs = 0;  // made since between was last called
    int64_t m_stepChars = 0;
    int64_t m_paragraphBytes = 0;
    bool m_stopped = false;
    bool m_refuse = true;
};

}  // namespace wordlayer
