#pragma once
// Inside the box only: the fonts a document's text is drawn in, kept with the document.
//
// Qt builds a font for every family, size and style it draws, and once its font cache holds a few
// hundred it walks all of them for each one it adds: a document of 250 fonts in 64 sizes and four
// styles took minutes to lay out. Text in giant sizes made documents too tall for Qt's layout. So a
// document draws at most kMaxDrawnFonts pairs of family and size, the first it takes after it was last
// filled whole, and no size above kMaxDrawnSize, nor above the smaller limit that a document too tall
// in its own sizes is given (drawnheight.h); text of any further pair is drawn in the nearest kept one,
// in its own bold and italic (a pair is drawn in at most four styles).

#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <set>

class QTextDocument;

namespace richtext {

struct DrawnFont {
    QString family;
    double points = 0;
};

class DrawnFonts : public QObject {
public:
    static DrawnFonts &of(QTextDocument &doc);

    // The family and size that text of the font `name` in `points` is drawn in: the same for the same
    // font and size until the document forgets what it drew.
    DrawnFont drawnFor(const QString &name, double points);
    // No size above points (nor above kMaxDrawnSize) is drawn: set before the document is filled.
    void limitSize(double points);
    // The largest size the document draws text in (0 when it draws only its default font).
    double largestSize() const { return m_firstFamilyAt.empty() ? 0 : m_firstFamilyAt.rbegin()->first; }
    void clear();

private:
    explicit DrawnFonts(QTextDocument *doc);
    // Of the kept pairs, the one nearest in size; of those as near, the one of the family.
    DrawnFont nearestKept(const QString &family, double points) const;

    QHash<QString, std::set<double>> m_sizesOf;  // the kept sizes of each family
    std::map<double, QString> m_firstFamilyAt;   // every kept size, with the first family kept in it
    int m_kept = 0;
    double m_largest;
    // What each font and size met was drawn in, so that equal formats stay equal.
    QHash<QString, std::map<double, DrawnFont>> m_drawn;
};

}  // namespace richtext
