#pragma once
// What a document file costs in memory once it is loaded into the box, estimated before the document
// takes any of it, so that a file too large for memory is refused up front. A byte cap alone let a file
// of nothing but format changes or line ends take many times its size. The counts are upper bounds of
// what the loader builds: the characters, the paragraphs (each a block of the document with its own
// layout and format records), the runs of one format (each a fragment of the document and a run of the
// RTF reader), the entries of an RTF file's font and colour tables, which the reader holds while it
// reads, the formats of the document (each a different font, size, colour, ... that its runs take), and
// the longest paragraph, which a shown document lays out whole at once. They are found by a pass over
// the bytes that builds nothing; an RTF file is counted again, exactly and with its formats and its
// longest paragraph, from the reader's result. The costs per item are the peaks bench/loadcost_bench
// measures (the file, the reader's result and the document held at once), rounded up.

#include <QByteArray>

#include <cstdint>

namespace richtext {

enum class FileType;
struct RtfReadResult;

struct LoadCost {
    int64_t bytes = 0;
    int64_t chars = 0;        // characters of text, at most
    int64_t lines = 0;        // paragraph ends, at most: line ends of a text, \par and its kin in an RTF
    int64_t runs = 0;         // stretches of text between two changes of format, at most
    int64_t longestLine = 0;  // characters of the longest paragraph, at most; 0 when not yet known
    int64_t fonts = 0;        // entries of an RTF file's font table, at most
    int64_t colors = 0;       // entries of an RTF file's colour table, at most
    int64_t formats = 0;      // different formats of the runs; 0 when not yet known
    int64_t textLines = 0;    // lines as a reader counts them, at most: every paragraph end and a last line
                              // without one; 0 for a file without text. Told, not priced.

    // The peak memory of the load; displayed: the document is shown, laid out by Qt as it is loaded.
    int64_t memoryBytes(bool displayed) const;

    static constexpr int64_t kPerFileByte = 2;  // the file's bytes, held while it is read
    static constexpr int64_t kPerChar = 6;      // the text as the reader gathers it and in the document
    // A line of a plain text also keeps its place in the file, for the save that writes it back as it was.
    static constexpr int64_t kPerLine = 320;
    static constexpr int64_t kPerRun = 256;
    static constexpr int64_t kPerFont = 160;     // an entry of the reader's font table, its name included
    static constexpr int64_t kPerColor = 12;     // an entry of the reader's colour table, as its table grows
    static constexpr int64_t kPerFormat = 1024;  // a format of the document, its font and colour included
    // Shown: the lines Qt laid out, and the one paragraph it lays out at a time.
    static constexpr int64_t kPerShownChar = 4;
    static constexpr int64_t kPerShownLine = 560;
    static constexpr int64_t kPerLaidOutChar = 96;
    static constexpr int64_t kPerShownFormat = 64;
};

// The most a document may cost. A 1 MB Japanese text of 13,000 lines takes about 6 MB, 13 MB shown.
constexpr int64_t kMaxLoadMemoryBytes = int64_t(512) << 20;
// Larger files are refused before they are read at all.
constexpr int64_t kMaxFileBytes = kMaxLoadMemoryBytes / LoadCost::kPerFileByte;

LoadCost loadCostOf(const QByteArray &file, FileType type);

// What a document read from an RTF file of fileBytes costs, counted exactly.
LoadCost loadCostOf(const RtfReadResult &read, int64_t fileBytes);

}  // namespace richtext
