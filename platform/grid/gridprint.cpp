// Printing a grid on a printer, and the print action of a window.

#include "platform/grid/gridprint.h"

#include "platform/grid/internal/printpage.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <algorithm>

namespace grid {

namespace {

QSizeF printableSize(QPrinter &printer) {
    return printer.pageLayout().paintRectPixels(printer.resolution()).size();
}

}  // namespace

void applyPrintSettings(const GridModel &grid, QPrinter &printer) {
    const PrintSettings &settings = grid.printSettings();
    printer.setPageOrientation(settings.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    const auto points = [](int32_t twips) { return std::max(0, twips) / 20.0; };
    printer.setPageMargins(QMarginsF(points(settings.marginLeftTwips), points(settings.marginTopTwips),
                                     points(settings.marginRightTwips), points(settings.marginBottomTwips)),
                           QPageLayout::Point);
    if (!settings.jobName.isEmpty()) printer.setDocName(settings.jobName);
}

int pageCount(const GridModel &grid, QPrinter &printer) {
    return PrintLayout(grid, printer, printableSize(printer)).pageCount();
}

int printGrid(const GridModel &grid, QPrinter &printer, const PageCallback &beforePage) {
    const PrintSettings &settings = grid.printSettings();
    const PrintLayout layout(grid, printer, printableSize(printer));
    const int count = layout.pageCount();
    int first = settings.pageFrom > 0 ? settings.pageFrom : 1;
    int last = settings.pageTo > 0 ? std::min(settings.pageTo, count) : count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        if (printer.toPage() > 0) last = std::min(last, printer.toPage());
    }
    if (first > last) return 0;
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        if (beforePage && !beforePage(page, count)) break;
        if (printed > 0 && !printer.newPage()) break;
        layout.paintPage(painter, page);
        ++printed;
    }
    painter.end();
    return printed;
}

bool printGridInteractive(const GridModel &grid, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrintSettings(grid, printer);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    const PrintSettings &settings = grid.printSettings();
    QProgressDialog progress(parent);
    progress.setWindowTitle(settings.jobName);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    bool stopped = false;
    const int printed = printGrid(grid, printer, [&](int page, int count) {
        progress.setMaximum(count);
        progress.setValue(page - 1);
        QCoreApplication::processEvents();
        if (!progress.wasCanceled()) return true;
        if (settings.abortPrompt.isEmpty() ||
            QMessageBox::question(parent, settings.jobName, settings.abortPrompt, QMessageBox::Yes | QMessageBox::No) ==
                QMessageBox::Yes) {
            stopped = true;
            return false;
        }
        progress.reset();
        return true;
    });
    if (stopped) printer.abort();
    return printed > 0 && !stopped;
}

}  // namespace grid
