/*
 * Chooses, for each document, the family and size that each requested font name and size is drawn
 * in, so that at most kMaxDrawnFonts pairs of family and size are ever kept. DrawnFonts is a child
 * object of the QTextDocument: of() finds it or makes it on first use, and clear() resets it when
 * the document is filled anew. drawnFor caps the size at the limit and keeps new pairs while there
 * is room. After that it maps a new pair onto the nearest kept one, and it caches each answer by
 * name and requested size.
 */
#include "platform/richtext/internal/drawnfonts.h"

#include "platform/richtext/docformat.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace richtext {

namespace {

// The kept size nearest to points; of two as near, the smaller. sizes is not empty.
template <typename Ordered, typename KeyOf>
auto nearestIn(const Ordered &sizes, double points, KeyOf key)
{
    // With kept sizes 10 and 12 and points 11, above is 12. The tie 11 − 10 = 1 against 12 − 11 =
    // 1 then goes to below, 10.
    auto above = sizes.lower_bound(points);
    if (above == sizes.end()) return std::prev(above);
    if (above == sizes.begin()) return above;
    const auto below = std::prev(above);
    return points - key(*below) <= key(*above) - points ? below : above;
}

}  // namespace

DrawnFonts::DrawnFonts(QTextDocument *doc) : QObject(doc), m_largest(kMaxDrawnSize) {}

DrawnFonts &DrawnFonts::of(QTextDocument &doc)
{
    // Finds the one DrawnFonts among the document's children by its type; making one only when
    // none exists keeps every caller on the same table.
    for (QObject *child : doc.children()) {
        if (auto *drawn = dynamic_cast<DrawnFonts *>(child)) return *drawn;
    }
    return *new DrawnFonts(&doc);
}

DrawnFont DrawnFonts::drawnFor(const QString &name, double points)
{
    // The cache is keyed by the size asked, not the size drawn, so a repeated request gets the
    // same pair back until clear().
    std::map<double, DrawnFont> &ofName = m_drawn[name];
    if (const auto met = ofName.find(points); met != ofName.end()) return met->second;
    const double size = std::min(points, m_largest);
    std::set<double> &sizes = m_sizesOf[name];
    DrawnFont drawn{name, size};
    if (!sizes.contains(size)) {
        if (m_kept < kMaxDrawnFonts) {
            sizes.insert(size);
            // try_emplace leaves the family that first kept this size in place.
            m_firstFamilyAt.try_emplace(size, name);
            ++m_kept;
        } else {
            drawn = nearestKept(name, size);
        }
    }
    ofName.emplace(points, drawn);
    return drawn;
}

DrawnFont DrawnFonts::nearestKept(const QString &family, double points) const
{
    const auto byKey = [](double size) { return size; };
    const auto byPair = [](const std::pair<const double, QString> &kept) { return kept.first; };
    const auto any = nearestIn(m_firstFamilyAt, points, byPair);
    DrawnFont nearest{any->second, any->first};
    // The name's own kept size wins when it is as near as the nearest over all families. The set
    // may be empty, since drawnFor creates it before anything is kept.
    if (const auto own = m_sizesOf.constFind(family); own != m_sizesOf.cend() && !own->empty()) {
        const double ownSize = *nearestIn(*own, points, byKey);
        if (std::abs(ownSize - points) <= std::abs(nearest.points - points)) nearest = {family, ownSize};
    }
    return nearest;
}

// Only sizes not yet answered feel the new limit, because drawnFor returns cached answers first.
void DrawnFonts::limitSize(double points) { m_largest = std::min(points, kMaxDrawnSize); }

void DrawnFonts::clear()
{
    m_largest = kMaxDrawnSize;
    m_sizesOf.clear();
    m_firstFamilyAt.clear();
    m_kept = 0;
    m_drawn.clear();
}

}  // namespace richtext
