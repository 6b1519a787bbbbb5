/*
 * Keeps each paragraph's length in a treap held in the m_nodes vector. The treap is ordered by
 * paragraph number and heap-ordered by random priority, and each node also holds its subtree's
 * total length and node count. Those totals let every query answer in one descent from the root.
 * replace splits out a range, returns its nodes to m_free for newNode to reuse, builds the new
 * lengths in linear time and merges the pieces back. ForwardBox steps forward from its last Hit
 * for nearby positions.
 */
#include "platform/richtext/internal/blockindex.h"

#include <algorithm>

namespace richtext {

uint32_t BlockIndex::nextPriority()
{
    // xorshift32: the treap only needs priorities that do not follow the order of the keys.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    return m_seed;
}

// Every field is reset, since a reused slot keeps stale ones; appending may reallocate m_nodes, so
// no Node reference may be kept across this call.
int BlockIndex::newNode(int length)
{
    int id;
    if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
    } else {
        id = static_cast<int>(m_nodes.size());
        m_nodes.emplace_back();
    }
    Node &n = m_nodes[id];
    n.length = length;
    n.sum = length;
    n.count = 1;
    n.priority = nextPriority();
    n.left = n.right = -1;
    return id;
}

void BlockIndex::freeTree(int t)
{
    // Iterative: a degenerate subtree must not exhaust the stack.
    std::vector<int> stack;
    if (t >= 0) stack.push_back(t);
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (m_nodes[n].left >= 0) stack.push_back(m_nodes[n].left);
        if (m_nodes[n].right >= 0) stack.push_back(m_nodes[n].right);
        m_free.push_back(n);
    }
}

// The children must already be current, as sum and count are read from them.
void BlockIndex::update(int t)
{
    Node &n = m_nodes[t];
    n.sum = n.length;
    n.count = 1;
    if (n.left >= 0) {
        n.sum += m_nodes[n.left].sum;
        n.count += m_nodes[n.left].count;
    }
    if (n.right >= 0) {
        n.sum += m_nodes[n.right].sum;
        n.count += m_nodes[n.right].count;
    }
}

// Priorities form a max-heap, as in merge. With lengths {3, 5} and node 1 given the higher
// priority, node 1 pops node 0 and takes it as its left child, becoming the root; a popped node
// gains no more children, so it is updated at once.
int BlockIndex::build(const std::vector<int> &lengths)
{
    // Cartesian tree over random priorities in O(n): the right spine is kept on a stack.
    std::vector<int> spine;
    for (int len : lengths) {
        const int node = newNode(len);
        int last = -1;
        while (!spine.empty() && m_nodes[spine.back()].priority < m_nodes[node].priority) {
            last = spine.back();
            spine.pop_back();
            update(last);
        }
        m_nodes[node].left = last;
        if (!spine.empty()) m_nodes[spine.back()].right = node;
        spine.push_back(node);
    }
    // The bottom of the spine is the root; the rest of the spine is updated deepest first.
    const int root = spine.empty() ? -1 : spine.front();
    while (!spine.empty()) {
        update(spine.back());
        spine.pop_back();
    }
    return root;
}

// The first k paragraphs go to a and the rest to b; k of zero or less leaves a empty, and k at or
// past the count leaves b empty.
void BlockIndex::split(int t, int k, int &a, int &b)
{
    if (t < 0) {
        a = b = -1;
        return;
    }
    const int leftCount = m_nodes[t].left >= 0 ? m_nodes[m_nodes[t].left].count : 0;
    if (k <= leftCount) {
        split(m_nodes[t].left, k, a, m_nodes[t].left);
        b = t;
    } else {
        split(m_nodes[t].right, k - leftCount - 1, m_nodes[t].right, b);
        a = t;
    }
    update(t);
}

int BlockIndex::merge(int a, int b)
{
    if (a < 0) return b;
    if (b < 0) return a;
    if (m_nodes[a].priority > m_nodes[b].priority) {
        m_nodes[a].right = merge(m_nodes[a].right, b);
        update(a);
        return a;
    }
    m_nodes[b].left = merge(a, m_nodes[b].left);
    update(b);
    return b;
}

void BlockIndex::assign(const std::vector<int> &lengths)
{
    m_nodes.clear();
    m_free.clear();
    m_nodes.reserve(lengths.size());
    m_root = build(lengths);
}

void BlockIndex::replace(int first, int last, const std::vector<int> &lengths)
{
    const int n = blockCount();
    first = std::clamp(first, 0, n);
    // Replaces paragraphs first through last inclusive. last may fall to first - 1, an empty
    // range, which makes this a pure insertion: with five paragraphs, replace(2, 1, {4}) puts one
    // paragraph of length 4 before paragraph 2.
    last = std::clamp(last, first - 1, n - 1);
    int head, rest, middle, tail;
    split(m_root, first, head, rest);
    split(rest, last - first + 1, middle, tail);
    freeTree(middle);
    m_root = merge(merge(head, build(lengths)), tail);
}

int BlockIndex::blockCount() const { return m_root >= 0 ? m_nodes[m_root].count : 0; }

int BlockIndex::docLength() const { return m_root >= 0 ? m_nodes[m_root].sum : 0; }

// An index out of range runs into an empty child and gives 0.
int BlockIndex::length(int block) const
{
    int t = m_root;
    while (t >= 0) {
        const Node &n = m_nodes[t];
        const int leftCount = n.left >= 0 ? m_nodes[n.left].count : 0;
        if (block < leftCount) {
            t = n.left;
        } else if (block == leftCount) {
            return n.length;
        } else {
            block -= leftCount + 1;
            t = n.right;
        }
    }
    return 0;
}

// Adds up the lengths of everything left of the path; an index past the end walks off the right
// side and gives docLength.
int BlockIndex::docStart(int block) const
{
    int start = 0;
    int t = m_root;
    while (t >= 0) {
        const Node &n = m_nodes[t];
        const int leftCount = n.left >= 0 ? m_nodes[n.left].count : 0;
        const int leftSum = n.left >= 0 ? m_nodes[n.left].sum : 0;
        if (block < leftCount) {
            t = n.left;
        } else if (block == leftCount) {
            return start + leftSum;
        } else {
            block -= leftCount + 1;
            start += leftSum + n.length;
            t = n.right;
        }
    }
    return start;
}

BlockIndex::Hit BlockIndex::findByDoc(int pos) const { return findBy(pos, 0); }

BlockIndex::Hit BlockIndex::findByBox(int pos) const { return findBy(pos, 1); }

// Example with lengths {3, 2} and one extra position each: the spans are 4 and 3, so position 5
// gives paragraph 1 with docStart 3 and length 2.
BlockIndex::Hit BlockIndex::findBy(int pos, int extraPerBlock) const
{
    // A paragraph spans (length + extraPerBlock) positions; positions past the end fall into the last one.
    Hit hit;
    int t = m_root;
    int blocksBefore = 0;
    int docBefore = 0;
    pos = std::max(pos, 0);
    while (t >= 0) {
        const Node &n = m_nodes[t];
        const int leftCount = n.left >= 0 ? m_nodes[n.left].count : 0;
        const int leftSum = n.left >= 0 ? m_nodes[n.left].sum : 0;
        const int leftSpan = leftSum + leftCount * extraPerBlock;
        const int ownSpan = n.length + extraPerBlock;
        if (pos < leftSpan) {
            t = n.left;
            continue;
        }
        hit.block = blocksBefore + leftCount;
        hit.docStart = docBefore + leftSum;
        hit.length = n.length;
        // No right child with pos beyond this node means the last paragraph overall, because every
        // turn left kept pos inside that subtree's span.
        if (pos < leftSpan + ownSpan || n.right < 0) return hit;
        pos -= leftSpan + ownSpan;
        blocksBefore += leftCount + 1;
        docBefore += leftSum + n.length;
        t = n.right;
    }
    return hit;
}

// hit.docStart + hit.block is where the paragraph begins when each paragraph counts one extra
// position. The extra position maps to the last character: docStart 3, block 1, length 2 turns
// position 6 into 4.
int BlockIndex::docStartIn(const Hit &hit, int pos)
{
    const int offset = pos - (hit.docStart + hit.block);
    return hit.docStart + std::min(offset, hit.length - 1);
}

// Here the extra position maps to the paragraph's end instead: the same hit turns position 6 into
// 5.
int BlockIndex::docEndIn(const Hit &hit, int pos)
{
    const int offset = pos - (hit.docStart + hit.block);
    return hit.docStart + (offset > hit.length - 1 ? hit.length : offset);
}

// Each step forward costs one length lookup. A position before the cached paragraph, or one still
// ahead after four steps, falls back to findByBox; m_valid stays false while the index is empty.
BlockIndex::Hit BlockIndex::ForwardBox::find(int pos)
{
    // Far ahead (or behind), a search costs less than stepping through the paragraphs between.
    constexpr int kSteps = 4;
    const int last = m_index.blockCount() - 1;
    for (int step = 0; m_valid && step <= kSteps; ++step) {
        const int boxStart = m_hit.docStart + m_hit.block;
        if (pos < boxStart) break;
        if (pos < boxStart + m_hit.length + 1 || m_hit.block >= last) return m_hit;
        if (step == kSteps) break;
        const int next = m_hit.block + 1;
        m_hit = {next, m_hit.docStart + m_hit.length, m_index.length(next)};
    }
    m_hit = m_index.findByBox(pos);
    m_valid = m_index.blockCount() > 0;
    return m_hit;
}

}  // namespace richtext
