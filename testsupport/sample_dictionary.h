#pragma once
// The bundled samples (samples/): the sample dictionary source and the sample documents.

#include "testsupport/qt_files.h"

#include <QString>

namespace testsupport {

// Builds the sample dictionary from sample_source.txt into path with the library's DicCreate; on a
// failure a non-fatal test failure carries the library's messages. Call through ASSERT_TRUE.
bool buildSampleDictionary(const QString &path);

}  // namespace testsupport
