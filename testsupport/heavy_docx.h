#pragma once
// Word packages that press on the memory a document may take, for the tests and the benchmarks. Each
// part is written while it is compressed, from pieces repeated in place, so a package that unpacks to
// hundreds of megabytes is made without holding them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace testsupport {

// bytes, written `times` times in a row.
struct PartPiece {
    QByteArray bytes;
    int64_t times = 1;
};

struct StreamedPart {
    QString name;
    std::vector<PartPiece> pieces;
};

// A package with the given parts, in order; false when it could not be written.
bool writeStreamedZip(const QString &path, const std::vector<StreamedPart> &parts);

// A reference manual of the kind converted from a web page (every run and paragraph carrying its whole
// font, a table for every list of options): per copy 254 tables of six rows, about 300,000 characters of
// English text and 4.4 MB of XML. copies repeats its body, as a manual of that many chapters.
QByteArray manualBodyXml(int copies);
bool writeManualDocx(const QString &path, int copies);

// A small main part beside a styles part of `elements` empty elements.
bool writeEmptyStylesDocx(const QString &path, int64_t elements);
// A paragraph of `begins` field begins that never end, then `paragraphs` paragraphs of one word.
bool writeUnclosedFieldsDocx(const QString &path, int64_t begins, int64_t paragraphs);
// A small main part beside a part of `bytes` zeros (word/media/zeros.bin).
bool writeZerosBesideMainDocx(const QString &path, int64_t bytes);
// One paragraph carrying `attributes` attributes of a one-letter name (the parser does not look for
// repeated names).
bool writeManyAttributesDocx(const QString &path, int64_t attributes);
// One paragraph of plain runs of ten letters each, to about `xmlBytes` of XML.
bool writeOneParagraphOfRunsDocx(const QString &path, int64_t xmlBytes);
// `styles` paragraph styles whose ids are `idBytes` long, each based on the one before, and paragraphs of
// the first `paragraphs` styles, each run taking the next style as its character style.
bool writeLongStyleIdsDocx(const QString &path, int styles, int64_t idBytes, int paragraphs);
// A main part of one paragraph beside `parts` empty parts whose names are `nameBytes` long.
bool writeLongPartNamesDocx(const QString &path, int parts, int64_t nameBytes);

}  // namespace testsupport
