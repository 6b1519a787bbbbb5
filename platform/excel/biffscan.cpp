// The records of the first worksheet that FreeXL passes over: formula results, booleans and error
// values. FreeXL reads a boolean as the number 1 or 0 and skips formulas, so these cells are read here,
// straight from the workbook stream of the compound file, and laid over what FreeXL gave.
//
// Everything here reads untrusted bytes: every offset is checked against the data, and a fault ends
// the scan with what it had.

#include "platform/excel/compoundfile.h"
#include "platform/excel/xlsbook_p.h"

#include "platform/cp932/cp932.h"

#include <cstring>
#include <optional>

namespace excel::detail {

namespace {

constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kFormula = 0x0006, kString = 0x0207,
                   kBoolErr = 0x0205, kContinue = 0x003C;

// The text of a STRING record and its CONTINUE records. BIFF8 stores 8-bit or 16-bit characters (the
// flag byte may change at each continuation); BIFF5 stores code page bytes.
QString stringRecordText(const Record &record, RecordReader &reader, bool biff8)
{
    if (record.data.size() < 2) return {};
    const int count = u16(record.data, 0);
    if (!biff8)
        return QString::fromStdU16String(cp932::toUtf16(
            std::string_view(record.data.constData() + 2, size_t(qMin<qsizetype>(count, record.data.size() - 2)))));
    QString text;
    QByteArray part = record.data.mid(2);
    while (text.size() < count) {
        if (part.isEmpty()) break;
        const bool wide = uint8_t(part[0]) & 1;
        qsizetype at = 1;
        while (text.size() < count && at + (wide ? 2 : 1) <= part.size()) {
            text += wide ? QChar(u16(part, at)) : QChar(uint8_t(part[at]));
            at += wide ? 2 : 1;
        }
        if (text.size() >= count || reader.peekId() != kContinue) break;
        part = reader.next()->data;
    }
    return text;
}

void scanSheet(const QByteArray &stream, qsizetype offset, bool biff8, QHash<quint32, QString> &cells)
{
    RecordReader reader(stream, offset);
    const auto bof = reader.next();
    if (!bof || (bof->id & 0xFF) != 0x09) return;
    std::optional<quint32> pendingString;  // a formula whose text result follows in a STRING record
    while (const auto record = reader.next()) {
        if (record->id == kEof) return;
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

QHash<quint32, QString> scanResultCells(const QByteArray &workbook)
{
    QHash<quint32, QString> cells;
    RecordReader reader(workbook, 0);
    const auto bof = reader.next();
    if (!bof || (bof->id & 0xFF) != 0x09 || bof->data.size() < 2) return cells;
    const bool biff8 = bof->id == kBof && u16(bof->data, 0) == 0x0600;
    while (const auto record = reader.next()) {
        if (record->id == kEof) break;
        // The first worksheet (type 0) is the one the reader shows.
        if (record->id == kBoundSheet && record->data.size() >= 6 && uint8_t(record->data[5]) == 0) {
            scanSheet(workbook, qsizetype(u32(record->data, 0)), biff8, cells);
            break;
        }
    }
    return cells;
}

}  // namespace excel::detail
