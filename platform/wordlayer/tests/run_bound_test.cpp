// A run measured against the memory of its document: what the edits add is counted in what the document
// holds, and a run that passed the limit is undone, the document as it was to the byte.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/runbound.h"

#include "testsupport/word_state.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <malloc.h>

using namespace wordlayer;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMb = 1 << 20;

int64_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Paragraphs of text in runs of two formats, a table among them.
QString body(int paragraphs)
{
    QString xml;
    for (int n = 0; n < paragraphs; ++n) {
        xml += test::para(test::textRun(u"用語の確認を行う段落"_s + QString::number(n)) +
                          u"<w:r><w:rPr><w:b/></w:rPr><w:t>太字の語</w:t></w:r>"_s);
        if (n % 50 == 49)
            xml += test::table(test::row(test::cell(test::para(test::textRun(u"表の中"_s))) +
                                         test::cell(test::para(test::textRun(u"もう一つ"_s)))));
    }
    return xml;
}

// Colours every other character of every paragraph, as a check colours its hits.
void markEveryOther(Document &doc)
{
    for (int p = 0; p < doc.paragraphCount(); ++p) {
        const int start = doc.paragraphStart(p);
        for (int k = 0; k + 1 < doc.paragraphLength(p); k += 2)
            doc.range(start + k, start + k + 1).font().setColorIndex(6);
    }
}


TEST(RunBound, EditsAreCountedInWhatTheDocumentHolds)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("marks.docx");
    test::writeDocx(p, body(2'000));
    Document doc;
    ASSERT_EQ(doc.open(p), OpenStatus::Ok);
    const int64_t heldBefore = RunBound(doc).heldBefore();
    const int64_t heapBefore = heapInUse();
    markEveryOther(doc);
    const int64_t spent = heapInUse() - heapBefore;
    const int64_t counted = RunBound(doc).heldBefore() - heldBefore;
    ASSERT_GT(spent, 8 * kMb);
    // The tree's blocks exactly, the pieces by their room: what the marks hold, within a few per cent.
    EXPECT_GT(counted, spent * 9 / 10);
    EXPECT_LT(counted, spent * 11 / 10);
}

// A run that passed the bound is undone: the text, every character's format, the selection and the
// modified flag as they were, and the saved main part the same to the byte as that of a twin the run
// never touched; the document then edits as before. Whether the document was edited before the run or
// not, and with a text long enough to be cut into pieces of its own.
TEST(RunBound, AnUndoneRunLeavesTheDocumentAsItWas)
{
    const struct {
        const char *name;
        QString body;
        bool editedBefore;
    } cases[] = {
        {"as opened", body(300), false},
        {"edited before the run", body(300), true},
        {"a long text chunked by the run",
         test::para(test::textRun(QString(40'000, u'語'))) + test::para(test::textRun(u"次"_s)), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString p = dir.filePath("run.docx");
        test::writeDocx(p, c.body);
        Document doc, twin;
        for (Document *d : {&doc, &twin}) {
            ASSERT_EQ(d->open(p), OpenStatus::Ok);
            if (!c.editedBefore) continue;
            ASSERT_EQ(d->typeText(1, 1, u"新しい"_s), PasteStatus::Ok);
            d->range(0, 3).font().setBold(true);
            d->range(3, 5).select();
        }

        RunBound bound(doc);
        markEveryOther(doc);
        doc.range(7, 9).select();
        EXPECT_TRUE(bound.fits());
        doc.setMaxMemoryBytes(1);  // the run passes the bound here
        EXPECT_FALSE(bound.fits());
        EXPECT_FALSE(bound.fitsNow());
        ASSERT_TRUE(bound.undo());
        EXPECT_TRUE(testsupport::wordStateOf(doc) == testsupport::wordStateOf(twin));

        // The same tree, which edits as before: after one edit more on both, a save writes what the
        // twin writes.
        for (Document *d : {&doc, &twin}) {
            d->range(0, 2).font().setItalic(true);
            d->range(4, 12).font().setUnderline(1);
            ASSERT_EQ(d->saveAs(dir.filePath(d == &doc ? "doc.docx" : "twin.docx")), SaveStatus::Ok);
        }
        EXPECT_EQ(test::readPart(dir.filePath("doc.docx"), u"word/document.xml"_s),
                  test::readPart(dir.filePath("twin.docx"), u"word/document.xml"_s));
        EXPECT_EQ(doc.range(0, 2).font().italic(), Tri::True);
        EXPECT_EQ(doc.range(2, 3).font().italic(), Tri::False);
    }
}

// Reading the document back (an undo, a compact) gives back what its paragraphs held and counts them
// again, and nothing else: the formats the styles part made while the paragraphs were first read stay
// held, and stay counted. 300 paragraphs of styles whose fonts have long names: some 5 MB of formats.
TEST(RunBound, AReadBackKeepsTheStylesFormatsCounted)
{
    QString styles, paragraphs;
    for (int k = 0; k < 300; ++k) {
        const QString font = u"F%1"_s.arg(k) + QString(4'000, u'x');
        styles += u"<w:style w:type=\"paragraph\" w:styleId=\"S%1\"><w:rPr><w:rFonts w:ascii=\"%2\" "
                  u"w:eastAsia=\"%2\"/></w:rPr></w:style>"_s.arg(k)
                      .arg(font);
        paragraphs += u"<w:p><w:pPr><w:pStyle w:val=\"S%1\"/></w:pPr><w:r><w:t>段落%1</w:t></w:r></w:p>"_s.arg(k);
    }
    QTemporaryDir dir;
    const QString p = dir.filePath("styles.docx");
    test::writeDocx(p, paragraphs, styles);
    Document doc;
    ASSERT_EQ(doc.open(p), OpenStatus::Ok);
    const int64_t opened = RunBound(doc).heldBefore();
    for (const char *how : {"undo", "compact"}) {
        SCOPED_TRACE(how);
        RunBound bound(doc);
        if (std::string_view(how) == "undo") {
            ASSERT_TRUE(bound.undo());
        } else {
            doc.range(0, 2).font().setBold(true);  // compact reads back only an edited tree
            doc.range(0, 2).font().setBold(false);
            ASSERT_TRUE(bound.compact());
        }
        EXPECT_NEAR(RunBound(doc).heldBefore(), opened, 256 << 10);
    }
}

// What an earlier run marked and a later one cleared leaves room in the tree that the parser keeps while
// any node of its block lives: compact gives it back, the document unchanged to the byte.
TEST(RunBound, CompactGivesBackTheRoomOfClearedMarks)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("marks.docx");
    test::writeDocx(p, body(2'000));
    Document doc, twin;
    for (Document *d : {&doc, &twin}) {
        ASSERT_EQ(d->open(p), OpenStatus::Ok);
        markEveryOther(*d);
        d->range().font().setColorIndex(1);
    }
    RunBound bound(doc);
    const int64_t before = bound.heldBefore();
    ASSERT_TRUE(bound.compact());
    const int64_t after = RunBound(doc).heldBefore();
    EXPECT_LT(after, before / 2);
    EXPECT_TRUE(testsupport::wordStateOf(doc) == testsupport::wordStateOf(twin));
    for (Document *d : {&doc, &twin}) {
        d->range(0, 2).font().setItalic(true);
        ASSERT_EQ(d->saveAs(dir.filePath(d == &doc ? "doc.docx" : "twin.docx")), SaveStatus::Ok);
    }
    EXPECT_EQ(test::readPart(dir.filePath("doc.docx"), u"word/document.xml"_s),
              test::readPart(dir.filePath("twin.docx"), u"word/document.xml"_s));
}

// Within its limit a run goes on, and what it spends is measured: a heap's gain of a few megabytes shows.
TEST(RunBound, ARunWithinTheLimitGoesOnAndIsMeasured)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("run.docx");
    test::writeDocx(p, body(300));
    Document doc;
    ASSERT_EQ(doc.open(p), OpenStatus::Ok);
    RunBound bound(doc);
    std::vector<QByteArray> lists;
    for (int n = 0; n < 16; ++n) {
        lists.emplace_back(kMb, 'x');
        EXPECT_TRUE(bound.fits());
    }
    EXPECT_TRUE(bound.fitsNow());
    EXPECT_GE(bound.peak() - bound.heldBefore(), 16 * kMb);
    EXPECT_FALSE(bound.fits(bound.limit()));  // a step that would take the whole limit at once
}

}  // namespace
