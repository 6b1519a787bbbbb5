#pragma once
// What an XML part will cost once parsed, and what the term check of a main part will add, counted in
// one pass over the bytes that builds nothing. An open charges what it really spends to its memory
// budget (internal/memorybudget.h); these counts price a part before it is parsed, so that one far too
// large is refused without being parsed, and give the check's share, which is not known before the
// check: a mark for every hit (the run cut around it, each cut run with a copy of the run's
// properties) and an occurrence row.
//
// Hits are counted as the densest text met so far: Japanese text against a dictionary of 100,000
// entries whose fifth are one or two kanji hits one character in 4.5 to 4.8; the English sample against
// its own dictionary one word in 3.8. termscan_bench --word-memory measures the costs per hit: 1.85 KB
// with runs that carry no properties, 3.2 KB with runs that carry their whole font.

#include <QByteArray>

#include <cstdint>

namespace wordlayer {

struct CheckCost {
    int64_t partBytes = 0;   // of the part's XML
    int64_t elements = 0;    // elements of the XML
    int64_t attributes = 0;  // attributes of the elements, namespace declarations included
    int64_t texts = 0;       // stretches of text between tags, each a node of the tree
    int64_t paragraphs = 0;  // paragraphs and table rows (each row adds a row-end mark)
    int64_t cells = 0;       // table cells (one that ends in no paragraph of its own adds a mark)
    int64_t chars = 0;       // characters (UTF-16 units) of text between the tags, at most
    int64_t wideChars = 0;   // of them, characters of three bytes or more (kana, kanji, full width)
    int64_t words = 0;       // runs of other letters and digits
    int64_t runs = 0;
    int64_t runPropertyElements = 0;  // inside the runs' own properties (w:r/w:rPr), w:rPr included
    int64_t runPropertyAttributes = 0;

    // The parsed tree: the parser's copy of the bytes, a node for every element and text, the attributes.
    int64_t treeBytes() const;
    // What the term check adds to the open document.
    int64_t hits() const { return wideChars / kWideCharsPerHit + words / kWordsPerHit; }
    int64_t bytesPerHit() const;
    int64_t checkBytes() const { return hits() * bytesPerHit(); }

    static constexpr int64_t kNodeBytes = 64;       // an element or text node of the parser (64-bit)
    static constexpr int64_t kAttributeBytes = 40;  // an attribute of the parser
    static constexpr int64_t kWideCharsPerHit = 4;
    static constexpr int64_t kWordsPerHit = 3;
    // A hit's occurrence row, its pieces and the nodes of its mark with runs that carry no properties.
    static constexpr int64_t kPerHit = 2048;
    // A mark cuts a run in up to three: two more runs, each with its text and a copy of the properties.
    static constexpr int64_t kRunCopiesPerHit = 2;
};

// The most one document and its check may take: twice what the text window allows a document it loads,
// since this counts the check's marks and rows too.
constexpr int64_t kMaxCheckMemoryBytes = int64_t(1024) << 20;

CheckCost checkCostOf(const QByteArray &part);

}  // namespace wordlayer
