#pragma once
// What a document file costs in memory once it is loaded into the box, estimated from its bytes before
// any of it is parsed, so that a file too large for memory is refused up front. Lines are counted apart
// from bytes: every paragraph is a block of the document with its own layout and format records
// (about 140 bytes measured, against about 4 bytes a character), so a file of nothing but line ends
// costs some 70 times its size and a byte cap alone would let many gigabytes through.

#include <QByteArray>

#include <cstdint>

namespace richtext {

enum class FileType;

struct LoadCost {
    int64_t bytes = 0;
    int64_t lines = 0;  // paragraphs the document will hold: line ends of a text, \par of an RTF
    int64_t memoryBytes() const { return bytes * kPerByte + lines * kPerLine; }

    static constexpr int64_t kPerByte = 4;
    static constexpr int64_t kPerLine = 160;
};

// The most a document may cost. A 1 MB Japanese document of 20,000 lines costs about 8 MB.
constexpr int64_t kMaxLoadMemoryBytes = int64_t(512) << 20;
// Larger files are refused before they are read at all.
constexpr int64_t kMaxFileBytes = kMaxLoadMemoryBytes / LoadCost::kPerByte;

LoadCost loadCostOf(const QByteArray &file, FileType type);

}  // namespace richtext
