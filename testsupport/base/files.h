#pragma once
// The tests' file chores without Qt: whole files read and written as bytes, a folder of a test's own,
// and the paths of the bundled samples. Paths are UTF-8, as the tests spell them.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

// The whole file, byte for byte; nothing when it cannot be read.
std::optional<std::string> readBytes(const std::filesystem::path &file);

// Replaces the file's content by bytes. A failed write is also a non-fatal failure of the running test,
// so that a check that follows does not read an old or missing file as the code's fault.
bool writeBytes(const std::filesystem::path &file, std::string_view bytes);

// A fresh folder under the system's temporary folder, removed with everything in it when the object
// goes (write permission on the folder itself is given back first, for tests that take it away).
class TempFolder {
public:
    // The folder's name starts with prefix; a folder that cannot be made throws, which fails the test.
    explicit TempFolder(std::string_view prefix = "terma-test");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // The path of a file in the folder, as a string.
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    // The names the folder holds now (files and folders, not their contents).
    std::set<std::string> names() const;

private:
    std::filesystem::path path_;
};

// The path of a file of the source tree, named from the repository root.
std::filesystem::path sourcePath(std::string_view name);

// The path of a file of samples/ in the source tree.
std::filesystem::path samplePath(std::string_view name);

}  // namespace testsupport
