#pragma once
// Small BIFF5 and BIFF8 workbook streams built record by record, for books a test needs in a shape no
// fixture has: a shared-string table over CONTINUE records, a code page 932 book, a damaged record.

#include "platform/cp932/cp932.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

namespace booktest {

inline QByteArray le16(uint16_t value) { return QByteArray(1, char(value & 0xFF)) + char(value >> 8); }
inline QByteArray le32(quint32 value) { return le16(uint16_t(value & 0xFFFF)) + le16(uint16_t(value >> 16)); }

constexpr uint16_t kXf = 0x00E0, kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kBoundSheet = 0x0085, kSst = 0x00FC,
                   kContinue = 0x003C, kDimension = 0x0200, kLabel = 0x0204, kLabelSst = 0x00FD, kNumber = 0x0203,
                   kFormat = 0x041E;

inline QByteArray record(uint16_t id, const QByteArray &data) { return le16(id) + le16(uint16_t(data.size())) + data; }

// A BIFF8 text: 16-bit characters when any is beyond Latin-1, else 8-bit, after its option byte.
inline QByteArray text8(const QString &text)
{
    bool wide = false;
    for (const QChar ch : text) wide = wide || ch.unicode() > 0xFF;
    QByteArray out(1, wide ? '\x01' : '\x00');
    for (const QChar ch : text) out += wide ? le16(ch.unicode()) : QByteArray(1, char(ch.unicode()));
    return out;
}

inline QByteArray cp932Text(const QString &text)
{
    return QByteArray::fromStdString(cp932::fromUtf16(text.toStdU16String()));
}

// A book's workbook stream: the globals (BOF, CODEPAGE, the records given, a BOUNDSHEET per sheet,
// EOF), then each worksheet's records between its BOF and EOF. BIFF8 books are UTF-16, BIFF5 books
// code page 932.
inline QByteArray workbook(bool biff8, const QByteArray &globals, const std::vector<QByteArray> &sheets)
{
    const auto bof = [&](uint16_t type) {
        QByteArray data = le16(biff8 ? 0x0600 : 0x0500) + le16(type) + le16(0x0DBB) + le16(0x07CC);
        if (biff8) data += le32(0) + le32(6);
        return record(kBof, data);
    };
    const auto boundSheet = [&](quint32 offset, int index) {
        const QByteArray name = "Sheet" + QByteArray::number(index + 1);
        QByteArray data = le32(offset) + QByteArray(2, '\0') + char(name.size());
        if (biff8) data += '\0';
        return record(kBoundSheet, data + name);
    };
    QByteArray head = bof(0x0005) + record(kCodePage, le16(biff8 ? 1200 : 932)) + globals;
    qsizetype offset = head.size();
    for (size_t i = 0; i < sheets.size(); ++i) offset += boundSheet(0, int(i)).size();
    offset += 4;  // EOF
    QByteArray stream = head;
    QByteArray bodies;
    for (size_t i = 0; i < sheets.size(); ++i) {
        stream += boundSheet(quint32(offset + bodies.size()), int(i));
        bodies += bof(0x0010) + sheets[i] + record(kEof, {});
    }
    return stream + record(kEof, {}) + bodies;
}

inline QByteArray dimension(bool biff8, quint32 rows, uint16_t cols)
{
    if (biff8) return record(kDimension, le32(0) + le32(rows) + le16(0) + le16(cols) + le16(0));
    return record(kDimension, le16(0) + le16(uint16_t(rows)) + le16(0) + le16(cols) + le16(0));
}

// A cell's row, column and cell format (its XF record's index).
inline QByteArray cell(uint16_t row, uint16_t col, uint16_t xf = 0) { return le16(row) + le16(col) + le16(xf); }

// A BIFF8 cell format that shows its cell in number format `format` (14 a date, 20 a time, 22 both).
inline QByteArray xf8(uint16_t format) { return record(kXf, le16(0) + le16(format) + QByteArray(16, '\0')); }

inline QByteArray labelSst(uint16_t row, uint16_t col, quint32 index)
{
    return record(kLabelSst, cell(row, col) + le32(index));
}

inline QByteArray label8(uint16_t row, uint16_t col, const QString &text)
{
    return record(kLabel, cell(row, col) + le16(uint16_t(text.size())) + text8(text));
}

inline QByteArray label5(uint16_t row, uint16_t col, const QByteArray &bytes)
{
    return record(kLabel, cell(row, col) + le16(uint16_t(bytes.size())) + bytes);
}

inline QByteArray number(uint16_t row, uint16_t col, double value, uint16_t xf = 0)
{
    QByteArray bits(8, '\0');
    std::memcpy(bits.data(), &value, 8);
    return record(kNumber, cell(row, col, xf) + bits);
}

}  // namespace booktest
