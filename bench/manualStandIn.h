#pragma once
// A Japanese technical manual as LibreOffice writes it, for the benchmarks of the Word bound: per copy
// 254 tables of ten rows of three cells among some 3,000 paragraphs of headings and text (13,200
// paragraphs with the cells and row ends, about 300,000 characters), every paragraph with its style and
// empty run properties, every cell with its width and borders, and a styles part of LibreOffice's
// styles. The text is the Japanese sample's sentences; copies repeat the body, as a manual of that many
// chapters.

#include <QString>
#include <QStringList>

// Writes the manual in `copies` copies; false when the package could not be written.
bool writeManualStandIn(const QString &path, int copies);
// count terms of the manual's own words: its kanji and katakana runs and their parts of two to four
// characters, then pairs of them, as a glossary of a manual holds many a term its text never uses.
QStringList manualStandInTerms(int count);
