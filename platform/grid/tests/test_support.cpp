#include "platform/grid/tests/test_support.h"

#include <QApplication>

namespace gridtest {

void fill(grid::GridModel &grid, const QStringList &captions, const QList<QStringList> &rows) {
    grid.setMaxCols(static_cast<int32_t>(captions.size()));
    grid.setMaxRows(static_cast<int32_t>(rows.size()));
    for (int c = 1; c <= captions.size(); ++c) grid.setCaption(c, captions[c - 1]);
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 1; c <= rows[r - 1].size(); ++c) grid.setValue(c, r, rows[r - 1][c - 1]);
}

QString columnTexts(const grid::GridModel &grid, int col) {
    QStringList texts;
    for (int r = 1; r <= grid.maxRows(); ++r) texts << grid.text(col, r);
    return texts.join(QLatin1Char(','));
}

}  // namespace gridtest
