// Size, columns and cell contents of the grid.

#include "platform/grid/internal/gridmodel_p.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace grid {

std::optional<CellType> cellTypeFromNumber(int32_t number) {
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

const CellFormat &defaultFormat() {
    static const CellFormat format;
    return format;
}

// "" or a whole number within the bounds, written back in plain decimal.
std::optional<QString> integerValue(const QString &input, const CellFormat &format) {
    // The caller's text when it is already plain decimal (no sign but a minus, no leading zero, no
    // blank): rows written with one text share it, and no new text is made. Such a text of up to 18
    // digits is read here directly (the rows of a long list are written with millions of numbers).
    const qsizetype digits = input.size() - (input.startsWith(u'-') ? 1 : 0);
    const bool plain = digits > 0 &&
                       std::all_of(input.end() - digits, input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
                       (input.at(input.size() - digits) != u'0' || input.size() == 1);
    if (plain && digits <= 18) {
        qlonglong number = 0;
        for (auto it = input.end() - digits; it != input.end(); ++it) number = number * 10 + (it->unicode() - u'0');
        if (digits < input.size()) number = -number;
        if (number < format.minimum || number > format.maximum) return std::nullopt;
        return input;
    }
    const QStringView trimmed = QStringView(input).trimmed();
    if (trimmed.isEmpty()) return QString();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok || number < format.minimum || number > format.maximum) return std::nullopt;
    if (plain) return input;
    return QString::number(number);
}

std::optional<QString> checkValue(const QString &input) {
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty()) return QString();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number == 0 ? QStringLiteral("0") : QStringLiteral("1");
}

}  // namespace

GridModel::GridModel(QObject *parent)
    : QObject(parent), sheet_(std::make_unique<Sheet>()), measure_(makeCharUnitMeasure(kDefaultFontSize)) {}

GridModel::~GridModel() = default;

int32_t GridModel::maxRows() const { return static_cast<int32_t>(sheet_->rows.size()); }
int32_t GridModel::maxCols() const { return static_cast<int32_t>(sheet_->columns.size()); }

bool GridModel::isCell(int32_t col, int32_t row) const {
    return col >= 1 && col <= maxCols() && row >= 1 && row <= maxRows();
}

GridModel::Row GridModel::makeRow() const {
    static_assert(sizeof(Cell) <= 40, "a list of 100,000 rows holds 1.7 million cells");
    // Made whole at once: rows filled cell by cell (loads, most runs) then take their cells from one
    // allocation made in order with the other rows'; a row that is pasted gives them back.
    Row row;
    row.own.resize(sheet_->columns.size());
    return row;
}

namespace {

const GridModel::Cell &emptyCell() {
    static const GridModel::Cell empty;
    return empty;
}

// A pasted row's own cells, sorted by column: the first at col or after it.
template <typename Cells> auto ownAt(Cells &own, int32_t col) {
    return std::lower_bound(own.begin(), own.end(), col,
                            [](const GridModel::Cell &cell, int32_t c) { return cell.col < c; });
}

bool sameCell(const GridModel::Cell &a, const GridModel::Cell &b) {
    return a.comboIndex == b.comboIndex && a.own == b.own && a.text == b.text;
}

}  // namespace

const GridModel::Cell &rowCell(const GridModel::Row &row, int32_t col) {
    if (!row.base) return static_cast<std::size_t>(col) <= row.own.size() ? row.own[col - 1] : emptyCell();
    const auto own = ownAt(row.own, col);
    if (own != row.own.end() && own->col == col) return *own;
    if (static_cast<std::size_t>(col) <= row.base->cells.size()) return row.base->cells[col - 1];
    return emptyCell();
}

void GridModel::settleCell(int32_t col, int32_t row) {
    if (!isCell(col, row)) return;
    Row &r = sheet_->rows[row - 1];
    if (!r.base) return;
    const auto own = ownAt(r.own, col);
    if (own == r.own.end() || own->col != col) return;
    const Cell &base = static_cast<std::size_t>(col) <= r.base->cells.size() ? r.base->cells[col - 1] : emptyCell();
    if (sameCell(*own, base)) r.own.erase(own);
}

bool GridModel::setMaxRows(int32_t rows) {
    if (rows < 0 || rows > kMaxRowsLimit) return false;
    const int32_t old = maxRows();
    if (rows == old) return true;
    if (rows > old) {
        // Runs append one row at a time: grow the storage geometrically, never to the exact size.
        auto &storage = sheet_->rows;
        if (static_cast<std::size_t>(rows) > storage.capacity())
            storage.reserve(std::max<std::size_t>(rows, storage.capacity() * 2));
        for (int32_t i = old; i < rows; ++i) sheet_->rows.push_back(makeRow());
        if (redraw_) emit rowsInserted(old + 1, rows - old);
        else pendingReset_ = true;
    } else {
        sheet_->rows.resize(rows);
        if (rows == 0) sheet_->kept.clear();
        clampPositions();
        if (redraw_) emit rowsRemoved(rows + 1, old - rows);
        else pendingReset_ = true;
    }
    return true;
}

bool GridModel::setMaxCols(int32_t cols) {
    if (cols < 0 || cols > kMaxColsLimit) return false;
    if (cols == maxCols()) return true;
    // Pasted rows stop sharing: a shared block keeps the columns of the size it was copied at.
    for (Row &row : sheet_->rows) {
        if (row.base) {
            std::vector<Cell> whole;
            const int32_t kept = std::min(cols, maxCols());
            whole.reserve(kept);
            for (int32_t c = 1; c <= kept; ++c) whole.push_back(rowCell(row, c));
            row.own.swap(whole);
            row.base.reset();
        }
        if (row.own.size() > static_cast<std::size_t>(cols)) row.own.resize(cols);
    }
    sheet_->columns.resize(cols);
    clampPositions();
    notifyReset();
    return true;
}

GridModel::Cell *GridModel::cellAt(int32_t col, int32_t row) {
    if (!isCell(col, row)) return nullptr;
    Row &r = sheet_->rows[row - 1];
    // A row of its own holds every column once one is written.
    if (!r.base) {
        if (r.own.size() < sheet_->columns.size()) r.own.resize(sheet_->columns.size());
        return &r.own[col - 1];
    }
    // In a pasted row the cell becomes the row's own: a write changes it in this row only.
    if (r.own.capacity() == 0) r.own.reserve(4);  // the few cells a pasted row is usually given
    const auto own = ownAt(r.own, col);
    if (own != r.own.end() && own->col == col) return &*own;
    Cell cell = rowCell(r, col);
    cell.col = col;
    return &*r.own.insert(own, std::move(cell));
}

const GridModel::Cell *GridModel::cellAt(int32_t col, int32_t row) const {
    if (!isCell(col, row)) return nullptr;
    return &rowCell(sheet_->rows[row - 1], col);
}

const CellFormat &GridModel::effectiveFormat(int32_t col, const Cell &cell) const {
    return cell.own ? *cell.own : sheet_->columns[col - 1].format;
}

void GridModel::notifyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) {
    if (redraw_) emit cellsChanged(col1, row1, col2, row2);
    else pendingReset_ = true;
}

void GridModel::notifyReset() {
    if (redraw_) emit modelReset();
    else pendingReset_ = true;
}

// --- columns ---

QString GridModel::caption(int32_t col) const {
    if (col < 1 || col > maxCols()) return {};
    return sheet_->columns[col - 1].caption;
}

bool GridModel::setCaption(int32_t col, const QString &caption) {
    if (col < 1 || col > maxCols()) return false;
    sheet_->columns[col - 1].caption = caption;
    if (redraw_) emit columnChanged(col);
    else pendingReset_ = true;
    return true;
}

double GridModel::columnWidth(int32_t col) const {
    if (col < 1 || col > maxCols()) return 0;
    return sheet_->columns[col - 1].width;
}

bool GridModel::setColumnWidth(int32_t col, double widthChars) {
    if (col < 1 || col > maxCols() || !(widthChars >= 0) || widthChars > 10'000) return false;
    if (sheet_->columns[col - 1].width == widthChars) return true;
    sheet_->columns[col - 1].width = widthChars;
    if (redraw_) emit columnChanged(col);
    else pendingReset_ = true;
    return true;
}

bool GridModel::isColumnHidden(int32_t col) const {
    return col >= 1 && col <= maxCols() && sheet_->columns[col - 1].hidden;
}

bool GridModel::setColumnHidden(int32_t col, bool hidden) {
    if (col < 1 || col > maxCols()) return false;
    sheet_->columns[col - 1].hidden = hidden;
    if (redraw_) emit columnChanged(col);
    else pendingReset_ = true;
    return true;
}

CellFormat GridModel::columnFormat(int32_t col) const {
    if (col < 1 || col > maxCols()) return defaultFormat();
    return sheet_->columns[col - 1].format;
}

bool GridModel::setColumnFormat(int32_t col, const CellFormat &format) {
    if (col < 1 || col > maxCols()) return false;
    sheet_->columns[col - 1].format = format;
    if (redraw_) {
        emit columnChanged(col);
        if (maxRows() > 0) emit cellsChanged(col, 1, col, maxRows());
    } else {
        pendingReset_ = true;
    }
    return true;
}

// --- contents ---

QString GridModel::value(int32_t col, int32_t row) const {
    if (row == 0) return caption(col);
    const Cell *cell = cellAt(col, row);
    if (!cell) return {};
    if (effectiveFormat(col, *cell).type == CellType::Combo) {
        const int32_t index = comboIndex(col, row);
        return index < 0 ? QString() : QString::number(index);
    }
    return outsideCopy(sheet_->kept, cell->text);
}

QString GridModel::text(int32_t col, int32_t row) const {
    if (row == 0) return caption(col);
    const Cell *cell = cellAt(col, row);
    return cell ? outsideCopy(sheet_->kept, cell->text) : QString();
}

KeptTexts::const_iterator keptHolding(const KeptTexts &kept, const QString &text) {
    if (kept.empty() || text.isEmpty()) return kept.end();
    // Texts do not overlap: outside the first start and the last end no search is needed.
    const QChar *at = text.constData();
    const auto &last = *kept.rbegin();
    if (at < kept.begin()->first || at >= last.first + last.second.size()) return kept.end();
    auto it = kept.upper_bound(at);
    if (it == kept.begin()) return kept.end();
    --it;
    return text.constData() < it->first + it->second.size() ? it : kept.end();
}

QString outsideCopy(const KeptTexts &kept, const QString &text) {
    return keptHolding(kept, text) == kept.end() ? text : QString(text.constData(), text.size());
}

bool GridModel::setValuePiece(int32_t col, int32_t row, const QString &whole, qsizetype from, qsizetype length) {
    from = std::clamp<qsizetype>(from, 0, whole.size());
    length = std::clamp<qsizetype>(length, 0, whole.size() - from);
    Cell *cell = cellAt(col, row);
    const CellType type = cell ? effectiveFormat(col, *cell).type : CellType::Edit;
    // Only a text with data of its own can be kept (not a literal, not a piece itself), and a kept text
    // is never replaced while cells may refer into it.
    auto kept = sheet_->kept.find(whole.constData());
    const bool keepable = cell && length > 0 && whole.data_ptr().isMutable() &&
                          (type == CellType::Edit || type == CellType::Static || type == CellType::Button) &&
                          (kept == sheet_->kept.end() || kept->second.size() >= from + length);
    if (!keepable) {
        settleCell(col, row);
        return setValue(col, row, whole.mid(from, length));
    }
    if (kept == sheet_->kept.end()) kept = sheet_->kept.emplace(whole.constData(), whole).first;
    cell->text = QString::fromRawData(kept->second.constData() + from, length);
    settleCell(col, row);
    notifyCells(col, row, col, row);
    return true;
}

int32_t GridModel::comboIndex(int32_t col, int32_t row) const {
    const Cell *cell = cellAt(col, row);
    if (!cell) return -1;
    const CellFormat &format = effectiveFormat(col, *cell);
    if (format.type != CellType::Combo || cell->comboIndex >= format.items.size()) return -1;
    return cell->comboIndex;
}

bool GridModel::writeValue(int32_t col, Cell &cell, const QString &value) {
    const CellFormat &format = effectiveFormat(col, cell);
    switch (format.type) {
    case CellType::Combo: {
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty() || trimmed == QLatin1String("-1")) {
            cell.comboIndex = -1;
            cell.text.clear();
            return true;
        }
        bool ok = false;
        const int index = trimmed.toInt(&ok);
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
    case CellType::Button:
        cell.text = value;
        return true;
    }
    return false;
}

bool GridModel::writeText(int32_t col, Cell &cell, const QString &text) {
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

template <typename Write> bool GridModel::writeCell(int32_t col, int32_t row, Write write) {
    if (!isCell(col, row)) return false;
    Row &r = sheet_->rows[row - 1];
    if (!r.base) {
        if (!write(*cellAt(col, row))) return false;
    } else {
        // A pasted row: the write goes to a copy, kept only when it differs from the base (most writes
        // to a pasted row give the value it already has).
        Cell cell = rowCell(r, col);
        if (!write(cell)) return false;
        const auto own = ownAt(r.own, col);
        const bool held = own != r.own.end() && own->col == col;
        const Cell &base = static_cast<std::size_t>(col) <= r.base->cells.size() ? r.base->cells[col - 1] : emptyCell();
        if (sameCell(cell, base)) {
            if (held) r.own.erase(own);
        } else if (held) {
            *own = std::move(cell);
        } else {
            if (r.own.capacity() == 0) r.own.reserve(4);
            cell.col = col;
            r.own.insert(ownAt(r.own, col), std::move(cell));
        }
    }
    notifyCells(col, row, col, row);
    return true;
}

bool GridModel::setValue(int32_t col, int32_t row, const QString &value) {
    if (row == 0) return setCaption(col, value);
    return writeCell(col, row, [&](Cell &cell) { return writeValue(col, cell, value); });
}

bool GridModel::setText(int32_t col, int32_t row, const QString &text) {
    if (row == 0) return setCaption(col, text);
    return writeCell(col, row, [&](Cell &cell) { return writeText(col, cell, text); });
}

bool GridModel::restoreCell(int32_t col, int32_t row, const QString &text, int32_t comboIndex,
                            const std::optional<CellFormat> &ownFormat) {
    Cell *cell = cellAt(col, row);
    if (!cell) return false;
    const CellFormat &format = ownFormat ? *ownFormat : sheet_->columns[col - 1].format;
    if (comboIndex < -1 || comboIndex >= format.items.size()) return false;
    if (comboIndex >= 0 && format.type != CellType::Combo) return false;
    cell->own = ownFormat ? SharedFormat(*ownFormat) : SharedFormat();
    cell->text = text;
    cell->comboIndex = comboIndex;
    settleCell(col, row);
    notifyCells(col, row, col, row);
    return true;
}

SharedFormat::SharedFormat(CellFormat format) : block_(new Block{std::move(format), 1}) {}

SharedFormat::SharedFormat(const SharedFormat &other) noexcept : block_(other.block_) {
    if (block_) ++block_->holders;
}

SharedFormat::SharedFormat(SharedFormat &&other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

SharedFormat &SharedFormat::operator=(const SharedFormat &other) noexcept {
    if (other.block_) ++other.block_->holders;
    release();
    block_ = other.block_;
    return *this;
}

SharedFormat &SharedFormat::operator=(SharedFormat &&other) noexcept {
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

SharedFormat::~SharedFormat() { release(); }

void SharedFormat::release() noexcept {
    if (block_ && --block_->holders == 0) delete block_;
    block_ = nullptr;
}

CellCopy GridModel::copyCell(int32_t col, int32_t row) const {
    const Cell *cell = cellAt(col, row);
    if (!cell) return {};
    return {outsideCopy(sheet_->kept, cell->text), cell->comboIndex, cell->own};
}

CellView GridModel::viewCell(int32_t col, int32_t row) const {
    const Cell *cell = cellAt(col, row);
    if (!cell) return {};
    return {QStringView(cell->text), cell->comboIndex, cell->own ? &*cell->own : nullptr};
}

bool GridModel::viewRow(int32_t row, std::vector<CellView> &out) const {
    out.clear();
    if (row < 1 || row > maxRows()) return false;
    const Row &r = sheet_->rows[row - 1];
    const auto cols = static_cast<std::size_t>(maxCols());
    out.reserve(cols);
    // One walk along the row's own cells (in column order) instead of a search for every column.
    auto own = r.own.begin();
    for (std::size_t col = 1; col <= cols; ++col) {
        const Cell *cell = &emptyCell();
        if (!r.base) {
            if (col <= r.own.size()) cell = &r.own[col - 1];
        } else {
            while (own != r.own.end() && static_cast<std::size_t>(own->col) < col) ++own;
            if (own != r.own.end() && static_cast<std::size_t>(own->col) == col) cell = &*own;
            else if (col <= r.base->cells.size()) cell = &r.base->cells[col - 1];
        }
        out.push_back({QStringView(cell->text), cell->comboIndex, cell->own ? &*cell->own : nullptr});
    }
    return true;
}

bool GridModel::pasteCell(int32_t col, int32_t row, const CellCopy &copy) {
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

RowCopy GridModel::copyRow(int32_t row) {
    RowCopy copy;
    if (row < 1 || row > maxRows()) return copy;
    Row &r = sheet_->rows[row - 1];
    if (!r.own.empty() || !r.base || r.base->cells.size() != sheet_->columns.size()) {
        auto cells = std::make_shared<RowCells>();
        cells->cells.reserve(sheet_->columns.size());
        for (int32_t c = 1; c <= maxCols(); ++c) cells->cells.push_back(rowCell(r, c));
        // The copy keeps the texts its cells refer into, for the grids it is pasted into.
        for (const Cell &cell : cells->cells)
            if (const auto it = keptHolding(sheet_->kept, cell.text); it != sheet_->kept.end()) cells->kept.insert(*it);
        r.base = std::move(cells);
        r.own = std::vector<Cell>();
    }
    copy.cells_ = r.base;
    return copy;
}

bool GridModel::holdsRow(int32_t row, const RowCopy &copy) const {
    if (row < 1 || row > maxRows() || !copy.cells_) return false;
    const Row &r = sheet_->rows[row - 1];
    return r.base == copy.cells_ && r.own.empty() && copy.cells_->cells.size() == sheet_->columns.size();
}

bool GridModel::pasteRow(int32_t row, const RowCopy &copy) {
    if (row < 1 || row > maxRows() || !copy.cells_ || copy.cells_->cells.size() != sheet_->columns.size())
        return false;
    Row &r = sheet_->rows[row - 1];
    r.base = copy.cells_;
    r.own = std::vector<Cell>();  // its storage goes too (assigning {} would keep it)
    // The grid keeps what the copy's cells refer into for as long as it has rows.
    for (const auto &[start, text] : copy.cells_->kept) sheet_->kept.try_emplace(start, text);
    if (maxCols() > 0) notifyCells(1, row, maxCols(), row);
    return true;
}

}  // namespace grid
