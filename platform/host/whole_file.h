#pragma once
// Replacing a file so that it is either the old one or the whole new one, without Qt: the one writer
// of the suite. save_file.h gives it to the Qt modules; the modules that link no Qt (the INI writer
// under libdllqv5.so, Kd4Result) call it here. Paths are the file system's bytes (UTF-8).
//
// The temporary file lies beside the target under a hidden name that carries the writer's process id
// (".<name>.<pid>-<tag>.tmp"), so that one left behind by a process that died can be told from one
// that a running process is still writing (removeStaleTemporaryFiles).

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <string_view>

namespace host {

// What a symbolic link at the target's path means: the user's way of keeping the file elsewhere (the
// file it names is replaced and the link stays), or, in a folder of the program's own work files,
// nothing to be trusted (the link itself is replaced and nothing is written through it).
enum class Links { Follow, Replace };

// Writes bytes to a new hidden file in the target's folder, checks every write, flushes the file to
// disk, gives it the old file's permissions (a new file gets what the umask leaves), renames it over
// the target and flushes the folder. A file the user may not write is not replaced. 0 when the new
// file is in place; otherwise the errno of the step that failed, the old file untouched and the
// temporary file gone.
// The first save into a folder in a process also removes what writers that died left there
// (removeStaleTemporaryFiles), so that a killed save leaves nothing for good.
int saveWholeFile(const std::filesystem::path &path, std::string_view bytes, Links links = Links::Follow);

// A fresh hidden file for a new version of target, beside it, named as above and opened for writing
// (O_EXCL, so nothing planted there is reused). The descriptor, or -1 with errno set.
int createTemporaryBeside(const std::filesystem::path &target, std::filesystem::path &temporary);

// Removes, in folder, the hidden temporary files of the suite's writers whose writer is gone: files
// named ".<anything>.<pid>-<tag>.tmp" or ".<anything>-<pid>-<tag>.tmp" (and their "-wal", "-shm",
// "-journal" logs) whose process no longer runs or started after the file was last written (its id
// was reused). Returns how many files it removed.
int removeStaleTemporaryFiles(const std::filesystem::path &folder);

// True when the process of that id runs and started no later than the given time (seconds since the
// epoch): the same process that could have written a file at that time.
bool runsSince(pid_t pid, time_t time);

}  // namespace host
