// Printing a grid on a printer, and the print action of a window.

#include "platform/grid/gridprint.h"

#include "platform/grid/internal/printpage.h"
#include "platform/host/prompter.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <algorithm>

namespace grid {

namespace {

// The paint rectangle of the page layout (the page inside its margins) in device pixels at the
// printer's resolution; PrintLayout is given this as the room each page has.
QSizeF printableSize(QPrinter &printer) { return printer.pageLayout().paintRectPixels(printer.resolution()).size(); }

}  // namespace

void applyPrintSettings(const GridModel &grid, QPrinter &printer)
{
    const PrintSettings &settings = grid.printSettings();
    printer.setPageOrientation(settings.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    // A point is 20 twips, so 1440 twips give 72 points; a negative margin counts as 0.
    const auto points = [](int32_t twips) { return std::max(0, twips) / 20.0; };
    printer.setPageMargins(QMarginsF(points(settings.marginLeftTwips), points(settings.marginTopTwips),
                                     points(settings.marginRightTwips), points(settings.marginBottomTwips)),
                           QPageLayout::Point);
    // An empty job name leaves the printer's document name as it was.
    if (!settings.jobName.isEmpty()) printer.setDocName(settings.jobName);
}

int pageCount(const GridModel &grid, QPrinter &printer)
{
    // Builds the whole layout each time it is called; nothing is kept between calls.
    return PrintLayout(grid, printer, printableSize(printer)).pageCount();
}

int printGrid(const GridModel &grid, QPrinter &printer, const PageCallback &beforePage)
{
    const PrintSettings &settings = grid.printSettings();
    const PrintLayout layout(grid, printer, printableSize(printer));
    const int count = layout.pageCount();
    // A pageFrom or pageTo of 0 or less leaves that end open, and pageTo is cut to the count: with
    // 5 pages, pageFrom 0 and pageTo 9 give pages 1 to 5.
    int first = settings.pageFrom > 0 ? settings.pageFrom : 1;
    int last = settings.pageTo > 0 ? std::min(settings.pageTo, count) : count;
    // The printer's range can only narrow the settings' range: settings 1..5 with printer pages
    // 3..4 give 3..4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        if (printer.toPage() > 0) last = std::min(last, printer.toPage());
    }
    // An empty range, such as pageFrom 7 on a 5-page grid, returns before the painter starts, so
    // no job is begun.
    if (first > last) return 0;
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        // The callback is asked before newPage, so a stop leaves no empty page at the end.
        if (beforePage && !beforePage(page, count)) break;
        // Starting the painter opens the first page; newPage is only needed between pages.
        if (printed > 0 && !printer.newPage()) break;
        layout.paintPage(painter, page);
        ++printed;
    }
    painter.end();
    return printed;
}

bool printGridStoppable(const GridModel &grid, QPrinter &printer, host::Prompter &prompter,
                        const StopRequest &stopRequested)
{
    const PrintSettings &settings = grid.printSettings();
    bool stopped = false;
    const int printed = printGrid(grid, printer, [&](int page, int count) {
        if (!stopRequested(page, count)) return true;
        const host::Message question{settings.abortPrompt, settings.jobName, host::Icon::Question,
                                     host::Buttons::YesNo};
        // With no abort prompt set, a stop request ends the run without asking.
        if (settings.abortPrompt.isEmpty() || prompter.ask(question) == host::Answer::Yes) {
            stopped = true;
            return false;
        }
        return true;
    });
    if (stopped) printer.abort();
    // A range that printed no page also gives false, even when nothing was stopped.
    return printed > 0 && !stopped;
}

bool printGridInteractive(const GridModel &grid, host::Prompter &prompter, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    applyPrintSettings(grid, printer);
    // The dialog is shown only when the system has no default printer; otherwise the job goes
    // straight to the default printer, with the settings applied above.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    QProgressDialog progress(parent);
    progress.setWindowTitle(grid.printSettings().jobName);
    progress.setWindowModality(Qt::WindowModal);
    // The box appears only once the run has lasted half a second.
    progress.setMinimumDuration(500);
    return printGridStoppable(grid, printer, prompter, [&](int page, int count) {
        progress.setMaximum(count);
        // The value is the number of pages done before this one.
        progress.setValue(page - 1);
        // Lets a click on the cancel button reach the box while the run holds the thread.
        QCoreApplication::processEvents();
        if (!progress.wasCanceled()) return false;
        // A declined stop carries on with the box ready to be cancelled again.
        progress.reset();
        return true;
    });
}

}  // namespace grid
