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
// longest paragraph, from the reader's result.
//
// A load goes through three steps, and each lets go of what the next does not need: the file is read
// (the file and what the reader makes of it), what was read goes into the document (the reader's result
// and the document; the file is gone), and a shown document is laid out (the document and Qt's layout;
// the reader's result is gone). The peak is the costliest step, not their sum. An RTF file's count
// from its bytes, which knows neither its formats nor its longest paragraph, bounds the reading; the
// count from the reader's result bounds the rest. The costs per item of each step are what
// bench/loadcost_bench measures, rounded up, or the sizes of the records where they are known.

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

    // Any load: the reader's own state, a new document and its first records.
    static constexpr int64_t kPerLoad = int64_t(2) << 20;

    // Reading: the file, held whole, and what the reader makes of it as it goes.
    static constexpr int64_t kPerFileByte = 1;
    // A run's text grows as the reader gathers it; a plain text is decoded whole.
    static constexpr int64_t kReadPerChar = 6;
    // A paragraph of the reader's, or a line of a text and its place in the file, the lists that hold
    // them twice while they grow.
    static constexpr int64_t kReadPerLine = 80;
    // A run of the reader's: its entry in its paragraph's list (88 bytes, its format whole) and its text's
    // own block (48 bytes for up to 7 characters); a list that grows holds its entries twice until the
    // old copy goes, and a short paragraph's list keeps room for as many again.
    static constexpr int64_t kReadPerRun = 224;
    static constexpr int64_t kPerFont = 176;        // an entry of the reader's font table, its name included
    static constexpr int64_t kPerColor = 12;        // an entry of the reader's colour table, as its table grows
    static constexpr int64_t kReadPerFormat = 128;  // a format in the set the count tells them apart by

    // Filling: the reader's result, held while the document takes it, beside the document.
    static constexpr int64_t kHeldReadPerChar = 4;
    static constexpr int64_t kHeldReadPerLine = 64;
    static constexpr int64_t kHeldReadPerRun = 136;  // the run's entry and its text's block
    // The room a paragraph's list keeps for more runs: up to as many again as it holds. The C library maps
    // every block of 32 MB or more apart from its heap, a list of 2^19 runs or more among them, and the
    // room of such a list is never touched: the room that counts is at most 2^18 runs a paragraph.
    static constexpr int64_t kPerRunRoom = 88;
    static constexpr int64_t kRoomRunsPerParagraph = int64_t(1) << 18;

    // The document: its text (and a plain text's file, kept for the save that writes lines back as they
    // were), its blocks and their places, its fragments and its formats.
    static constexpr int64_t kPerChar = 4;
    static constexpr int64_t kPerLine = 192;
    static constexpr int64_t kPerRun = 64;
    static constexpr int64_t kPerFormat = 1024;  // a format of the document, its font and colour included

    // Shown: the lines Qt laid out, and the one paragraph it lays out at a time.
    static constexpr int64_t kPerShownChar = 4;
    static constexpr int64_t kPerShownLine = 560;
    static constexpr int64_t kPerLaidOutChar = 96;
    static constexpr int64_t kPerShownFormat = 64;
};

// The most a document may cost. A 1 MB Japanese text of 13,000 lines takes about 6 MB, 13 MB shown.
constexpr int64_t kMaxLoadMemoryBytes = int64_t(512) << 20;
// Larger files are refused before they are read at all: a file is read whole, and what is made of it
// is held beside it.
constexpr int64_t kMaxFileBytes = kMaxLoadMemoryBytes / 2;

LoadCost loadCostOf(const QByteArray &file, FileType type);

// What a document read from an RTF file of fileBytes costs, counted exactly.
LoadCost loadCostOf(const RtfReadResult &read, int64_t fileBytes);

}  // namespace richtext
