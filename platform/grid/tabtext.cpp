// Tab text: the data rows of a grid as code page 932 lines.

#include "platform/grid/gridfiles.h"

#include "platform/cp932/cp932.h"

#include "platform/host/save_file.h"
#include <QFile>

#include <algorithm>

namespace grid {

namespace {

// The 512 MiB cap is checked against the file size before anything is read.
constexpr qint64 kMaxTabFileBytes = 512LL * 1024 * 1024;

bool needsQuotes(const QString &text)
{
    // A quote anywhere but at the start needs no quoting, because the reader opens a quoted field
    // only at a field's first character.
    return text.startsWith(QLatin1Char('"')) || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QLatin1Char('\r'));
}

void appendField(QString &out, const QString &text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    QString quoted = text;
    // Inner quotes are doubled: the field "x"y is written as """x""y".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    out += QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Splits decoded tab text into lines of fields; nothing when a quoted field is not closed properly.
std::optional<QList<QStringList>> splitTabText(const QString &text)
{
    // Fields end at a tab and lines end at CR, LF or CRLF. lineOpen tracks unterminated text after
    // the last line break, so a last line without a break is still kept.
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool lineOpen = false;
    while (i < n) {
        lineOpen = true;
        // A quote opens a quoted field only when nothing of the field has been read yet; a quote
        // later in a field is kept as a plain character.
        if (field.isEmpty() && text[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= n) return std::nullopt;
                if (text[i] == QLatin1Char('"')) {
                    // Inside quotes, a doubled quote stands for one quote character.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // Only a tab, a line break or the end may follow a closing quote; "a"b is rejected as
            // damaged.
            if (i < n && text[i] != QLatin1Char('\t') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                return std::nullopt;
            continue;
        }
        const QChar ch = text[i];
        if (ch == QLatin1Char('\t')) {
            fields << field;
            field.clear();
            ++i;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            fields << field;
            field.clear();
            lines << fields;
            fields.clear();
            lineOpen = false;
            // CRLF counts as one break, so "a\r\nb" gives two lines and not three.
            i += (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        } else {
            field += ch;
            ++i;
        }
    }
    // Text that ends with a line break leaves lineOpen false, so it adds no empty last line; empty
    // text gives no lines at all.
    if (lineOpen) {
        fields << field;
        lines << fields;
    }
    return lines;
}

}  // namespace

FileResult saveTabFile(const GridModel &grid, const QString &path, host::Links links)
{
    QString text;
    // Only data rows 1..maxRows are written, not row 0. Every row ends in CRLF, including the last
    // one.
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        for (int32_t c = 1; c <= grid.maxCols(); ++c) {
            if (c > 1) text += QLatin1Char('\t');
            appendField(text, grid.text(c, r));
        }
        text += QLatin1String("\r\n");
    }
    const QByteArray utf8 = text.toUtf8();
    // The text goes to UTF-8 first and then to CP932, the encoding loadTabFile reads back.
    const std::string bytes = cp932::fromUtf8(std::string_view(utf8.constData(), utf8.size()));
    if (const std::optional<QString> reason =
            host::saveWhole(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), links))
        return FileResult{FileError::CannotWrite, *reason};
    return {};
}

FileResult loadTabFile(GridModel &grid, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileResult{FileError::CannotRead, file.errorString()};
    if (file.size() > kMaxTabFileBytes) return FileResult{FileError::TooLarge, QStringLiteral("file too large")};
    const QByteArray bytes = file.readAll();
    // A read shorter than the reported size is treated as a read failure rather than a short file.
    if (bytes.size() != file.size()) return FileResult{FileError::CannotRead, file.errorString()};
    // A NUL byte marks a binary file before any decoding is tried.
    if (bytes.contains('\0')) return FileResult{FileError::NotAListFile, QStringLiteral("binary file")};
    const std::string utf8 = cp932::toUtf8(std::string_view(bytes.constData(), bytes.size()));
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Code page 932 has no U+FFFD: one in the decoded text marks bytes that are no CP932 text.
    if (text.contains(QChar(0xFFFD))) return FileResult{FileError::NotAListFile, QStringLiteral("not CP932 text")};
    const auto lines = splitTabText(text);
    if (!lines) return FileResult{FileError::Damaged, QStringLiteral("unclosed quoted cell")};
    qsizetype widest = 0;
    for (const QStringList &line : *lines) widest = std::max(widest, line.size());
    // All checks happen before the grid is touched, so a failed load leaves the grid as it was.
    if (lines->size() > kMaxRowsLimit || widest > kMaxColsLimit)
        return FileResult{FileError::TooLarge, QStringLiteral("too many rows or columns")};

    // Redraw is turned off for the bulk update and restored to its earlier setting afterwards.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    // Rows drop to zero before growing to the line count, so each data row is rebuilt from the
    // file.
    grid.setMaxRows(0);
    // Columns only grow: a file narrower than the grid keeps the grid's extra columns.
    if (widest > grid.maxCols()) grid.setMaxCols(static_cast<int32_t>(widest));
    grid.setMaxRows(static_cast<int32_t>(lines->size()));
    for (int32_t r = 1; r <= lines->size(); ++r) {
        const QStringList &line = (*lines)[r - 1];
        // Lines may differ in length; a short line sets only its own fields.
        for (int32_t c = 1; c <= line.size(); ++c) {
            // A combo that does not list the text still shows it, as the file had it.
            if (!grid.setText(c, r, line[c - 1])) grid.restoreCell(c, r, line[c - 1], -1, std::nullopt);
        }
    }
    grid.setRedraw(redraw);
    return {};
}

}  // namespace grid
