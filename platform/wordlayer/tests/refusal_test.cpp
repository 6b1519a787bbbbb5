// Bad and unusual input: damaged or foreign files are refused with a status and leave the open
// document alone; sound documents with content controls, tracked changes, fields and nested tables
// are read as far as they are sound; .doc files go through the converter.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/checkcost.h"
#include "platform/wordlayer/document.h"
#include "testsupport/qt_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <tuple>

#include <gtest/gtest.h>

using namespace wordlayer;
using namespace Qt::StringLiterals;

namespace {

QStringList textsOf(Document &doc)
{
    QStringList out;
    const Paragraphs p = doc.range().paragraphs();
    for (int n = 1; n <= p.count(); ++n) out << p.item(n).text();
    return out;
}

// Stands in for the office suite: "converts" by copying a prepared file, or fails.
class FakeConverter : public DocConverter {
public:
    explicit FakeConverter(QString result) : m_result(std::move(result)) {}
    bool available() const override { return true; }
    Conversion convert(const QString &source, const QString &toExtension, const QString &outputFolder,
                       const ConversionWait &) override
    {
        calls << QFileInfo(source).suffix() + "->" + toExtension;
        if (m_result.isEmpty()) return {QString(), "Error: source file could not be loaded"};
        const QString out = QDir(outputFolder).filePath(QFileInfo(source).completeBaseName() + "." + toExtension);
        QFile::remove(out);
        // To .doc the fake keeps the package as it is, so that the test can read what was saved.
        return {QFile::copy(toExtension == "docx" ? m_result : source, out) ? out : QString(), QString()};
    }
    QStringList calls;

private:
    QString m_result;
};

class NoConverter : public DocConverter {
public:
    bool available() const override { return false; }
    Conversion convert(const QString &, const QString &, const QString &, const ConversionWait &) override
    {
        return {};
    }
};

class Refusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
        before = textsOf(doc);
    }
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    Document doc;
    QStringList before;
};

QString nestedTables(int depth)
{
    QString xml;
    for (int i = 0; i < depth; ++i) xml += "<w:tbl><w:tr><w:tc>";
    xml += "<w:p/>";
    for (int i = 0; i < depth; ++i) xml += "</w:tc></w:tr></w:tbl><w:p/>";
    return xml;
}

// A paragraph whose text stands inside depth smart tags, one in another.
QString nestedInline(int depth)
{
    return "<w:p><w:r><w:t>a</w:t></w:r>" + QString("<w:smartTag w:element=\"x\">").repeated(depth) +
           "<w:r><w:t>deep</w:t></w:r>" + QString("</w:smartTag>").repeated(depth) + "</w:p>";
}

}  // namespace

// The start of a compound file, with or without the stream that holds an encrypted package.
QByteArray compoundFile(bool encrypted)
{
    QByteArray bytes = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0');
    const QString stream = encrypted ? QStringLiteral("EncryptedPackage") : QStringLiteral("WordDocument");
    bytes += QByteArray(reinterpret_cast<const char *>(stream.utf16()), stream.size() * 2);
    return bytes + QByteArray(64, '\0');
}

TEST_F(Refusals, DamagedAndForeignFiles)
{
    const QByteArray sample = testsupport::fileBytes(test::samplePath());
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
        OpenStatus status;
    };
    const Case cases[] = {
        {"missing file", [](const QString &) {}, OpenStatus::NotFound},
        {"plain text named .docx", [](const QString &p) { testsupport::writeFile(p, "hello"); },
         OpenStatus::NotAWordDocument},
        {"empty file", [](const QString &p) { testsupport::writeFile(p, ""); }, OpenStatus::NotAWordDocument},
        {"truncated archive", [&](const QString &p) { testsupport::writeFile(p, sample.left(sample.size() / 2)); },
         OpenStatus::Damaged},
        {"zip without relationships",
         [](const QString &p) {
             test::writeZip(p, {{"a.txt", "x"}});
         },
         OpenStatus::NotAWordDocument},
        {"main part missing",
         [&](const QString &p) {
             test::writeZip(p, {{"_rels/.rels", rels}});
         },
         OpenStatus::Damaged},
        {"a spreadsheet package",
         [&](const QString &p) {
             test::writeZip(p, {{"_rels/.rels", rels}, {"xl/workbook.xml", "<workbook xmlns=\"x\"/>"}});
         },
         OpenStatus::NotAWordDocument},
        {"broken XML", [](const QString &p) { test::writeDocx(p, "<w:p><w:r><w:t>unclosed</w:r></w:p>"); },
         OpenStatus::Damaged},
        {"no body",
         [](const QString &p) {
             test::writeZip(
                 p,
                 {{"_rels/.rels",
                   "<Relationships><Relationship Type=\"x/officeDocument\" Target=\"d.xml\"/></Relationships>"},
                  {"d.xml", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>"}});
         },
         OpenStatus::Damaged},
        {"tables nested beyond reason", [](const QString &p) { test::writeDocx(p, nestedTables(200)); },
         OpenStatus::Damaged},
        {"text nested beyond reason", [](const QString &p) { test::writeDocx(p, nestedInline(65)); },
         OpenStatus::Damaged},
        {"a package saved with a password", [&](const QString &p) { testsupport::writeFile(p, compoundFile(true)); },
         OpenStatus::Encrypted},
        {"an old .doc named .docx", [&](const QString &p) { testsupport::writeFile(p, compoundFile(false)); },
         OpenStatus::NotAWordDocument},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path("case.docx");
        QFile::remove(p);
        c.make(p);
        EXPECT_EQ(doc.open(p), c.status);
        EXPECT_EQ(textsOf(doc), before);  // the open document is untouched
        EXPECT_EQ(doc.path(), QFileInfo(test::samplePath()).absoluteFilePath());
    }
}

TEST_F(Refusals, ZipBombStopsAtTheSizeLimit)
{
    // 8 MB of zeros compress to a few kilobytes; the limit counts the sizes the archive gives.
    const QString p = path("bomb.docx");
    test::writeZip(p, {{"_rels/.rels", ""}, {"word/document.xml", QByteArray(8 * 1024 * 1024, '\0')}});
    doc.setMaxPackageBytes(1024 * 1024);
    EXPECT_EQ(doc.open(p), OpenStatus::TooLarge);
    EXPECT_EQ(doc.sizeFailure(), u"この文書は展開すると8.0MBあります。開ける文書は展開して1MBまでです。"_s);
    EXPECT_EQ(textsOf(doc), before);
    EXPECT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);  // a normal file is well under it

    doc.setMaxPackageParts(3);
    test::writeZip(p, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    EXPECT_EQ(doc.open(p), OpenStatus::TooLarge);
    EXPECT_EQ(doc.sizeFailure(), u"この文書は部品が4個あります。開ける文書の部品は3個までです。"_s);
    EXPECT_EQ(textsOf(doc), before);
}

// The directory of the archive says how large each part is; a part that inflates to more or less than
// that is damaged, so that lying headers cannot make the reader take more than the limits.
TEST_F(Refusals, APartThatInflatesToAnotherSizeThanItsHeaderSaysIsDamaged)
{
    for (const quint32 claimed : {1000u, 10'000'000u}) {
        SCOPED_TRACE(claimed);
        const QString p = path("lying.docx");
        test::writeDocx(p, "<w:p><w:r><w:t>" + QString(5000, u'a') + "</w:t></w:r></w:p>");
        QByteArray zip = testsupport::fileBytes(p);
        // The uncompressed size in the part's local header and in its entry of the central directory.
        const QByteArray name = "word/document.xml";
        for (const auto &[signature, nameAt, sizeAt, lengthAt] :
             {std::tuple{QByteArray("PK\x03\x04"), 30, 22, 26}, std::tuple{QByteArray("PK\x01\x02"), 46, 24, 28}}) {
            for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
                const auto length = qFromLittleEndian<quint16>(zip.constData() + at + lengthAt);
                if (zip.mid(at + nameAt, length) == name) qToLittleEndian(claimed, zip.data() + at + sizeAt);
            }
        }
        testsupport::writeFile(p, zip);
        EXPECT_EQ(doc.open(p), OpenStatus::Damaged);
        EXPECT_EQ(textsOf(doc), before);
    }
}

// A document is refused for what its open takes, not for a guess at what a check of it would: a check
// counts what it spends when it runs (runbound.h). Short paragraphs make many paragraphs, runs and
// marks for their size; a manual of a million characters in paragraphs of 150 is an ordinary large
// document.
TEST_F(Refusals, DocumentsAreRefusedForWhatTheirOpenTakes)
{
    const QString shortParagraph = "<w:p><w:r><w:t>用語の確認を行う。</w:t></w:r></w:p>";
    const QString longParagraph = "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>" + QString(50, QChar(u'語')) +
                                  "</w:t></w:r><w:r><w:t>" + QString(100, QChar(u'表')) + "</w:t></w:r></w:p>";
    const struct {
        const char *name;
        QString body;
        qint64 limit;
        OpenStatus status;
    } cases[] = {
        {"16 MB of short paragraphs", shortParagraph.repeated(16 * (1 << 20) / shortParagraph.toUtf8().size()),
         kMaxCheckMemoryBytes, OpenStatus::Ok},
        {"16 MB of short paragraphs past a bound of 128 MB",
         shortParagraph.repeated(16 * (1 << 20) / shortParagraph.toUtf8().size()), qint64(128) << 20,
         OpenStatus::TooLarge},
        {"a million characters in paragraphs of 150", longParagraph.repeated(1'000'000 / 150), kMaxCheckMemoryBytes,
         OpenStatus::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path("large.docx");
        test::writeDocx(p, c.body);
        Document fresh;
        fresh.setMaxMemoryBytes(c.limit);
        EXPECT_EQ(fresh.open(p), c.status) << fresh.sizeFailure().toStdString();
    }
}

TEST_F(Refusals, SoundPartsOfUnusualDocumentsAreRead)
{
    struct Case {
        const char *name;
        QString body;
        QStringList texts;
    };
    const Case cases[] = {
        {"inline content control",
         "<w:p><w:r><w:t>a</w:t></w:r><w:sdt><w:sdtPr/><w:sdtContent><w:r><w:t>bc</w:t></w:r></w:sdtContent></w:sdt></w:p>",
         {"abc\r"}},
        {"block content control",
         "<w:sdt><w:sdtContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:sdtContent></w:sdt><w:p/>",
         {"in\r", "\r"}},
        {"tracked insert shows, tracked delete does not",
         "<w:p><w:ins w:id=\"1\"><w:r><w:t>new</w:t></w:r></w:ins><w:del w:id=\"2\"><w:r><w:delText>old</w:delText></w:r></w:del></w:p>",
         {"new\r"}},
        {"simple field shows its result",
         "<w:p><w:fldSimple w:instr=\" DATE \"><w:r><w:t>today</w:t></w:r></w:fldSimple></w:p>",
         {"today\r"}},
        {"nested field codes",
         "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>IF </w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
         "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
         "<w:r><w:t>R</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
         {"R\r"}},
        {"hyperlink",
         "<w:p><w:hyperlink r:id=\"x\" xmlns:r=\"r\"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>",
         {"link\r"}},
        {"nested table inside a cell",
         "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>in</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl><w:p/>",
         {"in\a", "\a", "\a", "\a", "\r"}},
        {"cell that ends in a table",
         "<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl><w:p/>",
         {"\a", "\a", "\a", "\a", "\r"}},
        {"empty body gets a paragraph", "", {"\r"}},
        {"text as deep as a sound document nests it", nestedInline(64), {"adeep\r"}},
        {"breaks and hyphens",
         "<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t><w:br w:type=\"page\"/><w:noBreakHyphen/><w:cr/></w:r></w:p>",
         {"a\vb\f\x1e\v\r"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path("sound.docx");
        test::writeDocx(p, c.body);
        Document d;
        ASSERT_EQ(d.open(p), OpenStatus::Ok);
        EXPECT_EQ(textsOf(d), c.texts);
        // Every paragraph but the row ends takes an edit and the document saves and reopens.
        Fragment f;
        f.append("Z", CharFormat{});
        d.range(0, 0).paste(f);
        ASSERT_EQ(d.saveAs(path("sound-saved.docx")), SaveStatus::Ok);
        Document back;
        ASSERT_EQ(back.open(path("sound-saved.docx")), OpenStatus::Ok);
        EXPECT_EQ(textsOf(back), textsOf(d));
    }
}

TEST_F(Refusals, DocFilesGoThroughTheConverter)
{
    const QString doc97 = path("old.doc");
    testsupport::writeFile(doc97, "binary word file");

    doc.setConverter(std::make_shared<NoConverter>());
    EXPECT_EQ(doc.open(doc97), OpenStatus::NoConverter);
    EXPECT_EQ(doc.saveAs(path("out.doc")), SaveStatus::NoConverter);

    auto failing = std::make_shared<FakeConverter>(QString());
    doc.setConverter(failing);
    EXPECT_EQ(doc.open(doc97), OpenStatus::ConversionFailed);
    EXPECT_EQ(textsOf(doc), before);

    auto working = std::make_shared<FakeConverter>(test::samplePath());
    doc.setConverter(working);
    ASSERT_EQ(doc.open(doc97), OpenStatus::Ok);
    EXPECT_EQ(doc.path(), doc97);
    EXPECT_EQ(textsOf(doc), before);
    doc.range(0, 2).font().setBold(false);
    ASSERT_EQ(doc.saveAs(path("saved.doc")), SaveStatus::Ok);
    EXPECT_EQ(working->calls, (QStringList{"doc->docx", "docx->doc"}));
    Document back;
    // The fake's "doc" is the package itself: reopen it as .docx to see what was written.
    QFile::copy(path("saved.doc"), path("saved-copy.docx"));
    ASSERT_EQ(back.open(path("saved-copy.docx")), OpenStatus::Ok);
    EXPECT_EQ(back.range(0, 2).font().bold(), Tri::False);
}
