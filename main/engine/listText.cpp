#include "main/engine/listText.h"

#include <algorithm>
#include <array>

namespace {

// The letter after the backslash that stands for an ASCII character, or 0 when it stays as it is.
constexpr std::array<char, 128> kEscapes = [] {
    std::array<char, 128> letters{};
    letters['\t'] = 't';
    letters['\r'] = 'r';
    letters['\n'] = 'n';
    letters['\\'] = '\\';
    return letters;
}();

char16_t escapeOf(char16_t c) { return c < kEscapes.size() ? static_cast<char16_t>(kEscapes[c]) : char16_t(0); }

// The runs between escapes go in whole: a list of 100,000 rows is millions of characters.
void appendEscaped(QString &out, QStringView text)
{
    const QChar *data = text.constData();
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t letter = escapeOf(data[i].unicode());
        if (!letter) continue;
        out.append(data + from, i - from);
        out += u'\\';
        out += QChar(letter);
        from = i + 1;
    }
    out.append(data + from, text.size() - from);
}

// The most bytes putEscapedUtf8 writes for one UTF-16 unit: a BMP character takes three, an escape
// two, a surrogate pair four for its two units.
constexpr qsizetype kMaxBytesPerUnit = 3;

// text in UTF-8 with the escapes, written at out, which has room for kMaxBytesPerUnit bytes a unit;
// the end of what was written. An unpaired surrogate becomes "?", as QString::toUtf8 writes it.
char *putEscapedUtf8(char *out, QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char32_t c = *at++;
        if (c < 0x80) {
            if (const char letter = kEscapes[c]) {
                *out++ = '\\';
                *out++ = letter;
            } else {
                *out++ = static_cast<char>(c);
            }
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && at < end && QChar::isLowSurrogate(*at)) {
            const char32_t code = QChar::surrogateToUcs4(static_cast<char16_t>(c), *at++);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

}  // namespace

ListTabLines::ListTabLines(const grid::GridModel &grid)
    : grid_(grid), joined_(static_cast<std::size_t>(std::max(grid.maxCols(), 0)))
{
    for (int32_t col = 1; col <= grid.maxCols(); ++col) columns_.push_back(grid.columnFormat(col));
}

ListTabLines::Joined &ListTabLines::joined(int32_t col, const QStringList &items)
{
    Joined &join = joined_[static_cast<std::size_t>(col - 1)];
    // Lists that share their items compare at once.
    if (join.items != items || join.text.isNull()) {
        join.items = items;
        join.text = items.join(u" | "_qs);
        join.utf8.clear();
    }
    return join;
}

ListTabLines::Joined *ListTabLines::comboOf(int32_t col, const grid::CellView &cell)
{
    const grid::CellFormat &format = cell.format ? *cell.format : columns_[static_cast<std::size_t>(col - 1)];
    if (format.type == grid::CellType::Combo && !format.items.isEmpty()) return &joined(col, format.items);
    return nullptr;
}

QString ListTabLines::line(int32_t row)
{
    QString line;
    appendLine(row, line);
    return line;
}

void ListTabLines::appendLine(int32_t row, QString &out)
{
    // Data rows are read in place, in one walk along the row: copies of every cell's text, or a search
    // for every cell, were most of the printing.
    const bool inGrid = grid_.viewRow(row, cells_);
    for (int32_t col = 1; col <= grid_.maxCols(); ++col) {
        if (col > 1) out += u'\t';
        if (!inGrid) {
            appendEscaped(out, grid_.text(col, row));
            continue;
        }
        const grid::CellView &cell = cells_[static_cast<std::size_t>(col - 1)];
        if (const Joined *combo = comboOf(col, cell))
            appendEscaped(out, combo->text);
        else
            appendEscaped(out, cell.text);
    }
}

void ListTabLines::appendLineUtf8(int32_t row, QByteArray &out)
{
    // The caption row, once per list, goes the long way.
    if (!grid_.viewRow(row, cells_)) {
        out += line(row).toUtf8();
        return;
    }
    // The line's bytes are written straight into out, which grows once for the longest form the line
    // can take: a text per cell and the conversion of every line took longer than the scan.
    const std::size_t cols = cells_.size();
    combos_.resize(cols);
    qsizetype most = static_cast<qsizetype>(cols);  // the TABs
    for (std::size_t i = 0; i < cols; ++i) {
        Joined *combo = comboOf(static_cast<int32_t>(i + 1), cells_[i]);
        if (combo && combo->utf8.isNull()) {
            combo->utf8.resize(combo->text.size() * kMaxBytesPerUnit);
            combo->utf8.truncate(putEscapedUtf8(combo->utf8.data(), combo->text) - combo->utf8.constData());
        }
        combos_[i] = combo;
        most += combo ? combo->utf8.size() : cells_[i].text.size() * kMaxBytesPerUnit;
    }
    const qsizetype start = out.size();
    out.resize(start + most);
    char *at = out.data() + start;
    for (std::size_t i = 0; i < cols; ++i) {
        if (i > 0) *at++ = '\t';
        if (const Joined *combo = combos_[i]) {
            at = std::copy_n(combo->utf8.constData(), combo->utf8.size(), at);
        } else {
            at = putEscapedUtf8(at, cells_[i].text);
        }
    }
    out.truncate(at - out.constData());
}

QString List_TabLine(const grid::GridModel &grid, int32_t row) { return ListTabLines(grid).line(row); }

QString List_TabText(const grid::GridModel &grid)
{
    QString text;
    ListTabLines lines(grid);
    for (int32_t row = 0; row <= grid.maxRows(); ++row) {
        lines.appendLine(row, text);
        text += u'\n';
    }
    return text;
}
