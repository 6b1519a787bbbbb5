#pragma once
// What an XML part will cost once parsed, counted in one pass over the bytes that builds nothing. An open
// charges what it really spends to its memory budget (internal/memorybudget.h); these counts price a
// part before it is parsed, so that one far too large is refused without being parsed, and say in a
// refusal how large the main part is.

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

    // The parsed tree: the parser's copy of the bytes, a node for every element and text, the attributes.
    int64_t treeBytes() const;

    static constexpr int64_t kNodeBytes = 64;       // an element or text node of the parser (64-bit)
    static constexpr int64_t kAttributeBytes = 40;  // an attribute of the parser
};

// The most one document may take: twice what the text window allows a document it loads, since it
// holds the marks of a check and the lists beside them too.
constexpr int64_t kMaxCheckMemoryBytes = int64_t(1024) << 20;

CheckCost checkCostOf(const QByteArray &part);

}  // namespace wordlayer
