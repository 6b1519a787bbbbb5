/*
 * Test helpers that find the sample document, write packages through testsupport, read a package's
 * entries back with libzip, and print a CharFormat readably in gtest failures.
 */
#include "platform/wordlayer/tests/fixture.h"

#include "testsupport/docx_files.h"

#include <QtGlobal>

#include <zip.h>

#include <gtest/gtest.h>

namespace wordlayer::test {

QString samplePath()
{
    // The root comes from TERMA_TEST_SOURCE_DIR, or else the working directory.
    return qEnvironmentVariable("TERMA_TEST_SOURCE_DIR", QStringLiteral(".")) +
           QStringLiteral("/tests/data/sample.docx");
}

void writeZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts)
{
    // ASSERT_TRUE inside a void helper returns only from the helper, so the calling test records
    // the failure but runs on.
    ASSERT_TRUE(testsupport::writeZip(path, parts));
}

void writeDocx(const QString &path, const QString &bodyXml, const QString &stylesXml)
{
    ASSERT_TRUE(testsupport::writeDocx(path, bodyXml, stylesXml));
}

// Returns the entries in archive order with their names. An archive that cannot be opened gives an
// empty list, and an entry that cannot be opened keeps zeroed bytes of its stated size.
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
    // The archive was opened read-only, so it is closed without writing anything.
    zip_discard(z);
    return parts;
}

// The bytes of the first entry with exactly this name, or an empty array when there is none.
QByteArray readPart(const QString &path, const QString &name)
{
    for (const auto &[partName, bytes] : readZip(path))
        if (partName == name) return bytes;
    return {};
}

}  // namespace wordlayer::test

namespace wordlayer {
// Only the low 24 bits of the colour are printed, as six hex digits; no colour prints as auto.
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
