// The compound file of a .xls book, read and written.
//
// The reading takes untrusted bytes: every offset is checked against the data, every sector chain is
// bounded by the number of sectors the file can hold, and a fault gives nothing rather than a guess.

#include "platform/excel/compoundfile.h"

namespace excel::detail {

namespace {

// Special values of sector-table entries; any value below these is a sector number.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr qsizetype kEntrySize = 128;
// 0x4C + 4 * 109 = 0x200, so these entries fill the rest of the 512-byte header.
constexpr int kHeaderFatEntries = 109;
const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Writes in little-endian order; the caller must keep at + 1 inside data.
void put16(QByteArray &data, qsizetype at, uint16_t value)
{
    data[at] = char(value & 0xFF);
    data[at + 1] = char(value >> 8);
}

void put32(QByteArray &data, qsizetype at, quint32 value)
{
    put16(data, at, uint16_t(value & 0xFFFF));
    put16(data, at + 2, uint16_t(value >> 16));
}

// A directory entry of that name and type; the caller fills the links it needs.
QByteArray directoryEntry(const QString &name, uint8_t type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(kEntrySize, '\0');
    for (qsizetype i = 0; i < name.size(); ++i) put16(entry, 2 * i, name[i].unicode());
    put16(entry, 0x40, name.isEmpty() ? 0 : uint16_t(2 * name.size() + 2));  // with the closing zero
    entry[0x42] = char(type);
    entry[0x43] = type ? 1 : 0;  // black in the red-black tree
    put32(entry, 0x44, kNoEntry);
    put32(entry, 0x48, kNoEntry);
    put32(entry, 0x4C, child);
    put32(entry, 0x74, start);
    put32(entry, 0x78, size);
    return entry;
}

}  // namespace

// Little-endian reads with no bounds check; each caller keeps at + 1, or at + 3 for u32, inside
// data.
uint16_t u16(const QByteArray &data, qsizetype at)
{
    return uint16_t(uint8_t(data[at])) | uint16_t(uint8_t(data[at + 1])) << 8;
}

quint32 u32(const QByteArray &data, qsizetype at) { return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16; }

bool CompoundFile::open()
{
    if (file_.size() < 512 || !file_.startsWith(QByteArray(kSignature, 8))) return false;
    // Shift 9 means 512-byte sectors and shift 12 means 4096-byte ones; any other value fails the
    // open.
    const uint16_t shift = u16(file_, 0x1E);
    if (shift != 9 && shift != 12) return false;
    sectorSize_ = qsizetype(1) << shift;
    // Sectors after the 512-byte header, rounded up: 1000 bytes past the header with 512-byte
    // sectors gives 2.
    sectorCount_ = (file_.size() - 512 + sectorSize_ - 1) / sectorSize_;
    miniCutoff_ = u32(file_, 0x38);
    // The allocation table's sectors: 109 named in the header, the rest in the DIFAT chain.
    std::vector<quint32> fatSectors;
    const quint32 fatCount = u32(file_, 0x2C);
    // A table larger than the file can hold is refused before anything is read.
    if (fatCount > quint32(sectorCount_)) return false;
    for (int i = 0; i < kHeaderFatEntries && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(u32(file_, 0x4C + 4 * i));
    quint32 difat = u32(file_, 0x44);
    for (qsizetype guard = 0; fatSectors.size() < fatCount && difat < kEndOfChain; ++guard) {
        // The guard stops a DIFAT chain that loops, since a valid chain cannot be longer than the
        // file has sectors.
        if (guard > sectorCount_ || !sectorWhole(difat)) return false;
        const qsizetype base = sectorOffset(difat);
        // With 512-byte sectors a DIFAT sector holds 127 table sector numbers; its last slot gives
        // the next DIFAT sector.
        const int perSector = int(sectorSize_ / 4) - 1;
        for (int i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(file_, base + 4 * i));
        difat = u32(file_, base + 4 * perSector);
    }
    for (const quint32 sector : fatSectors) {
        if (!sectorWhole(sector)) return false;
        const qsizetype base = sectorOffset(sector);
        // The table is the concatenation of every table sector in order, so entry n is the next
        // sector after sector n.
        for (qsizetype i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(u32(file_, base + 4 * i));
    }
    // Size -1 reads the directory's chain to its end and accepts a chain that breaks once some
    // data has been read.
    const auto directory = chain(u32(file_, 0x30), fat_, -1);
    if (!directory) return false;
    directory_ = *directory;
    if (directory_.size() < kEntrySize) return false;
    // The mini stream lives in the root entry's chain; its table in its own chain.
    const auto miniFat = chain(u32(file_, 0x3C), fat_, -1);
    // A missing mini table does not fail the open; reading a small stream later gives nothing
    // instead.
    if (miniFat)
        for (qsizetype i = 0; i + 4 <= miniFat->size(); i += 4) miniFat_.push_back(u32(*miniFat, i));
    // The root entry is the first directory entry; its start and size locate the mini stream that
    // holds small streams in 64-byte pieces.
    const auto ministream = chain(u32(directory_, 0x74), fat_, u32(directory_, 0x78));
    if (ministream) miniStream_ = *ministream;
    return true;
}

// Only entries of type 2 are matched. The name length includes the closing zero, so a length of 10
// gives four characters, and the comparison ignores case.
qsizetype CompoundFile::entryOf(const QString &name) const
{
    for (qsizetype at = 0; at + kEntrySize <= directory_.size(); at += kEntrySize) {
        if (uint8_t(directory_[at + 0x42]) != 2) continue;
        const int nameBytes = u16(directory_, at + 0x40);
        if (nameBytes < 2 || nameBytes > 64) continue;
        QString entryName;
        for (int i = 0; i + 2 < nameBytes; i += 2) entryName += QChar(u16(directory_, at + i));
        if (entryName.compare(name, Qt::CaseInsensitive) == 0) return at;
    }
    return -1;
}

bool CompoundFile::hasStream(const QString &name) const { return entryOf(name) >= 0; }

std::optional<QByteArray> CompoundFile::stream(const QString &name) const
{
    const qsizetype at = entryOf(name);
    if (at < 0) return std::nullopt;
    const quint32 start = u32(directory_, at + 0x74);
    const quint32 size = u32(directory_, at + 0x78);
    // A stream smaller than the cutoff lives in the mini stream; with a cutoff of 0, as
    // compoundFileOf writes it, every stream comes from regular sectors.
    if (size < miniCutoff_) return miniChain(start, size);
    return chain(start, fat_, size);
}

// Follows sectors through table until the end-of-chain mark. With size >= 0 the result is cut to
// size, or is nullopt when the chain runs short. With size < 0 the whole chain is read, and a
// broken chain still returns what was read so far, as long as that is something.
std::optional<QByteArray> CompoundFile::chain(quint32 start, const std::vector<quint32> &table, qint64 size) const
{
    QByteArray out;
    quint32 sector = start;
    for (qsizetype guard = 0; sector != kEndOfChain; ++guard) {
        // The sector is checked against table before table[sector] is read, and the guard stops a
        // looping chain.
        if (sector == kFreeSector || guard > sectorCount_ || !sectorInFile(sector) || sector >= table.size())
            return size < 0 && !out.isEmpty() ? std::optional(out) : std::nullopt;
        out += file_.mid(sectorOffset(sector), sectorSize_);
        // Size 1000 with 512-byte sectors stops after two sectors, 1024 bytes, which are then cut
        // to 1000.
        if (size >= 0 && out.size() >= size) break;
        sector = table[sector];
    }
    if (size >= 0) {
        if (out.size() < size) return std::nullopt;
        out.truncate(size);
    }
    return out;
}

// Reads 64-byte pieces of the mini stream through the mini table until size bytes are gathered;
// size 0 gives an empty result at once. Any sector outside the mini table or the mini stream gives
// nullopt.
std::optional<QByteArray> CompoundFile::miniChain(quint32 start, quint32 size) const
{
    constexpr qsizetype kMiniSector = 64;
    QByteArray out;
    quint32 sector = start;
    for (qsizetype guard = 0; out.size() < qsizetype(size); ++guard) {
        if (sector >= miniFat_.size() || guard > qsizetype(miniFat_.size())) return std::nullopt;
        const qsizetype at = qsizetype(sector) * kMiniSector;
        if (at + kMiniSector > miniStream_.size()) return std::nullopt;
        out += miniStream_.mid(at, kMiniSector);
        sector = miniFat_[sector];
    }
    out.truncate(size);
    return out;
}

bool hasWorkbookStream(const CompoundFile &file)
{
    return file.hasStream(QStringLiteral("Workbook")) || file.hasStream(QStringLiteral("Book"));
}

std::optional<QByteArray> workbookStream(const CompoundFile &file)
{
    // When both names are present, "Workbook" is the one read.
    if (file.hasStream(QStringLiteral("Workbook"))) return file.stream(QStringLiteral("Workbook"));
    return file.stream(QStringLiteral("Book"));
}

// Wraps a workbook stream in a compound file that has 512-byte sectors and a single stream entry,
// in a form open() can read back.
QByteArray compoundFileOf(const QByteArray &workbook)
{
    constexpr qsizetype kSector = 512;
    constexpr quint32 kPerFatSector = kSector / 4;
    constexpr quint32 kPerDifatSector = kPerFatSector - 1;  // the last names the next DIFAT sector
    // Layout: the stream's sectors, one directory sector, the allocation table, the DIFAT. The table
    // covers its own sectors and the DIFAT's, so its size is found by growing it until it suffices.
    const quint32 streamSectors = quint32((workbook.size() + kSector - 1) / kSector);
    quint32 fatSectors = 0, difatSectors = 0;
    // For 100000 bytes: 196 stream sectors, so total 197 gives 2 table sectors. The next pass has
    // total 199, which still needs 2, so the loop stops. The count only grows, so the loop ends.
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 fat = (total + kPerFatSector - 1) / kPerFatSector;
        const quint32 difat =
            fat > quint32(kHeaderFatEntries) ? (fat - kHeaderFatEntries + kPerDifatSector - 1) / kPerDifatSector : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const quint32 directorySector = streamSectors;
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + fatSectors;

    QByteArray out(512, '\0');
    out.replace(0, 8, QByteArray(kSignature, 8));
    put16(out, 0x18, 0x003E);  // minor version
    put16(out, 0x1A, 3);       // major version: 512-byte sectors
    put16(out, 0x1C, 0xFFFE);  // little-endian
    put16(out, 0x1E, 9);       // sector shift
    put16(out, 0x20, 6);       // mini sector shift
    put32(out, 0x2C, fatSectors);
    put32(out, 0x30, directorySector);
    put32(out, 0x38, 0);  // mini stream cutoff: every stream, however small, is in regular sectors
    put32(out, 0x3C, kEndOfChain);
    put32(out, 0x44, difatSectors ? firstDifat : kEndOfChain);
    put32(out, 0x48, difatSectors);
    // Header slots beyond the table's own sectors are marked free.
    for (int i = 0; i < kHeaderFatEntries; ++i)
        put32(out, 0x4C + 4 * i, quint32(i) < fatSectors ? firstFat + quint32(i) : kFreeSector);

    QByteArray stream = workbook;
    // Pads the stream to whole sectors, so the directory starts exactly at sector streamSectors.
    stream.append(QByteArray(qsizetype(streamSectors) * kSector - workbook.size(), '\0'));
    out += stream;

    QByteArray directory;
    // Four 128-byte entries fill the one directory sector. The root's child 1 is the Workbook
    // entry. The root has no mini stream, so its start is kEndOfChain and its size is 0.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // The stream starts at sector 0; an empty workbook has no sectors and gets kEndOfChain.
    directory += directoryEntry(QStringLiteral("Workbook"), 2, kNoEntry, streamSectors ? 0 : kEndOfChain,
                                quint32(workbook.size()));
    directory += directoryEntry(QString(), 0, kNoEntry, 0, 0);
    directory += directoryEntry(QString(), 0, kNoEntry, 0, 0);
    out += directory;

    // Filled with 0xFF bytes, so every entry not set below reads as kFreeSector.
    QByteArray fat(qsizetype(fatSectors) * kSector, '\xFF');
    // The stream's sectors form one chain, 0 to 1 to 2 and so on, with the last marked as the end.
    for (quint32 i = 0; i < streamSectors; ++i) put32(fat, 4 * i, i + 1 < streamSectors ? i + 1 : kEndOfChain);
    put32(fat, 4 * directorySector, kEndOfChain);
    for (quint32 i = 0; i < fatSectors; ++i) put32(fat, 4 * (firstFat + i), kFatSector);
    for (quint32 i = 0; i < difatSectors; ++i) put32(fat, 4 * (firstDifat + i), kDifatSector);
    out += fat;

    for (quint32 d = 0; d < difatSectors; ++d) {
        QByteArray sector(kSector, '\xFF');
        // Unused slots keep 0xFF, that is kFreeSector; the last slot links to the next DIFAT
        // sector or ends the chain.
        for (quint32 i = 0; i < kPerDifatSector; ++i) {
            const quint32 index = kHeaderFatEntries + d * kPerDifatSector + i;
            if (index < fatSectors) put32(sector, 4 * i, firstFat + index);
        }
        put32(sector, 4 * kPerDifatSector, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
        out += sector;
    }
    return out;
}

// A record is a 2-byte id and a 2-byte length followed by that many bytes: id 0x0809 with length
// 16 gives 16 bytes of data and moves at_ by 20. A record cut short by the end of the stream gives
// nullopt, and at_ is not moved.
std::optional<Record> RecordReader::next()
{
    if (at_ < 0 || at_ + 4 > stream_.size()) return std::nullopt;
    Record r;
    r.offset = at_;
    r.id = u16(stream_, at_);
    const uint16_t length = u16(stream_, at_ + 2);
    if (at_ + 4 + length > stream_.size()) return std::nullopt;
    r.data = stream_.mid(at_ + 4, length);
    at_ += 4 + length;
    return r;
}

// Reads the next record's id without moving at_, so the caller can decide whether to take the
// record with next().
std::optional<uint16_t> RecordReader::peekId() const
{
    if (at_ < 0 || at_ + 4 > stream_.size()) return std::nullopt;
    return u16(stream_, at_);
}

}  // namespace excel::detail
