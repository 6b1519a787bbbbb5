#pragma once
// Inside the .xls reader: the compound file that holds a book's workbook stream, read with every
// offset checked, and the BIFF records of that stream. Also writes the smallest compound file that
// holds one workbook stream, the copy FreeXL is given to read.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace excel::detail {

// Little-endian fields; the caller checks that at + 2 (at + 4) is within data.
uint16_t u16(const QByteArray &data, qsizetype at);
quint32 u32(const QByteArray &data, qsizetype at);

// The compound file: its sectors, allocation tables and the streams named in its directory. Every
// sector chain is bounded by the number of sectors the file can hold.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray &file) : file_(file) {}

    // Reads the header, the allocation tables and the directory; false for a file that is not a
    // compound file or whose tables lie outside it.
    bool open();
    // Whether the directory names a stream of that name (case-insensitive).
    bool hasStream(const QString &name) const;
    // The stream of that name, or nothing when it is missing or its chain is cut off.
    std::optional<QByteArray> stream(const QString &name) const;

private:
    // A stream's last sector may be cut short at the end of the file; a table's sector may not.
    bool sectorInFile(quint32 sector) const { return sector < quint32(sectorCount_); }
    bool sectorWhole(quint32 sector) const
    {
        return sectorInFile(sector) && sectorOffset(sector) + sectorSize_ <= file_.size();
    }
    qsizetype sectorOffset(quint32 sector) const { return 512 + qsizetype(sector) * sectorSize_; }
    // The directory entry of a stream, as its offset in the directory; -1 when there is none.
    qsizetype entryOf(const QString &name) const;
    // The bytes of a chain of regular sectors; size -1 takes the whole chain.
    std::optional<QByteArray> chain(quint32 start, const std::vector<quint32> &table, qint64 size) const;
    std::optional<QByteArray> miniChain(quint32 start, quint32 size) const;

    const QByteArray &file_;
    qsizetype sectorSize_ = 512, sectorCount_ = 0;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_, miniFat_;
    QByteArray directory_, miniStream_;
};

// The workbook stream of a book: "Workbook" (BIFF8) or "Book" (BIFF5).
bool hasWorkbookStream(const CompoundFile &file);
std::optional<QByteArray> workbookStream(const CompoundFile &file);

// A compound file of 512-byte sectors whose directory holds the root and one stream named
// "Workbook" with these bytes, in regular sectors whatever its size (the header says so with a mini
// stream cutoff of 0).
QByteArray compoundFileOf(const QByteArray &workbook);

// One BIFF record: its id and its data.
struct Record {
    uint16_t id = 0;
    QByteArray data;
    qsizetype offset = 0;  // of the record's header in the stream
};

class RecordReader {
public:
    RecordReader(const QByteArray &stream, qsizetype at) : stream_(stream), at_(at) {}
    // The next record; nothing at the end of the stream or when the record runs past it.
    std::optional<Record> next();
    // The id of the next record without consuming it.
    std::optional<uint16_t> peekId() const;

private:
    const QByteArray &stream_;
    qsizetype at_;
};

}  // namespace excel::detail
