// The memory an open may take is charged where it is spent: every part's bytes, every allocation of the
// parser for every part it reads, the paragraphs as they are made, and the check's estimate. The
// documents here are the hostile shapes at a small size, against a bound lowered in proportion, so
// that the same fault shows as it does at the real bound.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/checkcost.h"
#include "platform/wordlayer/document.h"
#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/story.h"
#include "testsupport/docx_files.h"
#include "testsupport/heavy_docx.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>

using namespace wordlayer;
using namespace Qt::StringLiterals;

// The bytes asked of operator new while a test counts them, and the most its blocks held at once: the
// layer's own containers (the parser and Qt's strings allocate apart).
namespace {
std::atomic<int64_t> g_newBytes{0};
std::atomic<int64_t> g_liveBytes{0};
std::atomic<int64_t> g_peakBytes{0};
std::atomic<bool> g_counting{false};

void countFreed(void *block)
{
    if (g_counting && block) g_liveBytes -= static_cast<int64_t>(malloc_usable_size(block));
}
}  // namespace

void *operator new(std::size_t size)
{
    void *block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    if (g_counting) {
        g_newBytes += static_cast<int64_t>(size);
        const int64_t live = g_liveBytes += static_cast<int64_t>(malloc_usable_size(block));
        for (int64_t peak = g_peakBytes; live > peak && !g_peakBytes.compare_exchange_weak(peak, live);) {
        }
    }
    return block;
}
void operator delete(void *block) noexcept
{
    countFreed(block);
    std::free(block);
}
void operator delete(void *block, std::size_t) noexcept
{
    countFreed(block);
    std::free(block);
}

namespace {

constexpr qint64 kMb = 1 << 20;

struct BoundCase {
    const char *name;
    std::function<bool(const QString &)> write;
    qint64 limit;
    OpenStatus status;
    const char16_t *passedAt;  // where the reason says the bound was passed; empty when it opens
};

const BoundCase kBoundCases[] = {
    {"a styles part of 2 M empty elements is refused where it is read",
     [](const QString &p) { return testsupport::writeEmptyStylesDocx(p, 2'000'000); }, 64 * kMb, OpenStatus::TooLarge,
     u"word/styles.xml を読むところで超えました"},
    {"a part of 16 MB of zeros beside the main part counts",
     [](const QString &p) { return testsupport::writeZerosBesideMainDocx(p, 16 * kMb); }, 12 * kMb,
     OpenStatus::TooLarge, u"word/media/zeros.bin を展開するところで超えました"},
    {"a part of 8 MB of zeros opens within 12 MB",
     [](const QString &p) { return testsupport::writeZerosBesideMainDocx(p, 8 * kMb); }, 12 * kMb, OpenStatus::Ok, u""},
    {"2 M attributes on one paragraph are refused where the main part is read",
     [](const QString &p) { return testsupport::writeManyAttributesDocx(p, 2'000'000); }, 64 * kMb,
     OpenStatus::TooLarge, u"word/document.xml を読むところで超えました"},
    {"1 M attributes on one paragraph open within 64 MB",
     [](const QString &p) { return testsupport::writeManyAttributesDocx(p, 1'000'000); }, 64 * kMb, OpenStatus::Ok,
     u""},
    {"the paragraph of a million tabs passes where its pieces are made, not where it is priced",
     [](const QString &p) {
         return testsupport::writeStreamedZip(
             p, {{"_rels/.rels", {{testsupport::docxPackageRelsXml()}}},
                 {"word/document.xml",
                  {{"<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                    "<w:p><w:r>"},
                   {"<w:tab/>", 1'000'000},
                   {"</w:r></w:p></w:body></w:document>"}}}});
     },
     128 * kMb, OpenStatus::TooLarge, u"本文の段落を組むところで超えました"},
    {"50,000 field begins without an end, then 5,000 paragraphs, open within 32 MB",
     [](const QString &p) { return testsupport::writeUnclosedFieldsDocx(p, 50'000, 5'000); }, 32 * kMb, OpenStatus::Ok,
     u""},
};

TEST(MemoryBound, EveryPartTheLayerReadsIsChargedToOneBudget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const BoundCase &c : kBoundCases) {
        SCOPED_TRACE(c.name);
        const QString p = dir.filePath("heavy.docx");
        ASSERT_TRUE(c.write(p));
        Document doc;
        doc.setMaxMemoryBytes(c.limit);
        EXPECT_EQ(doc.open(p), c.status) << doc.sizeFailure().toStdString();
        if (c.status == OpenStatus::Ok) continue;
        const QString why = doc.sizeFailure();
        EXPECT_TRUE(why.contains(QString::fromUtf16(c.passedAt))) << why.toStdString();
        EXPECT_TRUE(why.endsWith(u"1つの文書に使えるのは%1MBまでです。"_s.arg(c.limit / kMb))) << why.toStdString();
        EXPECT_FALSE(doc.isOpen());
    }
}

// Open fields are carried through the story once, not copied into every paragraph after them: the
// open of 50,000 field begins that never end and 5,000 paragraphs after them allocates a few megabytes
// (its copies took 250 MB). The text after the begins is field code, taking no position.
TEST(MemoryBound, UnclosedFieldsAreCarriedOnceNotOnceAParagraph)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("fields.docx");
    ASSERT_TRUE(testsupport::writeUnclosedFieldsDocx(p, 50'000, 5'000));
    Document doc;
    g_newBytes = 0;
    g_counting = true;
    const OpenStatus status = doc.open(p);
    g_counting = false;
    ASSERT_EQ(status, OpenStatus::Ok);
    EXPECT_LT(g_newBytes, 16 * kMb);
    EXPECT_EQ(doc.paragraphCount(), 5'001);
    EXPECT_EQ(doc.characterCount(), 5'001);  // the marks alone
}

// The manual of 254 tables a copy, whose estimate refused it in five copies though it took a fifth of the
// bound: in ten copies its bytes and its tree are priced under the bound.
TEST(MemoryBound, AManualInTenCopiesIsPricedUnderTheBound)
{
    const CheckCost cost = checkCostOf(testsupport::manualBodyXml(10));
    EXPECT_GT(cost.partBytes, 40 * kMb);
    EXPECT_LT(cost.partBytes + cost.treeBytes(), kMaxCheckMemoryBytes);
}

// Style ids are held once, by the parsed styles part that is charged: 40 styles of 256 KB ids, each based
// on the one before, each the style of a paragraph whose run takes the next one's, copied their ids into
// the style table, its based-on links and the table of formats (35 MB of strings for a 20 MB part).
TEST(MemoryBound, StyleIdsAreHeldOnceByTheParsedPart)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("styles.docx");
    ASSERT_TRUE(testsupport::writeLongStyleIdsDocx(p, 40, 256 * 1024, 40));
    Document doc;
    doc.setMaxMemoryBytes(256 * kMb);
    g_liveBytes = 0;
    g_peakBytes = 0;
    g_counting = true;
    const OpenStatus status = doc.open(p);
    g_counting = false;
    ASSERT_EQ(status, OpenStatus::Ok) << doc.sizeFailure().toStdString();
    EXPECT_LT(g_peakBytes, 4 * kMb);
    EXPECT_TRUE(doc.paragraphView(0).spans.at(0).format.bold);  // the styles still apply
}

// The archive's directory and the parts' names are charged before they are read: 1,000 empty parts of
// names of 8,000 bytes took 25 MB beside a budget that counted nothing of them.
TEST(MemoryBound, TheDirectoryAndThePartNamesAreCharged)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("names.docx");
    ASSERT_TRUE(testsupport::writeLongPartNamesDocx(p, 1'000, 8'000));
    const struct {
        const char *name;
        qint64 limit;
        OpenStatus status;
    } cases[] = {
        {"refused within 16 MB", 16 * kMb, OpenStatus::TooLarge},
        {"opened within 64 MB", 64 * kMb, OpenStatus::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.setMaxMemoryBytes(c.limit);
        EXPECT_EQ(doc.open(p), c.status);
        if (c.status == OpenStatus::TooLarge) {
            EXPECT_TRUE(doc.sizeFailure().contains(u"部品の一覧を読むところで超えました"_s))
                << doc.sizeFailure().toStdString();
        }
    }
}

const char kXml[] = "<a><b x=\"1\"/><b x=\"2\"/><b x=\"3\">text</b></a>";

// The parser's allocations go to the budget of the open on this thread, and come back when freed; past
// the limit the parser answers out of memory. Another thread allocates uncharged meanwhile.
TEST(MemoryBound, TheParsersAllocationsAreChargedToTheCurrentBudget)
{
    QByteArray xml = "<r>";
    for (int i = 0; i < 100'000; ++i) xml += kXml;
    xml += "</r>";

    MemoryBudget roomy(256 * kMb);
    {
        const ChargedParsing charged(roomy);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())));
        // The buffer's copy and a node for each of its 500,000 elements and texts.
        EXPECT_GT(roomy.charged(), xml.size() + 500'000 * 64);
        EXPECT_LT(roomy.charged(), 2 * checkCostOf(xml).treeBytes());

        int64_t otherThread = -1;
        std::thread([&] {
            pugi::xml_document elsewhere;
            const int64_t before = roomy.charged();
            elsewhere.load_buffer(xml.constData(), static_cast<size_t>(xml.size()));
            otherThread = roomy.charged() - before;
        }).join();
        EXPECT_EQ(otherThread, 0);
    }
    EXPECT_GT(roomy.peak(), xml.size());
    {
        // Freed while the budget was current: given back.
        const ChargedParsing charged(roomy);
        const int64_t before = roomy.charged();
        {
            pugi::xml_document doc;
            doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()));
        }
        EXPECT_EQ(roomy.charged(), before);
    }

    MemoryBudget tight(4 * kMb);
    tight.setStage(u"r.xml を読むところ"_s);
    const ChargedParsing charged(tight);
    pugi::xml_document doc;
    EXPECT_EQ(doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())).status, pugi::status_out_of_memory);
    EXPECT_TRUE(tight.passed());
    EXPECT_EQ(tight.passedAt(), u"r.xml を読むところ"_s);
    EXPECT_LE(tight.charged(), tight.limit());
}

// A cell that ends in no paragraph of its own (empty, or ending in a table) gets a mark of its own. The
// places of the story's paragraphs, reserved and charged at once, were counted without those marks: a
// row of 400,000 empty cells opened within 96 MB while the vector of its paragraphs, doubling as it
// grew, took 124 MB. Now its places are priced with the cells and reserved once.
TEST(MemoryBound, TheMarksOfCellsWithoutAParagraphArePricedWithTheirPlaces)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("cells.docx");
    constexpr int64_t kCells = 400'000;
    ASSERT_TRUE(testsupport::writeStreamedZip(
        p, {{"_rels/.rels", {{testsupport::docxPackageRelsXml()}}},
            {"word/document.xml",
             {{"<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
               "<w:tbl><w:tr>"},
              {"<w:tc/>", kCells},
              {"</w:tr></w:tbl></w:body></w:document>"}}}}));
    const struct {
        const char *name;
        qint64 limit;
        OpenStatus status;
    } cases[] = {
        {"refused within 96 MB where its paragraphs are made", 96 * kMb, OpenStatus::TooLarge},
        {"opened within 256 MB, its paragraphs' places taken once", 256 * kMb, OpenStatus::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.setMaxMemoryBytes(c.limit);
        g_liveBytes = 0;
        g_peakBytes = 0;
        g_counting = true;
        const OpenStatus status = doc.open(p);
        g_counting = false;
        EXPECT_EQ(status, c.status) << doc.sizeFailure().toStdString();
        EXPECT_LE(g_peakBytes, c.limit);
        if (status == OpenStatus::Ok) {
            EXPECT_EQ(doc.characterCount(), kCells + 2);  // the cells' marks, the row's end, the last mark
            EXPECT_LT(g_peakBytes, (kCells + 2) * static_cast<int64_t>(sizeof(Paragraph)) * 3 / 2);
        } else {
            EXPECT_TRUE(doc.sizeFailure().contains(u"本文の段落を組むところで超えました"_s))
                << doc.sizeFailure().toStdString();
        }
    }
}

}  // namespace
