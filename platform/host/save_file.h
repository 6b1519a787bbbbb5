#pragma once
// Replacing a file so that it is either the old one or the whole new one, and telling why when it is
// neither. Every file the suite writes goes through here: the toolkit's own save file reports success
// when a write that fitted its buffer never reached the disk, so each write is checked here, the file
// is flushed to disk before the rename, and a failure gives the system's reason.
//
// The temporary file lies beside the target under a hidden name that carries the writer's process id
// (".<name>.<pid>-<tag>.tmp"), so that one left behind by a process that died can be told from one
// that a running process is still writing (removeStaleTemporaries).

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace host {

// What a symbolic link at the target's path means: the user's way of keeping the file elsewhere (the
// file it names is replaced and the link stays), or, in a folder of the program's own work files,
// nothing to be trusted (the link itself is replaced and nothing is written through it).
enum class Links { Follow, Replace };

// Writes bytes to a new hidden file in the target's folder, checks every write, flushes the file to
// disk, gives it the old file's permissions (a new file gets what the umask leaves), renames it over
// the target and flushes the folder. A file the user made read-only is not replaced. Nothing when the
// new file is in place; otherwise the system's reason, the old file untouched and the temporary file
// gone.
std::optional<QString> saveWhole(const QString &path, const QByteArray &bytes, Links links = Links::Follow);

// Copies source over target the same way; the reason of the failing read or write otherwise.
std::optional<QString> copyWhole(const QString &source, const QString &target);

// A fresh hidden file for a new version of target, beside it, named as above and opened for writing
// (O_EXCL, so nothing planted there is reused). The descriptor, or -1 with errno set.
int createTemporaryFor(const QString &target, QString &temporary);

// Removes, in folder, the hidden temporary files of the suite's writers whose writer is gone: files
// named ".<anything>.<pid>-<tag>.tmp" (and their "-wal", "-shm", "-journal" logs) whose process no
// longer runs or started after the file was last written (its id was reused). Returns how many files
// it removed.
int removeStaleTemporaries(const QString &folder);

// True when the process of that id runs and started no later than the given time (seconds since the
// epoch): the same process that could have written a file at that time.
bool runsSince(pid_t pid, time_t time);

}  // namespace host
