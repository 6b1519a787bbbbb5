#pragma once
// The bottom test support's files for tests that speak in Qt strings.

#include "testsupport/base/files.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

// The whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    return QByteArray::fromStdString(readBytes(path.toStdString()).value_or(std::string()));
}

// The path of a file of samples/.
inline QString sampleFile(const char *name) { return QString::fromStdString(samplePath(name).string()); }

}  // namespace testsupport
