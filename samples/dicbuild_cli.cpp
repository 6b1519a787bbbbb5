// dicbuild_cli: builds a dictionary file from a dictionary source text with the library's DicCreate.
//   dicbuild_cli [--number-by-line] SOURCE DICTIONARY
// The dictionary is rebuilt as every program of the suite rebuilds one (btr::beginRebuild): under a
// temporary name of its own beside the target, put in place only when the build succeeded and the
// target is still the file it was when the build began, so a failed, stopped or concurrent build never
// leaves a half-built dictionary in place nor takes one from a program that has it open.
// Exit codes: 0 built; 3 built, but lines of the source were skipped (the library's messages name them,
// as DictBuild's 警告 does); DicCreate's result when the build failed (-1 is seen by the shell as 255, a
// status such as 18, disk full, as itself); 1 when the source gave no dictionary; the record manager's
// status when the dictionary could not be put in place (85: the target is in use, or another build put
// its dictionary there first; 12: the target is a symbolic link to nothing); 2 for bad arguments; 4 when
// the source cannot be read, or was saved as UTF-8 and holds a character code page 932 lacks (the
// message names the line).
// A full disk is named as such ("ディスクの空き容量が不足しています。"), and the library's messages name the
// target, not the temporary name it was built under.
// Temporary files of builds into the target's folder whose process is gone are removed first. The
// source is code page 932; one saved as UTF-8 is converted on the way in (cp932::textFileAsCp932), so
// that its headwords are never built garbled.

#include "lib/dictdb/dllqv5.h"

#include "platform/btrieve/btrieve.h"
#include "platform/cp932/cp932.h"
#include "platform/host/save_file.h"
#include "platform/host/temporary_files.h"

#include <QFileInfo>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNoDictionary = 1;
constexpr int kBuiltWithSkippedLines = 3;
constexpr int kBadSource = 4;
// What the dictionary programs say of a disk that has no room left.
constexpr const char *kDiskFull = "ディスクの空き容量が不足しています。";

int usage()
{
    std::fprintf(stderr, "usage: dicbuild_cli [--number-by-line] SOURCE DICTIONARY\n");
    return 2;
}

// The files a stopped build must not leave behind, named before the build starts, since a signal
// handler may only unlink.
char gLeftovers[5][4096];

void removeLeftovers(int signal)
{
    for (const char *name : gLeftovers) {
        if (*name) ::unlink(name);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void removeWhenStopped(const std::string &temporary)
{
    const char *suffixes[] = {"", "-wal", "-shm", "-journal"};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string name = temporary + suffixes[i];
        if (name.size() >= sizeof gLeftovers[i]) return;
        std::memcpy(gLeftovers[i], name.c_str(), name.size() + 1);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, removeLeftovers);
}

// A temporary file beside target for the code page 932 form of a source, named among the leftovers
// while the signals wait, so that the handler never reads half a name. False when it cannot be made.
bool makeConvertedSource(const std::string &target, std::string &made)
{
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    std::filesystem::path path;
    const int fd = host::createTemporaryBeside(target, path);
    made = fd >= 0 ? path.string() : std::string();
    if (fd >= 0 && made.size() < sizeof gLeftovers[4]) std::memcpy(gLeftovers[4], made.c_str(), made.size() + 1);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

}  // namespace

int main(int argc, char **argv)
{
    int first = 1;
    int32_t numberByLine = 0;
    if (argc > 1 && std::strcmp(argv[1], "--number-by-line") == 0) {
        numberByLine = 1;
        first = 2;
    }
    if (argc - first != 2) return usage();

    const std::string source = argv[first];
    const std::string target = argv[first + 1];
    for (const std::string &path : {source, target}) {
        if (!cp932::canEncodeUtf8(path)) {
            std::fprintf(stderr, "dicbuild_cli: the path %s cannot be written in code page 932\n", path.c_str());
            return 2;
        }
    }

    // A link to nothing would otherwise be taken for a file that another build put there.
    struct stat link {
    }, named{};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && ::stat(target.c_str(), &named) != 0) {
        std::fprintf(stderr, "dicbuild_cli: %s is a symbolic link to a file that does not exist; nothing was written\n",
                     target.c_str());
        return btr::status::FileNotFound;
    }
    host::removeStaleTemporaries(QFileInfo(QString::fromStdString(target)).absolutePath());

    btr::Rebuild rebuild;
    if (const int16_t status = btr::beginRebuild(target.c_str(), rebuild)) {
        std::fprintf(stderr, "dicbuild_cli: %s cannot be rebuilt (status %d)\n", target.c_str(), status);
        return status;
    }
    removeWhenStopped(rebuild.temporary);

    // A source saved as UTF-8 is built from its code page 932 form, written beside the temporary
    // dictionary and removed with it.
    std::string readFrom = source;
    std::string converted;
    {
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            btr::abandonRebuild(rebuild);
            std::fprintf(stderr, "dicbuild_cli: %s cannot be read; %s is unchanged\n", source.c_str(), target.c_str());
            return kBadSource;
        }
        const cp932::Cp932Text text = cp932::textFileAsCp932(bytes);
        if (text.badLine != 0) {
            btr::abandonRebuild(rebuild);
            std::fprintf(stderr,
                         "dicbuild_cli: %s is UTF-8 and its line %zu holds a character code page 932 lacks; %s is "
                         "unchanged\n",
                         source.c_str(), text.badLine, target.c_str());
            return kBadSource;
        }
        if (text.fromUtf8) {
            bool written = makeConvertedSource(rebuild.target, converted);
            if (written) {
                std::ofstream out(converted, std::ios::binary | std::ios::trunc);
                out.write(text.text.data(), static_cast<std::streamsize>(text.text.size()));
                out.close();
                written = static_cast<bool>(out);
                if (!written) ::unlink(converted.c_str());
            }
            if (!written) {
                btr::abandonRebuild(rebuild);
                std::fprintf(stderr, "dicbuild_cli: the code page 932 form of %s cannot be written; %s is unchanged\n",
                             source.c_str(), target.c_str());
                return kBadSource;
            }
            readFrom = converted;
        }
    }

    DicCreateResult result{};
    const std::string sourcePath = cp932::fromUtf8(readFrom);
    const std::string buildingPath = cp932::fromUtf8(rebuild.temporary);
    const int32_t code = DicCreate(numberByLine, sourcePath.c_str(), buildingPath.c_str(), &result);
    if (readFrom == converted) ::unlink(converted.c_str());

    std::string messages =
        cp932::toUtf8(std::string(result.Messages, strnlen(result.Messages, sizeof result.Messages)));
    // The library names the file it was given; the user named the dictionary.
    const std::string building = cp932::toUtf8(buildingPath);
    for (std::size_t at = messages.find(building); at != std::string::npos;
         at = messages.find(building, at + target.size()))
        messages.replace(at, building.size(), target);
    if (!messages.empty()) std::fprintf(stderr, "%s%s", messages.c_str(), messages.back() == '\n' ? "" : "\n");

    if (code != DicCreateOk && code != DicCreateWarning) {
        btr::abandonRebuild(rebuild);
        if (code == btr::status::DiskFull) std::fprintf(stderr, "%s\n", kDiskFull);
        std::fprintf(stderr, "dicbuild_cli: the build ended with %d; %s is unchanged\n", static_cast<int>(code),
                     target.c_str());
        return code;
    }
    const int16_t placed = btr::finishRebuild(rebuild);
    if (placed == btr::status::NotARecordFile) {
        std::fprintf(stderr, "dicbuild_cli: %s holds no entry line; no dictionary was written\n", source.c_str());
        return kNoDictionary;
    }
    if (placed == btr::status::FileInUse) {
        std::fprintf(stderr,
                     "dicbuild_cli: %s is in use by another program, or another build put its dictionary there "
                     "first; it is unchanged\n",
                     target.c_str());
        return placed;
    }
    if (placed != btr::status::Ok) {
        if (placed == btr::status::DiskFull) std::fprintf(stderr, "%s\n", kDiskFull);
        std::fprintf(stderr, "dicbuild_cli: %s could not be written (status %d); it is unchanged\n", target.c_str(),
                     placed);
        return placed;
    }
    std::printf("%s: %u Japanese records, %u English records, %u entries\n", target.c_str(), result.JeCount,
                result.EjCount, result.LineCount);
    if (code == DicCreateWarning) {
        std::fprintf(stderr, "dicbuild_cli: %s was built, but lines of the source were skipped\n", target.c_str());
        return kBuiltWithSkippedLines;
    }
    return DicCreateOk;
}
