// The list file written as it goes: the same bytes as the whole file built in memory gave, the window
// given its turn while a long list is written, and a failed or interrupted write that leaves the old file.

#include "platform/grid/gridfiles.h"
#include "platform/grid/tests/test_support.h"

#include <gtest/gtest.h>

#include "testsupport/file_size_limit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

using grid::CellType;
using grid::GridModel;

namespace {

const QString kKind = QStringLiteral("HitListRow");

// Every cell type as a column (edit with a length and lines, integer with bounds, static, button,
// combo with its settings, check box), a hidden column, fractional widths, and cells of every kind:
// texts that need escapes, combo choices, own formats (locked, coloured, of another type, two equal
// formats held apart), empty cells before and after written ones, rows pasted from a copy holding
// pieces of a kept text and whole numbers, and rows of their own height.
void everyKindOfCell(GridModel &g)
{
    gridtest::fill(g,
                   {u"使用箇所"_qs, u"前"_qs, u"ﾋｯﾄ用語"_qs, u"開始位置"_qs, u"訳語確認"_qs, u"作業対象"_qs,
                    u"解説"_qs, u"隠し"_qs},
                   {});
    grid::CellFormat button, edit, integer, combo, check, stat;
    button.type = CellType::Button;
    button.buttonCaption = u"確認"_qs;
    edit.maxLength = 21;
    edit.multiLine = true;
    integer.type = CellType::Integer;
    integer.minimum = 0;
    integer.maximum = 2'000'000'000;
    integer.locked = true;
    combo.type = CellType::Combo;
    combo.items = QStringList{u"未確認"_qs, u"採用済"_qs, u"不採用"_qs};
    combo.editable = true;
    combo.maxDrop = 3;
    check.type = CellType::CheckBox;
    stat.type = CellType::Static;
    stat.multiLine = true;
    g.setColumnFormat(1, button);
    g.setColumnFormat(2, edit);
    g.setColumnFormat(4, integer);
    g.setColumnFormat(5, combo);
    g.setColumnFormat(6, check);
    g.setColumnFormat(7, stat);
    g.setColumnWidth(2, 12.375);
    g.setColumnWidth(3, 0.1);
    g.setColumnHidden(8, true);
    g.setColumnWidth(8, 0);
    g.setFont(u"ＭＳ ゴシック"_qs, 10.5);

    g.setMaxRows(4);
    g.setValue(1, 1, u"1"_qs);
    g.setValue(2, 1, u"引用\"符\\と\r\n改行\tタブ\x01制御"_qs);
    g.setValue(3, 1, u"電圧"_qs);
    g.setValue(4, 1, u"1234567"_qs);
    g.setValue(5, 1, u"1"_qs);
    g.setValue(6, 1, u"1"_qs);
    g.setValue(7, 1, u"静的"_qs);
    g.setValue(8, 1, u"隠れた値"_qs);
    // Row 2: an empty cell before written ones, own formats, a coloured cell and an empty last cell of
    // its own format.
    g.setValue(3, 2, u"電流"_qs);
    g.setLocked(3, 2, true);
    g.setForeColor(3, 2, grid::Rgb{255, 0, 0});
    g.setBackColor(3, 2, grid::Rgb{0, 128, 255});
    g.setCellType(6, 2, CellType::Button);
    g.setButtonCaption(6, 2, u"押す"_qs);
    g.setLocked(8, 2, true);
    g.setRowHeight(2, 31.5);
    // Row 3: combo cells of their own items, one chosen and one typed into an editable combo, and the
    // same own format set on two cells apart (one entry in the table).
    g.setCellType(2, 3, CellType::Combo);
    g.setComboItems(2, 3, u"[JIS]  電子\t[ISO]  電気\t"_qs);
    g.setComboEditable(2, 3, true);
    g.setValue(2, 3, u"1"_qs);
    g.setText(2, 3, u"電気（改）"_qs);
    g.setCellType(7, 3, CellType::Combo);
    g.setComboItems(7, 3, u"[JIS]  電子\t[ISO]  電気\t"_qs);
    g.setComboEditable(7, 3, true);
    g.setLocked(1, 3, true);
    g.setLocked(7, 4, true);
    g.setValue(4, 4, u"-5"_qs);  // refused by the bounds: stays empty
    g.setValue(5, 4, u"2"_qs);

    // Rows pasted from row 1 with the pieces and numbers a check writes into its occurrence rows.
    const QString kept = u"前の文脈、電圧と電流の後の文脈。"_qs;
    const grid::RowCopy first = g.copyRow(1);
    for (int32_t r = 5; r <= 8; ++r) {
        g.setMaxRows(r);
        g.pasteRow(r, first);
        g.setValuePiece(2, r, kept, r - 5, 4);
        g.setValue(4, r, QString::number(1000 * r));
        if (r == 7) g.setValue(5, r, u"2"_qs);
        if (r == 8) g.setRowHeight(r, 24);
    }
}

// A list as large as a long check's: rows of one term pasted from its first row, pieces of one text,
// numbers, every hundredth row with a choice or a format of its own.
void longList(GridModel &g, int32_t rows)
{
    everyKindOfCell(g);
    const grid::RowCopy first = g.copyRow(1);
    QString kept;
    for (int i = 0; i < 2000; ++i) kept += QStringLiteral("文脈%1、").arg(i);
    g.setMaxRows(rows);
    for (int32_t r = 9; r <= rows; ++r) {
        g.pasteRow(r, first);
        g.setValuePiece(2, r, kept, r % (kept.size() - 21), 21);
        g.setValue(4, r, QString::number(r * 3));
        if (r % 100 == 0) g.setValue(5, r, u"2"_qs);
        if (r % 100 == 50) g.setForeColor(3, r, grid::Rgb{0, 0, uint8_t(r % 7)});
        if (r % 1000 == 0) g.setRowHeight(r, 20 + r % 5);
    }
}

QByteArray savedBytes(const GridModel &g, const std::function<void()> &between = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s1.sp1"_qs);
    EXPECT_TRUE(grid::saveListFile(g, path, kKind, between));
    return gridtest::fileBytes(path);
}

QStringList namesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// A folder holding s1.sp1, the list file of everyKindOfCell, and a long list to save over it.
struct OldFileAndLongList {
    QTemporaryDir dir;
    QString path = dir.filePath(u"s1.sp1"_qs);
    QByteArray oldBytes;
    GridModel large;

    OldFileAndLongList()
    {
        GridModel old;
        everyKindOfCell(old);
        EXPECT_TRUE(grid::saveListFile(old, path, kKind));
        oldBytes = gridtest::fileBytes(path);
        longList(large, 30'000);
    }
};

// What the writer gave for everyKindOfCell when it made the whole file in memory before writing it.
const char kEveryKindOfCell[] = R"json({"magic":"TermaQV5 grid list","version":1,"kind":"HitListRow","font":{"family":"ＭＳ ゴシック","size":10.5},"formats":[{"type":"button","caption":"確認"},{"type":"edit","maxLength":21,"multiLine":true},{"type":"edit","maxLength":60},{"type":"integer","locked":true,"minimum":0,"maximum":2000000000},{"type":"combo","maxLength":60,"items":["未確認","採用済","不採用"],"editable":true,"maxDrop":3},{"type":"check"},{"type":"static","multiLine":true},{"type":"edit","locked":true,"maxLength":60,"fore":"#ff0000","back":"#0080ff"},{"type":"button","caption":"押す"},{"type":"edit","locked":true,"maxLength":60},{"type":"button","locked":true,"caption":"確認"},{"type":"combo","maxLength":60,"items":["[JIS]  電子","[ISO]  電気",""],"editable":true,"maxDrop":8},{"type":"static","locked":true,"multiLine":true}],"columns":[{"caption":"使用箇所","width":8,"hidden":false,"format":0},{"caption":"前","width":12.375,"hidden":false,"format":1},{"caption":"ﾋｯﾄ用語","width":0.1,"hidden":false,"format":2},{"caption":"開始位置","width":8,"hidden":false,"format":3},{"caption":"訳語確認","width":8,"hidden":false,"format":4},{"caption":"作業対象","width":8,"hidden":false,"format":5},{"caption":"解説","width":8,"hidden":false,"format":6},{"caption":"隠し","width":0,"hidden":true,"format":2}],"rows":[["1","引用\"符\\と\r\n改行\tタブ\u0001制御","電圧","1234567",{"text":"採用済","index":1},"1","静的","隠れた値"],["","",{"text":"電流","format":7},"","",{"text":"","format":8},"",{"text":"","format":9}],[{"text":"","format":10},{"text":"電気（改）","index":1,"format":11},"","","","",{"text":"","format":11}],["","","","",{"text":"不採用","index":2},"",{"text":"","format":12}],["1","前の文脈","電圧","5000",{"text":"採用済","index":1},"1","静的","隠れた値"],["1","の文脈、","電圧","6000",{"text":"採用済","index":1},"1","静的","隠れた値"],["1","文脈、電","電圧","7000",{"text":"不採用","index":2},"1","静的","隠れた値"],["1","脈、電圧","電圧","8000",{"text":"採用済","index":1},"1","静的","隠れた値"]],"rowHeights":[[2,31.5],[8,24]]})json";

// The same writer's file of longList(30'000): its size and SHA-256.
constexpr qsizetype kLongListBytes = 3'779'039;
const char kLongListDigest[] = "5231e3060022c4ea934f6919b89302f99f3c50f74b79bbcd34e3ef196e7a459a";

}  // namespace

// The file is the one the writer made before it wrote as it went, byte for byte, with or without turns
// for the caller: a list file saved by one version loads in the other and compares equal.
TEST(ListFileStream, TheFileIsByteForByteTheOneTheWholeFileGave)
{
    GridModel small, large;
    everyKindOfCell(small);
    longList(large, 30'000);
    EXPECT_EQ(savedBytes(small), QByteArray(kEveryKindOfCell) + '\n');
    int turns = 0;
    for (const bool withTurns : {false, true}) {
        SCOPED_TRACE(withTurns ? "with turns" : "without turns");
        const QByteArray bytes = savedBytes(large, withTurns ? std::function<void()>([&turns] { ++turns; }) : nullptr);
        EXPECT_EQ(bytes.size(), kLongListBytes);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), QByteArray(kLongListDigest));
    }
    EXPECT_GE(turns, 5) << "the caller had no turn while the long list was written";
}

// While a long list is written the caller gets its turns (first while the formats are gathered, then as
// the rows go out), the old file whole in place all along and the new one growing beside it; the new
// file is in place once the save has ended.
TEST(ListFileStream, TheCallerHasTurnsWhileTheOldFileStaysInPlace)
{
    const OldFileAndLongList f;
    int turns = 0, turnsWithTheOldFile = 0, turnsWithTheNewBesideIt = 0;
    ASSERT_TRUE(grid::saveListFile(f.large, f.path, kKind, [&] {
        ++turns;
        if (gridtest::fileBytes(f.path) == f.oldBytes) ++turnsWithTheOldFile;
        if (namesIn(f.dir.path()).size() == 2) ++turnsWithTheNewBesideIt;
    }));
    EXPECT_EQ(turnsWithTheOldFile, turns);
    EXPECT_GE(turnsWithTheNewBesideIt, 5);
    EXPECT_EQ(namesIn(f.dir.path()), QStringList{u"s1.sp1"_qs});
    GridModel loaded;
    ASSERT_TRUE(grid::loadListFile(loaded, f.path, kKind));
    EXPECT_EQ(gridtest::everyCell(loaded), gridtest::everyCell(f.large));
}

// A save that cannot end as it began leaves the old file whole and nothing beside it: the disk full
// after the first stretches of rows (the reason told), or the list changed in one of the caller's turns.
TEST(ListFileStream, ASaveCutShortKeepsTheOldFileAndLeavesNoPartOfTheNewOne)
{
    struct Case {
        const char *name;
        rlim_t fileLimit;
        std::function<void(GridModel &)> turn;
        QString detail;
    };
    const Case cases[] = {
        {"the disk full after two megabytes", 2 << 20, nullptr, QString::fromLocal8Bit(std::strerror(EFBIG))},
        {"a row removed in a turn", RLIM_INFINITY, [](GridModel &g) { g.deleteRows(3, 1); },
         u"the list changed while it was written"_qs},
        {"a cell written in a turn", RLIM_INFINITY, [](GridModel &g) { g.setValue(3, 20'000, u"電力"_qs); },
         u"the list changed while it was written"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OldFileAndLongList f;
        const int code = testsupport::runUnderFileSizeLimit(c.fileLimit, [&] {
            int turns = 0;
            const grid::FileResult saved = grid::saveListFile(f.large, f.path, kKind, [&] {
                if (c.turn && ++turns == 3) c.turn(f.large);
            });
            return saved ? 1 : saved.error != grid::FileError::CannotWrite ? 2 : saved.detail != c.detail ? 3 : 0;
        });
        EXPECT_EQ(code, 0) << "1: reported as saved, 2: another error, 3: another reason";
        EXPECT_EQ(gridtest::fileBytes(f.path), f.oldBytes);
        EXPECT_EQ(namesIn(f.dir.path()), QStringList{u"s1.sp1"_qs});
    }
}
