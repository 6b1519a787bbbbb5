#pragma once
// The first worksheet of a .xls book (BIFF5 or BIFF8), read once into memory: each cell's text as the
// sheet displays it, the used range, cells "written" into an in-memory overlay, and the sheet saved as
// tab-separated code page 932 text. The book itself is never written.
//
// Cell texts: text as stored; a whole number without a decimal point ("42", "-3", "100000000000000000000");
// any other number in its shortest form that reads back to the same value ("3.25", "0.1", "1e+21");
// dates as yyyy/m/d, times of day as h:mm:ss, dates with a time as yyyy/m/d h:mm; a formula as its
// cached result; TRUE and FALSE; error values as the sheet shows them ("#DIV/0!").
//
// Rows and columns count from 1 (row 1 is the sheet's first row, column 1 is column A), whatever part of
// the sheet holds data.

#include <QHash>
#include <QString>

#include <cstdint>

namespace excel {

enum class BookError {
    None,
    CannotRead,  // missing or unreadable
    NotABook,    // not a .xls book at all (another kind of file, or a newer .xlsx renamed)
    Protected,   // encrypted with a password
    NoSheet,     // a book without a worksheet
    Damaged      // recognised but inconsistent or cut off
};

struct BookResult {
    BookError error = BookError::None;
    QString detail;  // for logs and tests; callers show their own message
    explicit operator bool() const { return error == BookError::None; }
};

// Save errors of the tab text.
enum class SaveError { None, CannotWrite };

class FirstSheet {
public:
    // Reads the first worksheet of the book at path. On failure the sheet is left empty.
    BookResult load(const QString &path);

    // The last row and column that hold a cell with a text (overlay included); 0 for an empty sheet.
    int32_t lastRow() const;
    int32_t lastCol() const;
    // The first row and column that hold a text; 0 for an empty sheet. The used range runs from
    // (firstCol, firstRow) to (lastCol, lastRow).
    int32_t firstRow() const;
    int32_t firstCol() const;
    // Rows of the used range; 0 for an empty sheet.
    int32_t usedRowCount() const;

    // The displayed text of a cell; "" for an empty cell or one outside the sheet.
    QString text(int32_t row, int32_t col) const;
    // Writes text into the overlay (an empty text empties the cell). Rows and columns below 1 or beyond
    // what a .xls sheet holds (65536 rows, 256 columns) are refused.
    bool setText(int32_t row, int32_t col, const QString &text);

    // Writes rows 1 to lastRow and columns 1 to lastCol as code page 932 text: cells separated by TAB,
    // lines ended by CR LF, so that line n of the file is sheet row n. A TAB, CR or LF inside a cell
    // becomes a blank; a cell holding a double quote is enclosed in double quotes with its inner quotes
    // doubled; a character code page 932 lacks becomes "?". The file is written to a temporary file
    // and renamed over path, so a failed save keeps the old file.
    SaveError saveTabText(const QString &path) const;
    // The same text in memory; with rows, only the sheet's rows 1 to rows.
    QByteArray tabText(int32_t rows = kMaxRows) const;

    static constexpr int32_t kMaxRows = 65536;
    static constexpr int32_t kMaxCols = 256;

private:
    static quint32 key(int32_t row, int32_t col) { return (quint32(row) << 9) | quint32(col); }
    // The range follows each added cell at once; a removed cell makes it be counted again when asked.
    void extendRange(int32_t row, int32_t col) const;
    void recomputeRange() const;

    QHash<quint32, QString> cells_;
    mutable int32_t firstRow_ = 0, firstCol_ = 0, lastRow_ = 0, lastCol_ = 0;
    mutable bool rangeStale_ = false;
};

}  // namespace excel
