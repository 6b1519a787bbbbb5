#pragma once
// The code page 932 tables behind cp932.h (not part of the module's interface).

#include <array>
#include <cstdint>

namespace cp932::detail {

constexpr char16_t kUndefined = 0xFFFD;  // CP932 never decodes to U+FFFD, so it marks a hole
constexpr uint16_t kNoCode = 0xFFFF;     // no CP932 form; single bytes are < 0x100, pairs >= 0x8140

// Index of a lead byte in the pair table: 0x81-0x9F -> 0-30, 0xE0-0xFC -> 31-59.
constexpr int kLeadCount = 60;
constexpr int leadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

struct CodeTables {
    std::array<char16_t, 256> single;             // kUndefined for lead bytes and holes
    std::array<char16_t, kLeadCount * 256> pair;  // [leadIndex * 256 + trail]
    std::array<uint16_t, 0x10000> encode;         // BMP code unit -> CP932 code or kNoCode
};

// Built from the system's "CP932" converter at the first call; every later call returns the same
// tables. Throws std::runtime_error when the converter is missing (a broken C library install).
const CodeTables &codeTables();

}  // namespace cp932::detail
