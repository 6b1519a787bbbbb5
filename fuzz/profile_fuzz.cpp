// TERMAQV5.INI as another program or a hand edit may have left it: the input is the file. The keys read
// are those the programs read; the write changes one of them and must keep every other line.
#include "fuzz/fuzz_folder.h"
#include "platform/profile/profile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

struct Key {
    std::string_view section;
    std::string_view key;
};

constexpr Key kKeys[] = {
    {"PATH", "INSTPATH"}, {"Path", "KD4DICPATH"}, {"PATH", "KD4IMGPATH"}, {"PATH", "TMPPATH"},
    {"FLG", "DOCFLG"},    {"FLG", "JE"},          {"FLG", "FONT_SIZE"},   {"FLG", "CLR_IROWAKE0"},
    {"DIC", "DICPATH"},   {"DIC", "DICNAME"},     {"DOC", "DOCPATH"},     {"BUNKATU", "DEVSTRLEN"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const auto file = fuzz::workFolder() / "config" / "TERMAQV5.INI";
    if (!fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size))) return 0;

    for (const Key &k : kKeys) profile::readString(file, k.section, k.key, "default");
    profile::writeString(file, "FLG", "JE", "English");
    profile::writeString(file, "NEWSECTION", "NEWKEY", "value");
    profile::readValue(file, "FLG", "JE");
    return 0;
}
