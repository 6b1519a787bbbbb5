#pragma once
// Replacing a file so that it is either the old one or the whole new one, without Qt: the one writer
// of the suite. save_file.h gives it to the Qt modules; the modules that link no Qt (the INI writer
// under libdllqv5.so, Kd4Result) call it here. Paths are the file system's bytes (UTF-8).
//
// The temporary file lies beside the target under a hidden name of the suite's form
// (temporary_files.h), so that one left behind by a process that died can be told from one that a
// running process is still writing, and from any file of the user's.

#include "platform/host/temporary_files.h"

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

// The same save for a file too large to be held whole in memory first: its bytes are written piece by
// piece to the hidden temporary file, and commit() puts it in place as saveWholeFile does. A writer that
// goes without a commit that succeeded removes the temporary file: the old file stays as it was.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const std::filesystem::path &path, Links links = Links::Follow);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Appends bytes to the new file. False once a step has failed (this one or an earlier one); the
    // writes after a failure do nothing.
    bool write(std::string_view bytes);
    // Flushes the new file to disk and renames it over the target: 0 when it is in place; otherwise the
    // errno of the first step that failed, the temporary file gone.
    int commit();
    // The errno of the first step that failed so far, 0 while none has.
    int error() const { return error_; }

private:
    void abandon();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace host
