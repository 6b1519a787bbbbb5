#include "main/engine/listText.h"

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
void appendEscaped(QString &out, const QString &text)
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

QString List_TabLine(const grid::GridModel &grid, int32_t row)
{
    QString line;
    for (int32_t col = 1; col <= grid.maxCols(); ++col) {
        if (col > 1)
            line += u'\t';
        if (row > 0 && grid.cellType(col, row) == grid::CellType::Combo) {
            const QStringList items = grid.format(col, row).items;
            appendEscaped(line, items.isEmpty() ? grid.text(col, row) : items.join(u" | "_qs));
        } else {
            appendEscaped(line, grid.text(col, row));
        }
    }
    return line;
}

QString List_TabText(const grid::GridModel &grid)
{
    QString text;
    for (int32_t row = 0; row <= grid.maxRows(); ++row)
        text += List_TabLine(grid, row) + u'\n';
    return text;
}
