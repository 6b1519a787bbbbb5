// The layout of a grid's printout and the drawing of its pages.

#include "platform/grid/internal/printpage.h"

#include "platform/grid/gridview.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// This is the fill for header cells when shading is on.
const QColor kShade(224, 224, 224);

// When printing in monochrome, or when the format sets no colour, the caller's fallback is used.
QColor colorOf(const std::optional<Rgb> &rgb, const QColor &fallback, bool inColour)
{
    if (!inColour || !rgb) return fallback;
    return QColor(rgb->red, rgb->green, rgb->blue);
}

}  // namespace

PrintLayout::PrintLayout(const GridModel &grid, const QPaintDevice &device, QSizeF pageSize)
    : grid_(grid), device_(device), page_(pageSize), cellFont_(resolveFont(grid.fontFamily(), grid.fontSize())),
      dpiX_(device.logicalDpiX()), dpiY_(device.logicalDpiY())
{
    // The metrics are taken against the device, so every size in the layout is in device pixels.
    const QFontMetricsF metrics(cellFont_, &device_);
    // The width of '0' is the unit for column widths: with unit_ 10 and padX_ 4, a width of 8
    // gives 8*10 + 2*4 = 88 pixels.
    unit_ = metrics.horizontalAdvance(QLatin1Char('0'));
    padX_ = unit_ * 0.4;
    padY_ = metrics.lineSpacing() * 0.15;
    defaultRow_ = metrics.lineSpacing() + 2 * padY_;
    header_ = parseHeaderCodes(grid.printSettings().header);
    footer_ = parseHeaderCodes(grid.printSettings().footer);
    // This runs last because the layout needs the metrics and the parsed header and footer lines
    // set above.
    layOut();
}

QFont PrintLayout::runFont(const HeaderRun &run) const
{
    // An empty family falls back to the cell font, and a size of zero or less falls back to the
    // grid's font size.
    QFont font = run.fontFamily.isEmpty() ? cellFont_ : resolveFont(run.fontFamily, grid_.fontSize());
    font.setPointSizeF(run.fontSize > 0 ? run.fontSize : grid_.fontSize());
    font.setBold(run.bold);
    return font;
}

double PrintLayout::lineHeight(const HeaderLine &line) const
{
    double height = 0;
    for (const auto *runs : {&line.left, &line.centre, &line.right})
        for (const HeaderRun &run : *runs)
            height = std::max(height, QFontMetricsF(runFont(run), &device_).lineSpacing());
    // A line with no runs still takes the height of its end style, so blank lines keep their
    // space.
    if (height == 0) height = QFontMetricsF(runFont(line.endStyle), &device_).lineSpacing();
    return height;
}

double PrintLayout::blockHeight(const std::vector<HeaderLine> &lines) const
{
    double height = 0;
    for (const HeaderLine &line : lines) height += lineHeight(line);
    return height;
}

double PrintLayout::rowHeightPx(int row) const
{
    const double points = grid_.rowHeight(row);
    // A negative height stands for the default row. Other heights are in points, so 18 pt at 300
    // dpi gives 18*300/72 = 75 pixels.
    return points < 0 ? defaultRow_ : points * dpiY_ / 72.0;
}

double PrintLayout::columnWidthPx(int col) const { return grid_.columnWidth(col) * unit_ + 2 * padX_; }

void PrintLayout::layOut()
{
    const PrintSettings &settings = grid_.printSettings();
    headerHeight_ = blockHeight(header_);
    footerHeight_ = blockHeight(footer_);
    // A gap of half a default row separates the table from a header or footer, but only when one
    // is present.
    tableTop_ = headerHeight_ + (header_.empty() ? 0 : defaultRow_ * 0.5);
    tableBottom_ = page_.height() - footerHeight_ - (footer_.empty() ? 0 : defaultRow_ * 0.5);

    lastRow_ = grid_.maxRows();
    int lastCol = grid_.maxCols();
    // Only cells with text in visible columns count. The last row is the last such row, and the
    // last column is the highest such column on any row. When no text is found both stay 0 and
    // nothing prints but the page furniture.
    if (settings.extent == PrintExtent::UsedArea) {
        lastRow_ = 0;
        lastCol = 0;
        for (int row = 1; row <= grid_.maxRows(); ++row)
            for (int col = 1; col <= grid_.maxCols(); ++col)
                if (!grid_.isColumnHidden(col) && !grid_.text(col, row).isEmpty()) {
                    lastRow_ = row;
                    lastCol = std::max(lastCol, col);
                }
    }
    for (int col = 1; col <= lastCol; ++col)
        if (!grid_.isColumnHidden(col)) printedCols_.push_back(col);

    captionHeight_ = settings.columnHeaders ? defaultRow_ : 0;
    rowHeaderWidth_ = 0;
    if (settings.rowHeaders) {
        // The row header is as wide as the digits of the highest row number plus one unit: for 250
        // rows, 3 digits give 4 units plus padding. An empty printout is still sized for "1".
        const QString widest = QString::number(std::max(lastRow_, 1));
        rowHeaderWidth_ = (widest.size() + 1) * unit_ + 2 * padX_;
    }

    // Groups of columns that fit across a page; a column wider than the page stands alone.
    std::vector<std::vector<int>> colGroups;
    const double across = page_.width() - rowHeaderWidth_;
    double used = 0;
    for (int col : printedCols_) {
        const double width = columnWidthPx(col);
        // A new group opens only when the column would overflow a group that already holds
        // something. With 1000 pixels across and widths 600 and 500, this gives two groups.
        if (colGroups.empty() || (used + width > across && used > 0)) {
            colGroups.emplace_back();
            used = 0;
        }
        colGroups.back().push_back(col);
        used += width;
    }
    // This keeps at least one page when no column is printed.
    if (colGroups.empty()) colGroups.emplace_back();

    // Groups of rows that fit down a page; a row taller than the page stands alone.
    std::vector<std::pair<int, int>> rowGroups;
    const double down = tableBottom_ - tableTop_ - captionHeight_;
    double filled = 0;
    for (int row = 1; row <= lastRow_; ++row) {
        const double height = rowHeightPx(row);
        if (rowGroups.empty() || (filled + height > down && filled > 0)) {
            // Each group starts as the empty range (row, row - 1), and the line below closes it at
            // the current row.
            rowGroups.emplace_back(row, row - 1);
            filled = 0;
        }
        rowGroups.back().second = row;
        filled += height;
    }
    // The range (1, 0) holds no rows, but its page is still laid out and printed.
    if (rowGroups.empty()) rowGroups.emplace_back(1, 0);

    // Pages run down all row groups of the first column band before moving to the next band.
    for (const auto &cols : colGroups)
        for (const auto &[first, last] : rowGroups) pages_.push_back(Page{first, last, cols});
}

double PrintLayout::runsWidth(const std::vector<HeaderRun> &runs, int page) const
{
    double width = 0;
    for (const HeaderRun &run : runs)
        width +=
            QFontMetricsF(runFont(run), &device_).horizontalAdvance(run.pageNumber ? QString::number(page) : run.text);
    return width;
}

void PrintLayout::paintRuns(QPainter &painter, const std::vector<HeaderRun> &runs, double x, double baseline, int page,
                            int align) const
{
    // The x given is an anchor: with align 0 the runs are centred on it, above 0 they end at it,
    // and below 0 they start at it.
    if (align == 0)
        x -= runsWidth(runs, page) / 2;
    else if (align > 0)
        x -= runsWidth(runs, page);
    for (const HeaderRun &run : runs) {
        const QFont font = runFont(run);
        // A page-number run prints the page number in place of its text, and runsWidth measures it
        // the same way so that alignment matches.
        const QString text = run.pageNumber ? QString::number(page) : run.text;
        painter.setFont(font);
        painter.drawText(QPointF(x, baseline), text);
        x += QFontMetricsF(font, &device_).horizontalAdvance(text);
    }
}

void PrintLayout::paintLines(QPainter &painter, const std::vector<HeaderLine> &lines, double top, int page) const
{
    painter.setPen(Qt::black);
    for (const HeaderLine &line : lines) {
        const double height = lineHeight(line);
        double ascent = 0;
        for (const auto *runs : {&line.left, &line.centre, &line.right})
            for (const HeaderRun &run : *runs)
                ascent = std::max(ascent, QFontMetricsF(runFont(run), &device_).ascent());
        // All three parts of a line share one baseline, set by the tallest ascent among their
        // runs.
        const double baseline = top + ascent;
        paintRuns(painter, line.left, 0, baseline, page, -1);
        paintRuns(painter, line.centre, page_.width() / 2, baseline, page, 0);
        paintRuns(painter, line.right, page_.width(), baseline, page, 1);
        top += height;
    }
}

void PrintLayout::paintHeaderCell(QPainter &painter, const QRectF &rect, const QString &text) const
{
    if (grid_.printSettings().shadeHeaders) painter.fillRect(rect, kShade);
    painter.setPen(Qt::black);
    painter.setFont(cellFont_);
    painter.drawText(rect.adjusted(padX_, padY_, -padX_, -padY_), Qt::AlignCenter, text);
}

void PrintLayout::paintCell(QPainter &painter, const QRectF &rect, int col, int row) const
{
    const CellFormat format = grid_.format(col, row);
    const bool inColour = grid_.printSettings().colour;
    // The background is filled only in colour mode. In monochrome, cells stay unfilled and take
    // black ink.
    if (inColour && format.backColor) painter.fillRect(rect, colorOf(format.backColor, Qt::white, true));
    const QColor ink = colorOf(format.foreColor, Qt::black, inColour);
    // The pen grows with resolution but is never thinner than 1; at 600 dpi it is 600/144, about
    // 4.2 pixels.
    painter.setPen(QPen(ink, std::max(1.0, dpiX_ / 144.0)));
    painter.setFont(cellFont_);
    const QRectF inner = rect.adjusted(padX_, padY_, -padX_, -padY_);
    const QString text = grid_.text(col, row);
    switch (format.type) {
    case CellType::Button: {
        painter.drawRoundedRect(rect.adjusted(padY_, padY_, -padY_, -padY_), padY_, padY_);
        painter.drawText(inner, Qt::AlignCenter, format.buttonCaption);
        break;
    }
    case CellType::CheckBox: {
        // The box is 0.8 of the font ascent, capped by the cell's inner height, and centred in the
        // cell.
        const double side = std::min(QFontMetricsF(cellFont_, &device_).ascent() * 0.8, inner.height());
        const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
        painter.drawRect(box);
        // Only the text "1" draws the tick; any other text leaves the box empty.
        if (text == QLatin1String("1")) {
            const QPolygonF tick{QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                                 QPointF(box.left() + side * 0.42, box.top() + side * 0.78),
                                 QPointF(box.left() + side * 0.82, box.top() + side * 0.25)};
            painter.drawPolyline(tick);
        }
        break;
    }
    case CellType::Integer: painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, text); break;
    default: {
        int flags = Qt::AlignLeft | Qt::AlignVCenter;
        // Multi-line cells wrap at words, and may also break inside a word when it is too long.
        if (format.multiLine) flags |= Qt::TextWordWrap | Qt::TextWrapAnywhere;
        painter.drawText(inner, flags, text);
        break;
    }
    }
}

void PrintLayout::paintPage(QPainter &painter, int pageNumber) const
{
    // Page numbers are 1-based; any number outside the range draws nothing.
    if (pageNumber < 1 || pageNumber > pageCount()) return;
    const Page &page = pages_[pageNumber - 1];
    const PrintSettings &settings = grid_.printSettings();
    painter.save();
    paintLines(painter, header_, 0, pageNumber);
    // The footer is placed so that it ends at the bottom of the page.
    paintLines(painter, footer_, page_.height() - footerHeight_, pageNumber);

    // The table width is summed ahead for the outer border drawn at the end.
    double tableWidth = rowHeaderWidth_;
    for (int col : page.cols) tableWidth += columnWidthPx(col);
    double y = tableTop_;
    const QPen gridPen(Qt::black, std::max(1.0, dpiX_ / 200.0));
    auto cellBorder = [&](const QRectF &rect) {
        if (!settings.gridLines) return;
        painter.setPen(gridPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    };
    if (settings.columnHeaders) {
        double x = 0;
        if (settings.rowHeaders) {
            const QRectF corner(0, y, rowHeaderWidth_, captionHeight_);
            paintHeaderCell(painter, corner, QString());
            cellBorder(corner);
            x = rowHeaderWidth_;
        }
        for (int col : page.cols) {
            const QRectF rect(x, y, columnWidthPx(col), captionHeight_);
            paintHeaderCell(painter, rect, grid_.caption(col));
            cellBorder(rect);
            x += rect.width();
        }
        y += captionHeight_;
    }
    for (int row = page.firstRow; row <= page.lastRow; ++row) {
        const double height = rowHeightPx(row);
        double x = 0;
        if (settings.rowHeaders) {
            const QRectF rect(0, y, rowHeaderWidth_, height);
            paintHeaderCell(painter, rect, QString::number(row));
            cellBorder(rect);
            x = rowHeaderWidth_;
        }
        for (int col : page.cols) {
            const QRectF rect(x, y, columnWidthPx(col), height);
            // The clip is saved and restored around each cell, so text stays inside its cell while
            // the border drawn next is not clipped.
            painter.save();
            painter.setClipRect(rect);
            paintCell(painter, rect, col, row);
            painter.restore();
            cellBorder(rect);
            x += rect.width();
        }
        y += height;
    }
    // The border is drawn only when something took up width and height, so an empty page gets
    // none.
    if (settings.border && tableWidth > 0 && y > tableTop_) {
        painter.setPen(QPen(Qt::black, std::max(1.0, dpiX_ / 72.0)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0, tableTop_, tableWidth, y - tableTop_));
    }
    painter.restore();
}

}  // namespace grid
