// The sheet as tab-separated code page 932 text.

#include "platform/excel/xlsbook.h"

#include "platform/cp932/cp932.h"

#include "platform/host/save_file.h"

#include <algorithm>

namespace excel {

namespace {

// A TAB or a line break inside a cell would split the cell or the row for every reader of the text;
// a blank keeps both the columns and the row numbers.
QString cellField(QString text)
{
    for (QChar &ch : text)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
    if (text.contains(u'"')) text = u'"' + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text;
}

}  // namespace

QByteArray FirstSheet::tabText(int32_t upTo) const
{
    QByteArray out;
    const int32_t rows = std::min(lastRow(), upTo), cols = lastCol();
    for (int32_t row = 1; row <= rows; ++row) {
        QString line;
        for (int32_t col = 1; col <= cols; ++col) {
            if (col > 1) line += u'\t';
            line += cellField(text(row, col));
        }
        out += QByteArray::fromStdString(cp932::fromUtf16(line.toStdU16String()));
        out += "\r\n";
    }
    return out;
}

SaveError FirstSheet::saveTabText(const QString &path) const
{
    return host::saveWhole(path, tabText()) ? SaveError::CannotWrite : SaveError::None;
}

}  // namespace excel
