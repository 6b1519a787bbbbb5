#pragma once
// Where a process keeps files that live no longer than it does (termscan's configuration of its own,
// for one): a memory file system when there is one, as such files are written often and never read
// after. Each process keeps them in a temporary folder of the suite's (temporary_files.h), so that what
// a killed process left is told apart by its name; the programs of the suite sweep the place at start.

#include <filesystem>

namespace host {

// $XDG_RUNTIME_DIR when it names a folder this process may write, else /dev/shm likewise, else $TMPDIR,
// else /tmp.
std::filesystem::path scratchPlace();

// Removes the temporary folders that processes of this host and user that are gone left in the
// scratch place (removeStaleTemporaryFolders). Returns how many it removed.
int removeLeftScratchFolders();

}  // namespace host
