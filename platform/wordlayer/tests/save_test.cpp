// Save: untouched parts byte for byte, the edited main part changed only in its runs, a round trip
// read back by the layer, atomic replacement, and the office suite's reading when it is installed.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/host/temporary_files.h"
#include "platform/wordlayer/document.h"
#include "testsupport/base/killed_writer.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace wordlayer;

namespace {

// Edits the sample in ways the save tests share: a colour index over positions 0 to 5, underline
// value 11 over 2 to 4 inside that span, bold over 12 to 16, and a paste over 31 to 33 of two
// characters formatted at once. The size is in half points, so 18 is 9 points. A failed ASSERT
// here returns only from this helper, so the calling test goes on.
void editSample(Document &doc)
{
    doc.range(0, 5).font().setColorIndex(6);
    doc.range(2, 4).font().setUnderline(11);
    doc.range(12, 16).font().setBold(true);
    CharFormat f;
    f.italic = true;
    f.color = qRgb(255, 0, 255);
    f.vertAlign = VertAlign::Subscript;
    f.fontName = QStringLiteral("IPAGothic");
    f.sizeHalfPoints = 18;
    Fragment fragment;
    fragment.append(QStringLiteral("置換"), f);
    ASSERT_EQ(doc.range(31, 33).paste(fragment), PasteStatus::Ok);
}

// Paragraph items are numbered from 1, so the loop runs from 1 up to and including count().
QStringList textsOf(Document &doc)
{
    QStringList out;
    const Paragraphs p = doc.range().paragraphs();
    for (int n = 1; n <= p.count(); ++n) out << p.item(n).text();
    return out;
}

// Each test gets a fresh document opened from the sample and an empty temporary directory to write
// into.
class Save : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
    }
    QTemporaryDir dir;
    Document doc;
};

}  // namespace

TEST_F(Save, UntouchedPartsAreByteIdentical)
{
    editSample(doc);
    const QString out = dir.filePath("edited.docx");
    ASSERT_EQ(doc.saveAs(out), SaveStatus::Ok);
    const auto original = test::readZip(test::samplePath());
    const auto saved = test::readZip(out);
    // The part counts are compared first, so the loop can index saved[i] for every i of original.
    ASSERT_EQ(saved.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        SCOPED_TRACE(original[i].first.toStdString());
        EXPECT_EQ(saved[i].first, original[i].first);  // same parts in the same order
        // The edits touch only the main text, so that part alone must differ and every other part
        // keeps its exact bytes.
        if (original[i].first == "word/document.xml")
            EXPECT_NE(saved[i].second, original[i].second);
        else
            EXPECT_EQ(saved[i].second, original[i].second);
    }
}

TEST_F(Save, WhatTheLayerDoesNotModelSurvivesAnEdit)
{
    editSample(doc);
    const QString out = dir.filePath("edited.docx");
    ASSERT_EQ(doc.saveAs(out), SaveStatus::Ok);
    const QByteArray xml = test::readPart(out, "word/document.xml");
    // These fragments are a bookmark, a field instruction, the page size, a table grid, an image
    // reference and a character style.
    for (const char *kept :
         {"<w:bookmarkStart w:id=\"0\" w:name=\"page\"/>", "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>",
          "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>", "<w:tblGrid>", "r:embed=\"rId2\"", "<w:rStyle w:val=\"Emph\"/>"})
        EXPECT_TRUE(xml.contains(kept)) << kept;
}

TEST_F(Save, UneditedSaveKeepsEveryPart)
{
    const QString out = dir.filePath("same.docx");
    ASSERT_EQ(doc.saveAs(out), SaveStatus::Ok);
    // With no edits, the saved archive equals the sample in part names, order and bytes.
    EXPECT_EQ(test::readZip(out), test::readZip(test::samplePath()));
}

TEST_F(Save, RoundTripReadsBackTheSameTextAndFormats)
{
    editSample(doc);
    const QString out = dir.filePath("roundtrip.docx");
    ASSERT_EQ(doc.saveAs(out), SaveStatus::Ok);
    Document back;
    ASSERT_EQ(back.open(out), OpenStatus::Ok);
    EXPECT_EQ(textsOf(back), textsOf(doc));
    // The whole document is copied so that each character's format can be compared, not only the
    // text.
    const Fragment a = doc.range().copy(), b = back.range().copy();
    ASSERT_EQ(a.text(), b.text());
    for (int i = 0; i < a.length(); ++i) EXPECT_EQ(b.formatAt(i), a.formatAt(i)) << i;
    // These two checks pin the underline value and the subscript pasted at 31.
    EXPECT_EQ(back.range(2, 4).font().underline(), 11);
    EXPECT_EQ(back.range(31, 33).copy().formatAt(0).vertAlign, VertAlign::Subscript);
}

TEST_F(Save, ModifiedFlagIsClearedBySaveAndOpen)
{
    QSignalSpy spy(&doc, &Document::modifiedChanged);
    EXPECT_FALSE(doc.isModified());
    doc.range(0, 1).font().setBold(false);
    EXPECT_TRUE(doc.isModified());
    ASSERT_EQ(doc.saveAs(dir.filePath("a.docx")), SaveStatus::Ok);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.path(), dir.filePath("a.docx"));
    doc.range(0, 1).font().setBold(true);
    ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
    EXPECT_FALSE(doc.isModified());
    // Four changes in all: the first edit sets the flag, the save clears it, the second edit sets
    // it again, and the open clears it.
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(Save, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const QString target = dir.filePath("keep.docx");
    ASSERT_EQ(doc.saveAs(target), SaveStatus::Ok);
    const QByteArray bytes = testsupport::fileBytes(target);
    doc.range(0, 1).font().setBold(false);
    // The folder does not exist, so the write fails with ENOENT and the document stays modified.
    EXPECT_EQ(doc.saveAs(dir.filePath("missing-folder/x.docx")), SaveStatus::WriteFailed);
    EXPECT_TRUE(doc.isModified());
    // The system's reason is kept for the user.
    EXPECT_EQ(doc.writeFailure(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    // A directory in the way of the rename: the write fails at the last step.
    QDir(dir.path()).mkdir("blocked.docx");
    // The directory is not empty, so a rename onto it fails after the new bytes were written.
    QDir(dir.filePath("blocked.docx")).mkdir("inside");
    EXPECT_EQ(doc.saveAs(dir.filePath("blocked.docx")), SaveStatus::WriteFailed);
    EXPECT_FALSE(doc.writeFailure().isEmpty());
    EXPECT_EQ(testsupport::fileBytes(target), bytes);
    // QDir::Hidden is included so hidden files are listed too; only the kept file may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.docx"});
    ASSERT_EQ(doc.saveAs(target), SaveStatus::Ok);
    // A successful save clears the stored failure text.
    EXPECT_EQ(doc.writeFailure(), QString());
}

TEST_F(Save, ASaveTheDiskTakesOnlyInPartFailsAndKeepsTheOldFile)
{
    const QString target = dir.filePath("keep.docx");
    ASSERT_EQ(doc.saveAs(target), SaveStatus::Ok);
    const QByteArray bytes = testsupport::fileBytes(target);
    // The limit is half the file's size. For example, 5000 bytes gives a limit of 2500, so the new
    // file cannot be written whole.
    ASSERT_GT(bytes.size(), 2048);
    doc.range(0, 1).font().setBold(false);
    EXPECT_EQ(testsupport::runUnderFileSizeLimit(static_cast<rlim_t>(bytes.size() / 2),
                                                 [&] {
                                                     // The codes 1 and 2 tell the two failures apart in
                                                     // the message below; 0 means the save failed with
                                                     // EFBIG's text.
                                                     if (doc.saveAs(target) != SaveStatus::WriteFailed) return 1;
                                                     const QString why = QString::fromLocal8Bit(std::strerror(EFBIG));
                                                     return doc.writeFailure() == why ? 0 : 2;
                                                 }),
              0)
        << "1: the save did not fail, 2: not the system's reason";
    EXPECT_EQ(testsupport::fileBytes(target), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.docx"});
}

TEST_F(Save, ASaveRemovesWhatAKilledSaveLeftBehind)
{
    // Builds the temporary name that a save of keep.docx by an ended process would have used, and
    // leaves half-written bytes under it.
    const QString left =
        dir.filePath(QString::fromStdString(host::temporaryNameFor("keep.docx", testsupport::endedProcess(), "k3x9")));
    QFile file(left);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half a document");
    file.close();
    ASSERT_EQ(doc.saveAs(dir.filePath("keep.docx")), SaveStatus::Ok);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.docx"});
}

TEST_F(Save, OfficeSuiteReadsTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // The test is skipped when no soffice executable is found on the path.
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    editSample(doc);
    const QString out = dir.filePath("check.docx");
    ASSERT_EQ(doc.saveAs(out), SaveStatus::Ok);
    QProcess p;
    // The profile is kept inside the temporary directory. The output is UTF-8 text, named after
    // the input, written to the same directory.
    p.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless", "--convert-to",
                      "txt:Text (encoded):UTF8", "--outdir", dir.path(), out});
    // The conversion may take up to 180 seconds before the test gives up.
    ASSERT_TRUE(p.waitForFinished(180000));
    QFile txt(dir.filePath("check.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(txt.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("電子計算機の\t設計"))) << text.toStdString();
    // The two pasted characters must appear, followed by the text that came after the replaced
    // range.
    EXPECT_TRUE(text.contains(QStringLiteral("置換り"))) << text.toStdString();
}
