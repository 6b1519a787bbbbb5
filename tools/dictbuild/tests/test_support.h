/*
 * Builds the path of a named fixture book of platform/excel's tests from the test source folder
 * that TERMA_TEST_SOURCE_DIR gives, turns text into its CP932 bytes through UTF-16, and brings the
 * shared file helpers into this namespace.
 */
#pragma once
// Helpers of DictBuild's tests.

#include "platform/cp932/cp932.h"
#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>


namespace dictbuildtest {

// A fixture book of platform/excel's tests.
inline QString book(const char *name)
{
    return qEnvironmentVariable("TERMA_TEST_SOURCE_DIR") + QStringLiteral("/../../platform/excel/tests/fixtures/") +
           QString::fromUtf8(name);
}

inline QByteArray cp932Bytes(const QString &text)
{
    return QByteArray::fromStdString(cp932::fromUtf16(text.toStdU16String()));
}

using testsupport::fileBytes;
using testsupport::writeFile;

}  // namespace dictbuildtest
