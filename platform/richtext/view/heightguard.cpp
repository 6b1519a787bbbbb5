#include "platform/richtext/view/heightguard.h"

#include "platform/richtext/docformat.h"

#include <QTextDocument>

#include <algorithm>

namespace richtext {

void HeightGuard::reset()
{
    m_paragraphs = m_doc.blockCount();
    m_stale = false;
    if (const std::optional<KeptHeight> kept = keptHeight(m_doc)) {
        m_height = kept->height;
        m_counted = kept->exact;
    } else {
        count();
    }
}

void HeightGuard::changed(int from, int removed, int added)
{
    if (from == 0 && added >= m_doc.characterCount() - 1) {
        reset();
        return;
    }
    const int paragraphs = m_doc.blockCount();
    const bool formatsOnly = removed == added && paragraphs == m_paragraphs;
    m_paragraphs = paragraphs;
    if (formatsOnly) {
        // A term check changes the formats of a whole document at once: a walk over it each time cost a
        // fifth of the check.
        if (largestDrawnSize(m_doc) > m_height.largest) m_stale = true;
        return;
    }
    if (added <= 0) return;
    m_height += drawnHeightOfInsert(m_doc, from, from + added, m_height.largest);
    m_counted = false;
}

double HeightGuard::narrowestWrap(double pixelsPerPoint, double width, const DrawnHeight &more)
{
    if (m_stale) count();
    DrawnHeight height = m_height;
    height += more;
    double narrowest = narrowestFor(height, pixelsPerPoint);
    if (narrowest > width && !m_counted) {
        count();
        height = m_height;
        height += more;
        narrowest = narrowestFor(height, pixelsPerPoint);
    }
    return narrowest;
}

bool HeightGuard::fitsWith(const DrawnHeight &more, double pixelsPerPoint)
{
    if (m_stale) count();
    const auto fits = [&] {
        DrawnHeight height = m_height;
        height += more;
        return height.fits(kWidestWrap, pixelsPerPoint);
    };
    if (fits()) return true;
    if (m_counted) return false;
    count();
    return fits();
}

double HeightGuard::narrowestFor(const DrawnHeight &height, double pixelsPerPoint) const
{
    // lines + wrapped / (width - largest) <= most, in points.
    const double most = kMaxDrawnHeight / pixelsPerPoint;
    if (height.lines >= most) return kWidestWrap;
    const double width = (height.largest + height.wrapped / (most - height.lines)) * pixelsPerPoint;
    return std::min(width, kWidestWrap);
}

void HeightGuard::count()
{
    m_height = drawnHeightOf(m_doc);
    m_counted = true;
    m_stale = false;
}

HeightGuard::~HeightGuard()
{
    // What was added since the document was filled stays with it, for a view that shows it again.
    keepHeight(m_doc, KeptHeight{m_height, m_counted && !m_stale});
}

}  // namespace richtext
