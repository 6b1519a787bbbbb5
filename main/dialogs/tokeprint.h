#pragma once
// The printouts of the two statistics windows: one page whose header holds the figures, above two
// boxes for acceptance seals. The header is a fixed template in the grid's header codes with one "?"
// per figure; the figures go in by position with Prn_FillTemplate, so a "?" or a header code typed into
// a name box prints as it stands and never takes another figure's place.

#include "platform/grid/gridmodel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace toke {

// The header template of the term-check statistics for the document language: "英語" takes the English
// title, "日本語" the Japanese one, any other language gives "" (the page prints without header).
// Slots in order: date, time, use mode, document file, dictionary file, Ａ to Ｆ.
QString termCheckTemplate(const QString &gstrJE);
// The same for the translation statistics. Slots: date, time, translated-word mode, document file,
// dictionary file, Ａ to Ｄ.
QString translationTemplate(const QString &gstrJE);

// "2024年03月05日" and "9:07 AM": the date and time the printouts show, independent of the locale.
QString dateText(const QDate &date);
QString timeText(const QTime &time);

// The use mode of the term-check printout: gstrJE, two blanks, then gstrZenHan for "日本語" and
// gstrHitModeE for any other language.
QString useModeText(const QString &gstrJE, const QString &gstrZenHan, const QString &gstrHitModeE);

// Makes grid the hidden print grid of both windows: two columns and two rows, "検収印２" and "検収印１" in
// row 1, row 2 empty and tall, so the page shows two boxes for seals; print job "印刷ジョブ", stop
// question "印刷を中止しますか?", no captions and no row numbers.
void setUpSealGrid(grid::GridModel &grid);

// Chooses and sets up the printer for one printout; false when the user cancelled. The program's
// choice shows the print dialog; tests point the printer at a PDF file.
using PrinterChoice = std::function<bool(QPrinter &printer)>;
PrinterChoice printDialogChoice(QWidget *parent);

enum class PrintOutcome { Printed, Failed, Cancelled };
// Prints grid (its header set) on the printer that choose sets up: Cancelled when the user cancelled
// the choice, Failed when no page could be printed.
PrintOutcome printSealGrid(const grid::GridModel &grid, const PrinterChoice &choose);

}  // namespace toke
