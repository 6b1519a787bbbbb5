#include "main/engine/listText.h"

namespace {

void appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\t': out += u"\\t"_qs; break;
        case u'\r': out += u"\\r"_qs; break;
        case u'\n': out += u"\\n"_qs; break;
        case u'\\': out += u"\\\\"_qs; break;
        default: out += c;
        }
    }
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
