/*
 * Builds and reads back a minimal WordprocessingML package with libzip. benchParagraphXml wraps
 * escaped text in one paragraph. writeBenchDocx wraps body XML in a document part and zips it with
 * the content types and the package relationship that point to it. benchMainPart extracts
 * word/document.xml again. Each call opens and closes its own archive, so no state is shared
 * between calls.
 */
#include "bench/benchDocx.h"

#include <zip.h>

#include <string>
#include <utility>

namespace {

QString escaped(QString text)
{
    // The ampersand is replaced first so the entities added for < and > are not escaped a second
    // time: "a<b" becomes "a&lt;b", whereas replacing & last would give "a&amp;lt;b". Quotes are
    // left alone because the text only ever lands in element content.
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

}  // namespace

QString benchParagraphXml(const QString &text)
{
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">") + escaped(text) +
           QStringLiteral("</w:t></w:r></w:p>");
}

bool writeBenchDocx(const QString &path, const QString &bodyXml)
{
    // toStdString yields UTF-8, which matches the encoding the declaration states.
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document "
                                 "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                                 bodyXml.toStdString() + "<w:sectPr/></w:body></w:document>";
    const std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    const std::string types =
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    int error = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    bool ok = true;
    // zip_source_buffer is given freep 0, so libzip neither copies nor frees these strings; it
    // reads them at zip_close, which is why they stay alive until that call.
    for (const auto &[name, bytes] :
         {std::pair{"[Content_Types].xml", &types}, {"_rels/.rels", &rels}, {"word/document.xml", &document}}) {
        zip_source_t *source = zip_source_buffer(z, bytes->data(), bytes->size(), 0);
        // After the first failure the remaining parts are skipped, but the archive is still closed
        // below.
        ok = ok && source && zip_file_add(z, name, source, 0) >= 0;
    }
    // zip_close runs first so the archive is always written and released; the result is true only
    // if the close and every add succeeded.
    return zip_close(z) == 0 && ok;
}

QByteArray benchMainPart(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!z) return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(z, "word/document.xml", 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, "word/document.xml", 0)) {
            bytes.resize(static_cast<qsizetype>(st.size));
            // A short read clears the buffer, so callers get an empty part rather than a truncated
            // one.
            if (zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size)) bytes.clear();
            zip_fclose(f);
        }
    }
    // The archive was opened read-only, so it is discarded rather than closed and rewritten.
    zip_discard(z);
    return bytes;
}
