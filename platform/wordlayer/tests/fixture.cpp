#include "platform/wordlayer/tests/fixture.h"

#include <QtGlobal>

#include <zip.h>

#include <gtest/gtest.h>

namespace wordlayer::test {

QString samplePath()
{
    return qEnvironmentVariable("TERMA_TEST_SOURCE_DIR", QStringLiteral(".")) +
           QStringLiteral("/tests/data/sample.docx");
}

void writeZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts)
{
    int error = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, bytes] : parts) {
        zip_source_t *src = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

void writeDocx(const QString &path, const QString &bodyXml, const QString &stylesXml)
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        bodyXml.toUtf8() + "</w:body></w:document>";
    std::vector<std::pair<QString, QByteArray>> parts = {
        {"[Content_Types].xml", types}, {"_rels/.rels", rels}, {"word/document.xml", document}};
    if (!stylesXml.isEmpty()) {
        parts.emplace_back(
            "word/_rels/document.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/></Relationships>");
        parts.emplace_back("word/styles.xml",
                           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                               stylesXml.toUtf8() + "</w:styles>");
    }
    writeZip(path, parts);
}

std::vector<std::pair<QString, QByteArray>> readZip(const QString &path)
{
    std::vector<std::pair<QString, QByteArray>> parts;
    int error = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!z) return parts;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        zip_file_t *f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (f) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        parts.emplace_back(QString::fromUtf8(st.name), bytes);
    }
    zip_discard(z);
    return parts;
}

QByteArray readPart(const QString &path, const QString &name)
{
    for (const auto &[partName, bytes] : readZip(path))
        if (partName == name) return bytes;
    return {};
}

}  // namespace wordlayer::test

namespace wordlayer {
void PrintTo(const CharFormat &f, std::ostream *out)
{
    *out << (f.bold ? "bold " : "") << (f.italic ? "italic " : "") << "u=" << f.underline << ' '
         << (f.color ? QStringLiteral("#%1").arg(*f.color & 0xFFFFFF, 6, 16, QChar('0')).toStdString()
                     : std::string("auto"))
         << (f.vertAlign == VertAlign::Superscript ? " super"
             : f.vertAlign == VertAlign::Subscript ? " sub"
                                                   : "")
         << " pos=" << f.positionHalfPoints << ' ' << f.fontName.toStdString() << '/' << f.fontNameFarEast.toStdString()
         << ' ' << f.sizeHalfPoints;
}
}  // namespace wordlayer
