#pragma once
// The folders that a .doc conversion works in, in the temporary folder: the converter's profile and
// temporary files, and the converted copy of the user's document. Each carries a mark that names the
// host and the process that made it, so that what a killed program left is told apart from everything
// else in the temporary folder, and removed once that program is gone. Without Qt: the conversion's
// guardian program uses it too.
//
// A folder is "termaqv5-conversion-XXXXXX", mode 0700, holding the file ".termaqv5-conversion":
//   termaqv5 conversion folder 1
//   host <the host's mark, as the suite's temporary files carry it>
//   pid <process id>

#include <sys/types.h>

#include <filesystem>

namespace wordlayer {

// The temporary folder: $TMPDIR when set and not empty, else /tmp.
std::filesystem::path conversionTempFolder();

// Makes a fresh marked folder of this process in tempFolder. The empty path when it could not be made
// (nothing is then left behind).
std::filesystem::path makeConversionFolder(const std::filesystem::path &tempFolder = conversionTempFolder());

// Removes folder with everything in it when it is a marked folder of this process; anything else is
// left alone. False when something of it could not be removed.
bool removeConversionFolder(const std::filesystem::path &folder);

// Removes, in tempFolder, the marked folders of this host whose program is gone: it no longer runs, or
// runs under an id that another process had when the folder was made. goneProgram names a process
// known to be gone though it may not yet be collected by its parent (the guardian's owner). Folders
// without a valid mark, of another host or another user, and anything that is not a folder are never
// touched. Returns how many folders it removed.
int removeLeftConversionFolders(const std::filesystem::path &tempFolder = conversionTempFolder(),
                                pid_t goneProgram = 0);

}  // namespace wordlayer
