#pragma once
// Helpers of the layer's tests: the committed sample, packages written from a body of XML, parts read
// back from a saved file.

#include "platform/wordlayer/charformat.h"
#include "testsupport/qt_print.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <utility>
#include <vector>

namespace wordlayer::test {

// tests/data/sample.docx (made by tests/data/make_sample.py).
QString samplePath();

// A package with the given parts, in order, written with libzip.
void writeZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts);
// A minimal .docx whose body is bodyXml (prefix w), with a styles part when stylesXml is given (the
// children of w:styles).
void writeDocx(const QString &path, const QString &bodyXml, const QString &stylesXml = {});

std::vector<std::pair<QString, QByteArray>> readZip(const QString &path);
QByteArray readPart(const QString &path, const QString &name);

}  // namespace wordlayer::test

namespace wordlayer {
// Readable failures: "bold italic u=1 #ff00ff super pos=3 IPAGothic/IPAGothic 20".
void PrintTo(const CharFormat &f, std::ostream *out);
}  // namespace wordlayer
