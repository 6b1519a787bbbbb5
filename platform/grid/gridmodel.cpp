// Size, columns and cell contents of the grid.

#include "platform/grid/internal/gridmodel_p.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace grid {

// Only the six codes 1, 3, 5, 7, 8 and 10 map to a type. Every other number, such as 0 or 2, gives
// nullopt for the caller to refuse.
std::optional<CellType> cellTypeFromNumber(int32_t number)
{
    switch (number) {
    case 1: return CellType::Edit;
    case 3: return CellType::Integer;
    case 5: return CellType::Static;
    case 7: return CellType::Button;
    case 8: return CellType::Combo;
    case 10: return CellType::CheckBox;
    default: return std::nullopt;
    }
}

namespace {

const CellFormat &defaultFormat()
{
    static const CellFormat format;
    return format;
}

// "" or a whole number within the bounds, written back in plain decimal.
std::optional<QString> integerValue(const QString &input, const CellFormat &format)
{
    // The caller's text when it is already plain decimal (no sign but a minus, no leading zero, no
    // blank): rows written with one text share it, and no new text is made. Such a text of up to 18
    // digits is read here directly (the rows of a long list are written with millions of numbers).
    const qsizetype digits = input.size() - (input.startsWith(u'-') ? 1 : 0);
    // For example, "-42" is plain. "007", "+5", " 5" and "-0" are not. "0" is plain only through
    // the size-1 case, and "" is never plain because digits is 0.
    const bool plain = digits > 0 &&
                       std::all_of(input.end() - digits, input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
                       (input.at(input.size() - digits) != u'0' || input.size() == 1);
    // Eighteen digits stay below 10^18, under the qlonglong limit of about 9.2×10^18, so this loop
    // cannot overflow. Longer texts go to toLongLong, which reports overflow through ok.
    if (plain && digits <= 18) {
        qlonglong number = 0;
        for (auto it = input.end() - digits; it != input.end(); ++it) number = number * 10 + (it->unicode() - u'0');
        if (digits < input.size()) number = -number;
        if (number < format.minimum || number > format.maximum) return std::nullopt;
        // The caller's own string is returned, so its data is shared rather than a new text being
        // built.
        return input;
    }
    // Other texts are trimmed and parsed: " 0012 " gives 12, stored as "12". A blank text is
    // accepted and empties the cell.
    const QStringView trimmed = QStringView(input).trimmed();
    if (trimmed.isEmpty()) return QString();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok || number < format.minimum || number > format.maximum) return std::nullopt;
    // A plain number of more than 18 digits that is in range is kept as written.
    if (plain) return input;
    return QString::number(number);
}

// Any whole number is accepted: 0 gives "0", and every other number, −3 or 42 alike, gives "1". A
// blank text gives "", and a text such as "yes" is refused.
std::optional<QString> checkValue(const QString &input)
{
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty()) return QString();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number == 0 ? QStringLiteral("0") : QStringLiteral("1");
}

}  // namespace

GridModel::GridModel(QObject *parent)
    : QObject(parent), sheet_(std::make_unique<Sheet>()), measure_(makeCharUnitMeasure(kDefaultFontSize))
{
}

GridModel::~GridModel() = default;

// rowCount_ and colCount_ mirror the sizes of the sheet's vectors. Each resize below calls this
// straight after, so the cached counts never lag behind.
void GridModel::sizeChanged()
{
    rowCount_ = static_cast<int32_t>(sheet_->rows.size());
    colCount_ = static_cast<int32_t>(sheet_->columns.size());
}

// The signals use 1-based rows. Growing from 3 to 5 emits rowsInserted(4, 2), and shrinking from 5
// to 2 emits rowsRemoved(3, 3). With redraw off, only pendingReset_ is set.
bool GridModel::setMaxRows(int32_t rows)
{
    if (rows < 0 || rows > kMaxRowsLimit) return false;
    const int32_t old = maxRows();
    if (rows == old) return true;
    if (rows > old) {
        // Runs append one row at a time: grow the storage geometrically, never to the exact size.
        auto &storage = sheet_->rows;
        // For example, with capacity 1000, a request for 1001 rows reserves 2000. Appending row by
        // row then reallocates only rarely instead of on every row.
        if (static_cast<std::size_t>(rows) > storage.capacity())
            storage.reserve(std::max<std::size_t>(rows, storage.capacity() * 2));
        sheet_->rows.resize(rows);
        sheet_->makeWhole(old, rows);
        sizeChanged();
        if (redraw_)
            emit rowsInserted(old + 1, rows - old);
        else
            pendingReset_ = true;
    } else {
        sheet_->rows.resize(rows);
        sizeChanged();
        // With no rows left, no cell can refer into a kept text, so the kept texts are dropped.
        if (rows == 0) sheet_->clearKept();
        clampPositions();
        if (redraw_)
            emit rowsRemoved(rows + 1, old - rows);
        else
            pendingReset_ = true;
    }
    return true;
}

// Returns the bytes setMaxRows would newly reserve for rows. It is 0 when not growing or when the
// capacity already suffices. With capacity 1000, asking for 1500 rows gives 2000 × sizeof(Row),
// the whole new block.
int64_t GridModel::rowRoomGrowth(int32_t rows) const
{
    const auto &storage = sheet_->rows;
    if (rows <= maxRows() || static_cast<std::size_t>(rows) <= storage.capacity()) return 0;
    // As setMaxRows grows it.
    return static_cast<int64_t>(std::max<std::size_t>(rows, storage.capacity() * 2) * sizeof(Row));
}

bool GridModel::setMaxCols(int32_t cols)
{
    if (cols < 0 || cols > kMaxColsLimit) return false;
    if (cols == maxCols()) return true;
    // Pasted rows stop sharing: a shared block keeps the columns of the size it was copied at.
    for (Row &row : sheet_->rows) {
        if (row.base) {
            std::vector<Cell> whole;
            // Growing copies all current columns of a pasted row; shrinking copies only the first
            // cols.
            const int32_t kept = std::min(cols, maxCols());
            whole.reserve(kept);
            for (int32_t c = 1; c <= kept; ++c) whole.push_back(sheet_->copy(row, c));
            row.makeOwn(std::move(whole));
        }
        // Longer rows are cut to the new width. Shorter ones are not padded here.
        if (row.own.cells.size() > static_cast<std::size_t>(cols)) row.own.cells.resize(cols);
    }
    sheet_->columns.resize(cols);
    sizeChanged();
    clampPositions();
    notifyReset();
    return true;
}

void GridModel::notifyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    if (!sheet_->cellNumbers.empty()) sheet_->cellNumbers.clear();  // the views of numbers end with the change
    if (redraw_)
        emit cellsChanged(col1, row1, col2, row2);
    else
        pendingReset_ = true;
}

void GridModel::notifyReset()
{
    if (!sheet_->cellNumbers.empty()) sheet_->cellNumbers.clear();
    if (redraw_)
        emit modelReset();
    else
        pendingReset_ = true;
}

// --- columns ---

QString GridModel::caption(int32_t col) const
{
    if (col < 1 || col > maxCols()) return {};
    return sheet_->columns[col - 1].caption;
}

bool GridModel::setCaption(int32_t col, const QString &caption)
{
    if (col < 1 || col > maxCols()) return false;
    sheet_->columns[col - 1].caption = caption;
    if (redraw_)
        emit columnChanged(col);
    else
        pendingReset_ = true;
    return true;
}

double GridModel::columnWidth(int32_t col) const
{
    if (col < 1 || col > maxCols()) return 0;
    return sheet_->columns[col - 1].width;
}

bool GridModel::setColumnWidth(int32_t col, double widthChars)
{
    // The test !(widthChars >= 0) also refuses NaN, which fails every comparison. Widths run from
    // 0 to 10,000 characters.
    if (col < 1 || col > maxCols() || !(widthChars >= 0) || widthChars > 10'000) return false;
    // An unchanged width succeeds without any signal.
    if (sheet_->columns[col - 1].width == widthChars) return true;
    sheet_->columns[col - 1].width = widthChars;
    if (redraw_)
        emit columnChanged(col);
    else
        pendingReset_ = true;
    return true;
}

bool GridModel::isColumnHidden(int32_t col) const
{
    return col >= 1 && col <= maxCols() && sheet_->columns[col - 1].hidden;
}

bool GridModel::setColumnHidden(int32_t col, bool hidden)
{
    if (col < 1 || col > maxCols()) return false;
    sheet_->columns[col - 1].hidden = hidden;
    if (redraw_)
        emit columnChanged(col);
    else
        pendingReset_ = true;
    return true;
}

CellFormat GridModel::columnFormat(int32_t col) const
{
    if (col < 1 || col > maxCols()) return defaultFormat();
    return sheet_->columns[col - 1].format;
}

bool GridModel::setColumnFormat(int32_t col, const CellFormat &format)
{
    if (col < 1 || col > maxCols()) return false;
    sheet_->columns[col - 1].format = format;
    if (redraw_) {
        emit columnChanged(col);
        // The whole column, rows 1 to maxRows, is reported changed. With no rows, only
        // columnChanged is sent.
        if (maxRows() > 0) emit cellsChanged(col, 1, col, maxRows());
    } else {
        pendingReset_ = true;
    }
    return true;
}

// --- contents ---

QString GridModel::value(int32_t col, int32_t row) const
{
    // Row 0 is the caption row, for both reading and writing.
    if (row == 0) return caption(col);
    const CellRead cell = readCell(col, row);
    if (!cell) return {};
    // For a Combo cell the value is the choice index as text, such as "2", or "" with no choice.
    // text() gives the shown text instead.
    if (effectiveFormat(col, *cell.cell).type == CellType::Combo) {
        const int32_t index = comboIndex(col, row);
        return index < 0 ? QString() : QString::number(index);
    }
    return sheet_->outsideText(sheet_->rows[row - 1], cell);
}

QString GridModel::text(int32_t col, int32_t row) const
{
    if (row == 0) return caption(col);
    const CellRead cell = readCell(col, row);
    return cell ? sheet_->outsideText(sheet_->rows[row - 1], cell) : QString();
}

bool GridModel::setValuePiece(int32_t col, int32_t row, const QString &whole, qsizetype from, qsizetype length)
{
    // For example, from 10 in a 6-character text becomes 6 with length 0. That empty piece is not
    // keepable, so the cell is set to "".
    from = std::clamp<qsizetype>(from, 0, whole.size());
    length = std::clamp<qsizetype>(length, 0, whole.size() - from);
    const CellRead cell = readCell(col, row);
    const CellType type = cell ? effectiveFormat(col, *cell.cell).type : CellType::Edit;
    // Only a text with data of its own can be kept (not a literal, not a piece itself), and a kept text
    // is never replaced while cells may refer into it.
    KeptTexts::const_iterator kept = sheet_->kept.find(whole.constData());
    // Integer, CheckBox and Combo rewrite what is written, so only Edit, Static and Button cells
    // take a piece. If the same data is already kept but is shorter than from + length, the piece
    // is copied through setValue instead.
    const bool keepable = cell && length > 0 && whole.data_ptr().isMutable() &&
                          (type == CellType::Edit || type == CellType::Static || type == CellType::Button) &&
                          (kept == sheet_->kept.end() || kept->second.size() >= from + length);
    if (!keepable) return setValue(col, row, whole.mid(from, length));
    if (kept == sheet_->kept.end()) kept = sheet_->keep(whole);
    // fromRawData points into the kept buffer without copying, so the kept entry must outlive
    // every cell that holds such a piece.
    const QString piece = QString::fromRawData(kept->second.constData() + from, length);
    Row &r = sheet_->rows[row - 1];
    if (r.base) {
        // The piece replaces the text of a pasted row's cell, whose format and choice stay.
        Cell next{piece, cell.cell->own, cell.cell->comboIndex, 0};
        sheet_->unstore(r, col);
        sheet_->store(r, col, std::move(next));
        notifyCells(col, row, col, row);
        return true;
    }
    return writeCell(col, row, [&piece](Cell &c) {
        c.text = piece;
        return true;
    });
}

// Answers -1 outside the grid, for a cell that is not a combo, and for a stored choice past the
// current item list.
int32_t GridModel::comboIndex(int32_t col, int32_t row) const
{
    const CellRead cell = readCell(col, row);
    if (!cell) return -1;
    const CellFormat &format = effectiveFormat(col, *cell.cell);
    if (format.type != CellType::Combo || cell.cell->comboIndex >= format.items.size()) return -1;
    return cell.cell->comboIndex;
}

bool GridModel::writeValue(int32_t col, Cell &cell, const QString &value)
{
    const CellFormat &format = effectiveFormat(col, cell);
    switch (format.type) {
    case CellType::Combo: {
        const QString trimmed = value.trimmed();
        // A blank text or "-1" clears both the choice and the text.
        if (trimmed.isEmpty() || trimmed == QLatin1String("-1")) {
            cell.comboIndex = -1;
            cell.text.clear();
            return true;
        }
        bool ok = false;
        const int index = trimmed.toInt(&ok);
        // With three items, "0" to "2" are accepted, while "3" or "x" are refused before the cell
        // is touched.
        if (!ok || index < 0 || index >= format.items.size()) return false;
        cell.comboIndex = index;
        cell.text = format.items[index];
        return true;
    }
    case CellType::Integer: {
        const auto normal = integerValue(value, format);
        if (!normal) return false;
        cell.text = *normal;
        return true;
    }
    case CellType::CheckBox: {
        const auto normal = checkValue(value);
        if (!normal) return false;
        cell.text = *normal;
        return true;
    }
    case CellType::Edit:
    case CellType::Static:
    // These three types store the text exactly as given.
    case CellType::Button: cell.text = value; return true;
    }
    return false;
}

// Combo cells are written by item text. "Beta" in the list Alpha, Beta sets choice 1. Text
// matching no item is taken only when the combo is editable, and the previous choice then stays.
bool GridModel::writeText(int32_t col, Cell &cell, const QString &text)
{
    const CellFormat &format = effectiveFormat(col, cell);
    if (format.type != CellType::Combo) return writeValue(col, cell, text);
    if (text.isEmpty()) {
        cell.comboIndex = -1;
        cell.text.clear();
        return true;
    }
    const qsizetype index = format.items.indexOf(text);
    if (index >= 0) {
        cell.comboIndex = static_cast<int32_t>(index);
        cell.text = text;
        return true;
    }
    if (!format.editable) return false;
    cell.text = text;  // an edited text of the chosen item: the choice stays
    return true;
}

template <typename Write>
bool GridModel::writeCell(int32_t col, int32_t row, Write write)
{
    if (!isCell(col, row)) return false;
    Row &r = sheet_->rows[row - 1];
    if (!r.base) {
        // A refused write leaves the cell as it was, because the write functions above return
        // false before changing anything.
        if (!write(*cellAt(col, row))) return false;
    } else {
        // A pasted row: the write goes to a copy, kept only when it differs from the base (most writes
        // to a pasted row give the value it already has). Every write sets the text: the old one is
        // not copied.
        const CellRead old = sheet_->read(r, col);
        Cell cell{QString(), old.cell->own, old.cell->comboIndex, 0};
        if (!write(cell)) return false;
        sheet_->unstore(r, col);
        sheet_->store(r, col, std::move(cell));
    }
    notifyCells(col, row, col, row);
    return true;
}

bool GridModel::setValue(int32_t col, int32_t row, const QString &value)
{
    // Row 0 writes the column caption, as in value().
    if (row == 0) return setCaption(col, value);
    return writeCell(col, row, [&](Cell &cell) { return writeValue(col, cell, value); });
}

bool GridModel::setText(int32_t col, int32_t row, const QString &text)
{
    if (row == 0) return setCaption(col, text);
    return writeCell(col, row, [&](Cell &cell) { return writeText(col, cell, text); });
}

// The combo choice is checked against the format the cell will have: the given own format, or else
// the column's. Choice 2 with two items is refused, and any choice of 0 or more on a non-combo
// format is refused.
bool GridModel::restoreCell(int32_t col, int32_t row, const QString &text, int32_t comboIndex,
                            const std::optional<CellFormat> &ownFormat)
{
    Cell *cell = cellAt(col, row);
    if (!cell) return false;
    const CellFormat &format = ownFormat ? *ownFormat : sheet_->columns[col - 1].format;
    if (comboIndex < -1 || comboIndex >= format.items.size()) return false;
    if (comboIndex >= 0 && format.type != CellType::Combo) return false;
    // Without ownFormat, own becomes empty and any earlier own format of the cell is released.
    cell->own = ownFormat ? SharedFormat(*ownFormat) : SharedFormat();
    cell->text = text;
    cell->comboIndex = comboIndex;
    settleCell(col, row);
    notifyCells(col, row, col, row);
    return true;
}

// A new block starts with one holder, this object.
SharedFormat::SharedFormat(CellFormat format) : block_(new Block{std::move(format), 1}) {}

SharedFormat::SharedFormat(const SharedFormat &other) noexcept : block_(other.block_)
{
    if (block_) ++block_->holders;
}

SharedFormat::SharedFormat(SharedFormat &&other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

// The count is raised before release, so self-assignment lowers it back and the block survives.
SharedFormat &SharedFormat::operator=(const SharedFormat &other) noexcept
{
    if (other.block_) ++other.block_->holders;
    release();
    block_ = other.block_;
    return *this;
}

SharedFormat &SharedFormat::operator=(SharedFormat &&other) noexcept
{
    // The self-check keeps a self-move from releasing the block it would then take back.
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

SharedFormat::~SharedFormat() { release(); }

void SharedFormat::release() noexcept
{
    // The last holder deletes the block. Moved-from and released objects hold null.
    if (block_ && --block_->holders == 0) delete block_;
    block_ = nullptr;
}

bool GridModel::pasteCell(int32_t col, int32_t row, const CellCopy &copy)
{
    Cell *cell = cellAt(col, row);
    if (!cell) return false;
    const CellFormat &format = copy.format ? *copy.format : sheet_->columns[col - 1].format;
    if (copy.comboIndex < -1 || copy.comboIndex >= format.items.size()) return false;
    if (copy.comboIndex >= 0 && format.type != CellType::Combo) return false;
    // Shared, never changed in place: a change of a shared format replaces it (changeFormat).
    cell->own = copy.format;
    cell->text = copy.text;
    cell->comboIndex = copy.comboIndex;
    settleCell(col, row);
    notifyCells(col, row, col, row);
    return true;
}

}  // namespace grid
