#pragma once
// Index of the paragraph lengths of a document, for the two position systems of the rich-text box:
// document positions (every paragraph end is one position, as QTextDocument counts) and box positions
// (every paragraph end is CR LF, two positions). Both look-ups and every update are O(log n): the
// lengths live in an implicit treap whose nodes carry subtree sums.

#include <cstdint>
#include <vector>

namespace richtext {

class BlockIndex {
public:
    struct Hit {
        int block = 0;     // 0-based paragraph number
        int docStart = 0;  // document position of its first character
        int length = 0;    // its length, its end included
    };

    // lengths: each paragraph's length in document positions, its end included (QTextBlock::length()).
    void assign(const std::vector<int> &lengths);
    // Replaces paragraphs first..last (inclusive) by paragraphs of the given lengths.
    void replace(int first, int last, const std::vector<int> &lengths);

    int blockCount() const;
    int docLength() const;  // sum of the lengths (QTextDocument::characterCount())
    int length(int block) const;
    int docStart(int block) const;

    // The paragraph that holds document position pos (clamped into the document).
    Hit findByDoc(int pos) const;
    // The paragraph that holds box position pos, each paragraph counting its length plus one (clamped).
    Hit findByBox(int pos) const;

    // The document position of box position pos in the paragraph hit, as the start of a range (a box
    // position between CR and LF counts from before the line end) or as its end (from after it).
    static int docStartIn(const Hit &hit, int pos);
    static int docEndIn(const Hit &hit, int pos);

    // findByBox for positions that mostly go forward (a batch of ranges in order): the paragraph of the
    // previous position and the next few are tried before a search. The index must not change meanwhile.
    class ForwardBox {
    public:
        explicit ForwardBox(const BlockIndex &index) : m_index(index) {}
        Hit find(int pos);

    private:
        const BlockIndex &m_index;
        Hit m_hit;
        bool m_valid = false;
    };

private:
    struct Node {
        int length = 0;
        int sum = 0;    // lengths of the subtree
        int count = 0;  // paragraphs of the subtree
        uint32_t priority = 0;
        int left = -1;
        int right = -1;
    };

    int newNode(int length);
    void freeTree(int t);
    void update(int t);
    int build(const std::vector<int> &lengths);
    void split(int t, int k, int &a, int &b);  // a gets the first k paragraphs
    Hit findBy(int pos, int extraPerBlock) const;
    int merge(int a, int b);
    uint32_t nextPriority();

    std::vector<Node> m_nodes;
    std::vector<int> m_free;
    int m_root = -1;
    uint32_t m_seed = 0x9E3779B9u;
};

}  // namespace richtext
