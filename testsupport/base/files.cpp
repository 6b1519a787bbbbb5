/*
 * Does the tests' whole-file reads and writes and keeps a temporary folder that removes itself.
 * TempFolder gets a unique folder from mkdtemp and deletes it recursively on destruction.
 */
#include "testsupport/base/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::optional<std::string> readBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const std::filesystem::path &file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes bytes that fail to flush show up in out.good().
    out.close();
    if (out.good()) return true;
    ADD_FAILURE() << "cannot write " << file.string();
    return false;
}

TempFolder::TempFolder(std::string_view prefix)
{
    // mkdtemp replaces the six X's in place, e.g. terma-test-XXXXXX becomes something like
    // terma-test-a1B2c3, and creates the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Write permission is added back first, since remove_all cannot empty a folder whose write bit
    // a test took away; errors are swallowed because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> TempFolder::names() const
{
    std::set<std::string> out;
    for (const auto &entry : std::filesystem::directory_iterator(path_)) out.insert(entry.path().filename().string());
    return out;
}

std::filesystem::path sourcePath(std::string_view name) { return std::filesystem::path(TERMA_SOURCE_DIR) / name; }

std::filesystem::path samplePath(std::string_view name) { return sourcePath("samples") / name; }

}  // namespace testsupport
