#pragma once
// Replacing a file so that it is either the old one or the whole new one, and telling why when it is
// neither: the one writer of whole_file.h for the Qt modules, with Qt paths and the system's reason as
// text. Every file the suite writes goes through it: the toolkit's own save file reports success when
// a write that fitted its buffer never reached the disk, so each write is checked there, the file is
// flushed to disk before the rename, and a failure gives the system's reason.

#include "platform/host/whole_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace host {

// saveWholeFile: nothing when the new file is in place; otherwise the system's reason, the old file
// untouched and the temporary file gone.
std::optional<QString> saveWhole(const QString &path, const QByteArray &bytes, Links links = Links::Follow);

// For WholeFileWriter, which writes a file too large to be held whole first: a path named by Qt as the
// file system takes it, and the system's reason for the errno a step failed with.
std::filesystem::path fileSystemPath(const QString &path);
QString failureReason(int error);

// Copies source over target the same way; the reason of the failing read or write otherwise.
std::optional<QString> copyWhole(const QString &source, const QString &target);

// removeStaleTemporaryFiles for a folder named by Qt.
int removeStaleTemporaries(const QString &folder);

}  // namespace host
