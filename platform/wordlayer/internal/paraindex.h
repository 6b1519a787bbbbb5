#pragma once
// Start positions of the paragraphs. The layer never adds or removes a paragraph, only changes a
// paragraph's length, so a Fenwick tree over the lengths answers "where does paragraph k start" and
// "which paragraph holds position p" in O(log n) and takes a length change in O(log n).

#include <cstddef>
#include <vector>

namespace wordlayer {

class ParagraphIndex {
public:
    void assign(const std::vector<int> &lengths);
    void setLength(int paragraph, int length);

    int count() const { return static_cast<int>(m_lengths.size()); }
    int total() const { return m_total; }
    int length(int paragraph) const { return m_lengths[static_cast<std::size_t>(paragraph)]; }
    int start(int paragraph) const;  // sum of the lengths before it
    // The paragraph that holds pos; positions at or past the end give the last paragraph.
    int find(int pos) const;

private:
    std::vector<int> m_lengths;
    std::vector<int> m_tree;  // 1-based Fenwick tree
    int m_total = 0;
    int m_topBit = 0;
};

}  // namespace wordlayer
