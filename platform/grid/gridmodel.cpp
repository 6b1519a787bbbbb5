// Size, columns and cell contents of the grid.

#include "platform/grid/internal/gridmodel_p.h"

#include <algorithm>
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
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty()) return QString();
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok || number < format.minimum || number > format.maximum) return std::nullopt;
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
    Row row;
    row.cells.resize(sheet_->columns.size());
    return row;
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
        clampPositions();
        if (redraw_) emit rowsRemoved(rows + 1, old - rows);
        else pendingReset_ = true;
    }
    return true;
}

bool GridModel::setMaxCols(int32_t cols) {
    if (cols < 0 || cols > kMaxColsLimit) return false;
    if (cols == maxCols()) return true;
    sheet_->columns.resize(cols);
    for (Row &row : sheet_->rows) row.cells.resize(cols);
    clampPositions();
    notifyReset();
    return true;
}

GridModel::Cell *GridModel::cellAt(int32_t col, int32_t row) {
    if (!isCell(col, row)) return nullptr;
    return &sheet_->rows[row - 1].cells[col - 1];
}

const GridModel::Cell *GridModel::cellAt(int32_t col, int32_t row) const {
    if (!isCell(col, row)) return nullptr;
    return &sheet_->rows[row - 1].cells[col - 1];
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
    return cell->text;
}

QString GridModel::text(int32_t col, int32_t row) const {
    if (row == 0) return caption(col);
    const Cell *cell = cellAt(col, row);
    return cell ? cell->text : QString();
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

bool GridModel::setValue(int32_t col, int32_t row, const QString &value) {
    if (row == 0) return setCaption(col, value);
    Cell *cell = cellAt(col, row);
    if (!cell || !writeValue(col, *cell, value)) return false;
    notifyCells(col, row, col, row);
    return true;
}

bool GridModel::setText(int32_t col, int32_t row, const QString &text) {
    if (row == 0) return setCaption(col, text);
    Cell *cell = cellAt(col, row);
    if (!cell || !writeText(col, *cell, text)) return false;
    notifyCells(col, row, col, row);
    return true;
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
    return {cell->text, cell->comboIndex, cell->own};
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
    notifyCells(col, row, col, row);
    return true;
}

}  // namespace grid
