#pragma once
// Printing a grid: its pages drawn as text and lines (never as a picture, so a PDF of it holds the text)
// with the header and footer codes, margins, orientation, extent and page range of its print settings.
// Pages run down the rows first, then across to the next group of columns; captions and row numbers
// repeat on every page.

#include "platform/grid/gridmodel.h"

#include <functional>

class QPrinter;
class QWidget;

namespace host {
class Prompter;
}

namespace grid {

// Sets the orientation, margins and job name of printer from the grid's print settings.
void applyPrintSettings(const GridModel &grid, QPrinter &printer);

// Pages the grid takes on printer, before any page range is applied.
int pageCount(const GridModel &grid, QPrinter &printer);

// Called before each page with its number and the page count; false stops the printout.
using PageCallback = std::function<bool(int page, int pageCount)>;

// Draws the pages within the page range of the settings (and of the printer, when one is chosen there)
// on printer, which the caller has set up (see applyPrintSettings). Returns the number of pages drawn;
// 0 when the printer could not be started.
int printGrid(const GridModel &grid, QPrinter &printer, const PageCallback &beforePage = {});

// Asked before each page with its number and the page count: whether the user has asked to stop.
using StopRequest = std::function<bool(int page, int pageCount)>;

// printGrid with a way to stop: when stopRequested answers true, prompter asks the settings' abort
// prompt (title the job name, Yes/No); Yes, or no abort prompt at all, ends the run and aborts the
// printer's job, No goes on. True when pages were printed and the run was not stopped.
bool printGridStoppable(const GridModel &grid, QPrinter &printer, host::Prompter &prompter,
                        const StopRequest &stopRequested);

// The print action of a window: prints to the system's default printer, or, when the system has none,
// to the printer or PDF file the user picks. While it prints, a progress box offers to stop, as
// printGridStoppable. False when nothing was printed or the user stopped.
bool printGridInteractive(const GridModel &grid, host::Prompter &prompter, QWidget *parent);

}  // namespace grid
