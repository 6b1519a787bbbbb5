#pragma once
// Inside the .xls reader: how a stored value becomes the text a cell displays, the scan of the records
// FreeXL passes over (formula results, booleans and error values), and the check of the records FreeXL
// would go wrong on.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace excel::detail {

// A number as a cell in the General format shows it, within what a text can say exactly: a whole
// number in plain digits, any other in its shortest round-trip form.
QString numberText(double value);

// FreeXL gives dates as "YYYY-MM-DD", times as "HH:MM:SS" and both as "YYYY-MM-DD HH:MM:SS"; the sheet
// shows yyyy/m/d, h:mm:ss and yyyy/m/d h:mm. A text of none of these forms is returned unchanged.
QString dateText(const QString &isoText);
QString timeText(const QString &isoText);
QString dateTimeText(const QString &isoText);

// The text of a BIFF error code ("#DIV/0!"); "#N/A" for a code the format does not define.
QString errorText(uint8_t code);

// Cells of the first worksheet that hold a formula (their cached result) or a boolean or error value,
// keyed by (row << 9) | col with rows and columns from 1, read straight from the book's workbook stream.
// A malformed stream gives what was read before the fault.
QHash<quint32, QString> scanResultCells(const QByteArray &workbook);

// The first record of the workbook stream that FreeXL would go wrong on, described for the log:
// a sheet name, number format, text cell or shared string whose declared length its record cannot
// hold, a second DIMENSION record for a sheet, a cell outside its sheet's DIMENSION or given twice.
// Nothing when FreeXL may read the stream (it still refuses some books itself).
std::optional<QString> recordFault(const QByteArray &workbook);

// Whether the book's globals hold a FILEPASS record: its records after it are encrypted, and neither
// the check above nor FreeXL can read them.
bool hasPassword(const QByteArray &workbook);

}  // namespace excel::detail
