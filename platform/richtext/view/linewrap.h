#pragma once
// How the box's view wraps a paragraph wider than itself. Qt's wrap at word boundaries (or anywhere when
// a word does not fit) looks for the next break opportunity afresh for every screen line it makes: in a
// paragraph with a long stretch that has none (a line of ASCII without spaces) each screen line searches
// the rest of the stretch, and the layout grows with the square of the stretch (a 1 MB line took close
// to a minute, 2 MB nearly two). Qt takes the wrap from the document, not the paragraph, so a document
// that holds such a stretch is wrapped anywhere, which costs what its length costs; every other
// document wraps at word boundaries.

#include <QStringView>

class QTextDocument;

namespace richtext {

// A stretch of this many characters without a break opportunity makes its document wrap anywhere.
// Shorter ones cost Qt at most this many characters' search a screen line: a 1 MB line of stretches of
// 1,000 characters lays out in about the time it takes wrapped anywhere.
constexpr int kLongStretch = 1000;

// True when text holds a stretch of at least limit characters between two line-break opportunities
// (the ends of the text count as such).
bool hasLongStretch(QStringView text, int limit = kLongStretch);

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

// True when the range holds a long stretch. A stretch cut off at either side of the range still shows
// kLongStretch of its characters when it reaches into the change. Costs little for paragraphs shorter
// than kLongStretch, whose text is not fetched.
bool hasLongStretch(QTextDocument &doc, const StretchRange &range);

}  // namespace richtext
