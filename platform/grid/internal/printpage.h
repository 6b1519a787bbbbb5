#pragma once
// The layout of a grid's printout on one paged device, and the drawing of its pages.

#include "platform/grid/gridmodel.h"

#include <QFont>
#include <QRectF>

#include <vector>

class QPainter;
class QPaintDevice;

namespace grid {

class PrintLayout {
public:
    // pageSize: the printable area of a page in device pixels.
    PrintLayout(const GridModel &grid, const QPaintDevice &device, QSizeF pageSize);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Draws page (counted from 1) with its origin at the top left of the printable area.
    void paintPage(QPainter &painter, int page) const;

private:
    struct Page {
        int firstRow = 1, lastRow = 0;  // grid rows; none when lastRow < firstRow
        std::vector<int> cols;          // grid columns in print order
    };

    QFont runFont(const HeaderRun &run) const;
    double lineHeight(const HeaderLine &line) const;
    double blockHeight(const std::vector<HeaderLine> &lines) const;
    void paintLines(QPainter &painter, const std::vector<HeaderLine> &lines, double top, int page) const;
    void paintRuns(QPainter &painter, const std::vector<HeaderRun> &runs, double x, double baseline, int page,
                   int align) const;
    double runsWidth(const std::vector<HeaderRun> &runs, int page) const;
    double rowHeightPx(int row) const;
    double columnWidthPx(int col) const;
    void paintCell(QPainter &painter, const QRectF &rect, int col, int row) const;
    void paintHeaderCell(QPainter &painter, const QRectF &rect, const QString &text) const;
    void layOut();

    const GridModel &grid_;
    const QPaintDevice &device_;
    QSizeF page_;
    QFont cellFont_;
    double dpiX_, dpiY_;
    double unit_, padX_, padY_, defaultRow_;
    std::vector<HeaderLine> header_, footer_;
    double headerHeight_ = 0, footerHeight_ = 0, tableTop_ = 0, tableBottom_ = 0;
    double rowHeaderWidth_ = 0, captionHeight_ = 0;
    int lastRow_ = 0;
    std::vector<int> printedCols_;
    std::vector<Page> pages_;
};

}  // namespace grid
