// The list file: a round trip keeps everything, damaged or foreign files change nothing.

#include "platform/grid/gridfiles.h"
#include "platform/grid/tests/test_support.h"
#include "testsupport/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

using grid::CellType;
using grid::FileError;
using grid::GridModel;

namespace {

// The kind is written into the file and compared on load; a file of another kind fails with
// OtherKind.
const QString kKind = QStringLiteral("build-list");

// A build list with a button cell over a value, a multi-line cell, a combo with its settings, a locked
// cell, a hidden column, colours, a row height and an integer.
void buildList(GridModel &g)
{
    // Only captions are given; the rows are set below.
    gridtest::fill(g,
                   {QStringLiteral("作業対象"), QStringLiteral("重複ﾁｪｯｸ"), QStringLiteral("起動"),
                    QStringLiteral("Excel辞書名"), QStringLiteral("候補選択"), QStringLiteral("日英件数"),
                    QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")},
                   {});
    grid::CellFormat check, button, path, number, version;
    check.type = CellType::CheckBox;
    button.type = CellType::Button;
    button.buttonCaption = QStringLiteral("起動");
    path.maxLength = 256;
    path.multiLine = true;
    number.type = CellType::Integer;
    g.setColumnFormat(1, check);
    g.setColumnFormat(3, button);
    g.setColumnFormat(4, path);
    g.setColumnFormat(6, number);
    g.setColumnFormat(7, version);
    g.setColumnWidth(4, 26.62);
    g.setColumnHidden(7, true);
    g.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 10.5);
    g.setMaxRows(2);
    g.setValue(1, 1, QStringLiteral("1"));
    g.setValue(2, 1, QStringLiteral("処理中"));
    // The cell type is set after the value, so a button cell stands over a kept value.
    g.setCellType(2, 1, CellType::Button);
    g.setButtonCaption(2, 1, QStringLiteral("重複有り"));
    g.setValue(4, 1, QStringLiteral("/home/user/辞書/a.xls\n二行目"));
    g.setCellType(5, 1, CellType::Combo);
    // The trailing tab leaves an empty third item, which the round trip must keep.
    g.setComboItems(5, 1, QStringLiteral("[JIS]           電子\t[ISO]           電気\t"));
    g.setComboEditable(5, 1, true);
    g.setMaxLength(5, 1, 256);
    g.setComboMaxDrop(5, 1, 3);
    g.setValue(5, 1, QStringLiteral("1"));
    // The value "1" chooses an item first; then another text is typed into the editable combo, so
    // value and text differ.
    g.setText(5, 1, QStringLiteral("電気"));
    g.setValue(6, 1, QStringLiteral("-12345678"));
    g.setValue(7, 1, QStringLiteral("1.0"));
    g.setLocked(2, 2, true);
    g.setForeColor(4, 2, grid::Rgb{255, 0, 0});
    g.setBackColor(4, 2, grid::Rgb{0, 128, 255});
    // Quotes and a tab in a cell text need escaping in the file.
    g.setValue(4, 2, QStringLiteral("\"quoted\"\ttab"));
    g.setRowHeight(2, 47.73);
}

// Compares everything a list file keeps: sizes, font, each column's caption, width, hidden flag
// and format, and each row's height. For every cell it also compares value, text, own-format flag
// and format. Sizes are asserted first so the loops never index past the smaller grid.
void expectSameGrid(const GridModel &a, const GridModel &b)
{
    ASSERT_EQ(a.maxCols(), b.maxCols());
    ASSERT_EQ(a.maxRows(), b.maxRows());
    EXPECT_EQ(a.fontFamily(), b.fontFamily());
    EXPECT_DOUBLE_EQ(a.fontSize(), b.fontSize());
    for (int c = 1; c <= a.maxCols(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(a.caption(c), b.caption(c));
        EXPECT_DOUBLE_EQ(a.columnWidth(c), b.columnWidth(c));
        EXPECT_EQ(a.isColumnHidden(c), b.isColumnHidden(c));
        EXPECT_TRUE(a.columnFormat(c) == b.columnFormat(c));
    }
    for (int r = 1; r <= a.maxRows(); ++r) {
        EXPECT_DOUBLE_EQ(a.rowHeight(r), b.rowHeight(r));
        for (int c = 1; c <= a.maxCols(); ++c) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(c).arg(r).toStdString());
            EXPECT_EQ(a.value(c, r), b.value(c, r));
            EXPECT_EQ(a.text(c, r), b.text(c, r));
            EXPECT_EQ(a.hasOwnFormat(c, r), b.hasOwnFormat(c, r));
            EXPECT_TRUE(a.format(c, r) == b.format(c, r));
        }
    }
}

TEST(ListFile, RoundTripKeepsCellsFormatsAndColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.ss0"));
    GridModel saved, loaded;
    buildList(saved);
    ASSERT_TRUE(grid::saveListFile(saved, path, kKind));
    ASSERT_TRUE(grid::loadListFile(loaded, path, kKind));
    expectSameGrid(saved, loaded);
    EXPECT_EQ(loaded.text(5, 1), QStringLiteral("電気"));
    EXPECT_EQ(loaded.value(5, 1), QStringLiteral("1"));
    EXPECT_EQ(loaded.format(5, 1).items.size(), 3) << "an empty last item stays";
}

// loaded is filled with other content first, so the test shows that a load replaces the grid
// instead of merging into it.
TEST(ListFile, GridWithoutRowsRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("新規.ss0"));
    GridModel saved, loaded;
    buildList(saved);
    saved.setMaxRows(0);
    gridtest::fill(loaded, {QStringLiteral("old")}, {{QStringLiteral("x")}});
    ASSERT_TRUE(grid::saveListFile(saved, path, kKind));
    ASSERT_TRUE(grid::loadListFile(loaded, path, kKind));
    expectSameGrid(saved, loaded);
}

// The second save, with one row, goes over the existing file. Afterwards only that file may be in
// the folder. A save into a folder that does not exist must fail with CannotWrite.
TEST(ListFile, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.ss1"));
    GridModel g;
    buildList(g);
    ASSERT_TRUE(grid::saveListFile(g, path, kKind));
    g.setMaxRows(1);
    ASSERT_TRUE(grid::saveListFile(g, path, kKind));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.ss1")});
    GridModel loaded;
    ASSERT_TRUE(grid::loadListFile(loaded, path, kKind));
    EXPECT_EQ(loaded.maxRows(), 1);
    const auto failed = grid::saveListFile(g, dir.filePath(QStringLiteral("missing/list.ss1")), kKind);
    EXPECT_EQ(failed.error, FileError::CannotWrite);
}

// A list or tab text that the disk takes only in part: the save says so with the system's reason, and
// the old file stays whole. The sizes lie below the toolkit's write buffer, where a failed flush went
// unseen and a cut-off file was reported as saved.
TEST(ListFile, ASaveTheDiskTakesOnlyInPartFailsAndKeepsTheOldFile)
{
    // Each case pairs one format's save with its load, so both writers face the same size limit.
    struct Case {
        const char *name;
        std::function<grid::FileResult(const GridModel &, const QString &)> save;
        std::function<grid::FileResult(GridModel &, const QString &)> load;
    };
    const Case cases[] = {
        {"list file", [](const GridModel &g, const QString &p) { return grid::saveListFile(g, p, kKind); },
         [](GridModel &g, const QString &p) { return grid::loadListFile(g, p, kKind); }},
        {"tab text", [](const GridModel &g, const QString &p) { return grid::saveTabFile(g, p); },
         [](GridModel &g, const QString &p) { return grid::loadTabFile(g, p); }},
    };
    // EFBIG is the errno of a write past the process file size limit; the save must report its
    // system message.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.ss1"));
        GridModel g;
        buildList(g);
        g.setMaxRows(1);
        ASSERT_TRUE(c.save(g, path));
        // 300 rows of long paths take the new file past the 8 KiB limit, while the first one-row
        // save stayed under it.
        g.setMaxRows(300);
        for (int32_t r = 2; r <= 300; ++r) g.setText(4, r, QStringLiteral("/home/user/辞書/用語集%1.xls").arg(r));
        const int code = testsupport::runUnderFileSizeLimit(8 * 1024, [&] {
            const grid::FileResult saved = c.save(g, path);
            return saved ? 1 : saved.error != FileError::CannotWrite ? 2 : saved.detail != reason ? 3 : 0;
        });
        EXPECT_EQ(code, 0) << "1: reported as saved, 2: another error, 3: another reason";
        GridModel loaded;
        // The old one-row file must still load. Hidden files are listed too, so a leftover
        // temporary file would show.
        ASSERT_TRUE(c.load(loaded, path));
        EXPECT_EQ(loaded.maxRows(), 1);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.ss1")});
    }
}

// Saves a small list whose cell (2,1) is a combo with its own items. That cell's JSON carries
// "format" and "index", which the bad-file cases edit. The document is returned as an object for
// them.
QJsonObject validDocument()
{
    QTemporaryDir dir;
    GridModel g;
    gridtest::fill(g, {QStringLiteral("A"), QStringLiteral("B")}, {{QStringLiteral("1"), QStringLiteral("2")}});
    g.setCellType(2, 1, CellType::Combo);
    g.setComboItems(2, 1, QStringLiteral("x\ty"));
    g.setValue(2, 1, QStringLiteral("1"));
    const QString path = dir.filePath(QStringLiteral("v"));
    grid::saveListFile(g, path, kKind);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct BadFile {
    const char *name;
    std::function<QByteArray()> bytes;  // null: no file at all
    FileError error;
};

// Each damaged case differs from a loadable file in just one edit.
QByteArray edited(const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject o = validDocument();
    edit(o);
    return QJsonDocument(o).toJson();
}

// rows[0][1] is cell (2,1), the combo cell of validDocument.
QJsonObject firstCell(const QJsonObject &o) { return o[QLatin1String("rows")].toArray()[0].toArray()[1].toObject(); }

// QJsonArray and QJsonObject are values, so each edited level must be written back into its
// parent; without that the change is lost.
void setFirstCell(QJsonObject &o, const QJsonValue &cell)
{
    QJsonArray rows = o[QLatin1String("rows")].toArray();
    QJsonArray row = rows[0].toArray();
    row[1] = cell;
    rows[0] = row;
    o[QLatin1String("rows")] = rows;
}

// Sets a field of the format the combo cell names.
void editFormat(QJsonObject &o, const char *field, const QJsonValue &value)
{
    // The format that the cell names is edited, so the damage reaches the combo cell's own format.
    const int index = firstCell(o)[QLatin1String("format")].toInt();
    QJsonArray formats = o[QLatin1String("formats")].toArray();
    QJsonObject format = formats[index].toObject();
    format[QLatin1String(field)] = value;
    formats[index] = format;
    o[QLatin1String("formats")] = formats;
}

TEST(ListFile, DamagedOrForeignFilesChangeNothing)
{
    const BadFile cases[] = {
        {"missing file", nullptr, FileError::CannotRead},
        {"empty file", [] { return QByteArray(); }, FileError::NotAListFile},
        {"plain text", [] { return QByteArray("作業対象\t重複ﾁｪｯｸ\r\n"); }, FileError::NotAListFile},
        {"JSON of another program", [] { return QByteArray("{\"a\": 1}"); }, FileError::NotAListFile},
        {"list file cut off",
         [] {
             QByteArray b = QJsonDocument(validDocument()).toJson();
             // Half the bytes is broken JSON and must read as Damaged, while an empty file reads
             // as NotAListFile.
             return b.left(b.size() / 2);
         },
         FileError::Damaged},
        {"list of another kind",
         [] { return edited([](QJsonObject &o) { o[QLatin1String("kind")] = QStringLiteral("merge-list"); }); },
         FileError::OtherKind},
        {"newer format version", [] { return edited([](QJsonObject &o) { o[QLatin1String("version")] = 2; }); },
         FileError::NewerVersion},
        {"version not a number",
         [] { return edited([](QJsonObject &o) { o[QLatin1String("version")] = QStringLiteral("1"); }); },
         FileError::Damaged},
        {"combo index beyond its items",
         [] {
             return edited([](QJsonObject &o) {
                 QJsonObject cell = firstCell(o);
                 // The combo has the items x and y, so index 2 is one past the last.
                 cell[QLatin1String("index")] = 2;
                 setFirstCell(o, cell);
             });
         },
         FileError::Damaged},
        {"unknown cell type",
         [] { return edited([](QJsonObject &o) { editFormat(o, "type", QStringLiteral("picture")); }); },
         FileError::Damaged},
        {"format number beyond the table",
         [] {
             return edited([](QJsonObject &o) {
                 QJsonObject cell = firstCell(o);
                 // An index equal to the table's size is one past its last entry.
                 cell[QLatin1String("format")] = o[QLatin1String("formats")].toArray().size();
                 setFirstCell(o, cell);
             });
         },
         FileError::Damaged},
        {"cell that is a number", [] { return edited([](QJsonObject &o) { setFirstCell(o, 5); }); },
         FileError::Damaged},
        {"row longer than the columns",
         [] {
             return edited([](QJsonObject &o) {
                 QJsonArray rows = o[QLatin1String("rows")].toArray();
                 QJsonArray row = rows[0].toArray();
                 row.append(QStringLiteral("extra"));
                 rows[0] = row;
                 o[QLatin1String("rows")] = rows;
             });
         },
         FileError::Damaged},
        {"bad colour", [] { return edited([](QJsonObject &o) { editFormat(o, "fore", QStringLiteral("red")); }); },
         FileError::Damaged},
        {"items that are no list",
         [] { return edited([](QJsonObject &o) { editFormat(o, "items", QStringLiteral("x\ty")); }); },
         FileError::Damaged},
        {"negative column width",
         [] {
             return edited([](QJsonObject &o) {
                 QJsonArray columns = o[QLatin1String("columns")].toArray();
                 QJsonObject column = columns[0].toObject();
                 column[QLatin1String("width")] = -3;
                 columns[0] = column;
                 o[QLatin1String("columns")] = columns;
             });
         },
         FileError::Damaged},
        {"height of a row that does not exist",
         [] { return edited([](QJsonObject &o) {
                  // The document holds one row, so row 7 does not exist.
                  o[QLatin1String("rowHeights")] = QJsonArray{QJsonArray{7, 20}};
              }); },
         FileError::Damaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.ss0"));
        // A case with no bytes writes no file, which must give CannotRead.
        if (c.bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes());
        }
        // target and reference are built alike; after the failed load they must still match,
        // showing the load changed nothing.
        GridModel target, reference;
        buildList(target);
        buildList(reference);
        const grid::FileResult result = grid::loadListFile(target, path, kKind);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error) << result.detail.toStdString();
        expectSameGrid(reference, target);
    }
}

}  // namespace
