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

// The whole file as UTF-8 text; empty when it cannot be read.
inline QString fileText(const QString &path) { return QString::fromUtf8(fileBytes(path)); }

// Replaces the file's content by bytes; a failed write is also a failure of the running test.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    return writeBytes(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The path of a file of samples/.
inline QString sampleFile(const char *name) { return QString::fromStdString(samplePath(name).string()); }

}  // namespace testsupport
