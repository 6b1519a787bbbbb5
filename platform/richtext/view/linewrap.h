#pragma once
// How the box's view wraps a paragraph wider than itself. Qt's wrap at word boundaries (or anywhere when
// a word does not fit) looks for the next break opportunity afresh for every screen line it makes: in a
// paragraph with a long stretch that has none (a line of ASCII without spaces) each screen line searches
// the rest of the stretch, and the layout grows with the square of the stretch (a 1 MB line took close
// to a minute, 2 MB nearly two). Qt takes the wrap from the document, not the paragraph, so a document
// that holds such a stretch is wrapped anywhere, which costs what its length costs; every other
// document wraps at word boundaries.

#include <QStringView>
#include <QTextCursor>

#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace richtext {

// A stretch of this many characters without a break opportunity makes its document wrap anywhere.
// Shorter ones cost Qt at most this many characters' search a screen line: a 1 MB line of stretches of
// 1,000 characters lays out in about the time it takes wrapped anywhere.
constexpr int kLongStretch = 1000;

// A stretch of a text: where it starts and how many characters it has.
struct Stretch {
    qsizetype start = 0;
    qsizetype length = 0;
};

// The first stretch of at least limit characters between two line-break opportunities of text (the ends
// of the text count as such); nothing when it holds none. A stretch longer than 8 × limit may be given
// in part.
std::optional<Stretch> findLongStretch(QStringView text, int limit = kLongStretch);
inline bool hasLongStretch(QStringView text, int limit = kLongStretch) { return findLongStretch(text, limit).has_value(); }

// The characters a change at from .. from + added (document positions, as the document's contentsChange
// reports a change or a whole new content) can have made part of a long stretch: kLongStretch characters
// either side of it, within its paragraphs. A stretch the change made or lengthened shows there, at a cost
// that grows with the change, not with the document.
struct StretchRange {
    int first = 0;
    int last = 0;                // one past the end
    bool wholeDocument = false;  // every character of the document: no long stretch elsewhere
};
StretchRange stretchRangeOf(QTextDocument &doc, int from, int added);

// The paragraphs of a document that hold a long stretch, followed through the document's changes at a
// cost that grows with the change, not with the document: one long stretch of each such paragraph is
// held selected by a cursor, which the document moves with its edits. A change is looked at where it
// can have made a stretch (stretchRangeOf); a held stretch it reached into keeps the longer of its two
// untouched sides when that is long still, and is otherwise looked for again near the change and, only
// when none shows there, in its whole paragraph.
class LongStretches {
public:
    // doc must outlive the object.
    explicit LongStretches(QTextDocument &doc) : m_doc(doc) {}

    // Looks at the whole document.
    void reset();
    // Follows the change at from .. from + added that the document reported (its contentsChange).
    void changed(int from, int added);
    // True when some paragraph holds a long stretch.
    bool any() const { return !m_held.empty(); }

private:
    // Holds a long stretch of each paragraph in first .. last (one past the end) that has none held.
    // Short paragraphs are passed over without their text being fetched.
    void holdStretchesIn(int first, int last);
    bool holdsIn(const QTextBlock &block) const;

    QTextDocument &m_doc;
    std::vector<QTextCursor> m_held;
};

}  // namespace richtext
