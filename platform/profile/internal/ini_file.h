#pragma once
// File steps of the profile writer (not part of the module's interface): reading the old file and
// serialising writers. The file is replaced through the suite's one writer (platform/host/whole_file.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace profile::detail {

enum class ReadResult { Ok, Missing, Failed };

// The whole file into text; Missing when it does not exist or is no regular file (a FIFO, a device),
// Failed when it exists but cannot be read (a folder in its place, no permission, an I/O error), with
// the system's error in error when given.
ReadResult readFile(const std::filesystem::path &file, std::string &text, std::error_code *error = nullptr);

// The file the write must replace: the absolute path, or the file a symbolic link points to, so that
// the rename replaces the file and not the link.
std::filesystem::path resolveTarget(const std::filesystem::path &file);

// An exclusive advisory lock on ".<name>.lock" beside the file, held for the object's life, so that
// two programs updating the file one after the other never lose each other's change. Taking the lock
// is best effort: where the lock file cannot be created the write itself fails soon after.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path &file);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd_ = -1;
};

}  // namespace profile::detail
