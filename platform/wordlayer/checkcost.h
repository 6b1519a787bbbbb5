#pragma once
// What a Word document costs in memory once it is open and its terms are checked, estimated from its
// main part before the part is parsed, so that a document too large for memory is refused up front.
// The byte cap of the main part alone let a part of short paragraphs take fifty times its size: the
// parsed tree holds a node for every element, each paragraph its text, runs and place, and the check
// adds for every hit a mark (the run cut around it, with properties of its own) and an occurrence row.
// The hits are not known before the check; they are counted as one in kCharsPerHit characters, denser
// than the sample text against a dictionary of 100,000 entries whose fifth are one or two kanji (one in
// 4.5 to 4.8). The counts come from one pass over the bytes that builds nothing; the costs per item are
// those termscan_bench --word-memory measures (1.6 to 1.8 KB a hit, 16 MB of a loaded megabyte of short
// paragraphs), rounded up.

#include <QByteArray>

#include <cstdint>

namespace wordlayer {

struct CheckCost {
    int64_t partBytes = 0;   // of the main part's XML
    int64_t elements = 0;    // elements of the XML
    int64_t paragraphs = 0;  // paragraphs and table rows (each row adds a row-end mark)
    int64_t chars = 0;       // characters (UTF-16 units) of text between the tags, at most

    int64_t hits() const { return chars / kCharsPerHit; }
    int64_t memoryBytes() const;

    static constexpr int64_t kPerPartByte = 2;  // the part's bytes and the text the tree keeps of them
    static constexpr int64_t kPerElement = 96;  // a node of the tree, its attributes included
    static constexpr int64_t kPerParagraph = 400;
    static constexpr int64_t kPerChar = 8;  // the paragraphs' text and what the check scans of it
    static constexpr int64_t kCharsPerHit = 3;
    static constexpr int64_t kPerHit = 2048;  // the mark's runs and pieces, the occurrence row
};

// The most a document and its check may cost: twice what the text window allows a document it loads,
// since this counts the check's marks and rows too. About 1.6 million characters of the sample's text.
constexpr int64_t kMaxCheckMemoryBytes = int64_t(1024) << 20;

CheckCost checkCostOf(const QByteArray &mainPart);

}  // namespace wordlayer
