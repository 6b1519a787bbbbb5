// The records of the first worksheet that FreeXL passes over: formula results, booleans and error
// values. FreeXL reads a boolean as the number 1 or 0 and skips formulas, so these cells are read here,
// straight from the workbook stream of the compound file, and laid over what FreeXL gave.
//
// Everything here reads untrusted bytes: every offset is checked against the data, every sector chain
// is bounded by the number of sectors the file can hold, and a fault ends the scan with what it had.

#include "platform/excel/xlsbook_p.h"

#include "platform/cp932/cp932.h"

#include <cstring>
#include <optional>
#include <vector>

namespace excel::detail {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;

uint16_t u16(const QByteArray &data, qsizetype at)
{
    return uint16_t(uint8_t(data[at])) | uint16_t(uint8_t(data[at + 1])) << 8;
}

quint32 u32(const QByteArray &data, qsizetype at) { return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16; }

// The compound file: its sectors, allocation tables and the streams named in its directory.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray &file) : file_(file) {}

    bool open()
    {
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file_.size() < 512 || !file_.startsWith(QByteArray(kSignature, 8)))
            return false;
        const uint16_t shift = u16(file_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        sectorSize_ = qsizetype(1) << shift;
        sectorCount_ = (file_.size() - 512 + sectorSize_ - 1) / sectorSize_;
        miniCutoff_ = u32(file_, 0x38);
        // The allocation table's sectors: 109 named in the header, the rest in the DIFAT chain.
        std::vector<quint32> fatSectors;
        const quint32 fatCount = u32(file_, 0x2C);
        if (fatCount > quint32(sectorCount_))
            return false;
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(file_, 0x4C + 4 * i));
        quint32 difat = u32(file_, 0x44);
        for (qsizetype guard = 0; fatSectors.size() < fatCount && difat < kEndOfChain; ++guard) {
            if (guard > sectorCount_ || !sectorInFile(difat))
                return false;
            const qsizetype base = sectorOffset(difat);
            const int perSector = int(sectorSize_ / 4) - 1;
            for (int i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(file_, base + 4 * i));
            difat = u32(file_, base + 4 * perSector);
        }
        for (const quint32 sector : fatSectors) {
            if (!sectorInFile(sector))
                return false;
            const qsizetype base = sectorOffset(sector);
            for (qsizetype i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(u32(file_, base + 4 * i));
        }
        const auto directory = chain(u32(file_, 0x30), fat_, -1);
        if (!directory)
            return false;
        directory_ = *directory;
        if (directory_.size() < 128)
            return false;
        // The mini stream lives in the root entry's chain; its table in its own chain.
        const auto miniFat = chain(u32(file_, 0x3C), fat_, -1);
        if (miniFat)
            for (qsizetype i = 0; i + 4 <= miniFat->size(); i += 4)
                miniFat_.push_back(u32(*miniFat, i));
        const auto ministream = chain(u32(directory_, 0x74), fat_, u32(directory_, 0x78));
        if (ministream)
            miniStream_ = *ministream;
        return true;
    }

    // The stream of that name in the directory, or nothing.
    std::optional<QByteArray> stream(const QString &name) const
    {
        for (qsizetype at = 0; at + 128 <= directory_.size(); at += 128) {
            if (uint8_t(directory_[at + 0x42]) != 2)
                continue;
            const int nameBytes = u16(directory_, at + 0x40);
            if (nameBytes < 2 || nameBytes > 64)
                continue;
            QString entryName;
            for (int i = 0; i + 2 < nameBytes; i += 2)
                entryName += QChar(u16(directory_, at + i));
            if (entryName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32(directory_, at + 0x74);
            const quint32 size = u32(directory_, at + 0x78);
            if (size < miniCutoff_)
                return miniChain(start, size);
            return chain(start, fat_, size);
        }
        return std::nullopt;
    }

private:
    bool sectorInFile(quint32 sector) const { return sector < quint32(sectorCount_); }
    qsizetype sectorOffset(quint32 sector) const { return 512 + qsizetype(sector) * sectorSize_; }

    // The bytes of a chain of regular sectors; size -1 takes the whole chain.
    std::optional<QByteArray> chain(quint32 start, const std::vector<quint32> &table, qint64 size) const
    {
        QByteArray out;
        quint32 sector = start;
        for (qsizetype guard = 0; sector != kEndOfChain; ++guard) {
            if (sector == kFreeSector || guard > sectorCount_ || !sectorInFile(sector) || sector >= table.size())
                return size < 0 && !out.isEmpty() ? std::optional(out) : std::nullopt;
            out += file_.mid(sectorOffset(sector), sectorSize_);
            if (size >= 0 && out.size() >= size)
                break;
            sector = table[sector];
        }
        if (size >= 0) {
            if (out.size() < size)
                return std::nullopt;
            out.truncate(size);
        }
        return out;
    }

    std::optional<QByteArray> miniChain(quint32 start, quint32 size) const
    {
        constexpr qsizetype kMiniSector = 64;
        QByteArray out;
        quint32 sector = start;
        for (qsizetype guard = 0; out.size() < qsizetype(size); ++guard) {
            if (sector >= miniFat_.size() || guard > qsizetype(miniFat_.size()))
                return std::nullopt;
            const qsizetype at = qsizetype(sector) * kMiniSector;
            if (at + kMiniSector > miniStream_.size())
                return std::nullopt;
            out += miniStream_.mid(at, kMiniSector);
            sector = miniFat_[sector];
        }
        out.truncate(size);
        return out;
    }

    const QByteArray &file_;
    qsizetype sectorSize_ = 512, sectorCount_ = 0;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_, miniFat_;
    QByteArray directory_, miniStream_;
};

// One BIFF record.
struct Record {
    uint16_t id = 0;
    QByteArray data;
};

class RecordReader {
public:
    RecordReader(const QByteArray &stream, qsizetype at) : stream_(stream), at_(at) {}
    std::optional<Record> next()
    {
        if (at_ < 0 || at_ + 4 > stream_.size())
            return std::nullopt;
        Record r;
        r.id = u16(stream_, at_);
        const uint16_t length = u16(stream_, at_ + 2);
        if (at_ + 4 + length > stream_.size())
            return std::nullopt;
        r.data = stream_.mid(at_ + 4, length);
        at_ += 4 + length;
        return r;
    }
    // The next record without consuming it.
    std::optional<uint16_t> peekId() const
    {
        if (at_ < 0 || at_ + 4 > stream_.size())
            return std::nullopt;
        return u16(stream_, at_);
    }

private:
    const QByteArray &stream_;
    qsizetype at_;
};

constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kFormula = 0x0006, kString = 0x0207,
                   kBoolErr = 0x0205, kContinue = 0x003C;

// The text of a STRING record and its CONTINUE records. BIFF8 stores 8-bit or 16-bit characters (the
// flag byte may change at each continuation); BIFF5 stores code page bytes.
QString stringRecordText(const Record &record, RecordReader &reader, bool biff8)
{
    if (record.data.size() < 2)
        return {};
    const int count = u16(record.data, 0);
    if (!biff8)
        return QString::fromStdU16String(cp932::toUtf16(std::string_view(record.data.constData() + 2,
                                                                          size_t(qMin<qsizetype>(count, record.data.size() - 2)))));
    QString text;
    QByteArray part = record.data.mid(2);
    while (text.size() < count) {
        if (part.isEmpty())
            break;
        const bool wide = uint8_t(part[0]) & 1;
        qsizetype at = 1;
        while (text.size() < count && at + (wide ? 2 : 1) <= part.size()) {
            text += wide ? QChar(u16(part, at)) : QChar(uint8_t(part[at]));
            at += wide ? 2 : 1;
        }
        if (text.size() >= count || reader.peekId() != kContinue)
            break;
        part = reader.next()->data;
    }
    return text;
}

void scanSheet(const QByteArray &stream, qsizetype offset, bool biff8, QHash<quint32, QString> &cells)
{
    RecordReader reader(stream, offset);
    const auto bof = reader.next();
    if (!bof || (bof->id & 0xFF) != 0x09)
        return;
    std::optional<quint32> pendingString;  // a formula whose text result follows in a STRING record
    while (const auto record = reader.next()) {
        if (record->id == kEof)
            return;
        const QByteArray &d = record->data;
        if (record->id == kBoolErr && d.size() >= 8) {
            const quint32 key = (quint32(u16(d, 0)) + 1) << 9 | (quint32(u16(d, 2)) + 1);
            const uint8_t value = uint8_t(d[6]);
            cells[key] = d[7] ? errorText(value) : QString::fromLatin1(value ? "TRUE" : "FALSE");
        } else if (record->id == kFormula && d.size() >= 14) {
            const quint32 key = (quint32(u16(d, 0)) + 1) << 9 | (quint32(u16(d, 2)) + 1);
            pendingString.reset();
            if (u16(d, 12) != 0xFFFF) {
                double value;
                std::memcpy(&value, d.constData() + 6, sizeof value);
                cells[key] = numberText(value);
                continue;
            }
            switch (uint8_t(d[6])) {
            case 0: pendingString = key; break;
            case 1: cells[key] = QString::fromLatin1(d[8] ? "TRUE" : "FALSE"); break;
            case 2: cells[key] = errorText(uint8_t(d[8])); break;
            default: cells[key] = QString(); break;
            }
        } else if (record->id == kString && pendingString) {
            cells[*pendingString] = stringRecordText(*record, reader, biff8);
            pendingString.reset();
        }
    }
}

}  // namespace

QHash<quint32, QString> scanResultCells(const QByteArray &compoundFile)
{
    QHash<quint32, QString> cells;
    CompoundFile file(compoundFile);
    if (!file.open())
        return cells;
    auto stream = file.stream(QStringLiteral("Workbook"));
    if (!stream)
        stream = file.stream(QStringLiteral("Book"));
    if (!stream)
        return cells;
    RecordReader reader(*stream, 0);
    const auto bof = reader.next();
    if (!bof || (bof->id & 0xFF) != 0x09 || bof->data.size() < 2)
        return cells;
    const bool biff8 = bof->id == kBof && u16(bof->data, 0) == 0x0600;
    while (const auto record = reader.next()) {
        if (record->id == kEof)
            break;
        // The first worksheet (type 0) is the one the reader shows.
        if (record->id == kBoundSheet && record->data.size() >= 6 && uint8_t(record->data[5]) == 0) {
            scanSheet(*stream, qsizetype(u32(record->data, 0)), biff8, cells);
            break;
        }
    }
    return cells;
}

}  // namespace excel::detail
