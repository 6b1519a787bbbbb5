// What the window benchmarks share: the samples, and a dictionary of the sample's entries followed by
// generated ones, built from the kanji and katakana runs of the Japanese sample so that the text begins
// many headwords at many places.
#pragma once

#include "testsupport/qt_files.h"

#include <QString>

using testsupport::fileText;
using testsupport::sampleFile;
// Builds the dictionary through the library's DicCreate from a source written into folder; true when
// the build ended with success or a warning.
bool buildGeneratedDictionary(const QString &folder, const QString &dictionary, int entries);
// The process's peak resident memory.
double peakMegabytes();
