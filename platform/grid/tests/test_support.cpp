/*
 * Fills a grid model from captions and rows, and reads it back as text so a test can compare a
 * whole column or every cell in one assertion. fill sizes the grid before writing anything, and
 * all three helpers use the grid's 1-based column and row numbers.
 */
#include "platform/grid/tests/test_support.h"

#include <QApplication>
#include <QFile>

namespace gridtest {

void fill(grid::GridModel &grid, const QStringList &captions, const QList<QStringList> &rows)
{
    // Both sizes are set before any caption or value is written, so each write below lands inside
    // the grid.
    grid.setMaxCols(static_cast<int32_t>(captions.size()));
    grid.setMaxRows(static_cast<int32_t>(rows.size()));
    for (int c = 1; c <= captions.size(); ++c) grid.setCaption(c, captions[c - 1]);
    // A row shorter than the captions leaves its trailing cells untouched.
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 1; c <= rows[r - 1].size(); ++c) grid.setValue(c, r, rows[r - 1][c - 1]);
}

QString columnTexts(const grid::GridModel &grid, int col)
{
    QStringList texts;
    // An empty cell still adds an entry: texts "a", "", "b" join to "a,,b".
    for (int r = 1; r <= grid.maxRows(); ++r) texts << grid.text(col, r);
    return texts.join(QLatin1Char(','));
}

QStringList everyCell(const grid::GridModel &grid)
{
    QStringList out;
    for (int32_t row = 1; row <= grid.maxRows(); ++row)
        for (int32_t col = 1; col <= grid.maxCols(); ++col) {
            const grid::CellFormat f = grid.format(col, row);
            // The two-string arg fills %3 with the value and %4 with the text in one call; the
            // later args fill %5 to %8. A cell reads like
            // "2,1:1|...|type|locked|items/joined|own-format flag".
            out << QStringLiteral("%1,%2:%3|%4|%5|%6|%7|%8")
                       .arg(col)
                       .arg(row)
                       .arg(grid.value(col, row), grid.text(col, row))
                       .arg(static_cast<int>(f.type))
                       .arg(f.locked)
                       .arg(f.items.join(u'/'))
                       .arg(grid.hasOwnFormat(col, row));
        }
    return out;
}

}  // namespace gridtest
