// The walk of a workbook stream before FreeXL reads it: which records FreeXL would go wrong on.

#include "platform/excel/tests/bookbuilder.h"
#include "platform/excel/xlsbook_p.h"

#include <gtest/gtest.h>

namespace {

using namespace booktest;

// The SST data holds the string count twice, then the strings; the walk reads the count at data
// offset 4, the second copy.
QByteArray sst(quint32 count, const QByteArray &strings) { return record(kSst, le32(count) + le32(count) + strings); }
// A BIFF8 shared string: its 16-bit character count, then the option byte and characters that
// text8 writes.
QByteArray string8(const QString &text) { return le16(uint16_t(text.size())) + text8(text); }

// One sheet: A1 the first shared string, A2 a text cell.
const QByteArray kSheet = dimension(true, 2, 1) + labelSst(0, 0, 0) + label8(1, 0, QStringLiteral("b"));

// By default the book's one sheet is kSheet, whose LABELSST refers to shared string 0, so the
// globals given should hold a table with at least one string.
QByteArray book8(const QByteArray &globals, const QByteArray &sheet = kSheet)
{
    return workbook(true, globals, {sheet});
}
QByteArray book5(const QByteArray &sheet) { return workbook(false, {}, {sheet}); }

// The stream with one byte changed: a record's count made larger than the record.
QByteArray withByte(QByteArray stream, qsizetype at, char value)
{
    stream[at] = value;
    return stream;
}

TEST(RecordCheck, FindsTheRecordsFreeXLWouldGoWrongOn)
{
    // One string, "ab", for the shared-string index 0 that each sheet's LABELSST cell uses.
    const QByteArray goodSst = sst(1, string8(QStringLiteral("ab")));
    // The globals' first BOUNDSHEET after BOF (20 bytes) and CODEPAGE (6): its name count at +10.
    const qsizetype sheetNameCount = 26 + goodSst.size() + 10;
    const QByteArray twoSheets = workbook(true, goodSst, {labelSst(0, 0, 0), labelSst(0, 0, 0)});
    // The second sheet's BOF starts this far from the end: its BOF (20), one LABELSST (14) and EOF
    // (4) follow, so left() ends the stream just before it.
    const qsizetype secondSheet =
        twoSheets.size() - (record(kBof, QByteArray(16, '\0')) + labelSst(0, 0, 0) + record(kEof, {})).size();

    struct Case {
        const char *name;
        QByteArray stream;
        bool fault;
    };
    // Split strings: with 4 characters of which 2 are in the SST, the CONTINUE needs 1 + 2 = 3
    // bytes and has 3; with 6 it needs 1 + 4 = 5 and faults. One run after "ab" leaves 4 bytes, 2
    // of them ("rr") carried into the CONTINUE; 100 runs carry 400 bytes past it. A sheet without
    // DIMENSION counted 4 rows by 3 columns is sound alone, but the array goes to the sheet last
    // selected: with a sized second sheet it is allocated twice, with an empty one the first sheet
    // keeps its cell with no array.
    const Case cases[] = {
        {"a sound book", book8(goodSst), false},
        {"a string split over a CONTINUE record",
         book8(record(kSst, le32(1) + le32(1) + le16(4) +
                                QByteArray("\x00"
                                           "ab",
                                           3)) +
               record(kContinue, QByteArray("\x00"
                                            "cd",
                                            3))),
         false},
        {"a split string going on in 16-bit characters",
         book8(record(kSst, le32(1) + le32(1) + le16(3) +
                                QByteArray("\x00"
                                           "a",
                                           2)) +
               record(kContinue, "\x01" + le16(u'語') + le16(u'彙'))),
         false},
        {"the rest of a split string past its CONTINUE record",
         book8(record(kSst, le32(1) + le32(1) + le16(6) +
                                QByteArray("\x00"
                                           "ab",
                                           3)) +
               record(kContinue, QByteArray("\x00"
                                            "cd",
                                            3))),
         true},
        {"a string cut off at the end of the table (FreeXL refuses the index itself)",
         book8(record(kSst, le32(1) + le32(1) + le16(9) +
                                QByteArray("\x00"
                                           "ab",
                                           3))),
         false},
        {"a string's character count cut at the end of the SST record",
         book8(record(kSst, le32(2) + le32(2) + string8(QStringLiteral("ab")) + "\x05") +
               record(kContinue, QByteArray("\x00\x00"
                                            "cdefg",
                                            7))),
         true},
        {"rich-text runs going on at the start of the next record",
         book8(record(kSst, le32(2) + le32(2) + le16(2) + QByteArray("\x08", 1) + le16(1) + "ab" + "rr") +
               record(kContinue, "rr" + string8(QStringLiteral("cd")))),
         false},
        {"rich-text runs carried past the next record",
         book8(record(kSst, le32(2) + le32(2) + le16(2) + QByteArray("\x08", 1) + le16(100) + "ab") +
               record(kContinue, string8(QStringLiteral("cd")))),
         true},
        {"a shared-string table shorter than its header", book8(record(kSst, le32(1))), true},
        {"a text cell whose count runs past it",
         book8(goodSst, dimension(true, 2, 1) + labelSst(0, 0, 0) +
                            record(kLabel, cell(1, 0) + le16(5) + text8(QStringLiteral("ab")))),
         true},
        {"a text cell of 16-bit characters past it",
         book8(goodSst, dimension(true, 2, 1) + labelSst(0, 0, 0) +
                            record(kLabel, cell(1, 0) + le16(2) +
                                               "\x01"
                                               "a")),
         true},
        {"a sheet name past its BOUNDSHEET record", withByte(book8(goodSst), sheetNameCount, 40), true},
        {"a number format", book8(goodSst + record(kFormat, le16(164) + string8(QStringLiteral("yyyy/m/d")))), false},
        {"a number format past its record",
         book8(goodSst + record(kFormat, le16(164) + le16(20) + text8(QStringLiteral("General")))), true},
        {"a second DIMENSION record", book8(goodSst, dimension(true, 2, 1) + kSheet), true},
        {"a cell outside the DIMENSION", book8(goodSst, dimension(true, 1, 1) + labelSst(0, 0, 0) + labelSst(1, 0, 0)),
         true},
        {"a cell given twice", book8(goodSst, kSheet + labelSst(0, 0, 0)), true},
        {"a cell cut short", book8(goodSst, dimension(true, 2, 1) + record(kNumber, cell(0, 0))), true},
        {"as many cell formats as FreeXL holds", book8(goodSst + xf8(0).repeated(8192)), false},
        {"more cell formats than FreeXL holds", book8(goodSst + xf8(0).repeated(8193)), true},
        {"a sheet without DIMENSION, sized by its cells", book8(goodSst, labelSst(0, 0, 0) + labelSst(3, 2, 0)), false},
        {"a second sheet that never starts after one without DIMENSION", twoSheets.left(secondSheet), true},
        {"a sheet without DIMENSION before a sheet with one", workbook(true, goodSst, {labelSst(0, 0, 0), kSheet}),
         true},
        {"a sheet without DIMENSION before an empty sheet, which takes the array",
         workbook(true, goodSst, {label8(0, 0, QStringLiteral("a")), QByteArray()}), true},
        {"a code page text cell", book5(dimension(false, 1, 1) + label5(0, 0, cp932Text(QStringLiteral("用語")))),
         false},
        {"an empty code page text cell", book5(dimension(false, 1, 1) + label5(0, 0, {})), true},
        {"a code page text cell past its record",
         book5(dimension(false, 1, 1) + record(kLabel, cell(0, 0) + le16(9) + "ab")), true},
        {"a code page number format past its record",
         workbook(false, record(kFormat, le16(164) + char(20) + QByteArray("General")), {dimension(false, 1, 1)}),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fault text goes into the failure message, so a case that faults when it should not
        // shows which record was named.
        const std::optional<QString> fault = excel::detail::recordFault(c.stream);
        EXPECT_EQ(fault.has_value(), c.fault) << (fault ? fault->toStdString() : std::string());
    }
}

TEST(RecordCheck, TheFaultNamesTheRecordAndWhereItIs)
{
    // The count says 5 characters while text8 writes only "ab", so this LABEL runs past its
    // record.
    const QByteArray label = record(kLabel, cell(1, 0) + le16(5) + text8(QStringLiteral("ab")));
    const QByteArray stream = book8(sst(1, string8(QStringLiteral("ab"))), dimension(true, 2, 1) + label);
    const std::optional<QString> fault = excel::detail::recordFault(stream);
    ASSERT_TRUE(fault);
    // The sheet ends with this LABEL and its EOF, so the record's header starts this far before
    // the end of the stream.
    const qsizetype at = stream.size() - record(kEof, {}).size() - label.size();
    EXPECT_EQ(*fault, QStringLiteral("the cell at byte %1 of the workbook stream is cut short, outside its sheet, "
                                     "given twice or its text runs past its record")
                          .arg(at));
}

}  // namespace
