#pragma once
// How tall a shown document is drawn, estimated from above from the sizes and the lengths of its text,
// so that a document too tall for Qt's layout is drawn smaller or wrapped wider before Qt lays it out.
// Qt's layout keeps its y positions in 26.6 fixed point in an int: it cannot place a line below 2^25
// pixels (33,554,432); past that its document is laid out wrong and can loop without end.

#include <QStringView>

#include <optional>

class QTextDocument;

namespace richtext {

struct CharFormat;
struct RichFragment;

// The most a shown document may be estimated to be tall, in pixels: three quarters of what Qt's layout
// holds, so that text drawn up to a third wider than its size (the estimate counts every character a
// size wide) still fits.
constexpr double kMaxDrawnHeight = 25'165'824;
// The narrowest lines for which the sizes a document is drawn in are chosen (pixels): a view narrower
// than this wraps such a document wider (view/heightguard.h).
constexpr double kNarrowestWrap = 800;

// The height of a line of text in a size, in points: the line spacing of the tallest installed fonts
// (URW's, with their leading) is 1.62 times their size, IPA Gothic's 1.08 times.
constexpr double lineHeightOf(double points) { return points * 1.7; }

// Sums over the paragraphs of a text, in points, from which how tall it is laid out follows: every
// paragraph takes a line in its largest size and, in lines of that height, as many more as its text is
// wider than the lines.
struct DrawnHeight {
    double lines = 0;    // the line heights of the paragraphs' largest sizes
    double wrapped = 0;  // the same, each times the width of its paragraph's text (points squared)
    double largest = 0;  // the largest size: a line holds at least its width less one such character

    // At most how tall, in points, the text is when its lines are width points wide.
    double at(double width) const;
    // Whether the text is estimated no taller than kMaxDrawnHeight in lines wrapPixels wide.
    bool fits(double wrapPixels, double pixelsPerPoint) const;
    DrawnHeight &operator+=(const DrawnHeight &other);
};

// Counts a text paragraph by paragraph: each character as wide as its size, a tab as a tab stop.
class DrawnHeightCounter {
public:
    void add(QStringView text, double points);  // text holds no paragraph end
    // An empty paragraph takes a line in the size of its end (Qt's block format), emptyPoints.
    void endParagraph(double emptyPoints);
    // What was added, the open paragraph ended as a paragraph of text.
    DrawnHeight result() const;

private:
    DrawnHeight m_done;
    double m_largest = 0;  // in the open paragraph
    double m_width = 0;
};

// Counts a fragment run by run as a document draws it: each run in its size, none above largestDrawn,
// runs without a size in defaultPoints.
class FragmentHeightCounter {
public:
    FragmentHeightCounter(double defaultPoints, double largestDrawn);
    void add(QStringView text, const CharFormat &format);
    // A paragraph the fragment ends empty takes the size of the text before it, as the cursor that
    // inserts it carries that text's format.
    void endParagraph() { m_counter.endParagraph(m_carried); }
    DrawnHeight result() const { return m_counter.result(); }

private:
    double m_defaultPoints;
    double m_largestDrawn;
    double m_carried;  // the size of the last text added
    DrawnHeightCounter m_counter;
};

// A whole fragment as FragmentHeightCounter counts it.
DrawnHeight drawnHeightOf(const RichFragment &fragment, double defaultPoints, double largestDrawn);
// A plain text (CR LF, CR, LF and U+2029 end its paragraphs) in points.
DrawnHeight drawnHeightOf(QStringView text, double points);
// A whole document as it draws itself: a pass over all its paragraphs (half a second for 500,000).
DrawnHeight drawnHeightOf(const QTextDocument &doc);
// What the text a change put at document positions from..to adds at most to the document's height:
// its characters in their sizes, its paragraph ends, each a line, and its lines in the height of
// tallest points or of its own largest size. The paragraphs around it are not walked.
DrawnHeight drawnHeightOfInsert(const QTextDocument &doc, int from, int to, double tallest);

// The estimate kept with a document: a whole fill sets it (a load, RichTextBox::setText), the view
// that shows the document grows it with the document's changes (view/heightguard.h); nothing when the
// document was filled otherwise.
struct KeptHeight {
    DrawnHeight height;
    bool exact = false;  // the document as it is, no change added since
};
void keepHeight(QTextDocument &doc, const std::optional<KeptHeight> &kept);
std::optional<KeptHeight> keptHeight(const QTextDocument &doc);

// Pixels a point on the screen the application shows its windows on (96 / 72 without one).
double screenPixelsPerPoint();

// The largest size the fragment may be drawn in, at most largestDrawn, so that it is estimated no
// taller than kMaxDrawnHeight in lines kNarrowestWrap wide at pixelsPerPoint (largestDrawn when it
// is), and its estimate drawn so.
struct FittingSize {
    double largest = 0;
    DrawnHeight height;
};
FittingSize largestSizeFitting(const RichFragment &fragment, double defaultPoints, double largestDrawn,
                               double pixelsPerPoint);

}  // namespace richtext
