// Reading the first worksheet with FreeXL.
//
// FreeXL is never given the book as it came: its reading of a compound file's directory, sector
// chains and mini stream trusts the file (a directory name longer than its entry is read past its
// sector buffer). The workbook stream is taken out of the book here, its records checked, and FreeXL
// reads a compound file written here that holds that stream alone.

#include "platform/excel/xlsbook.h"

#include "platform/excel/compoundfile.h"
#include "platform/excel/xlsbook_p.h"

#include <QFile>

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace excel {

namespace {

// Larger files are no .xls book: the format ends well below this.
constexpr qint64 kMaxBookBytes = qint64(512) << 20;

// Reads the first worksheet of a .xls book into FirstSheet's cells_ hash, with FreeXL seeing only
// a checked workbook stream in a compound file rebuilt in memory. load checks size, signature,
// container, stream, password and record faults in turn. It then opens the MemoryFile copy with
// FreeXL, turns each value into display text with cellText, and lays scanResultCells' results over
// it. FreexlHandle closes FreeXL on every return. The used range is cached: setText widens it at
// once, while load and removals mark it stale for recomputeRange.
class FreexlHandle {
public:
    ~FreexlHandle()
    {
        if (handle) freexl_close(handle);
    }
    const void *handle = nullptr;
};

// A file in memory that FreeXL opens by its name under /proc; nothing is written to disk.
class MemoryFile {
public:
    // A write may take fewer bytes than asked, so the loop goes on from done. A failed write
    // closes the descriptor and sets fd_ to -1, which ends the loop.
    explicit MemoryFile(const QByteArray &bytes) : fd_(memfd_create("book.xls", MFD_CLOEXEC))
    {
        for (qsizetype done = 0; fd_ >= 0 && done < bytes.size();) {
            const ssize_t written = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (written <= 0) {
                ::close(fd_);
                fd_ = -1;
            } else {
                done += written;
            }
        }
    }
    ~MemoryFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // freexl_open takes a file name, so the in-memory file is reached through this process's
    // descriptor entry under /proc.
    QByteArray path() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

private:
    int fd_;
};

BookResult failure(BookError error, const QString &detail) { return {error, detail}; }

BookError errorOfOpen(int status)
{
    switch (status) {
    case FREEXL_FILE_NOT_FOUND: return BookError::CannotRead;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return BookError::NotABook;
    default: return BookError::Damaged;
    }
}

// Any other type, an empty cell among them, gives an empty text, and load stores nothing for it.
// FreeXL's ISO-style dates and times are turned into the sheet's forms.
QString cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return detail::numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE: return detail::dateText(QString::fromUtf8(cell.value.text_value));
    case FREEXL_CELL_DATETIME: return detail::dateTimeText(QString::fromUtf8(cell.value.text_value));
    case FREEXL_CELL_TIME: return detail::timeText(QString::fromUtf8(cell.value.text_value));
    default: return {};
    }
}

}  // namespace

BookResult FirstSheet::load(const QString &path)
{
    // Cleared first, so every failed load below leaves an empty sheet.
    cells_.clear();
    rangeStale_ = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure(BookError::CannotRead, file.errorString());
    // Judged by size before reading, so a file over 512 MiB (512 << 20 bytes) is never read into
    // memory.
    if (file.size() > kMaxBookBytes) return failure(BookError::NotABook, QStringLiteral("too large for a .xls book"));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) return failure(BookError::CannotRead, file.errorString());
    // Every .xls book is a compound file; anything else (an .xlsx, a text) is told apart here.
    if (!bytes.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return failure(BookError::NotABook, QStringLiteral("no compound file"));

    detail::CompoundFile container(bytes);
    if (!container.open())
        return failure(BookError::Damaged, QStringLiteral("the compound file's tables lie outside it"));
    // A sound container without a workbook stream is another kind of compound document; a stream
    // that is there but cut off is Damaged.
    if (!detail::hasWorkbookStream(container))
        return failure(BookError::NotABook, QStringLiteral("no workbook stream"));
    const std::optional<QByteArray> workbook = detail::workbookStream(container);
    if (!workbook) return failure(BookError::Damaged, QStringLiteral("the workbook stream is cut off"));
    // Tested before recordFault, since records after the password record are encrypted and cannot
    // be checked.
    if (detail::hasPassword(*workbook)) return failure(BookError::Protected, QStringLiteral("password"));
    if (const std::optional<QString> fault = detail::recordFault(*workbook)) return failure(BookError::Damaged, *fault);

    const MemoryFile copy(detail::compoundFileOf(*workbook));
    if (!copy.isOpen()) return failure(BookError::CannotRead, QStringLiteral("no memory for the book"));
    // Declared after copy, so the FreeXL handle is closed before the memory file.
    FreexlHandle book;
    const int opened = freexl_open(copy.path().constData(), &book.handle);
    if (opened != FREEXL_OK) return failure(errorOfOpen(opened), QStringLiteral("freexl_open %1").arg(opened));
    // FreeXL reports a record it could not read as success without a handle.
    if (!book.handle) return failure(BookError::Damaged, QStringLiteral("a record FreeXL cannot read"));
    unsigned int info = 0;
    if (freexl_get_info(book.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return failure(BookError::Protected, QStringLiteral("password"));
    if (freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return failure(BookError::NoSheet, QStringLiteral("no worksheet"));
    if (freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK)
        return failure(BookError::NoSheet, QStringLiteral("first worksheet"));
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK)
        return failure(BookError::Damaged, QStringLiteral("dimensions"));
    // A book declaring more rows or columns is read only up to 65536 by 256.
    rows = qMin<unsigned int>(rows, kMaxRows);
    cols = qMin<unsigned short>(cols, kMaxCols);

    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < cols; ++col) {
            FreeXL_CellValue cell;
            // One unreadable cell fails the whole load, and the cells already stored are dropped.
            if (freexl_get_cell_value(book.handle, row, col, &cell) != FREEXL_OK) {
                cells_.clear();
                return failure(BookError::Damaged, QStringLiteral("cell %1,%2").arg(row).arg(col));
            }
            QString text = cellText(cell);
            // FreeXL counts from 0 and the sheet from 1: FreeXL's (0, 0) goes under key(1, 1) = (1
            // << 9) | 1 = 513.
            if (!text.isEmpty()) cells_.insert(key(int32_t(row) + 1, int32_t(col) + 1), std::move(text));
        }
    }
    // Formula results, booleans and error values, which FreeXL skips or reads as numbers.
    const QHash<quint32, QString> results = detail::scanResultCells(*workbook);
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        // An empty scanned text removes FreeXL's value for the cell; any other text replaces it,
        // but only within the sheet limits. For example, key 1538 is row 1538 >> 9 = 3 and column
        // 1538 & 0x1FF = 2.
        if (it.value().isEmpty())
            cells_.remove(it.key());
        else if ((it.key() >> 9) <= quint32(kMaxRows) && (it.key() & 0x1FF) <= quint32(kMaxCols))
            cells_.insert(it.key(), it.value());
    }
    rangeStale_ = true;
    return {};
}

QString FirstSheet::text(int32_t row, int32_t col) const
{
    // The bounds test also keeps keys apart: row 1, column 513 would give (1 << 9) | 513 = 1025,
    // the key of row 2, column 1.
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols) return {};
    return cells_.value(key(row, col));
}

bool FirstSheet::setText(int32_t row, int32_t col, const QString &text)
{
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols) return false;
    if (text.isEmpty()) {
        // A removal can only shrink the range, which cannot be done in place, so the range is
        // marked stale.
        if (cells_.remove(key(row, col))) rangeStale_ = true;
        return true;
    }
    cells_.insert(key(row, col), text);
    // A stale range is recounted on the next query and takes this cell in then.
    if (!rangeStale_) extendRange(row, col);
    return true;
}

int32_t FirstSheet::lastRow() const { return recomputeRange(), lastRow_; }
int32_t FirstSheet::lastCol() const { return recomputeRange(), lastCol_; }
int32_t FirstSheet::firstRow() const { return recomputeRange(), firstRow_; }
int32_t FirstSheet::firstCol() const { return recomputeRange(), firstCol_; }
int32_t FirstSheet::usedRowCount() const { return recomputeRange(), lastRow_ ? lastRow_ - firstRow_ + 1 : 0; }

void FirstSheet::extendRange(int32_t row, int32_t col) const
{
    // Rows start at 1, so lastRow_ 0 marks an empty range, and the first cell sets all four
    // bounds.
    if (lastRow_ == 0) {
        firstRow_ = lastRow_ = row;
        firstCol_ = lastCol_ = col;
        return;
    }
    firstRow_ = qMin(firstRow_, row);
    lastRow_ = qMax(lastRow_, row);
    firstCol_ = qMin(firstCol_, col);
    lastCol_ = qMax(lastCol_, col);
}

void FirstSheet::recomputeRange() const
{
    if (!rangeStale_) return;
    // Cleared before the recount; the order in which the hash yields cells does not change the
    // result.
    rangeStale_ = false;
    firstRow_ = firstCol_ = lastRow_ = lastCol_ = 0;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
        extendRange(int32_t(it.key() >> 9), int32_t(it.key() & 0x1FF));
}

}  // namespace excel
