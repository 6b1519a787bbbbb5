#pragma once
// SQLite's own verdict on a file of the record manager, as the tests of every floor ask for it.

#include <filesystem>
#include <string>

namespace testsupport {

// SQLite's integrity check of the file read alone, without any log beside it, as a file renamed into
// place or copied elsewhere is read: "ok" when the file is whole by itself, else SQLite's findings or
// its error.
std::string integrityAlone(const std::filesystem::path &file);

}  // namespace testsupport
