// How the grid stores a row's cells: rows of their own, pasted rows with their slots and own cells, the
// shared blocks of copied rows and the kept texts that cells refer into.

#include "platform/grid/internal/gridmodel_p.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace grid {

// Stores each row's cells in one of two ways and resolves reads through them. A row without a base
// holds a plain vector of cells, indexed by column minus one, which may be shorter than the grid
// is wide. A pasted row shares a reference-counted RowCells block through RowCopy. It overrides
// that block with slots (a canonical integer, or an offset and length into one kept text) and then
// with a column-sorted list of own cells; reads try slot, own cell, then base. Kept texts live in
// a map ordered by start pointer, plus a list that gives each a stable 1-based index.
static_assert(sizeof(GridModel::Cell) <= 40, "a list of 100,000 rows of their own holds 1.7 million cells");
static_assert(sizeof(GridModel::Row) <= 64, "an occurrence list holds a row for every hit of a document");

namespace {

// A pasted row's own cells, sorted by column: the first at col or after it.
template <typename Cells>
auto ownAt(Cells &own, int32_t col)
{
    // Binary search by column, so the list must stay sorted; store and cellAt insert at the
    // position this returns, which keeps it so.
    return std::lower_bound(own.begin(), own.end(), col,
                            [](const GridModel::Cell &cell, int32_t c) { return cell.col < c; });
}

bool sameCell(const GridModel::Cell &a, const GridModel::Cell &b)
{
    // The column is not compared, so a cell matches the base cell of any column that has the same
    // text, combo index and own format.
    return a.comboIndex == b.comboIndex && a.own == b.own && a.text == b.text;
}

// The number a text shows exactly as QString::number writes it, or nothing.
std::optional<int32_t> plainNumber(QStringView text)
{
    // Only the form QString::number writes is accepted, so a number slot gives back the exact
    // text: one to ten digits, no leading zero and no "-0". For example "007" and "-0" give
    // nothing, while "0" gives 0.
    const bool negative = text.startsWith(u'-');
    const QStringView digits = text.sliced(negative ? 1 : 0);
    if (digits.isEmpty() || digits.size() > 10 || (digits.front() == u'0' && (digits.size() > 1 || negative)))
        return std::nullopt;
    // Ten digits reach at most 9999999999, which fits in 64 bits, so the range check below sees
    // the true value: "2147483648" is refused while "-2147483648" passes.
    int64_t number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (negative) number = -number;
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(number);
}

QStringView numberView(int32_t number, NumberText &digits)
{
    // Digits are written backwards from the end of the caller's buffer and the view points into
    // it, so the view is valid only while that buffer lives.
    char16_t *end = digits.data() + digits.size();
    char16_t *at = end;
    // The magnitude is taken in 64 bits so INT32_MIN negates without overflow, and the do-while
    // writes "0" for zero. For -305 the buffer ends in '3', '0', '5' with '-' before them, giving
    // "-305".
    int64_t rest = number < 0 ? -int64_t{number} : number;
    do {
        *--at = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (number < 0) *--at = u'-';
    return QStringView(at, end - at);
}

// A piece is a used slot (col 0 marks a free one) whose text lies in the row's kept text rather
// than being a number.
bool isPiece(const GridModel::Slot &slot) { return slot.col != 0 && slot.length != GridModel::Slot::kNumber; }

}  // namespace

// --- shared blocks ---

RowCopy::RowCopy(const RowCells *cells) noexcept : cells_(cells)
{
    // Each RowCopy that points at a block counts once in holders; the last one released deletes
    // the block.
    if (cells_) ++cells_->holders;
}

RowCopy::RowCopy(const RowCopy &other) noexcept : cells_(other.cells_)
{
    if (cells_) ++cells_->holders;
}

RowCopy::RowCopy(RowCopy &&other) noexcept : cells_(std::exchange(other.cells_, nullptr)) {}

RowCopy &RowCopy::operator=(const RowCopy &other) noexcept
{
    // Counting the other block up before releasing this one keeps self-assignment from deleting a
    // block still in use.
    if (other.cells_) ++other.cells_->holders;
    release();
    cells_ = other.cells_;
    return *this;
}

RowCopy &RowCopy::operator=(RowCopy &&other) noexcept
{
    // Without this check a self-move would release the block and then take back the null pointer
    // left behind.
    if (this != &other) {
        release();
        cells_ = std::exchange(other.cells_, nullptr);
    }
    return *this;
}

RowCopy::~RowCopy() { release(); }

void RowCopy::release() noexcept
{
    if (cells_ && --cells_->holders == 0) delete cells_;
    cells_ = nullptr;
}

// --- rows ---

CellRead GridModel::Sheet::read(const Row &row, int32_t col) const
{
    // Rows of their own may hold fewer cells than the grid has columns; a column past the end
    // reads the shared empty cell.
    if (!row.base) {
        const auto &cells = row.own.cells;
        return {static_cast<std::size_t>(col) <= cells.size() ? &cells[col - 1] : &emptyCell()};
    }
    // A slot wins over own cells and the base. The base cell comes with it because the slot holds
    // only text, and storeSlot accepts a slot only when the combo index and own format equal the
    // base's.
    if (const Slot *slot = row.pasted.slotAt(col)) return {&baseCell(row, col), slot};
    if (const RowExtra *extra = row.pasted.extra.get()) {
        const auto own = ownAt(extra->own, col);
        if (own != extra->own.end() && own->col == col) return {&*own};
    }
    return {&baseCell(row, col)};
}

QString GridModel::Sheet::text(const Row &row, const CellRead &read) const
{
    if (!read.slot) return read.cell->text;
    if (read.slot->length == Slot::kNumber) return QString::number(read.slot->data);
    // fromRawData does not copy: the result points into the kept text, found through the row's
    // 1-based keptList index, and is valid only while the sheet keeps that text.
    return QString::fromRawData(keptList[row.pasted.text - 1]->constData() + read.slot->data, read.slot->length);
}

QString GridModel::Sheet::outsideText(const Row &row, const CellRead &read) const
{
    // Unlike text(), the result never points into a kept text: outsideCopy copies a cell text that
    // lies inside one, and pieces are copied here.
    if (!read.slot) return outsideCopy(kept, read.cell->text);
    if (read.slot->length == Slot::kNumber) return QString::number(read.slot->data);
    return QString(keptList[row.pasted.text - 1]->constData() + read.slot->data, read.slot->length);
}

QStringView GridModel::Sheet::view(const Row &row, const CellRead &read, NumberText &number) const
{
    if (!read.slot) return read.cell->text;
    // Numbers are written into the caller's buffer; other views point into the cell or the kept
    // text without copying.
    if (read.slot->length == Slot::kNumber) return numberView(read.slot->data, number);
    return QStringView(keptList[row.pasted.text - 1]->constData() + read.slot->data, read.slot->length);
}

GridModel::Cell GridModel::Sheet::copy(const Row &row, int32_t col) const
{
    const CellRead cell = read(row, col);
    // The text comes from text(), so it may point into a kept text; the column field is left 0 for
    // the caller to set.
    return {text(row, cell), cell.cell->own, cell.cell->comboIndex, 0};
}

void GridModel::Sheet::store(Row &row, int32_t col, Cell &&cell)
{
    const Cell &base = baseCell(row, col);
    // A cell equal to the base cell needs nothing stored; otherwise a slot is tried before an own
    // cell. The column is expected to hold neither already, which is why settleCell unstores
    // first.
    if (sameCell(cell, base) || storeSlot(row, col, cell, base)) return;
    auto &own = row.pasted.ensureExtra().own;
    if (own.capacity() == 0) own.reserve(2);
    cell.col = col;
    // Inserting at the lower bound keeps own sorted by column.
    own.insert(ownAt(own, col), std::move(cell));
}

bool GridModel::Sheet::storeSlot(Row &r, int32_t col, const Cell &cell, const Cell &base)
{
    PastedRowCells &row = r.pasted;
    // Only plain text may go into a slot: no combo index on either side, the same own format as
    // the base (it is read back from the base), and a non-empty text.
    if (cell.comboIndex != -1 || base.comboIndex != -1 || !(cell.own == base.own) || cell.text.isEmpty()) return false;
    // Used slots are kept first, so the first free one is where the next goes; when every slot is
    // used, the cell becomes an own cell instead.
    const auto free = std::find_if(row.held.begin(), row.held.end(), [](const Slot &s) { return s.col == 0; });
    if (free == row.held.end()) return false;
    Slot slot;
    slot.col = static_cast<uint16_t>(col);
    // A canonical integer is stored by value, and kNumber in length marks it as a number.
    if (const auto number = plainNumber(cell.text)) {
        slot.data = *number;
        slot.length = Slot::kNumber;
    } else {
        const auto held = keptHolding(kept, cell.text);
        // Otherwise the text must start inside a kept text and be shorter than kNumber, since that
        // length marks numbers.
        if (held == kept.end() || cell.text.size() >= Slot::kNumber) return false;
        // A row's pieces come from one kept text (a hit's context lies in the text it was found in).
        const QString *whole = &held->second;
        uint16_t index = row.text;
        // The row names another kept text, or none: switching is allowed only while no piece
        // refers into the old one.
        if (index == 0 || keptList[index - 1] != whole) {
            if (std::any_of(row.held.begin(), row.held.end(), isPiece)) return false;
            // Searching from the back finds the text's place in keptList; rend minus the found
            // reverse iterator is its 1-based index, so the last of five texts gives 5. A list of
            // kNumber or more texts is refused so that the index fits row.text.
            const auto at = std::find(keptList.rbegin(), keptList.rend(), whole);
            if (at == keptList.rend() || keptList.size() >= Slot::kNumber) return false;
            index = static_cast<uint16_t>(keptList.rend() - at);
        }
        // data holds the offset in QChars from the kept text's start; with length it rebuilds the
        // view without storing the text.
        slot.data = static_cast<int32_t>(cell.text.constData() - whole->constData());
        slot.length = static_cast<uint16_t>(cell.text.size());
        row.text = index;
    }
    *free = slot;
    return true;
}

void GridModel::Sheet::unstore(Row &r, int32_t col)
{
    PastedRowCells &row = r.pasted;
    if (const Slot *slot = row.slotAt(col)) {
        // Used slots stay first: the last one takes the freed place.
        auto used = std::find_if(row.held.begin(), row.held.end(), [](const Slot &s) { return s.col == 0; });
        // slotAt gives a const pointer, so its index is used to reach a writable slot.
        Slot &freed = row.held[static_cast<std::size_t>(slot - row.held.data())];
        // With used slots A, B, C and one free, freeing A leaves C, B, free, free. If the freed
        // slot is the last used one, it is copied onto itself and then cleared. If all slots are
        // used, used is end() and the last slot moves.
        freed = *(used - 1);
        *(used - 1) = Slot{};
        // With no piece left, the row names no kept text, so a later piece may come from any of
        // them.
        if (std::none_of(row.held.begin(), row.held.end(), isPiece)) row.text = 0;
        return;
    }
    if (!row.extra) return;
    auto &own = row.extra->own;
    const auto at = ownAt(own, col);
    if (at == own.end() || at->col != col) return;
    own.erase(at);
    // The extra block is dropped only when it holds no own cells and its height is negative, which
    // here counts as no height of its own.
    if (own.empty() && row.extra->height < 0) row.extra.reset();
}

KeptTexts::const_iterator GridModel::Sheet::keep(const QString &whole)
{
    // Texts are keyed by their start pointer, so keeping the same data twice adds one entry.
    // keptList only grows, so the indexes stored in rows stay valid until clearKept.
    const auto [at, added] = kept.try_emplace(whole.constData(), whole);
    if (added) keptList.push_back(&at->second);
    return at;
}

void GridModel::Sheet::makeWhole(int32_t first, int32_t end)
{
    constexpr int32_t kBlock = 64;
    // Ranges of fewer than 64 rows are left as they are; read and cellAt already cope with short
    // rows.
    if (end - first < kBlock) return;
    for (int32_t i = first; i < end; ++i) rows[i].own.cells.resize(columns.size());
}

void GridModel::Sheet::clearKept()
{
    kept.clear();
    keptList.clear();
    // A fresh id makes pasteRow keep a copy's texts again, since each copy remembers the id it
    // last kept them under.
    keptId = newKeptId();
}

uint64_t GridModel::Sheet::newKeptId()
{
    // Grids of other threads take numbers too.
    static std::atomic<uint64_t> last{0};
    // One counter serves all sheets, so ids are unique across grids and a copy's keptIn cannot
    // match another grid by chance.
    return ++last;
}

KeptTexts::const_iterator keptHolding(const KeptTexts &kept, const QString &text)
{
    if (kept.empty() || text.isEmpty()) return kept.end();
    // Texts do not overlap: outside the first start and the last end no search is needed.
    const QChar *at = text.constData();
    const auto &last = *kept.rbegin();
    if (at < kept.begin()->first || at >= last.first + last.second.size()) return kept.end();
    // upper_bound finds the first text starting after the pointer, so the one before it is the
    // only candidate. With texts at 100 (10 long) and 200 (5 long), a text at 104 falls back to
    // 100 and is held because 104 < 110; only the start is tested.
    auto it = kept.upper_bound(at);
    if (it == kept.begin()) return kept.end();
    --it;
    return text.constData() < it->first + it->second.size() ? it : kept.end();
}

QString outsideCopy(const KeptTexts &kept, const QString &text)
{
    // A held text is copied, so the result does not depend on the kept data.
    return keptHolding(kept, text) == kept.end() ? text : QString(text.constData(), text.size());
}

// --- the grid's access to cells ---

GridModel::Cell *GridModel::cellAt(int32_t col, int32_t row)
{
    if (!isCell(col, row)) return nullptr;
    Row &r = sheet_->rows[row - 1];
    // A row of its own holds every column once one is written.
    if (!r.base) {
        auto &cells = r.own.cells;
        if (cells.size() < sheet_->columns.size()) cells.resize(sheet_->columns.size());
        return &cells[col - 1];
    }
    // In a pasted row the cell becomes the row's own: a write changes it in this row only.
    if (RowExtra *extra = r.pasted.extra.get()) {
        const auto own = ownAt(extra->own, col);
        // A column that is already an own cell is returned as is, so repeated writes reach the
        // same cell.
        if (own != extra->own.end() && own->col == col) return &*own;
    }
    // The current value, from slot or base, becomes an own cell, and its slot is freed so the
    // column is not held twice; settleCell can later move it back into a slot or drop it when it
    // equals the base.
    Cell cell = sheet_->copy(r, col);
    sheet_->unstore(r, col);
    cell.col = col;
    auto &own = r.pasted.ensureExtra().own;
    return &*own.insert(ownAt(own, col), std::move(cell));
}

CellRead GridModel::readCell(int32_t col, int32_t row) const
{
    if (!isCell(col, row)) return {};
    return sheet_->read(sheet_->rows[row - 1], col);
}

void GridModel::settleCell(int32_t col, int32_t row)
{
    if (!isCell(col, row)) return;
    Row &r = sheet_->rows[row - 1];
    // Only a pasted row's own cells can be settled.
    if (!r.base || !r.pasted.extra) return;
    auto &own = r.pasted.extra->own;
    const auto at = ownAt(own, col);
    if (at == own.end() || at->col != col) return;
    Cell cell = std::move(*at);
    // The own cell is moved out before unstore erases its place; store then chooses base, slot or
    // own cell anew, so a cell written back to the base value stops taking room.
    sheet_->unstore(r, col);
    sheet_->store(r, col, std::move(cell));
}

CellCopy GridModel::copyCell(int32_t col, int32_t row) const
{
    const CellRead cell = readCell(col, row);
    if (!cell) return {};
    // outsideText gives a text that does not point into kept texts.
    return {sheet_->outsideText(sheet_->rows[row - 1], cell), cell.cell->comboIndex, cell.cell->own};
}

CellView GridModel::viewCell(int32_t col, int32_t row) const
{
    const CellRead cell = readCell(col, row);
    if (!cell) return {};
    NumberText scratch;
    NumberText *digits = &scratch;
    // A number slot's view points into its digit buffer, which must outlive this call, so a buffer
    // is appended to the sheet's cellNumbers under the lock. Other views never write into the
    // scratch buffer.
    if (cell.slot && cell.slot->length == Slot::kNumber) {
        const std::lock_guard lock(sheet_->cellNumbersLock);
        digits = &sheet_->cellNumbers.emplace_back();
    }
    return {sheet_->view(sheet_->rows[row - 1], cell, *digits), cell.cell->comboIndex,
            cell.cell->own ? &*cell.cell->own : nullptr};
}

std::optional<int32_t> GridModel::heldNumber(int32_t col, int32_t row) const
{
    const CellRead cell = readCell(col, row);
    // Only number slots give a value without reading text; combo columns and every other cell give
    // nothing.
    if (!cell.slot || cell.slot->length != Slot::kNumber || effectiveFormat(col, *cell.cell).type == CellType::Combo)
        return std::nullopt;
    return cell.slot->data;
}

bool GridModel::viewRow(int32_t row, std::vector<CellView> &out) const
{
    if (row < 1 || row > maxRows()) {
        out.clear();
        return false;
    }
    const Row &r = sheet_->rows[row - 1];
    const auto cols = static_cast<std::size_t>(maxCols());
    out.resize(cols);
    const auto put = [](CellView &view, const Cell &cell) {
        view = {QStringView(cell.text), cell.comboIndex, cell.own ? &*cell.own : nullptr};
    };
    if (!r.base) {
        // Cells past what a row of its own stores read empty.
        const std::size_t held = std::min(r.own.cells.size(), cols);
        for (std::size_t i = 0; i < held; ++i) put(out[i], r.own.cells[i]);
        for (std::size_t i = held; i < cols; ++i) put(out[i], emptyCell());
        return true;
    }
    // The base, then the row's own cells and slots over it.
    const auto &base = r.base.cells()->cells;
    for (std::size_t i = 0; i < cols; ++i) put(out[i], i < base.size() ? base[i] : emptyCell());
    if (const RowExtra *extra = r.pasted.extra.get())
        for (const Cell &own : extra->own) put(out[static_cast<std::size_t>(own.col) - 1], own);
    // A slot's column reads as the base cell with the slot's text; numbers are written out for the
    // thread (threads may make list lines of one grid at once).
    thread_local std::array<NumberText, PastedRowCells::kHeld> numbers;
    // Slots end at the first free one, since used slots stay first. Each number slot writes into
    // the thread_local buffer of its index, so number views stay valid until this thread's next
    // viewRow.
    for (std::size_t i = 0; i < r.pasted.held.size() && r.pasted.held[i].col != 0; ++i) {
        const Slot &slot = r.pasted.held[i];
        out[slot.col - 1].text = sheet_->view(r, {&baseCell(r, slot.col), &slot}, numbers[i]);
    }
    return true;
}

RowCopy GridModel::copyRow(int32_t row)
{
    if (row < 1 || row > maxRows()) return {};
    Row &r = sheet_->rows[row - 1];
    // A row already pasted from a full-width block with nothing over it is shared as is; any other
    // row gets a new block built from its current values.
    if (!r.base || r.pasted.hasOwnCells() || r.pasted.hasSlots() ||
        r.base.cells()->cells.size() != sheet_->columns.size()) {
        auto *cells = new RowCells;
        cells->cells.reserve(sheet_->columns.size());
        for (int32_t c = 1; c <= maxCols(); ++c) cells->cells.push_back(sheet_->copy(r, c));
        // The copy keeps the texts its cells refer into, for the grids it is pasted into.
        for (const Cell &cell : cells->cells)
            if (const auto it = keptHolding(sheet_->kept, cell.text); it != sheet_->kept.end()) cells->kept.insert(*it);
        // The row itself becomes a paste of the new block, so the row and every copy share one
        // block, and later changes to the row go into slots or own cells instead.
        r.makePasted(RowCopy(cells));
    }
    return r.base;
}

bool GridModel::holdsRow(int32_t row, const RowCopy &copy) const
{
    if (row < 1 || row > maxRows() || !copy) return false;
    // A row's base always has the grid's columns (a change of their number drops the bases).
    const Row &r = sheet_->rows[row - 1];
    // True only when the row shows the copy exactly, with no slot or own cell over it.
    return r.base == copy && !r.pasted.hasOwnCells() && !r.pasted.hasSlots();
}

bool GridModel::pasteRow(int32_t row, const RowCopy &copy)
{
    // A copy of another width is refused.
    if (row < 1 || row > maxRows() || !copy || copy.cells()->cells.size() != sheet_->columns.size()) return false;
    sheet_->rows[row - 1].makePasted(copy);
    // The grid keeps what the copy's cells refer into for as long as it has rows (once a copy: the
    // kept texts change only when they are all dropped).
    if (copy.cells()->keptIn != sheet_->keptId) {
        // keep adds each text once; the keptIn check only saves walking the list again for the
        // same grid.
        for (const auto &[start, text] : copy.cells()->kept) sheet_->keep(text);
        copy.cells()->keptIn = sheet_->keptId;
    }
    // The whole row is announced as changed.
    if (maxCols() > 0) notifyCells(1, row, maxCols(), row);
    return true;
}

}  // namespace grid
