#pragma once
// File-system steps that creating a record file and rebuilding one share.

#include <cstdint>
#include <string>

namespace btr::detail {

// The record manager's status for an errno of a file-system call.
int16_t statusOfErrno(int e);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string &path);

// The SQLite URI that opens the file at `path` as immutable: read without a log or shared-memory file
// beside it, so that reading makes no file there.
std::string immutableUri(const std::string &path);

// fsync of the file or folder at `path`, opened with `flags`.
int16_t syncPath(const std::string &path, int flags);

// Renames `from` to `to`; replace = false refuses an existing `to` (FileExists), atomically where the
// file system can.
int16_t moveInto(const std::string &from, const std::string &to, bool replace);

// Removes a record file together with the log and shared-memory files SQLite keeps beside it.
void removeWithCompanions(const std::string &path);

// Makes a new empty file beside `target` under a temporary name of the suite's own that no one else
// uses (host::createTemporaryBeside: O_EXCL, so two processes never share one; a sweep removes it once
// its writer is gone).
int16_t makeTemporaryBeside(const std::string &target, std::string &made);

}  // namespace btr::detail
