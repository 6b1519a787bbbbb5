/*
 * Writes zip packages for tests with libzip. On top of that it builds a minimal Word package:
 * writeDocx wraps the given body in a w:document and adds the fixed content-types and relationship
 * parts. Only when styles are given does it add a styles part and the relationship that points to
 * it, then it hands the list to writeZip.
 */
#include "testsupport/docx_files.h"

#include <zip.h>

namespace testsupport {

QByteArray docxContentTypesXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "</Types>";
}

QByteArray docxPackageRelsXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
           "</Relationships>";
}

QByteArray docxStylesRelsXml()
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
           "Target=\"styles.xml\"/></Relationships>";
}

bool writeZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any file already at path rather than adding to it.
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const auto &[name, bytes] : parts) {
        // With a last argument of 0, libzip neither copies nor frees the bytes and reads them only
        // when zip_close writes the archive, so parts must stay alive until then, as they do for
        // the length of this call.
        zip_source_t *src = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!src || zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            // Throws the archive away without writing it.
            zip_discard(z);
            return false;
        }
    }
    // The parts are compressed and written here, so this is where a failure to write the file
    // shows.
    return zip_close(z) == 0;
}

bool writeDocx(const QString &path, const QString &bodyXml, const QString &stylesXml)
{
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        bodyXml.toUtf8() + "</w:body></w:document>";
    std::vector<std::pair<QString, QByteArray>> parts = {{"[Content_Types].xml", docxContentTypesXml()},
                                                         {"_rels/.rels", docxPackageRelsXml()},
                                                         {"word/document.xml", document}};
    // With no styles there is no document relationships part either, so nothing refers to a styles
    // part.
    if (!stylesXml.isEmpty()) {
        parts.emplace_back("word/_rels/document.xml.rels", docxStylesRelsXml());
        parts.emplace_back("word/styles.xml",
                           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                               stylesXml.toUtf8() + "</w:styles>");
    }
    return writeZip(path, parts);
}

}  // namespace testsupport
