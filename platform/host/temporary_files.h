#pragma once
// The temporary files every writer of the suite makes beside the file it replaces (a saved document,
// a list, an INI file, a page, a dictionary being built), the temporary folders of a writer of
// several files, and the sweep of those whose writer died.
//
// Each name carries a mark that no file of the user's has: the suite's word, the name of the host and
// the id of the writing process,
//     ".<name>.termaqv5~<host>~<pid>~<tag>.tmp"
// read from the right (no field after <name> holds a "~"), so that a name, a host name or a tag with
// dots or hyphens cannot be mistaken for another field. The sweep removes nothing else: a hidden file
// of the user's, or the temporary file of a writer on another machine that shares the folder, stays.

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The name a temporary file of the process pid takes beside the file named fileName (a file name, no
// folder). tag tells the files of one process apart: letters a-z and digits. A long fileName is cut,
// never inside a UTF-8 character, so that the name with a log suffix ("-journal") still fits the
// system's 255 bytes.
std::string temporaryNameFor(std::string_view fileName, pid_t pid, std::string_view tag);

// A host's part of a temporary name: its name as it stands when short and made of letters, digits,
// ".", "-" and "_"; otherwise the start of the name with every other byte as "_", cut, and a hash of
// the whole name, so that two hosts stay apart.
std::string hostMarkOf(std::string_view hostName);
// This machine's part (hostMarkOf its host name).
const std::string &hostMark();

// Who wrote a temporary file of the suite, read from its name (a name of the form above, or that
// name with "-wal", "-shm" or "-journal" after it); nothing for any other name.
struct TemporaryWriter {
    std::string host;  // as hostMark gives it
    pid_t pid = 0;
};
std::optional<TemporaryWriter> writerOfTemporary(std::string_view name);

// A fresh hidden file for a new version of target, beside it, named as above with this process's id
// and a random tag and opened for writing (O_EXCL, so nothing planted there is reused; mode 0666, so
// the user's umask decides). The descriptor, or -1 with errno set.
int createTemporaryBeside(const std::filesystem::path &target, std::filesystem::path &temporary);

// A fresh hidden folder for a writer that writes several files (a configuration of its own, say), made in
// folder, named as above after name with this process's id and a random tag, mode 0700. The path, or
// the empty path with errno set.
std::filesystem::path createTemporaryFolder(const std::filesystem::path &folder, std::string_view name);

// Removes, in folder, the regular files of the form above (with their "-wal", "-shm" and "-journal"
// logs) that this host's writers left: those whose process no longer runs or started after the file
// was last written (its id was reused). Returns how many temporary files it removed, logs not
// counted.
int removeStaleTemporaryFiles(const std::filesystem::path &folder);

// Removes, in folder, the folders of the form above that this host's writers of this user left, with
// everything in them (links inside are removed, never followed): those whose process no longer runs or
// started after the folder last changed. Files are left to removeStaleTemporaryFiles. Returns how many
// folders it removed.
int removeStaleTemporaryFolders(const std::filesystem::path &folder);

// True when the process of that id runs and started no later than the given time (seconds since the
// epoch): the same process that could have written a file at that time.
bool runsSince(pid_t pid, time_t time);

}  // namespace host
