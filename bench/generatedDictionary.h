// What the window benchmarks share: the samples, and a dictionary of the sample's entries followed by
// generated ones, built from the kanji and katakana runs of the Japanese sample so that the text begins
// many headwords at many places.
#pragma once

#include "testsupport/qt_files.h"

#include <QString>
#include <QStringList>

using testsupport::fileText;
using testsupport::sampleFile;
// Builds the dictionary through the library's DicCreate from a source written into folder; true when
// the build ended with success or a warning.
bool buildGeneratedDictionary(const QString &folder, const QString &dictionary, int entries);
// The kanji of the Japanese sample, each once (all of them in code page 932, as a dictionary's keys are).
QString sampleKanji();
// Up to count terms of two different kanji of the Japanese sample, none the start of another.
QStringList twoKanjiTerms(int count);
// A dictionary of one entry a term (a noun with an English notation), built as above.
bool buildTermDictionary(const QString &folder, const QString &dictionary, const QStringList &terms);
// The process's peak resident memory.
double peakMegabytes();
