// A damaged dictionary file: the input is the .qv5 file itself. It is opened through the library and
// read the way the programs read it: a look-up on every key, then the records that follow.
#include "fuzz/fuzz_folder.h"
#include "lib/dictdb/dllqv5.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Enough to step through every record of a seed and past its end.
constexpr int kReadsPerKey = 40;

// An empty key starts at the first record; the others start inside a seed's keys: a Japanese
// headword prefix (CP932 for 電), an English one, an entry number.
constexpr const char *kStartKeys[] = {"", "\x93\x64", "vol", "0000001"};

void walk(void *posBlock, int32_t keyNumber, const char *startKey)
{
    DicRecord record;
    int16_t length = 0;
    if (DBIO_GetFirstExtKey(posBlock, &record, &length, startKey, keyNumber) != DbioOk) return;
    for (int i = 0; i < kReadsPerKey; ++i)
        if (DBIO_GetNextExtKey(posBlock, &record, &length, startKey, keyNumber) != DbioOk) return;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto file = fuzz::workFolder() / "damaged.qv5";
    if (!fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    PosBlock pos{};
    if (DBIO_Open(file.c_str(), &pos) != DbioOk) return 0;
    for (int32_t key = KeyMidashi; key <= KeyJEMidashi; ++key)
        for (const char *start : kStartKeys) walk(&pos, key, start);
    DBIO_Close(&pos);
    return 0;
}
