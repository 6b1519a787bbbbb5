// A document file is bounded by what it costs in memory, its lines as well as its bytes, and one too
// large is refused before it is loaded, with a message, the box keeping its text.
#include "platform/richtext/internal/loadcost.h"
#include "platform/richtext/richtextbox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

struct CountCase {
    const char *name;
    QByteArray file;
    FileType type;
    int64_t lines;
};

const CountCase kCounts[] = {
    {"text: CR LF, LF and a lone CR each end a line", "a\r\nb\nc\rd", FileType::Text, 3},
    {"text: a CR at the very end", "a\r", FileType::Text, 1},
    {"text: no line end", "abc", FileType::Text, 0},
    {"RTF: each \\par is a paragraph", "{\\rtf1 a\\par b\\par\r\nc\\par}", FileType::RTF, 3},
    {"RTF: \\pard and \\parx are other words", "{\\rtf1\\pard a\\parx b}", FileType::RTF, 0},
    {"RTF: line ends of the file are no paragraphs", "{\\rtf1 a\r\nb\r\n}", FileType::RTF, 0},
    {"RTF: a literal backslash starts no word", "{\\rtf1 a\\\\par b}", FileType::RTF, 0},
    {"RTF: \\par at the very end", "\\par", FileType::RTF, 1},
};

TEST(LoadCost, CountsTheParagraphsTheDocumentWillHold)
{
    for (const CountCase &c : kCounts) {
        SCOPED_TRACE(c.name);
        const LoadCost cost = loadCostOf(c.file, c.type);
        EXPECT_EQ(cost.lines, c.lines);
        EXPECT_EQ(cost.bytes, c.file.size());
    }
}

struct BoundCase {
    const char *name;
    int64_t bytes;
    int64_t lines;
    bool allowed;
};

TEST(LoadCost, BoundsLinesAsWellAsBytes)
{
    const BoundCase cases[] = {
        {"a 1 MB Japanese document of 20,000 lines", 1 << 20, 20000, true},
        {"100 MB of text in long lines", 100 << 20, 500000, true},
        {"10 MB of nothing but line ends", 10 << 20, 5 << 20, false},
        {"the largest file that may be read at all, without lines", kMaxFileBytes, 0, true},
    };
    for (const BoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((LoadCost{c.bytes, c.lines}.memoryBytes() <= kMaxLoadMemoryBytes), c.allowed);
    }
}

TEST(LoadCost, ADocumentTooLargeForMemoryIsRefusedBeforeItIsLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        QString file;
        QByteArray bytes;
        FileType type;
    };
    // Each within the byte cap, each far beyond the memory bound once loaded.
    const Case cases[] = {
        {"plain text of line ends only", dir.filePath("ends.txt"), QByteArray(4 << 20, '\n'), FileType::Text},
        {"RTF of empty paragraphs only", dir.filePath("pars.rtf"),
         "{\\rtf1" + QByteArray("\\par").repeated(1 << 22) + "}", FileType::RTF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        RichTextBox box;
        box.setText(QStringLiteral("kept"));
        const FileResult r = box.LoadFile(c.file, c.type);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("too large to open"))) << r.message.toStdString();
        EXPECT_EQ(box.Text(), QStringLiteral("kept"));
    }
}

}  // namespace
