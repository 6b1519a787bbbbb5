#pragma once
// The file work of Kd4Update: how it lists a folder, finds a patch file whatever its letter case, puts
// the new program files in place all at once, and replaces a help file whole.
//
// Listings leave out hidden entries (names beginning with "."), symbolic links (never followed) and
// everything that is neither a regular file nor a folder, so such entries are never searched, checked
// or copied. Paths are file-system bytes: a name that is not UTF-8 is still handled exactly.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

struct FolderEntry {
    std::filesystem::path name;  // the entry's own name, no folder
    bool isFolder = false;       // else a regular file
};

// The entries of folder in the order the file system returns them, never sorted. On failure error is
// set and the entries read so far are returned.
std::vector<FolderEntry> listFolder(const std::filesystem::path &folder, std::error_code &error);

// The regular file of folder whose name equals name when ASCII letters are compared without regard to
// case: the exact name when it is there, else the first such entry in listing order.
std::optional<std::filesystem::path> findFileIgnoringCase(const std::filesystem::path &folder, const std::string &name,
                                                          std::error_code &error);

// The hidden name under which an installed program file's old version is kept while the new ones move
// in, until all have: the suite's temporary name of this process (platform/host/temporary_files.h)
// ending in ".kd4old" instead of ".tmp", so that no sweep of half-written files takes it.
std::string oldCopyName(const std::string &name);

// The hidden name of the empty file by which this process says that it has put every program file in
// place (see replaceProgramFiles): of the same form, "Kd4Update" and ".kd4old".
std::string finishMarkName();

// Keeps every other run of Kd4Update out of an install folder while one writes into it: an advisory
// lock on the folder itself (flock), which leaves nothing on disk and which the system frees the moment
// its run ends, however it ends. Only runs of Kd4Update take it; nothing else is kept out.
class InstallLock {
public:
    explicit InstallLock(const std::filesystem::path &folder);
    ~InstallLock();
    InstallLock(const InstallLock &) = delete;
    InstallLock &operator=(const InstallLock &) = delete;

    // True once this run holds the folder, at once or at a later call; false while another run holds
    // it, or when the folder cannot be opened (error is then set).
    bool tryLock(std::error_code &error);

private:
    std::filesystem::path folder_;
    int fd_ = -1;
};

// A file step that failed: the system's error and the file or folder it failed on, as the user knows
// it: the installed file, or the patch's file when that is what could not be read, never a temporary
// name of the suite's.
struct FileFailure {
    std::error_code error;
    std::filesystem::path path;
};

struct ProgramFile {
    std::filesystem::path source;  // the new file
    std::string name;              // its name in the install folder
};

// Puts the files into folder so that either every one of them is the new file or every installed file
// is left as it was. The caller holds the folder's InstallLock, so that whatever hidden files of this
// function it finds there belong to runs that ended. All new files are copied first, each to a new
// hidden file of the suite's form beside the installed one (platform/host/temporary_files.h) and
// flushed to disk (beforeEachCopy runs before each copy); then, one file at a time, the installed file
// keeps a second name (oldCopyName, a link) and its new copy is renamed over it, so that no installed
// file is ever missing, not even for a run that is killed. When a step fails, the files already
// replaced get their old versions back the same way, and the new copies are removed. Once all files
// are new, an empty hidden mark (finishMarkName) says so; only when it stands is the update done, and
// only then are the old versions removed, the mark last. A mark that cannot be made fails the run: the
// old versions go back. The next run removes the new copies a killed run left; when it finds that
// run's mark it removes the old versions it left, and otherwise takes them over: it either finishes
// that update or, failing, puts them back too. Linking and renaming work while the old program runs;
// they need write permission on the folder, and where the system protects links the installed files to
// be the user's own or writable: a file system without hard links cannot be updated. Returns the step
// that failed, with the installed file it failed on (or the source, or the folder when a killed run's
// old versions cannot be removed or the mark cannot be made).
std::optional<FileFailure> replaceProgramFiles(const std::vector<ProgramFile> &files,
                                               const std::filesystem::path &folder,
                                               const std::function<void()> &beforeEachCopy);

// Copies source over target: the copy is made whole beside the target under a hidden name of the
// suite's form, flushed to disk and renamed over it, so that the target is either the old file or the
// new one (a full disk leaves it as it was, and no copy behind). The copy takes the source's
// permissions; a read-only target is replaced all the same. A target that is a symbolic link is
// refused. A missing folder of target is not created: the copy fails. A failure names the source when
// it cannot be read, else the target, with the system's own reason (a full disk as such).
std::optional<FileFailure> overwriteFile(const std::filesystem::path &source, const std::filesystem::path &target);
