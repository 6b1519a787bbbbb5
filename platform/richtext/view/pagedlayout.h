#pragma once
// A shown document is laid out by Qt in pages of kPageHeight pixels, one less than the height Qt gives
// a document without pages (QTextEdit's way: the view's width and no height).
//
// Qt's layout counts a document without pages as one page of 8,388,607 pixels (INT_MAX / 256). A line
// that reaches past that page's foot sends it into its loop that moves text on to the next page, which
// for that height moves nothing: the layout never ends. Whether a line gets there depends on where the
// layout's step that lays it out started (a step starting within 65,536 pixels of the foot rounds its
// page up to the next), so documents some 8.4 million pixels tall froze in some line heights and not in
// others, and a single paragraph that tall always. Given a page height, the loop moves text on and the
// layout ends; a line that would cross a page's foot is moved below it, a gap of at most a line and the
// document's margins, three times at most, for Qt's layout holds y positions up to four such pages
// (2^25 pixels, its 26.6 fixed point in an int). What keeps a document below that is heightguard.h.

#include <QtGlobal>

#include <climits>

class QTextDocument;

namespace richtext {

constexpr qreal kPageHeight = INT_MAX / 256 - 1;

// Gives doc pages width wide, laying it out anew when they are new: at once down to bottom (a y of the
// document, the view's foot), as QTextEdit does for a new width, so that a view scrolled down keeps its
// place; the rest in Qt's steps. The document's size is announced afterwards (a view sizes its scroll
// bars to it). Nothing is laid out for a document without Qt's layout.
void layOutInPages(QTextDocument &doc, qreal width, qreal bottom);

}  // namespace richtext
