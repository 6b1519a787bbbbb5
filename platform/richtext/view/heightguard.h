#pragma once
// Keeps a shown document within the height Qt's layout holds (drawnheight.h) whatever its lines and
// the view's width: the view wraps it no narrower than the width at which its estimated height stays
// within kMaxDrawnHeight, and refuses a paste that no width would keep within it. A load draws a
// document's sizes small enough for lines kNarrowestWrap wide, so that only a view narrower than that
// wraps a loaded document wider than itself.
//
// The estimate, kept with the document (drawnheight.h), follows the document's changes at the cost of
// the change: what a change inserts is added; what it removed is not taken away, so that the estimate
// only errs towards too tall. When it asks for lines wider than the view, the document is counted anew
// (a pass over all its paragraphs).

#include "platform/richtext/drawnheight.h"

class QTextDocument;

namespace richtext {

// The widest lines the view lays a document out in, in pixels.
constexpr double kWidestWrap = 16'384;

class HeightGuard {
public:
    // doc must outlive the guard.
    explicit HeightGuard(QTextDocument &doc) : m_doc(doc) {}
    ~HeightGuard();
    HeightGuard(const HeightGuard &) = delete;
    HeightGuard &operator=(const HeightGuard &) = delete;

    // The whole document is new: the estimate kept with it, or a count.
    void reset();
    // Follows the change that the document reported (its contentsChange). A change that keeps the text
    // and its paragraphs changes formats: it is taken to keep the sizes it met (the box changes sizes
    // only where it puts text in), unless the document now draws a size larger than any it drew, when
    // the document is counted anew at the next question.
    void changed(int from, int removed, int added);

    // The narrowest lines, in pixels, at which the document with `more` added is estimated within
    // kMaxDrawnHeight (kWidestWrap at the most), at pixelsPerPoint. Counts the document anew before it
    // answers more than width (the lines it has).
    double narrowestWrap(double pixelsPerPoint, double width, const DrawnHeight &more = {});
    // Whether the document with `more` added is estimated within kMaxDrawnHeight in lines kWidestWrap
    // wide.
    bool fitsWith(const DrawnHeight &more, double pixelsPerPoint);

private:
    double narrowestFor(const DrawnHeight &height, double pixelsPerPoint) const;
    void count();

    QTextDocument &m_doc;
    DrawnHeight m_height;
    bool m_counted = false;  // m_height is the document as it is, with no changes added since
    bool m_stale = false;    // m_height may be too low: a count is due
    int m_paragraphs = 0;    // the document's paragraphs at the last change
};

}  // namespace richtext
