#include "tools/companions/updatefiles.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<FolderEntry> listFolder(const fs::path &folder, std::error_code &error)
{
    error.clear();
    std::vector<FolderEntry> entries;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path name = it->path().filename();
        if (name.native().starts_with('.')) continue;
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError) {
            error = statusError;
            break;
        }
        if (fs::is_directory(status))
            entries.push_back({name, true});
        else if (fs::is_regular_file(status))
            entries.push_back({name, false});
    }
    return entries;
}

namespace {

bool equalIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<fs::path> findFileIgnoringCase(const fs::path &folder, const std::string &name, std::error_code &error)
{
    const std::vector<FolderEntry> entries = listFolder(folder, error);
    if (error) return std::nullopt;
    std::optional<fs::path> found;
    for (const FolderEntry &entry : entries) {
        if (entry.isFolder || !equalIgnoringAsciiCase(entry.name.native(), name)) continue;
        if (entry.name.native() == name) return folder / entry.name;
        if (!found) found = folder / entry.name;
    }
    return found;
}

std::string newCopyName(const std::string &name) { return "." + name + ".kd4new"; }
std::string oldCopyName(const std::string &name) { return "." + name + ".kd4old"; }

namespace {

void removeQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool existsWithoutFollowing(const fs::path &path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// copy_file, telling which side failed: the source is opened first, so that a source that cannot be
// read is named as such and a later failure is the target's.
std::optional<FileFailure> copyFile(const fs::path &source, const fs::path &target, fs::copy_options options)
{
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileFailure{std::error_code(errno, std::system_category()), source};
    ::close(fd);
    std::error_code error;
    fs::copy_file(source, target, options, error);
    if (error) return FileFailure{error, target};
    return std::nullopt;
}

}  // namespace

std::optional<FileFailure> replaceProgramFiles(const std::vector<ProgramFile> &files, const fs::path &folder,
                                               const std::function<void()> &beforeEachCopy)
{
    const auto installed = [&](std::size_t i) { return folder / files[i].name; };
    const auto newCopy = [&](std::size_t i) { return folder / newCopyName(files[i].name); };
    const auto oldCopy = [&](std::size_t i) { return folder / oldCopyName(files[i].name); };
    std::error_code error;

    // Every new file is complete inside the install folder before any installed file is touched.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (beforeEachCopy) beforeEachCopy();
        fs::remove(newCopy(i), error);  // left by a run that died
        const std::optional<FileFailure> failure =
            error ? FileFailure{error, newCopy(i)} : copyFile(files[i].source, newCopy(i), fs::copy_options::none);
        if (failure) {
            for (std::size_t j = 0; j <= i; ++j) removeQuietly(newCopy(j));
            return failure;
        }
    }

    std::vector<bool> keptOld(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (existsWithoutFollowing(installed(i))) {
            fs::rename(installed(i), oldCopy(i), error);
            if (!error) keptOld[i] = true;
        }
        if (!error) fs::rename(newCopy(i), installed(i), error);
        if (!error) continue;
        const FileFailure failure{error, installed(i)};
        // Back to the old programs: the ones already replaced, and this one if it had moved aside.
        for (std::size_t j = 0; j <= i; ++j) {
            std::error_code ignored;
            const bool replaced = j < i;
            if (keptOld[j])
                fs::rename(oldCopy(j), installed(j), ignored);
            else if (replaced)
                fs::remove(installed(j), ignored);
        }
        for (std::size_t j = i; j < files.size(); ++j) removeQuietly(newCopy(j));
        return failure;
    }

    // A leftover old copy is harmless (hidden, replaced by the next run), so its removal may fail.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (keptOld[i]) removeQuietly(oldCopy(i));
    return std::nullopt;
}

std::optional<FileFailure> overwriteFile(const fs::path &source, const fs::path &target)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (error && status.type() != fs::file_type::not_found) return FileFailure{error, target};
    // Writing through a link could change a file outside the install folder.
    if (fs::is_symlink(status)) return FileFailure{std::make_error_code(std::errc::operation_not_permitted), target};
    if (fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, error);
        if (error) return FileFailure{error, target};
    }
    return copyFile(source, target, fs::copy_options::overwrite_existing);
}
