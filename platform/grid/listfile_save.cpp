// Writing the list file. The JSON is written by hand (building a document tree first costs several
// times as long for a grid of tens of thousands of rows) and goes to the file as it is made, a stretch
// of rows at a time: a list of a million rows took its whole text twice over (UTF-16, then UTF-8), more
// than a gigabyte, before the first byte reached the disk.

#include "platform/grid/gridfiles.h"
#include "platform/grid/internal/listfile_p.h"

#include "platform/host/save_file.h"
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace grid {

namespace {

// UTF-16 code units gathered before they go to the file as UTF-8 (about half a megabyte).
constexpr qsizetype kFlushUnits = qsizetype(1) << 18;
// Rows looked at for the format table between two turns of the caller.
constexpr int32_t kRowsBetweenTurns = 8192;

class JsonOut {
public:
    void raw(QLatin1String text) { out_ += text; }
    void number(double value) { out_ += QString::number(value, 'g', QLocale::FloatingPointShortest); }
    void number(qint64 value) { out_ += QString::number(value); }
    void boolean(bool value) { out_ += value ? QLatin1String("true") : QLatin1String("false"); }

    void string(QStringView text)
    {
        out_ += QLatin1Char('"');
        const bool plain = std::none_of(text.cbegin(), text.cend(),
                                        [](QChar ch) { return ch.unicode() < 0x20 || ch == u'"' || ch == u'\\'; });
        if (plain) {
            out_ += text;
            out_ += QLatin1Char('"');
            return;
        }
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c == u'"' || c == u'\\') {
                out_ += QLatin1Char('\\');
                out_ += ch;
            } else if (c < 0x20) {
                switch (c) {
                case u'\n': out_ += QLatin1String("\\n"); break;
                case u'\r': out_ += QLatin1String("\\r"); break;
                case u'\t': out_ += QLatin1String("\\t"); break;
                default: out_ += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
                }
            } else {
                out_ += ch;
            }
        }
        out_ += QLatin1Char('"');
    }

    // "key": written before a value.
    void key(const char *name)
    {
        out_ += QLatin1Char('"');
        out_ += QLatin1String(name);
        out_ += QLatin1String("\":");
    }

    QString &text() { return out_; }
    qsizetype size() const { return out_.size(); }
    // What was gathered, as UTF-8; the gathering starts again with the room it has.
    QByteArray take()
    {
        QByteArray bytes = out_.toUtf8();
        out_.resize(0);
        return bytes;
    }

private:
    QString out_;
};

// Only what the type uses is written; a load fills the rest with defaults.
QString formatJson(const CellFormat &f)
{
    JsonOut o;
    o.raw(QLatin1String("{"));
    o.key("type");
    o.string(listfile::typeName(f.type));
    if (f.locked) {
        o.raw(QLatin1String(","));
        o.key("locked");
        o.boolean(true);
    }
    if (f.type == CellType::Edit || f.type == CellType::Combo) {
        o.raw(QLatin1String(","));
        o.key("maxLength");
        o.number(qint64(f.maxLength));
    }
    if ((f.type == CellType::Edit || f.type == CellType::Static) && f.multiLine) {
        o.raw(QLatin1String(","));
        o.key("multiLine");
        o.boolean(true);
    }
    if (f.type == CellType::Integer) {
        o.raw(QLatin1String(","));
        o.key("minimum");
        o.number(qint64(f.minimum));
        o.raw(QLatin1String(","));
        o.key("maximum");
        o.number(qint64(f.maximum));
    }
    if (f.type == CellType::Combo) {
        o.raw(QLatin1String(","));
        o.key("items");
        o.raw(QLatin1String("["));
        for (qsizetype i = 0; i < f.items.size(); ++i) {
            if (i) o.raw(QLatin1String(","));
            o.string(f.items[i]);
        }
        o.raw(QLatin1String("],"));
        o.key("editable");
        o.boolean(f.editable);
        o.raw(QLatin1String(","));
        o.key("maxDrop");
        o.number(qint64(f.maxDrop));
    }
    if (f.type == CellType::Button) {
        o.raw(QLatin1String(","));
        o.key("caption");
        o.string(f.buttonCaption);
    }
    if (f.foreColor) {
        o.raw(QLatin1String(","));
        o.key("fore");
        o.string(listfile::colorName(*f.foreColor));
    }
    if (f.backColor) {
        o.raw(QLatin1String(","));
        o.key("back");
        o.string(listfile::colorName(*f.backColor));
    }
    o.raw(QLatin1String("}"));
    return o.text();
}

// The format table: each distinct format once, in order of first use. A format that cells share (those
// of rows pasted from one copy) is looked up by its address after its first use.
class FormatTable {
public:
    qint64 indexOf(const CellFormat &format)
    {
        const QString json = formatJson(format);
        const auto found = index_.constFind(json);
        if (found != index_.cend()) return *found;
        const qint64 next = static_cast<qint64>(order_.size());
        index_.insert(json, next);
        order_.push_back(json);
        return next;
    }
    qint64 indexOfShared(const CellFormat *format)
    {
        const auto found = byAddress_.constFind(format);
        if (found != byAddress_.cend()) return *found;
        const qint64 index = indexOf(*format);
        byAddress_.insert(format, index);
        return index;
    }
    const QStringList &formats() const { return order_; }

private:
    QHash<QString, qint64> index_;
    QHash<const CellFormat *, qint64> byAddress_;
    QStringList order_;
};

// The cells of one row as the file holds them.
class RowView {
public:
    explicit RowView(const GridModel &grid) : grid_(grid)
    {
        for (int32_t c = 1; c <= grid.maxCols(); ++c) columnFormats_.push_back(grid.columnFormat(c));
    }

    void read(int32_t row) { grid_.viewRow(row, cells_); }
    const CellView &cell(int32_t col) const { return cells_[std::size_t(col) - 1]; }
    // The choice of a combo cell; -1 for any other cell, as GridModel::comboIndex reads it.
    int32_t comboIndex(int32_t col) const
    {
        const CellView &view = cell(col);
        const CellFormat &format = view.format ? *view.format : columnFormats_[std::size_t(col) - 1];
        if (format.type != CellType::Combo || view.comboIndex >= format.items.size()) return -1;
        return view.comboIndex;
    }
    // The last column written: trailing empty cells without a choice or a format of their own are left out.
    int32_t last() const
    {
        int32_t last = grid_.maxCols();
        while (last > 0 && cell(last).text.isEmpty() && !cell(last).format && comboIndex(last) < 0) --last;
        return last;
    }

private:
    const GridModel &grid_;
    std::vector<CellFormat> columnFormats_;
    std::vector<CellView> cells_;
};

// The file as it is written: what is gathered goes out whenever it has grown, and the caller gets its
// turn after it.
class ListWriter {
public:
    ListWriter(const QString &path, const std::function<void()> &between)
        : file_(host::fileSystemPath(path)), between_(between)
    {
    }

    JsonOut &out() { return out_; }
    // False once a write has failed: the rest need not be made.
    bool flushIfFull()
    {
        if (out_.size() < kFlushUnits) return true;
        flush();
        if (file_.error() != 0) return false;
        if (between_) between_();
        return true;
    }
    void flush()
    {
        const QByteArray bytes = out_.take();
        file_.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    int commit()
    {
        flush();
        return file_.commit();
    }

private:
    JsonOut out_;
    host::WholeFileWriter file_;
    const std::function<void()> &between_;
};

// Tells whether the grid changed while it was written (the caller's turns must leave it alone).
class ChangeWatch {
public:
    explicit ChangeWatch(const GridModel &grid)
    {
        const auto changed = [this] { changed_ = true; };
        connections_ = {
            QObject::connect(&grid, &GridModel::cellsChanged, changed),
            QObject::connect(&grid, &GridModel::rowsInserted, changed),
            QObject::connect(&grid, &GridModel::rowsRemoved, changed),
            QObject::connect(&grid, &GridModel::columnChanged, changed),
            QObject::connect(&grid, &GridModel::rowHeightChanged, changed),
            QObject::connect(&grid, &GridModel::modelReset, changed),
            QObject::connect(&grid, &GridModel::fontChanged, changed),
        };
    }
    ~ChangeWatch()
    {
        for (const QMetaObject::Connection &connection : connections_) QObject::disconnect(connection);
    }
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;
    bool changed() const { return changed_; }

private:
    std::vector<QMetaObject::Connection> connections_;
    bool changed_ = false;
};

void writeHead(JsonOut &head, const GridModel &grid, const QString &kind, const FormatTable &formats)
{
    head.raw(QLatin1String("{"));
    head.key("magic");
    head.string(listfile::kMagic);
    head.raw(QLatin1String(","));
    head.key("version");
    head.number(qint64(kListFileVersion));
    head.raw(QLatin1String(","));
    head.key("kind");
    head.string(kind);
    head.raw(QLatin1String(","));
    head.key("font");
    head.raw(QLatin1String("{"));
    head.key("family");
    head.string(grid.fontFamily());
    head.raw(QLatin1String(","));
    head.key("size");
    head.number(grid.fontSize());
    head.raw(QLatin1String("},"));
    head.key("formats");
    head.raw(QLatin1String("["));
    head.text() += formats.formats().join(QLatin1Char(','));
    head.raw(QLatin1String("],"));
}

void writeColumns(JsonOut &body, const GridModel &grid, const std::vector<qint64> &columnFormats)
{
    body.key("columns");
    body.raw(QLatin1String("["));
    for (int32_t c = 1; c <= grid.maxCols(); ++c) {
        if (c > 1) body.raw(QLatin1String(","));
        body.raw(QLatin1String("{"));
        body.key("caption");
        body.string(grid.caption(c));
        body.raw(QLatin1String(","));
        body.key("width");
        body.number(grid.columnWidth(c));
        body.raw(QLatin1String(","));
        body.key("hidden");
        body.boolean(grid.isColumnHidden(c));
        body.raw(QLatin1String(","));
        body.key("format");
        body.number(columnFormats[std::size_t(c) - 1]);
        body.raw(QLatin1String("}"));
    }
    body.raw(QLatin1String("],"));
}

void writeRow(JsonOut &body, const RowView &row, FormatTable &formats)
{
    const int32_t last = row.last();
    body.raw(QLatin1String("["));
    for (int32_t c = 1; c <= last; ++c) {
        if (c > 1) body.raw(QLatin1String(","));
        const CellView &cell = row.cell(c);
        const int32_t index = row.comboIndex(c);
        if (!cell.format && index < 0) {
            body.string(cell.text);
            continue;
        }
        body.raw(QLatin1String("{"));
        body.key("text");
        body.string(cell.text);
        if (index >= 0) {
            body.raw(QLatin1String(","));
            body.key("index");
            body.number(qint64(index));
        }
        if (cell.format) {
            body.raw(QLatin1String(","));
            body.key("format");
            body.number(formats.indexOfShared(cell.format));
        }
        body.raw(QLatin1String("}"));
    }
    body.raw(QLatin1String("]"));
}

void writeRowHeights(JsonOut &body, const GridModel &grid, const QList<int32_t> &tallRows)
{
    if (tallRows.isEmpty()) return;
    body.raw(QLatin1String(","));
    body.key("rowHeights");
    body.raw(QLatin1String("["));
    for (qsizetype i = 0; i < tallRows.size(); ++i) {
        if (i) body.raw(QLatin1String(","));
        body.raw(QLatin1String("["));
        body.number(qint64(tallRows[i]));
        body.raw(QLatin1String(","));
        body.number(grid.rowHeight(tallRows[i]));
        body.raw(QLatin1String("]"));
    }
    body.raw(QLatin1String("]"));
}

}  // namespace

FileResult saveListFile(const GridModel &grid, const QString &path, const QString &kind,
                        const std::function<void()> &between)
{
    const ChangeWatch watch(grid);
    const auto changedMeanwhile = [] {
        return FileResult{FileError::CannotWrite, QStringLiteral("the list changed while it was written")};
    };
    // The format table goes in front of the columns and rows: it is made first, in the order in which
    // the columns and then the cells, row by row, use its formats.
    FormatTable formats;
    std::vector<qint64> columnFormats;
    for (int32_t c = 1; c <= grid.maxCols(); ++c) columnFormats.push_back(formats.indexOf(grid.columnFormat(c)));
    RowView row(grid);
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        row.read(r);
        for (int32_t c = 1; c <= grid.maxCols(); ++c)
            if (const CellFormat *own = row.cell(c).format) formats.indexOfShared(own);
        if (between && r % kRowsBetweenTurns == 0) {
            between();
            if (watch.changed()) return changedMeanwhile();
        }
    }

    ListWriter file(path, between);
    JsonOut &out = file.out();
    writeHead(out, grid, kind, formats);
    writeColumns(out, grid, columnFormats);
    out.key("rows");
    out.raw(QLatin1String("["));
    QList<int32_t> tallRows;
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        if (r > 1) out.raw(QLatin1String(","));
        row.read(r);
        writeRow(out, row, formats);
        if (grid.rowHeight(r) >= 0) tallRows << r;
        if (!file.flushIfFull()) break;  // the commit tells why
        if (watch.changed()) return changedMeanwhile();
    }
    out.raw(QLatin1String("]"));
    writeRowHeights(out, grid, tallRows);
    out.raw(QLatin1String("}\n"));

    if (const int error = file.commit()) return FileResult{FileError::CannotWrite, host::failureReason(error)};
    return {};
}

}  // namespace grid
