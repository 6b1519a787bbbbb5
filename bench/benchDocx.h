#pragma once
// A minimal .docx for the benchmarks: a main part with the given body, nothing else.

#include <QByteArray>
#include <QString>

// One paragraph of one run holding text (escaped).
QString benchParagraphXml(const QString &text);
// Writes path from the body's XML (prefix w); false when the package could not be written.
bool writeBenchDocx(const QString &path, const QString &bodyXml);
// The main part (word/document.xml) of a package; empty when it cannot be read.
QByteArray benchMainPart(const QString &path);
