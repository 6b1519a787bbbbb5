#include "platform/richtext/view/pagedlayout.h"

#include "platform/richtext/docformat.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextDocument>

namespace richtext {

void layOutInPages(QTextDocument &doc, qreal width, qreal bottom)
{
    const QSizeF pages(width, kPageHeight);
    if (isModelDocument(doc)) {
        doc.setPageSize(pages);
        return;
    }
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    if (doc.pageSize() != pages) {
        // A view that heard of the new layout's first step would size its scroll bars to it, losing its
        // place further down.
        const QSignalBlocker quiet(layout);
        doc.setPageSize(pages);
        layout->hitTest(QPointF(0, bottom), Qt::FuzzyHit);
    }
    // The view reads the size from the layout itself.
    emit layout->documentSizeChanged(QSizeF());
    emit layout->update();
}

}  // namespace richtext
