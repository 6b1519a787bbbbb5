// The plain text that goes to other programs: cells of a row joined by tabs, LF after rows and
// paragraphs, no mark or other control character, over whole and partial tables.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordlayer;

namespace {

using test::cell;
using test::para;
using test::row;
using test::table;
using test::textRun;

// A paragraph of special characters; a 3-column table whose row 1 ends in an empty cell and whose
// row 2 holds a cell of two paragraphs and a cell with a table inside; a last paragraph.
const QString kBody =
    para("<w:r><w:t>前文</w:t><w:tab/><w:t>A</w:t><w:br/><w:t>B</w:t><w:noBreakHyphen/><w:softHyphen/>"
         "<w:t>C</w:t><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/></w:r>") +
    table(row(cell(para(textRun("名称"))) + cell(para(textRun("値"))) + cell(para({}))) +
          row(cell(para(textRun("a")) + para(textRun("b"))) + cell(para(textRun("c"))) +
              cell(table(row(cell(para(textRun("n1"))) + cell(para(textRun("n2"))))) + para(textRun("d"))))) +
    para(textRun("終"));

const QString kPositions = QStringLiteral(
    "前文\tA\vB\x1e\x1f" "C\x01\r"  // 0..10
    "名称\a値\a\a\a"                  // 11..17, the row's end at 17
    "a\rb\ac\an1\an2\a\ad\a\a"        // 18..33: the inner row ends at 30, the outer at 33
    "終\r");                          // 34..35

class PlainText : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath("table.docx");
        test::writeDocx(path, kBody);
        ASSERT_EQ(doc.open(path), OpenStatus::Ok);
        ASSERT_EQ(doc.range().text(), kPositions);
    }
    QTemporaryDir dir;
    Document doc;
};

}  // namespace

TEST_F(PlainText, TablesBecomeTabsAndLinesWithoutControlCharacters)
{
    struct Case {
        const char *name;
        int start, end;
        QString text;
    };
    const Case cases[] = {
        {"whole document", 0, 36,
         QStringLiteral("前文\tA\nB-C\n名称\t値\t\na\nb\tc\tn1\tn2\nd\n終\n")},
        {"a paragraph without its mark: breaks as LF, hyphens, no object", 0, 10, QStringLiteral("前文\tA\nB-C")},
        {"a paragraph with its mark", 0, 11, QStringLiteral("前文\tA\nB-C\n")},
        {"a row with its end: the empty last cell keeps its tab", 11, 18, QStringLiteral("名称\t値\t\n")},
        {"a row without its end: no tab after the last cell", 11, 17, QStringLiteral("名称\t値\t")},
        {"two whole cells", 11, 16, QStringLiteral("名称\t値")},
        {"from inside a cell into the next row", 12, 23, QStringLiteral("称\t値\t\na\nb\tc")},
        {"a cell's text", 22, 23, QStringLiteral("c")},
        {"a cell with its mark", 22, 24, QStringLiteral("c")},
        {"a table inside a cell", 24, 31, QStringLiteral("n1\tn2\n")},
        {"a row's end alone", 33, 34, QStringLiteral("\n")},
        {"the last row and the paragraph after", 18, 36, QStringLiteral("a\nb\tc\tn1\tn2\nd\n終\n")},
        {"an empty range", 5, 5, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc.range(c.start, c.end).plainText(), c.text);
    }
}

TEST_F(PlainText, NoControlCharacterButTabAndLineFeed)
{
    for (int start = 0; start < doc.characterCount(); ++start)
        for (int end = start; end <= doc.characterCount(); ++end)
            for (QChar c : doc.range(start, end).plainText()) {
                SCOPED_TRACE(testing::Message() << start << ".." << end);
                ASSERT_TRUE(c == u'\t' || c == u'\n' || c.category() != QChar::Other_Control) << int(c.unicode());
            }
}
