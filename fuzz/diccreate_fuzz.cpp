// A dictionary source text as DictBuild hands it to the library: the input is the source file, built
// into a dictionary in the run's own folder, numbered by source line on odd sizes and by entry on
// even ones so that both numberings see every shape of source.
#include "fuzz/fuzz_folder.h"
#include "lib/dictdb/dllqv5.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto &folder = fuzz::workFolder();
    const auto source = folder / "source.txt";
    const auto dictionary = folder / "built.qv5";
    if (!fuzz::writeFile(source, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    DicCreateResult result{};
    DicCreate(static_cast<int32_t>(size & 1), source.c_str(), dictionary.c_str(), &result);
    return 0;
}
