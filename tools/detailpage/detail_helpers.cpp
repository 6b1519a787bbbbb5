/*
 * Resolves the figures and the dictionary display name for one entry's pages, from the figure
 * folder, GIF headers and kikaku.txt. Shift-JIS texts are walked one whole character at a time
 * with cp932::charLength, so that the second byte of a double-byte character is never taken for a
 * separator. Img_ResolveFile searches the folder from Path_GetImgDir through findGifExtension.
 * Kikaku_GetDisplayName derives the base name, reads the whole file and hands each line to
 * matchLine.
 */
#include "tools/detailpage/detail_helpers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "lib/dictdb/dllqv5.h"
#include "platform/cp932/cp932.h"

FigureList Img_SplitNames(std::string_view imgFiles)
{
    FigureList list;
    std::string current;
    for (std::size_t i = 0; i < imgFiles.size();) {
        const std::size_t length = cp932::charLength(imgFiles, i);
        if (length == 1 && imgFiles[i] == '\\') {
            // After the move, current's contents are unspecified, so the clear below is what makes
            // it empty for the next name.
            if (!current.empty()) list.names.push_back(std::move(current));
            current.clear();
        } else {
            current.append(imgFiles.substr(i, length));
        }
        i += length;
    }
    return list;
}

std::filesystem::path Path_ToFileSystem(std::string_view cp932Path)
{
    return std::filesystem::path(cp932::toUtf8(cp932Path));
}

namespace {

bool isGifExtension(std::string_view ext)
{
    // Only ASCII letters are lowered; any other byte must match as it is.
    if (ext.size() != 3) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(ext[0]) == 'g' && lower(ext[1]) == 'i' && lower(ext[2]) == 'f';
}

// The extension of an existing "<stem>.gif" in any letter case in folder, "GIF" first; empty when none.
std::string findGifExtension(const std::filesystem::path &folder, const std::string &stem)
{
    std::error_code error;
    // The exact spelling is tested first, so the common case needs no scan of the folder; failures
    // land in error instead of throwing.
    if (std::filesystem::is_regular_file(folder / (stem + ".GIF"), error)) return "GIF";
    std::vector<std::string> found;
    // The scan stops at its first error and keeps what it found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        // A length of stem plus four leaves room for exactly "." and three letters.
        if (fileName.size() != stem.size() + 4 || fileName.compare(0, stem.size(), stem) != 0) continue;
        if (fileName[stem.size()] != '.' || !isGifExtension(std::string_view(fileName).substr(stem.size() + 1)))
            continue;
        std::error_code typeError;
        // A directory named like a figure is skipped.
        if (it->is_regular_file(typeError)) found.push_back(fileName.substr(stem.size() + 1));
    }
    if (found.empty()) return {};
    // Deterministic when several spellings exist side by side.
    return *std::min_element(found.begin(), found.end());
}

}  // namespace

FigureFile Img_ResolveFile(std::string_view name)
{
    FigureFile figure;
    figure.name = std::string(name);
    const std::string folder = Path_GetImgDir();
    std::string extension = "GIF";
    // A name is a file in the figure folder, never a way out of it.
    const std::string stem = cp932::toUtf8(name);
    // A name such as "../x" has a '/', so it is not looked up: exists stays false, and pagePath
    // still ends in ".GIF".
    const bool plainName = !stem.empty() && stem.find('/') == std::string::npos && stem != "." && stem != "..";
    if (plainName) {
        const std::string onDisk = findGifExtension(Path_ToFileSystem(folder), stem);
        if (!onDisk.empty()) {
            extension = onDisk;
            figure.exists = true;
        }
    }
    // pagePath keeps the Shift-JIS folder and name for the pages; file holds the UTF-8 form for
    // reading.
    figure.pagePath = folder + figure.name + "." + extension;
    if (figure.exists) figure.file = Path_ToFileSystem(folder) / (stem + "." + extension);
    return figure;
}

GifSize Img_GetGifSize(const std::filesystem::path &file)
{
    GifSize size;
    if (file.empty()) return size;
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 10> header{};
    // This read also fails when the file could not be opened or holds fewer than 10 bytes.
    if (!in.read(reinterpret_cast<char *>(header.data()), header.size())) return size;
    if (header[0] != 'G' || header[1] != 'I' || header[2] != 'F') return size;
    // Bytes 0x2C, 0x01 give 300, so frameWidth becomes 330; a width of 800 would give 660.
    size.width = header[6] | (header[7] << 8);
    size.height = header[8] | (header[9] << 8);
    size.frameWidth = std::clamp(size.width, 330, 660);
    return size;
}

namespace {

// The whole of a regular file. Anything else in its place counts as missing: a FIFO or a device would
// block the program for good, so it is opened without waiting and looked at before any read.
bool readRegularFile(const std::filesystem::path &file, std::string &text)
{
    text.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[16384];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        // A read interrupted by a signal is retried instead of being counted as a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            ok = false;
        else
            text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

// "dic/ABC.dic" gives "ABC". Only a single-byte '/' starts the file name.
std::string dictionaryBaseName(std::string_view dicPath)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < dicPath.size();) {
        const std::size_t length = cp932::charLength(dicPath, i);
        if (length == 1 && dicPath[i] == '/') start = i + 1;
        i += length;
    }
    const std::string_view fileName = dicPath.substr(start);
    // A name of four bytes or fewer yields an empty base name, which matchLine never matches.
    if (fileName.size() <= 4) return {};
    return std::string(cp932::cutAtCharBoundary(fileName, fileName.size() - 4));
}

// The display name when line names baseName before one of its commas.
bool matchLine(std::string_view line, std::string_view baseName, std::string &displayName)
{
    // The first-byte test turns most lines away before any scan.
    if (line.empty() || baseName.empty() || line[0] != baseName[0]) return false;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = cp932::charLength(line, i);
        // Each comma is tried in turn: with base name "A,B", the line "A,B,C" fails at the first
        // comma and gives "C" at the second.
        if (length == 1 && line[i] == ',' && line.substr(0, i) == baseName) {
            displayName = std::string(line.substr(i + 1));
            return true;
        }
        i += length;
    }
    return false;
}

}  // namespace

int Kikaku_GetDisplayName(std::string_view dicPath, std::string &baseName, std::string &displayName)
{
    baseName = dictionaryBaseName(dicPath);
    displayName.clear();
    std::string text;
    // Only an unreadable kikaku.txt gives -1; a file with no matching line still gives 0.
    if (!readRegularFile(Path_ToFileSystem(Path_GetInstallDir() + "kikaku.txt"), text)) return -1;
    std::istringstream in(text);
    // Lines are read whole, however long: a piece of a long line is never taken for a line of its own.
    std::string line;
    while (std::getline(in, line)) {
        // Strips the CR of CRLF lines, so it does not end up in the display name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first matching line wins.
        if (matchLine(line, baseName, displayName)) return 0;
    }
    return 0;
}

std::string Path_GetImgDir()
{
    const char *folder = CommonGetKd4ImgPath();
    // A null folder yields "/" alone.
    return std::string(folder != nullptr ? folder : "") + "/";
}

std::string Path_GetInstallDir()
{
    const char *folder = CommonGetInstallPath();
    return std::string(folder != nullptr ? folder : "") + "/";
}
