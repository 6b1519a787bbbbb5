/*
 * Checks that ListTabLines::appendLineUtf8 writes each row as exactly the bytes of that row's text
 * line converted to UTF-8. It also checks that the lines joined with newlines equal List_TabText.
 * The cells cover escaped control characters, multi-byte letters, surrogate pairs and broken
 * surrogates. Combo cells show their items joined by " | ", or their own text when they have no
 * items.
 */
#include "main/engine/listText.h"

#include <gtest/gtest.h>

namespace {

// The UTF-8 line of every row must be the text line's UTF-8, whatever the cells hold.
QByteArray utf8Lines(const grid::GridModel &grid)
{
    QByteArray bytes;
    ListTabLines lines(grid);
    // Rows run from 0, the caption row, to maxRows inclusive, and each is followed by a newline,
    // so a grid with one data row gives two lines.
    for (int32_t row = 0; row <= grid.maxRows(); ++row) {
        lines.appendLineUtf8(row, bytes);
        bytes += '\n';
    }
    return bytes;
}

struct CellCase {
    const char *name;
    QString text;
    QByteArray line;  // the row's UTF-8: the cell, then an empty cell
};

const char16_t kHigh = 0xD842, kLow = 0xDFB7;  // U+20BB7 as a surrogate pair

// Each expected line ends in a TAB because column 2 stays empty. A high surrogate with no low one
// after it becomes '?', and so does a lone low one; the characters after them are still handled.
// In "two highs then a low" only the first high is replaced.
const CellCase kCells[] = {
    {"empty", QString(), "\t"},
    {"plain ASCII", u"B0102-1"_qs, "B0102-1\t"},
    {"TAB, CR, LF and backslash escaped", u"a\tb\r\nc\\d"_qs, "a\\tb\\r\\nc\\\\d\t"},
    {"escapes at both ends", u"\\x\t"_qs, "\\\\x\\t\t"},
    {"two-byte letters", u"café"_qs, "caf\xC3\xA9\t"},
    {"Japanese and half-width kana", u"溶接ｱｰｸ"_qs, "\xE6\xBA\xB6\xE6\x8E\xA5\xEF\xBD\xB1\xEF\xBD\xB0\xEF\xBD\xB8\t"},
    {"a surrogate pair", QString::fromUtf16(std::u16string{u'x', kHigh, kLow, u'y'}.c_str()), "x\xF0\xA0\xAE\xB7y\t"},
    {"an unpaired high surrogate at the end", QString::fromUtf16(std::u16string{u'x', kHigh}.c_str()), "x?\t"},
    {"a high surrogate before a TAB", QString::fromUtf16(std::u16string{kHigh, u'\t'}.c_str()), "?\\t\t"},
    {"a lone low surrogate", QString::fromUtf16(std::u16string{kLow, u'z'}.c_str()), "?z\t"},
    {"two highs then a low", QString::fromUtf16(std::u16string{kHigh, kHigh, kLow}.c_str()), "?\xF0\xA0\xAE\xB7\t"},
};

TEST(ListTabLines, Utf8LineOfEveryKindOfCell)
{
    for (const CellCase &c : kCells) {
        SCOPED_TRACE(c.name);
        grid::GridModel grid;
        grid.setMaxCols(2);
        grid.setMaxRows(1);
        // The caption holds a TAB so that row 0 needs escaping too, and only the whole-text
        // comparison below sees that row.
        grid.setCaption(1, u"用語\t1"_qs);
        grid.setText(1, 1, c.text);
        ListTabLines lines(grid);
        QByteArray line;
        lines.appendLineUtf8(1, line);
        EXPECT_EQ(line, c.line);
        // The byte appender must agree with converting the QString line afterwards.
        EXPECT_EQ(line, lines.line(1).toUtf8());
        EXPECT_EQ(utf8Lines(grid), List_TabText(grid).toUtf8());
    }
}

TEST(ListTabLines, Utf8LinesOfComboCellsFollowTheirItems)
{
    grid::GridModel grid;
    grid.setMaxCols(3);
    grid.setMaxRows(5);
    grid::CellFormat combo;
    combo.type = grid::CellType::Combo;
    combo.items = {u"未確認"_qs, u"採用済"_qs};
    grid.setColumnFormat(2, combo);  // every row's column 2, as the occurrence list's 訳語確認
    for (int32_t row = 1; row <= 5; ++row) grid.setText(1, row, u"行"_qs + QString::number(row));
    // Rows with items of their own in column 3, changing between rows and coming back.
    grid.setCellType(3, 2, grid::CellType::Combo);
    grid.setComboItemList(3, 2, {u"a\tb"_qs, u"ｃ"_qs});
    grid.setCellType(3, 3, grid::CellType::Combo);
    grid.setComboItemList(3, 3, {u"d"_qs});
    grid.setCellType(3, 4, grid::CellType::Combo);
    grid.setComboItemList(3, 4, {u"a\tb"_qs, u"ｃ"_qs});
    // The text is set before the cell becomes a combo. With an empty item list the line falls back
    // to that text, and its backslash is doubled like any cell text.
    grid.setText(3, 5, u"e\\"_qs);
    grid.setCellType(3, 5, grid::CellType::Combo);  // no items: its text

    // Row 0 has empty captions, and column 3 of row 1 is a plain empty cell, hence the trailing
    // TAB on those lines.
    const QByteArray expected = "\t\t\n"
                                "行1\t未確認 | 採用済\t\n"
                                "行2\t未確認 | 採用済\ta\\tb | ｃ\n"
                                "行3\t未確認 | 採用済\td\n"
                                "行4\t未確認 | 採用済\ta\\tb | ｃ\n"
                                "行5\t未確認 | 採用済\te\\\\\n";
    EXPECT_EQ(List_TabText(grid).toUtf8(), expected);
    EXPECT_EQ(utf8Lines(grid), expected);
}

}  // namespace
