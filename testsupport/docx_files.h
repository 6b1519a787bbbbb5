#pragma once
// Word packages for tests: a zip of given parts, and a minimal .docx around a body of XML.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace testsupport {

// The fixed parts of a minimal .docx: [Content_Types].xml, _rels/.rels (its main document is
// word/document.xml), and word/_rels/document.xml.rels (its styles are word/styles.xml).
QByteArray docxContentTypesXml();
QByteArray docxPackageRelsXml();
QByteArray docxStylesRelsXml();

// A package with the given parts, in order; false when it could not be written.
bool writeZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts);
// A minimal .docx whose body is bodyXml (prefix w), with a styles part when stylesXml is given (the
// children of w:styles); false when it could not be written.
bool writeDocx(const QString &path, const QString &bodyXml, const QString &stylesXml = {});

}  // namespace testsupport
