/*
 * Keeps the paragraph lengths in a Fenwick tree, so both a paragraph's start offset and the
 * paragraph holding a position are found in logarithmic time. assign must run before setLength,
 * start or find, and setLength keeps the plain lengths, the tree and m_total in step.
 */
#include "platform/wordlayer/internal/paraindex.h"

namespace wordlayer {

void ParagraphIndex::assign(const std::vector<int> &lengths)
{
    m_lengths = lengths;
    const int n = count();
    m_tree.assign(static_cast<std::size_t>(n) + 1, 0);
    m_total = 0;
    for (int i = 1; i <= n; ++i) {
        m_tree[static_cast<std::size_t>(i)] += lengths[static_cast<std::size_t>(i - 1)];
        m_total += lengths[static_cast<std::size_t>(i - 1)];
        // Each node adds its finished sum into the next node that covers it, building the tree in
        // one pass; with n=4, node 1 goes into 2, node 3 into 4, and node 2 into 4.
        const int parent = i + (i & -i);
        if (parent <= n) m_tree[static_cast<std::size_t>(parent)] += m_tree[static_cast<std::size_t>(i)];
    }
    // The largest power of two not above n, where find starts its descent; it stays 1 when n is 0
    // or 1.
    m_topBit = 1;
    while (m_topBit * 2 <= n) m_topBit *= 2;
}

void ParagraphIndex::setLength(int paragraph, int length)
{
    const int delta = length - m_lengths[static_cast<std::size_t>(paragraph)];
    if (delta == 0) return;
    m_lengths[static_cast<std::size_t>(paragraph)] = length;
    m_total += delta;
    for (int i = paragraph + 1; i <= count(); i += i & -i) m_tree[static_cast<std::size_t>(i)] += delta;
}

int ParagraphIndex::start(int paragraph) const
{
    int sum = 0;
    // Sums the lengths of the paragraphs before this one, so start(0) is 0.
    for (int i = paragraph; i > 0; i -= i & -i) sum += m_tree[static_cast<std::size_t>(i)];
    return sum;
}

int ParagraphIndex::find(int pos) const
{
    if (count() == 0) return 0;
    if (pos < 0) return 0;
    // Descend to the largest k whose first k paragraphs end at or before pos: paragraph k holds pos.
    int k = 0;
    int remaining = pos;
    for (int bit = m_topBit; bit > 0; bit /= 2) {
        const int next = k + bit;
        if (next <= count() && m_tree[static_cast<std::size_t>(next)] <= remaining) {
            k = next;
            remaining -= m_tree[static_cast<std::size_t>(next)];
        }
    }
    // A pos at or past the total length ends with k equal to count, and falls back to the last
    // paragraph.
    return k < count() ? k : count() - 1;
}

}  // namespace wordlayer
