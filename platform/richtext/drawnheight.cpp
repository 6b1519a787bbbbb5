/*
 * Estimates from above how tall text is laid out, for fragments, plain text, whole documents and
 * the text one change put in. Each character counts as wide as its size, and each paragraph takes
 * lines of 1.7 times its largest size. DrawnHeightCounter adds widths within a paragraph and folds
 * them into a DrawnHeight at each paragraph end. DrawnHeight::at later divides the sums by a line
 * width. One estimate per document is kept in a hidden child object, and largestSizeFitting
 * searches for the largest size at which a fragment stays under kMaxDrawnHeight.
 */
#include "platform/richtext/drawnheight.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/richcontent.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

namespace {

// A tab reaches at most the next tab stop, which Qt puts 80 pixels apart where a paragraph sets none
// (the box's set none): 80 points are as much or more on any screen of 72 dots an inch or more.
constexpr double kTabPoints = 80;

// The size a format draws its text in.
double drawnPoints(const QTextCharFormat &format, double defaultPoints)
{
    // A format that sets no size reports 0 or less here, and then the document's default size is
    // used.
    const double points = format.fontPointSize();
    return points > 0 ? points : defaultPoints;
}

double widthOf(QStringView text, double points)
{
    const qsizetype tabs = text.count(u'\t');
    // "ab\t" at 10 points counts 2·10 + max(10, 80) = 100 points, so a tab is never narrower than
    // a character of its size.
    return double(text.size() - tabs) * points + double(tabs) * std::max(points, kTabPoints);
}

}  // namespace

double DrawnHeight::at(double width) const
{
    // A line holds at least its width less one character (one character when that is more).
    return lines + wrapped / std::max(width - largest, 1.0);
}

bool DrawnHeight::fits(double wrapPixels, double pixelsPerPoint) const
{
    // The wrap width goes into points for at(), and the result comes back into pixels for the
    // comparison.
    return at(wrapPixels / pixelsPerPoint) * pixelsPerPoint <= kMaxDrawnHeight;
}

DrawnHeight &DrawnHeight::operator+=(const DrawnHeight &other)
{
    lines += other.lines;
    wrapped += other.wrapped;
    largest = std::max(largest, other.largest);
    return *this;
}

void DrawnHeightCounter::add(QStringView text, double points)
{
    // Empty text must not raise the paragraph's largest size, since a paragraph with no text takes
    // emptyPoints instead.
    if (text.isEmpty()) return;
    m_largest = std::max(m_largest, points);
    m_width += widthOf(text, points);
}

void DrawnHeightCounter::endParagraph(double emptyPoints)
{
    const double points = m_largest > 0 ? m_largest : emptyPoints;
    const double line = lineHeightOf(points);
    m_done.lines += line;
    // Summing line height times width lets at() divide once, for whatever width is asked later.
    m_done.wrapped += line * m_width;
    m_done.largest = std::max(m_done.largest, points);
    m_largest = 0;
    m_width = 0;
}

DrawnHeight DrawnHeightCounter::result() const
{
    DrawnHeight all = m_done;
    if (m_largest > 0) {
        // result() is const, so it ends a copy and the counter can still add to the open
        // paragraph.
        DrawnHeightCounter open = *this;
        open.endParagraph(m_largest);
        all = open.m_done;
    }
    return all;
}

FragmentHeightCounter::FragmentHeightCounter(double defaultPoints, double largestDrawn)
    : m_defaultPoints(defaultPoints), m_largestDrawn(largestDrawn), m_carried(std::min(defaultPoints, largestDrawn))
{
}

void FragmentHeightCounter::add(QStringView text, const CharFormat &format)
{
    if (text.isEmpty()) return;
    // Each non-empty run sets the carried size, capped at largestDrawn, and an empty paragraph
    // after it takes that size.
    m_carried = std::min(format.fontSize > 0 ? format.fontSize : m_defaultPoints, m_largestDrawn);
    m_counter.add(text, m_carried);
}

DrawnHeight drawnHeightOf(const RichFragment &fragment, double defaultPoints, double largestDrawn)
{
    FragmentHeightCounter counter(defaultPoints, largestDrawn);
    for (const Paragraph &paragraph : fragment.paragraphs) {
        for (const TextRun &run : paragraph.runs) counter.add(run.text, run.format);
        counter.endParagraph();
    }
    return counter.result();
}

DrawnHeight drawnHeightOf(QStringView text, double points)
{
    DrawnHeightCounter counter;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n' && c != u'\x2029') continue;
        counter.add(text.mid(start, i - start), points);
        counter.endParagraph(points);
        // CR LF ends one paragraph, and a lone CR or LF each end one. "a\n" counts two paragraphs,
        // the second empty in points.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    counter.add(text.mid(start), points);
    counter.endParagraph(points);
    return counter.result();
}

DrawnHeight drawnHeightOf(const QTextDocument &doc)
{
    const double defaultPoints = doc.defaultFont().pointSizeF();
    DrawnHeightCounter counter;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            counter.add(fragment.text(), drawnPoints(fragment.charFormat(), defaultPoints));
        }
        // The block's own character format is the size of its paragraph end, which is used when
        // the paragraph has no text.
        counter.endParagraph(drawnPoints(block.charFormat(), defaultPoints));
    }
    return counter.result();
}

DrawnHeight drawnHeightOfInsert(const QTextDocument &doc, int from, int to, double tallest)
{
    const double defaultPoints = doc.defaultFont().pointSizeF();
    // Qt reports paragraphs put in at the end as reaching past the document's last paragraph end, which
    // no cursor can select.
    to = std::min(to, doc.characterCount() - 1);
    // QTextCursor needs a non-const document here just to select and read the text.
    QTextCursor range(const_cast<QTextDocument *>(&doc));
    placeCursor(range, from, to);
    const QString text = range.selectedText();  // paragraph ends are one character: offsets are positions
    double width = 0, largest = 0;
    qsizetype ends = 0;
    walkRange(
        doc, from, to,
        [&](int start, int end, const QTextCharFormat &format) {
            const double points = drawnPoints(format, defaultPoints);
            // The selected text starts at from, and each paragraph end in it is one character, so
            // start − from indexes it directly.
            width += widthOf(QStringView(text).mid(start - from, end - start), points);
            largest = std::max(largest, points);
            return true;
        },
        [&](int) {
            ++ends;
            return true;
        });
    // Text without a paragraph end adds no line of its own, only wrapped width in lines as tall as
    // tallest or its own largest size. Two ends at a line of 17 add 34.
    const double line = lineHeightOf(std::max(tallest, largest));
    return {double(ends) * line, width * line, largest};
}

namespace {

// The estimate kept with a document.
class HeightKeeper : public QObject {
public:
    explicit HeightKeeper(QTextDocument *doc) : QObject(doc) {}
    std::optional<KeptHeight> kept;
};

// nullptr when nothing was ever kept with this document.
HeightKeeper *keeperOf(const QTextDocument &doc)
{
    for (QObject *child : doc.children()) {
        if (auto *keeper = dynamic_cast<HeightKeeper *>(child)) return keeper;
    }
    return nullptr;
}

}  // namespace

void keepHeight(QTextDocument &doc, const std::optional<KeptHeight> &kept)
{
    HeightKeeper *keeper = keeperOf(doc);
    // The first keepHeight makes the keeper a child of the document, so it goes when the document
    // does.
    if (!keeper) keeper = new HeightKeeper(&doc);
    keeper->kept = kept;
}

std::optional<KeptHeight> keptHeight(const QTextDocument &doc)
{
    const HeightKeeper *keeper = keeperOf(doc);
    return keeper ? keeper->kept : std::nullopt;
}

double screenPixelsPerPoint()
{
    // Without a QGuiApplication there is no screen, and 96 dots an inch give 96 / 72 ≈ 1.33 pixels
    // a point.
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
}

FittingSize largestSizeFitting(const RichFragment &fragment, double defaultPoints, double largestDrawn,
                               double pixelsPerPoint)
{
    const auto fits = [&](double largest) {
        return drawnHeightOf(fragment, defaultPoints, largest).fits(kNarrowestWrap, pixelsPerPoint);
    };
    double largest = largestDrawn;
    // Binary search in half points. high never fits and low is taken as fitting without a test, so
    // the result is one point at the least. If 30 fits and 30.5 does not, the search ends at low
    // 60, high 61 and gives 30.
    if (!fits(largest)) {
        // In half points, as RTF counts sizes; one point at the least.
        int low = 2, high = int(largestDrawn * 2);
        while (low + 1 < high) {
            const int middle = (low + high) / 2;
            (fits(middle / 2.0) ? low : high) = middle;
        }
        largest = low / 2.0;
    }
    // The estimate is recomputed at the chosen size.
    return {largest, drawnHeightOf(fragment, defaultPoints, largest)};
}

}  // namespace richtext
