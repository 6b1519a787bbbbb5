// Reading the list file: everything is checked into a grid of its own before the caller's grid takes it
// over, so a file that fails anywhere changes nothing.

#include "platform/grid/gridfiles.h"
#include "platform/grid/internal/listfile_p.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <vector>

namespace grid {

namespace {

FileResult failure(FileError error, const QString &detail) { return FileResult{error, detail}; }

// A whole number within [low, high], or nothing.
std::optional<qint64> wholeNumber(const QJsonValue &v, double low, double high)
{
    // Only a JSON number is accepted. A numeric string such as "3" gives nothing, as does a
    // fraction: 2.5 fails the floor test while 3.0 passes and returns 3. The low and high bounds
    // are inclusive.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < low || d > high) return std::nullopt;
    return static_cast<qint64>(d);
}

// Reads and checks one format; any field of the wrong kind makes the file damaged.
class FormatReader {
public:
    // The object is held by reference, so it must outlive the reader. At the call site the
    // temporary from toObject() lasts until read() returns, because both sit in one full
    // expression.
    explicit FormatReader(const QJsonObject &o) : o_(o) {}

    // Only "type" is required. Every other key may be absent and then keeps the CellFormat
    // default. Present keys are checked in turn, and ok_ gathers any failure so that the whole
    // format is refused at the end rather than at the first bad key.
    std::optional<CellFormat> read()
    {
        CellFormat f;
        const auto type = listfile::typeFromName(o_.value(QLatin1String("type")).toString());
        if (!type) return std::nullopt;
        f.type = *type;
        flag("locked", f.locked);
        integer("maxLength", f.maxLength, 0, 1'000'000);
        flag("multiLine", f.multiLine);
        integer("minimum", f.minimum, INT32_MIN, INT32_MAX);
        integer("maximum", f.maximum, INT32_MIN, INT32_MAX);
        flag("editable", f.editable);
        integer("maxDrop", f.maxDrop, 0, 1'000'000);
        if (const QJsonValue v = o_.value(QLatin1String("caption")); !v.isUndefined()) {
            // The value is still taken when the check fails, but a failed check makes read()
            // return nothing, so it is never used.
            if (!v.isString()) ok_ = false;
            f.buttonCaption = v.toString();
        }
        if (const QJsonValue v = o_.value(QLatin1String("items")); !v.isUndefined()) {
            if (!v.isArray()) ok_ = false;
            // A single non-string entry spoils the whole list because it clears ok_; the entries
            // before it are not kept on their own.
            for (const QJsonValue item : v.toArray()) {
                if (!item.isString()) ok_ = false;
                f.items << item.toString();
            }
        }
        color("fore", f.foreColor);
        color("back", f.backColor);
        // The bounds are compared only after both are read, so their order in the object does not
        // matter; for example, minimum 10 with maximum 5 is refused.
        if (f.minimum > f.maximum) ok_ = false;
        if (!ok_) return std::nullopt;
        return f;
    }

private:
    void flag(const char *key, bool &out)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined()) return;
        // A flag must be a real JSON boolean; 0 or 1 clear ok_.
        if (!v.isBool()) ok_ = false;
        out = v.toBool();
    }
    void integer(const char *key, int32_t &out, double low, double high)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined()) return;
        const auto n = wholeNumber(v, low, high);
        if (!n)
            ok_ = false;
        else
            out = static_cast<int32_t>(*n);
    }
    // An absent colour leaves the optional empty. A present one must name a colour that
    // colorFromName accepts, or the format is refused.
    void color(const char *key, std::optional<Rgb> &out)
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined()) return;
        out = listfile::colorFromName(v.toString());
        if (!out) ok_ = false;
    }

    const QJsonObject &o_;
    bool ok_ = true;
};

class GridReader {
public:
    explicit GridReader(const QJsonObject &root) : root_(root) {}

    // Fills staging; false (with the reason in detail) when anything is out of place.
    bool read(GridModel &staging, QString &detail)
    {
        // The order matters: formats must be read before columns and rows, because those refer to
        // formats_ by index. The columns set maxCols, which readRows checks against, and the rows
        // set maxRows, which readHeights checks against.
        if (!readFont(staging)) return fail(detail, "bad font");
        if (!readFormats()) return fail(detail, "bad formats");
        if (!readColumns(staging)) return fail(detail, "bad columns");
        if (!readRows(staging)) return fail(detail, "bad rows");
        if (!readHeights(staging)) return fail(detail, "bad row heights");
        return true;
    }

private:
    static bool fail(QString &detail, const char *why)
    {
        detail = QLatin1String(why);
        return false;
    }

    bool readFont(GridModel &staging)
    {
        const QJsonObject font = root_.value(QLatin1String("font")).toObject();
        const QJsonValue family = font.value(QLatin1String("family"));
        const QJsonValue size = font.value(QLatin1String("size"));
        // The size must be a number in (0, 400]. A missing "font" object reads as empty and fails
        // the family check.
        if (!family.isString() || !size.isDouble() || !(size.toDouble() > 0) || size.toDouble() > 400) return false;
        staging.setFont(family.toString(), size.toDouble());
        return true;
    }

    bool readFormats()
    {
        const QJsonValue formats = root_.value(QLatin1String("formats"));
        if (!formats.isArray()) return false;
        // Each entry is read into formats_ in file order, so a format's position in the array is
        // the index that columns and cells use.
        for (const QJsonValue v : formats.toArray()) {
            if (!v.isObject()) return false;
            auto format = FormatReader(v.toObject()).read();
            if (!format) return false;
            formats_.push_back(std::move(*format));
        }
        return true;
    }

    const CellFormat *format(const QJsonValue &v) const
    {
        // The bounds run from 0 to size - 1; with 3 formats, 0..2 are accepted and 3 is not. With
        // no formats at all the high bound is -1, so no index passes.
        const auto index = wholeNumber(v, 0, static_cast<double>(formats_.size()) - 1);
        return index ? &formats_[static_cast<std::size_t>(*index)] : nullptr;
    }

    bool readColumns(GridModel &staging)
    {
        const QJsonValue value = root_.value(QLatin1String("columns"));
        if (!value.isArray()) return false;
        const QJsonArray columns = value.toArray();
        // The count is compared with kMaxColsLimit before it is narrowed to int32_t, and the grid
        // may still refuse it. Columns are numbered from 1 while the array is indexed from 0.
        if (columns.size() > kMaxColsLimit || !staging.setMaxCols(static_cast<int32_t>(columns.size()))) return false;
        for (int32_t c = 1; c <= columns.size(); ++c) {
            // An entry that is not an object reads as an empty object and then fails the caption
            // check below.
            const QJsonObject o = columns[c - 1].toObject();
            const QJsonValue caption = o.value(QLatin1String("caption"));
            const QJsonValue hidden = o.value(QLatin1String("hidden"));
            const QJsonValue width = o.value(QLatin1String("width"));
            const CellFormat *f = format(o.value(QLatin1String("format")));
            // Every column needs all four keys; there are no defaults here.
            if (!caption.isString() || !hidden.isBool() || !width.isDouble() || !f) return false;
            if (!staging.setColumnWidth(c, width.toDouble())) return false;
            staging.setCaption(c, caption.toString());
            staging.setColumnHidden(c, hidden.toBool());
            staging.setColumnFormat(c, *f);
        }
        return true;
    }

    bool readCell(GridModel &staging, int32_t col, int32_t row, const QJsonValue &v)
    {
        if (v.isString()) {
            const QString text = v.toString();
            // A bare string is a cell with only text. An empty string is accepted without a
            // restoreCell call, so the staging cell keeps its default.
            return text.isEmpty() || staging.restoreCell(col, row, text, -1, std::nullopt);
        }
        if (!v.isObject()) return false;
        const QJsonObject o = v.toObject();
        const QJsonValue text = o.value(QLatin1String("text"));
        const QJsonValue index = o.value(QLatin1String("index"));
        const QJsonValue own = o.value(QLatin1String("format"));
        if (!text.isString()) return false;
        int32_t choice = -1;
        // The combo choice is optional and stays -1 when absent. When present it must be a whole
        // number from 0 upward.
        if (!index.isUndefined()) {
            const auto n = wholeNumber(index, 0, INT32_MAX);
            if (!n) return false;
            choice = static_cast<int32_t>(*n);
        }
        std::optional<CellFormat> ownFormat;
        // A cell format is an index into the format table, like a column's. The pointed-to format
        // is copied so that the cell gets its own value.
        if (!own.isUndefined()) {
            const CellFormat *f = format(own);
            if (!f) return false;
            ownFormat = *f;
        }
        return staging.restoreCell(col, row, text.toString(), choice, ownFormat);
    }

    bool readRows(GridModel &staging)
    {
        const QJsonValue value = root_.value(QLatin1String("rows"));
        if (!value.isArray()) return false;
        const QJsonArray rows = value.toArray();
        if (rows.size() > kMaxRowsLimit || !staging.setMaxRows(static_cast<int32_t>(rows.size()))) return false;
        for (int32_t r = 1; r <= rows.size(); ++r) {
            const QJsonValue row = rows[r - 1];
            if (!row.isArray()) return false;
            const QJsonArray cells = row.toArray();
            // A row may hold fewer cells than there are columns; the cells after it are left as
            // staging made them. It may not hold more.
            if (cells.size() > staging.maxCols()) return false;
            for (int32_t c = 1; c <= cells.size(); ++c)
                if (!readCell(staging, c, r, cells[c - 1])) return false;
        }
        return true;
    }

    bool readHeights(GridModel &staging)
    {
        const QJsonValue heights = root_.value(QLatin1String("rowHeights"));
        // The heights are optional. Without them every row keeps its default height.
        if (heights.isUndefined()) return true;
        if (!heights.isArray()) return false;
        for (const QJsonValue pair : heights.toArray()) {
            const QJsonArray a = pair.toArray();
            if (a.size() != 2) return false;
            // Each pair is [row, height], where the row is 1-based and no higher than maxRows and
            // the height is a non-negative number.
            const auto row = wholeNumber(a[0], 1, staging.maxRows());
            if (!row || !a[1].isDouble() || a[1].toDouble() < 0) return false;
            if (!staging.setRowHeight(static_cast<int32_t>(*row), a[1].toDouble())) return false;
        }
        return true;
    }

    const QJsonObject &root_;
    // This is filled by readFormats and only read afterwards, through format().
    std::vector<CellFormat> formats_;
};

}  // namespace

FileResult loadListFile(GridModel &grid, const QString &path, const QString &kind)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory. A short read then counts as unreadable.
    if (!file.open(QIODevice::ReadOnly)) return failure(FileError::CannotRead, file.errorString());
    if (file.size() > listfile::kMaxFileBytes) return failure(FileError::TooLarge, QStringLiteral("file too large"));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) return failure(FileError::CannotRead, file.errorString());

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // Something that opens like JSON but does not parse is taken for a damaged list file.
        const bool looksOurs = bytes.trimmed().startsWith('{');
        return failure(looksOurs ? FileError::Damaged : FileError::NotAListFile, error.errorString());
    }
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("magic")).toString() != listfile::kMagic)
        return failure(FileError::NotAListFile, QStringLiteral("no list-file magic"));
    // The version must be a whole number from 1 upward and is checked before the kind, so a file
    // from a newer version reports NewerVersion even when its kind also differs.
    const auto version = wholeNumber(root.value(QLatin1String("version")), 1, 1e9);
    if (!version) return failure(FileError::Damaged, QStringLiteral("bad version"));
    if (*version > kListFileVersion)
        return failure(FileError::NewerVersion, QStringLiteral("version %1").arg(*version));
    if (root.value(QLatin1String("kind")).toString() != kind)
        return failure(FileError::OtherKind, root.value(QLatin1String("kind")).toString());

    // The staging grid takes every value first. The caller's grid is touched only after the whole
    // read has succeeded.
    GridModel staging;
    QString detail;
    if (!GridReader(root).read(staging, detail)) return failure(FileError::Damaged, detail);
    grid.replaceContent(staging);
    return {};
}

}  // namespace grid
