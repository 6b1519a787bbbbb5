// Writing the list file. The JSON is written by hand: building a document tree first costs several
// times as long for a grid of tens of thousands of rows.

#include "platform/grid/gridfiles.h"
#include "platform/grid/internal/listfile_p.h"

#include "platform/host/save_file.h"
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace grid {

namespace {

class JsonOut {
public:
    void raw(QLatin1String text) { out_ += text; }
    void number(double value) { out_ += QString::number(value, 'g', QLocale::FloatingPointShortest); }
    void number(qint64 value) { out_ += QString::number(value); }
    void boolean(bool value) { out_ += value ? QLatin1String("true") : QLatin1String("false"); }

    void string(const QString &text)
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

    QByteArray utf8() const { return out_.toUtf8(); }
    QString &text() { return out_; }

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

// The format table: each distinct format once, in order of first use.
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
    const QStringList &formats() const { return order_; }

private:
    QHash<QString, qint64> index_;
    QStringList order_;
};

}  // namespace

FileResult saveListFile(const GridModel &grid, const QString &path, const QString &kind)
{
    FormatTable formats;
    JsonOut body;  // columns, rows and heights; the format table goes in front of them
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
        body.number(formats.indexOf(grid.columnFormat(c)));
        body.raw(QLatin1String("}"));
    }
    body.raw(QLatin1String("],"));
    body.key("rows");
    body.raw(QLatin1String("["));
    QList<int32_t> tallRows;
    for (int32_t r = 1; r <= grid.maxRows(); ++r) {
        if (r > 1) body.raw(QLatin1String(","));
        int32_t last = grid.maxCols();
        while (last > 0 && grid.text(last, r).isEmpty() && !grid.hasOwnFormat(last, r) && grid.comboIndex(last, r) < 0)
            --last;
        body.raw(QLatin1String("["));
        for (int32_t c = 1; c <= last; ++c) {
            if (c > 1) body.raw(QLatin1String(","));
            const int32_t index = grid.comboIndex(c, r);
            const bool own = grid.hasOwnFormat(c, r);
            if (!own && index < 0) {
                body.string(grid.text(c, r));
                continue;
            }
            body.raw(QLatin1String("{"));
            body.key("text");
            body.string(grid.text(c, r));
            if (index >= 0) {
                body.raw(QLatin1String(","));
                body.key("index");
                body.number(qint64(index));
            }
            if (own) {
                body.raw(QLatin1String(","));
                body.key("format");
                body.number(formats.indexOf(grid.format(c, r)));
            }
            body.raw(QLatin1String("}"));
        }
        body.raw(QLatin1String("]"));
        if (grid.rowHeight(r) >= 0) tallRows << r;
    }
    body.raw(QLatin1String("]"));
    if (!tallRows.isEmpty()) {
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
    body.raw(QLatin1String("}\n"));

    JsonOut head;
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

    if (const std::optional<QString> reason = host::saveWhole(path, head.utf8() + body.utf8()))
        return FileResult{FileError::CannotWrite, *reason};
    return {};
}

}  // namespace grid
