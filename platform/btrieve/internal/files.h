#pragma once
// File-system steps that creating a record file and rebuilding one share.

#include <cstdint>
#include <string>

namespace btr::detail {

// The record manager's status for an errno of a file-system call.
int16_t statusOfErrno(int e);

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string &path);

// fsync of the file or folder at `path`, opened with `flags`.
int16_t syncPath(const std::string &path, int flags);

// Renames `from` to `to`; replace = false refuses an existing `to` (FileExists), atomically where the
// file system can.
int16_t moveInto(const std::string &from, const std::string &to, bool replace);

// Removes a record file together with the log and shared-memory files SQLite keeps beside it.
void removeWithCompanions(const std::string &path);

// Makes a new empty file of a name no one else uses in `folder` (O_EXCL, so two processes never share
// one), short so that a long file name beside it cannot make it too long. `tag` goes into the name.
int16_t makeUniqueFile(const std::string &folder, const char *tag, std::string &made);

}  // namespace btr::detail
