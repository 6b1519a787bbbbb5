/*
 * Picks the folder for per-process scratch files from the environment, checking only the first two
 * choices for writability, and sweeps that folder of folders left behind.
 */
#include "platform/host/scratch_place.h"

#include "platform/host/temporary_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace host {

namespace {

bool isWritableFolder(const char *path)
{
    struct stat info {};
    // Needs both write and search rights, because a folder one cannot enter cannot hold new files.
    return path && *path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

}  // namespace

std::filesystem::path scratchPlace()
{
    for (const char *candidate : {static_cast<const char *>(std::getenv("XDG_RUNTIME_DIR")), "/dev/shm"})
        if (isWritableFolder(candidate)) return candidate;
    const char *temp = std::getenv("TMPDIR");
    return temp && *temp ? temp : "/tmp";
}

int removeLeftScratchFolders() { return removeStaleTemporaryFolders(scratchPlace()); }

}  // namespace host
