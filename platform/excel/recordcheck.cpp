// The check of a workbook stream before FreeXL reads it. The records are walked here the way FreeXL
// walks them, and a book is refused where FreeXL would go wrong on it:
// - FreeXL copies and converts each text of a sheet name, number format, text cell and shared string
//   with the length the record declares, without checking that the record holds that many bytes;
// - it keeps a sheet's cells in an array sized by the sheet's DIMENSION record (or, without one, by
//   the cells it saw), and a second DIMENSION, a cell given twice or a cell outside the array loses
//   memory or leaves the array smaller than the sheet it walks when it frees it;
// - it keeps the first 8192 cell formats (XF records) but looks up a cell's format among all of them.
// Where FreeXL refuses a book itself (a text of no characters, an oversized table, an unknown
// shared string), the walk ends without a fault: FreeXL's own refusal follows.

#include "platform/excel/compoundfile.h"
#include "platform/excel/xlsbook_p.h"

#include <QSet>

namespace excel::detail {

namespace {

constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kFilePass = 0x002F, kSst = 0x00FC, kContinue = 0x003C,
                   kBoundSheet = 0x0085, kFormat = 0x041E, kLabel = 0x0204, kDimension = 0x0200, kNumber = 0x0203,
                   kRk = 0x027E, kMulRk = 0x00BD, kBoolErr = 0x0205, kLabelSst = 0x00FD, kXf = 0x00E0;
// FreeXL takes a record longer than its buffer, or a record of id and length zero, for the end of the
// stream.
constexpr qsizetype kMaxRecord = 8224;
// FreeXL refuses a shared-string table of more strings.
constexpr quint32 kMaxSharedStrings = 1024 * 1024;
// FreeXL's table of cell formats: it counts further XF records and then looks a cell's format up past it.
constexpr int kMaxCellFormats = 8192;

// FreeXL refuses a sheet whose cell array would be larger (16 bytes a cell).
constexpr double kMaxCellBytes = 256.0 * 1024 * 1024;
constexpr double kCellBytes = 16;

enum class Walk { Go, Fault, Stop };

// A BIFF8 text's header from its option byte on: where its characters start, whether they are
// 16-bit, and the bytes of rich-text runs and phonetic data that follow them.
struct TextHeader {
    qsizetype chars = 0;
    bool wide = false;
    qint64 trailing = 0;
};

std::optional<TextHeader> textHeader(const QByteArray &data, qsizetype at)
{
    if (at + 1 > data.size()) return std::nullopt;
    const uint8_t options = uint8_t(data[at]);
    TextHeader header;
    header.wide = options & 0x01;
    at += 1;
    if (options & 0x08) {
        if (at + 2 > data.size()) return std::nullopt;
        header.trailing += 4 * qint64(u16(data, at));
        at += 2;
    }
    if (options & 0x04) {
        if (at + 4 > data.size()) return std::nullopt;
        header.trailing += qint64(u32(data, at));
        at += 4;
    }
    header.chars = at;
    return header;
}

// A text of count characters whose option byte is at `at`: past its record or not.
Walk unicodeText(const QByteArray &data, qsizetype at, qint64 count)
{
    const auto header = textHeader(data, at);
    if (!header) return Walk::Fault;
    if (count == 0) return Walk::Stop;
    return header->chars + count * (header->wide ? 2 : 1) > data.size() ? Walk::Fault : Walk::Go;
}

// The shared-string table: the SST record and the CONTINUE records after it. A string's characters
// may go on in the next record, after an option byte of their own; its header may not. The bytes of
// runs and phonetic data that do not fit go on at the start of the next record.
class SharedStrings {
public:
    Walk record(const QByteArray &data)
    {
        qint64 at = 0;
        if (!started_) {
            if (data.size() < 8) return Walk::Fault;
            count_ = u32(data, 4);
            if (count_ > kMaxSharedStrings) return Walk::Stop;
            started_ = true;
            at = 8;
        } else if (pendingChars_ > 0) {
            if (data.isEmpty()) return Walk::Fault;
            const bool wide = uint8_t(data[0]) & 0x01;
            at = 1 + (pendingChars_ - doneChars_) * (wide ? 2 : 1);
            if (at > data.size()) return Walk::Fault;
            // FreeXL drops what of the runs would spill over after a continued string.
            at += pendingTrailing_;
            carry_ = 0;
            pendingChars_ = 0;
            ++index_;
        }
        for (; index_ < count_; ++index_) {
            if (at >= data.size()) return Walk::Go;
            at += carry_;
            carry_ = 0;
            if (at + 2 > data.size()) return Walk::Fault;
            const qint64 chars = u16(data, at);
            const auto header = textHeader(data, at + 2);
            if (!header) return Walk::Fault;
            at = header->chars;
            const qint64 needed = chars * (header->wide ? 2 : 1);
            const qint64 available = data.size() - at;
            if (needed > available) {
                pendingChars_ = chars;
                pendingTrailing_ = header->trailing;
                doneChars_ = header->wide ? available / 2 : available;
                return Walk::Go;
            }
            if (chars == 0) return Walk::Stop;
            at += needed + header->trailing;
            carry_ = at > data.size() ? at - data.size() : 0;
        }
        return Walk::Go;
    }

private:
    bool started_ = false;
    quint32 count_ = 0, index_ = 0;
    qint64 pendingChars_ = 0, doneChars_ = 0, pendingTrailing_ = 0;  // a string that goes on in the next record
    qint64 carry_ = 0;  // bytes of the last string that run into the next record
};

Walk boundSheet(const QByteArray &data, bool biff8)
{
    if (data.size() < (biff8 ? 8 : 7)) return Walk::Fault;
    const qint64 count = uint8_t(data[6]);
    if (count == 0) return Walk::Stop;
    if (!biff8) return 7 + count > data.size() ? Walk::Fault : Walk::Go;
    return 8 + count * ((uint8_t(data[7]) & 0x01) ? 2 : 1) > data.size() ? Walk::Fault : Walk::Go;
}

Walk format(const QByteArray &data, bool biff8)
{
    if (!biff8) return data.size() < 3 || 3 + uint8_t(data[2]) > data.size() ? Walk::Fault : Walk::Go;
    if (data.size() < 4) return Walk::Fault;
    return unicodeText(data, 4, u16(data, 2));
}

Walk label(const QByteArray &data, bool biff8)
{
    if (data.size() < 8) return Walk::Fault;
    const qint64 count = u16(data, 6);
    if (biff8) return unicodeText(data, 8, count);
    // FreeXL converts an empty code page text into a buffer of no bytes and then ends it with a zero.
    return count == 0 || 8 + count > data.size() ? Walk::Fault : Walk::Go;
}


// FreeXL's sheets: the cell array each one has, and the cells given to it.
class Sheets {
public:
    void add(quint32 offset)
    {
        Sheet sheet;
        sheet.offset = offset;
        sheets_.push_back(std::move(sheet));
    }

    // A BOF record after an EOF: the sheet that starts there, if any, takes the cells that follow.
    void select(qsizetype offset)
    {
        active_ = -1;
        for (size_t i = 0; i < sheets_.size(); ++i)
            if (qsizetype(sheets_[i].offset) == offset) {
                active_ = int(i);
                return;
            }
    }

    Walk dimension(const QByteArray &data, bool biff8)
    {
        if (data.size() < (biff8 ? 14 : 10)) return Walk::Fault;
        if (active_ < 0) return Walk::Go;
        Sheet &sheet = sheets_[size_t(active_)];
        sheet.rows = biff8 ? u32(data, 4) : u16(data, 2);
        sheet.cols = biff8 ? u16(data, 10) : u16(data, 6);
        sheet.sized = true;
        return allocate(sheet);
    }

    // A cell record of the kind and length given: row and column first.
    Walk cells(const Record &record)
    {
        const QByteArray &d = record.data;
        static const QHash<uint16_t, qsizetype> kMinimum = {{kNumber, 14}, {kRk, 10},   {kMulRk, 6},
                                                            {kBoolErr, 8}, {kLabel, 8}, {kLabelSst, 10}};
        if (d.size() < kMinimum.value(record.id)) return Walk::Fault;
        const quint32 row = u16(d, 0);
        const uint16_t col = u16(d, 2);
        if (active_ >= 0 && !sheets_[size_t(active_)].sized) {
            // Counted only; FreeXL gives these cells on a second pass over the stream.
            Sheet &sheet = sheets_[size_t(active_)];
            sheet.rows = qMax(sheet.rows, row);
            sheet.cols = qMax(sheet.cols, col);
        } else if (active_ < 0 || !sheets_[size_t(active_)].cellArray) {
            return Walk::Fault;
        }
        // MULRK holds one cell per six bytes after the first column.
        const int count = record.id == kMulRk ? int(qMax<qsizetype>(0, (d.size() - 4 - 1) / 6)) : 1;
        for (int i = 0; i < count; ++i)
            if (!give(row, uint16_t(col + i))) return Walk::Fault;
        return Walk::Go;
    }

    // The end of the stream: FreeXL sizes each sheet without a DIMENSION record by its cells, but
    // allocates the array of the sheet last selected each time, then reads the stream again to give
    // those sheets their cells. A sheet left without an array fails there, losing a text cell's text.
    Walk finish()
    {
        std::vector<Sheet *> countedOnly;
        for (Sheet &sheet : sheets_) {
            if (sheet.sized) continue;
            if (sheet.cellArray) return Walk::Fault;  // its array would be walked with a larger size
            sheet.rows += 1;
            sheet.cols = uint16_t(sheet.cols + 1);
            if (active_ < 0) return Walk::Stop;
            const Walk walk = allocate(sheets_[size_t(active_)]);
            if (walk != Walk::Go) return walk;
            sheet.sized = true;
            countedOnly.push_back(&sheet);
        }
        for (const Sheet *sheet : countedOnly)
            if (!sheet->given.isEmpty() && !sheet->cellArray) return Walk::Fault;
        return Walk::Go;
    }

private:
    struct Sheet {
        quint32 offset = 0;
        quint32 rows = 0;
        uint16_t cols = 0;
        bool sized = false;      // by a DIMENSION record
        bool cellArray = false;  // FreeXL holds an array for its cells
        QSet<quint64> given;     // cells given so far
    };

    // FreeXL sets the sheet's size, then allocates its array: a sheet that has one already loses it,
    // and when the new size is refused, the old array is freed as if it had the new size.
    Walk allocate(Sheet &sheet)
    {
        if (sheet.cellArray) return Walk::Fault;
        if (kCellBytes * sheet.rows * sheet.cols > kMaxCellBytes) return Walk::Stop;
        sheet.cellArray = quint32(sheet.rows * sheet.cols) != 0;
        return Walk::Go;
    }

    // A cell given to the active sheet: inside its array once sized, and not given before.
    bool give(quint32 row, uint16_t col)
    {
        if (active_ < 0) return false;
        Sheet &sheet = sheets_[size_t(active_)];
        if (sheet.sized && (row >= sheet.rows || col >= sheet.cols)) return false;
        const quint64 key = quint64(row) << 16 | col;
        if (sheet.given.contains(key)) return false;
        sheet.given.insert(key);
        return true;
    }

    std::vector<Sheet> sheets_;
    int active_ = -1;
};

// What the walk keeps between records.
struct WalkState {
    SharedStrings sharedStrings;
    Sheets sheets;
    int cellFormats = 0;
    bool afterEof = false;  // only a BOF may follow
};

// A record other than CONTINUE inside a substream.
Walk nextRecord(const Record &record, bool biff8, WalkState &state)
{
    const QByteArray &d = record.data;
    SharedStrings &sharedStrings = state.sharedStrings;
    Sheets &sheets = state.sheets;
    switch (record.id) {
    case kXf: return ++state.cellFormats > kMaxCellFormats ? Walk::Fault : Walk::Go;
    case kEof: state.afterEof = true; return Walk::Go;
    case kSst: return sharedStrings.record(d);
    case kBoundSheet: {
        const Walk walk = boundSheet(d, biff8);
        if (walk == Walk::Go) sheets.add(u32(d, 0));
        return walk;
    }
    case kFormat: return format(d, biff8);
    case kDimension: return sheets.dimension(d, biff8);
    case kLabel: {
        const Walk walk = label(d, biff8);
        return walk == Walk::Go ? sheets.cells(record) : walk;
    }
    case kNumber:
    case kRk:
    case kMulRk:
    case kBoolErr:
    case kLabelSst: return sheets.cells(record);
    default: return Walk::Go;
    }
}

QString faultText(const Record &record)
{
    const QString at = QStringLiteral(" at byte %1 of the workbook stream").arg(record.offset);
    switch (record.id) {
    case kBoundSheet: return QStringLiteral("the sheet name") + at + QStringLiteral(" runs past its record");
    case kFormat: return QStringLiteral("the number format") + at + QStringLiteral(" runs past its record");
    case kSst:
    case kContinue: return QStringLiteral("a shared string") + at + QStringLiteral(" runs past its record");
    case kDimension:
        return QStringLiteral("the DIMENSION record") + at + QStringLiteral(" is short or repeats its sheet's");
    case kXf: return QStringLiteral("the cell format") + at + QStringLiteral(" is one more than FreeXL holds");
    default:
        return QStringLiteral("the cell") + at +
               QStringLiteral(" is cut short, outside its sheet, given twice or its text runs past its record");
    }
}

}  // namespace

std::optional<QString> recordFault(const QByteArray &workbook)
{
    RecordReader reader(workbook, 0);
    const auto bof = reader.next();
    // FreeXL refuses a stream that does not open with a BIFF5 or BIFF8 BOF record.
    if (!bof || bof->id != kBof || bof->data.size() < 2) return std::nullopt;
    const uint16_t version = u16(bof->data, 0);
    if (version != 0x0500 && version != 0x0600) return std::nullopt;
    const bool biff8 = version == 0x0600;

    WalkState state;
    uint16_t previous = kBof;  // the last record other than CONTINUE
    while (const auto record = reader.next()) {
        if (record->data.size() > kMaxRecord || (record->id == 0 && record->data.isEmpty())) break;
        Walk walk = Walk::Go;
        if (record->id == kContinue) {
            if (previous == kSst) walk = state.sharedStrings.record(record->data);
        } else if (state.afterEof) {
            // After an EOF only a BOF may follow; it starts the sheet at its offset.
            if (record->id != kBof) return std::nullopt;
            previous = record->id;
            state.sheets.select(record->offset);
            state.afterEof = false;
        } else {
            previous = record->id;
            walk = nextRecord(*record, biff8, state);
        }
        if (walk == Walk::Fault) return faultText(*record);
        if (walk == Walk::Stop) return std::nullopt;
    }
    if (state.sheets.finish() == Walk::Fault)
        return QStringLiteral("sheets without a DIMENSION record that FreeXL would size wrongly");
    return std::nullopt;
}

bool hasPassword(const QByteArray &workbook)
{
    RecordReader reader(workbook, 0);
    while (const auto record = reader.next()) {
        if (record->id == kFilePass) return true;
        if (record->id == kEof) return false;
    }
    return false;
}

}  // namespace excel::detail
