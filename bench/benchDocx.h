#pragma once
// A minimal .docx for the benchmarks: a main part with the given body, nothing else.

#include <QString>

// One paragraph of one run holding text (escaped).
QString benchParagraphXml(const QString &text);
// Writes path from the body's XML (prefix w); false when the package could not be written.
bool writeBenchDocx(const QString &path, const QString &bodyXml);
