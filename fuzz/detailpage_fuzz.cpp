// The files Kd4Result reads beside the dictionary: the input is kikaku.txt of the install folder and,
// at the same time, a figure's GIF header and the figure list of an entry. The dictionary whose display
// name is looked up is named by the input's first line, so that the fuzzer can make a line match it.
#include "fuzz/fuzz_folder.h"
#include "tools/detailpage/detail_helpers.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Names resolved on disk per input; each is a directory walk.
constexpr int kFiguresResolved = 4;

std::string firstLine(std::string_view input)
{
    const std::size_t end = input.find_first_of("\r\n");
    return std::string(input.substr(0, end == std::string_view::npos ? input.size() : end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::workFolder();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::filesystem::path installFolder = Path_ToFileSystem(Path_GetInstallDir());
    const std::filesystem::path figureFolder = Path_ToFileSystem(Path_GetImgDir());
    std::error_code ignored;
    std::filesystem::create_directories(installFolder, ignored);
    std::filesystem::create_directories(figureFolder, ignored);
    if (!fuzz::writeFile(installFolder / "kikaku.txt", input)) return 0;
    if (!fuzz::writeFile(figureFolder / "figure.GIF", input)) return 0;

    std::string baseName, displayName;
    Kikaku_GetDisplayName(Path_GetInstallDir() + "DIC/sample.qv5", baseName, displayName);
    Kikaku_GetDisplayName(firstLine(input) + ".qv5", baseName, displayName);

    Img_GetGifSize(figureFolder / "figure.GIF");
    const FigureList figures = Img_SplitNames(input);
    for (int i = 0; i < figures.count() && i < kFiguresResolved; ++i) {
        const FigureFile figure = Img_ResolveFile(figures.names[i]);
        if (figure.exists) Img_GetGifSize(figure.file);
    }
    return 0;
}
