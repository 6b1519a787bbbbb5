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

// Pieces of a body for writeDocx: a run of text, a paragraph of runs, a table cell of paragraphs (or
// tables), a row of cells, a table of rows.
inline QString textRun(const QString &text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; }
inline QString para(const QString &runs) { return "<w:p>" + runs + "</w:p>"; }
inline QString cell(const QString &content) { return "<w:tc>" + content + "</w:tc>"; }
inline QString row(const QString &cells) { return "<w:tr>" + cells + "</w:tr>"; }
inline QString table(const QString &rows) { return "<w:tbl>" + rows + "</w:tbl>"; }

std::vector<std::pair<QString, QByteArray>> readZip(const QString &path);
QByteArray readPart(const QString &path, const QString &name);

}  // namespace wordlayer::test

namespace wordlayer {
// Readable failures: "bold italic u=1 #ff00ff super pos=3 IPAGothic/IPAGothic 20".
void PrintTo(const CharFormat &f, std::ostream *out);
}  // namespace wordlayer
