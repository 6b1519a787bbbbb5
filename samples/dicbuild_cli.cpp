// dicbuild_cli: builds a dictionary file from a dictionary source text with the library's DicCreate.
//   dicbuild_cli [--number-by-line] SOURCE DICTIONARY
// The dictionary is built under a temporary name beside the target and renamed over it only when the
// build succeeded, so a failed build never leaves a half-built dictionary in place. The exit code is
// DicCreate's result (0 built; -1 and -2 are seen by the shell as 255 and 254) or 2 for bad arguments.

#include "lib/dictdb/dllqv5.h"

#include "platform/cp932/cp932.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: dicbuild_cli [--number-by-line] SOURCE DICTIONARY\n");
    return 2;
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

    const std::filesystem::path source = argv[first];
    const std::filesystem::path target = argv[first + 1];
    std::filesystem::path building = target;
    building += ".building";
    for (const std::filesystem::path &path : {source, building}) {
        if (!cp932::canEncodeUtf8(path.string())) {
            std::fprintf(stderr, "dicbuild_cli: the path %s cannot be written in code page 932\n", path.c_str());
            return 2;
        }
    }

    DicCreateResult result{};
    const std::string sourcePath = cp932::fromUtf8(source.string());
    const std::string buildingPath = cp932::fromUtf8(building.string());
    const int32_t code = DicCreate(numberByLine, sourcePath.c_str(), buildingPath.c_str(), &result);

    const std::string messages = cp932::toUtf8(std::string(result.Messages, strnlen(result.Messages, sizeof result.Messages)));
    if (!messages.empty()) std::fprintf(stderr, "%s%s", messages.c_str(), messages.back() == '\n' ? "" : "\n");

    std::error_code error;
    if (code != DicCreateOk) {
        std::filesystem::remove(building, error);
        std::fprintf(stderr, "dicbuild_cli: the build ended with %d; %s is unchanged\n", static_cast<int>(code),
                     target.c_str());
        return code;
    }
    if (!std::filesystem::exists(building)) {
        std::fprintf(stderr, "dicbuild_cli: %s holds no entry line; no dictionary was written\n", source.c_str());
        return code;
    }
    std::filesystem::rename(building, target, error);
    if (error) {
        std::filesystem::remove(building, error);
        std::fprintf(stderr, "dicbuild_cli: %s could not be written\n", target.c_str());
        return DicCreateError;
    }
    std::printf("%s: %u Japanese records, %u English records, %u entries\n", target.c_str(), result.JeCount,
                result.EjCount, result.LineCount);
    return DicCreateOk;
}
