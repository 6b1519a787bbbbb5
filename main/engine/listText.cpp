#include "main/engine/listText.h"

#include <algorithm>

namespace {

// The letter after the backslash that stands for c, or 0 when c stays as it is.
char16_t escapeOf(char16_t c)
{
    switch (c) {
    case u'\t': return u't';
    case u'\r': return u'r';
    case u'\n': return u'n';
    case u'\\': return u'\\';
    default: return 0;
    }
}

// The runs between escapes go in whole: a list of 100,000 rows is millions of characters.
void appendEscaped(QString &out, QStringView text)
{
    const QChar *data = text.constData();
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t letter = escapeOf(data[i].unicode());
        if (!letter)
            continue;
        out.append(data + from, i - from);
        out += u'\\';
        out += QChar(letter);
        from = i + 1;
    }
    out.append(data + from, text.size() - from);
}

}  // namespace

ListTabLines::ListTabLines(const grid::GridModel &grid)
    : grid_(grid), joined_(static_cast<std::size_t>(std::max(grid.maxCols(), 0)))
{
    for (int32_t col = 1; col <= grid.maxCols(); ++col)
        columns_.push_back(grid.columnFormat(col));
}

const QString &ListTabLines::joined(int32_t col, const QStringList &items)
{
    auto &[held, text] = joined_[static_cast<std::size_t>(col - 1)];
    // Lists that share their items compare at once.
    if (held != items || text.isNull()) {
        held = items;
        text = items.join(u" | "_qs);
    }
    return text;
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
        if (col > 1)
            out += u'\t';
        if (!inGrid) {
            appendEscaped(out, grid_.text(col, row));
            continue;
        }
        const grid::CellView &cell = cells_[static_cast<std::size_t>(col - 1)];
        const grid::CellFormat &format = cell.format ? *cell.format : columns_[static_cast<std::size_t>(col - 1)];
        if (format.type == grid::CellType::Combo && !format.items.isEmpty())
            appendEscaped(out, joined(col, format.items));
        else
            appendEscaped(out, cell.text);
    }
}

QString List_TabLine(const grid::GridModel &grid, int32_t row)
{
    return ListTabLines(grid).line(row);
}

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
