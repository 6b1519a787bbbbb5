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

// What a look at the document around a change found.
struct StretchLook {
    bool found = false;          // a long stretch takes in some of the changed characters
    bool wholeDocument = false;  // the look took in the whole document: no long stretch anywhere when !found
};

// Looks for a long stretch at the characters from .. from + added (document positions, as the document's
// contentsChange reports a change) and kLongStretch characters either side of them: a stretch the change
// made or lengthened shows there, at a cost that grows with the change, not with its paragraph.
StretchLook lookForLongStretch(QTextDocument &doc, int from, int added);

}  // namespace richtext
