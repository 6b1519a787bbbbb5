#include "platform/richtext/view/heightguard.h"

#include <QTextDocument>

#include <algorithm>

namespace richtext {

void HeightGuard::reset()
{
    if (const std::optional<KeptHeight> kept = keptHeight(m_doc)) {
        m_height = kept->height;
        m_counted = kept->exact;
    } else {
        count();
    }
}

void HeightGuard::changed(int from, int added)
{
    if (from == 0 && added >= m_doc.characterCount() - 1) {
        reset();
        return;
    }
    if (added <= 0) return;
    m_height += drawnHeightOfInsert(m_doc, from, from + added, m_height.largest);
    m_counted = false;
    keepHeight(m_doc, KeptHeight{m_height, false});
}

double HeightGuard::narrowestWrap(double pixelsPerPoint, double viewWidth, const DrawnHeight &more)
{
    DrawnHeight height = m_height;
    height += more;
    double narrowest = narrowestFor(height, pixelsPerPoint);
    if (narrowest > viewWidth && !m_counted) {
        count();
        height = m_height;
        height += more;
        narrowest = narrowestFor(height, pixelsPerPoint);
    }
    return narrowest;
}

bool HeightGuard::fitsWith(const DrawnHeight &more, double pixelsPerPoint)
{
    const auto fits = [&] {
        DrawnHeight height = m_height;
        height += more;
        return height.at(kWidestWrap / pixelsPerPoint) * pixelsPerPoint <= kMaxDrawnHeight;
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
    keepHeight(m_doc, KeptHeight{m_height, true});
}

}  // namespace richtext
