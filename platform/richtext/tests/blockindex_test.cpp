/*
 * Tests BlockIndex against Reference, which answers every question with plain sums over a vector
 * of paragraph lengths. expectSame checks the block count, the total length, each block's length
 * and start, and every lookup up to three positions past the end, both by document position and by
 * box position (each paragraph taking one extra box position). The tests cover assigned lengths,
 * 400 random replacements copied into the reference, positions outside the document, and
 * ForwardBox walks that must answer as findByBox does.
 */
#include "platform/richtext/internal/blockindex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using richtext::BlockIndex;

namespace {

// The obvious linear answers, for comparison.
struct Reference {
    std::vector<int> lengths;

    int docStart(int block) const
    {
        int s = 0;
        for (int i = 0; i < block; ++i) s += lengths[i];
        return s;
    }
    // extra is what each paragraph adds beyond its length: 0 for document positions, 1 for box
    // positions. For lengths {3, 4} with extra 1 the sums are 4 and 9, so position 4 falls in
    // block 1, and position 100 passes both sums and takes the last block.
    int blockAt(int pos, int extra) const
    {
        int s = 0;
        for (int i = 0; i < static_cast<int>(lengths.size()); ++i) {
            s += lengths[i] + extra;
            if (pos < s) return i;
        }
        // A position past every sum belongs to the last paragraph, which is what
        // PositionsOutsideTheDocumentFallIntoTheEndParagraphs expects of the index.
        return static_cast<int>(lengths.size()) - 1;
    }
};

void expectSame(const BlockIndex &index, const Reference &ref)
{
    ASSERT_EQ(index.blockCount(), static_cast<int>(ref.lengths.size()));
    int total = 0;
    for (int len : ref.lengths) total += len;
    ASSERT_EQ(index.docLength(), total);
    for (int b = 0; b < index.blockCount(); ++b) {
        ASSERT_EQ(index.length(b), ref.lengths[b]) << "block " << b;
        ASSERT_EQ(index.docStart(b), ref.docStart(b)) << "block " << b;
    }
    // Box positions run one longer a paragraph; the loop runs three past the end so that the
    // clamping to the last paragraph is checked too.
    const int boxTotal = total + index.blockCount();
    for (int p = 0; p < boxTotal + 3; ++p) {
        if (p < total + 3) {
            const auto hit = index.findByDoc(p);
            ASSERT_EQ(hit.block, ref.blockAt(p, 0)) << "doc position " << p;
            // The start returned with a hit must match the found block's start, not merely the
            // block number.
            ASSERT_EQ(hit.docStart, ref.docStart(hit.block));
        }
        const auto box = index.findByBox(p);
        ASSERT_EQ(box.block, ref.blockAt(p, 1)) << "box position " << p;
        ASSERT_EQ(box.docStart, ref.docStart(box.block));
    }
}

}  // namespace

TEST(BlockIndex, AssignedLengthsAnswerLikeALinearScan)
{
    struct Case {
        const char *name;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"one empty paragraph (an empty document)", {1}},
        {"one paragraph", {6}},
        {"empty lines between text", {3, 1, 1, 5, 1}},
        {"many paragraphs", std::vector<int>(300, 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BlockIndex index;
        index.assign(c.lengths);
        expectSame(index, Reference{c.lengths});
    }
}

TEST(BlockIndex, ReplacementsKeepEveryAnswerRight)
{
    // A fixed seed makes a failing step repeat on every run.
    std::mt19937 rng(12345);
    BlockIndex index;
    Reference ref{{5, 1, 7, 2}};
    index.assign(ref.lengths);
    for (int step = 0; step < 400; ++step) {
        const int n = static_cast<int>(ref.lengths.size());
        const int first = std::uniform_int_distribution<int>(0, n - 1)(rng);
        // A replacement covers one to four consecutive blocks that all lie within the index.
        const int last = std::uniform_int_distribution<int>(first, std::min(n - 1, first + 3))(rng);
        // When the range covers every block, at least one length goes back in, so the index never
        // becomes empty. For example, with n = 4, first = 0 and last = 3, the lower bound is 1.
        // Otherwise zero is allowed, which removes blocks.
        const int count = std::uniform_int_distribution<int>(n - (last - first + 1) == 0 ? 1 : 0, 4)(rng);
        std::vector<int> lengths;
        for (int i = 0; i < count; ++i) lengths.push_back(std::uniform_int_distribution<int>(1, 9)(rng));
        index.replace(first, last, lengths);
        // The reference is given the same replacement: [first, last] is erased, then the new
        // lengths are inserted at first.
        ref.lengths.erase(ref.lengths.begin() + first, ref.lengths.begin() + last + 1);
        ref.lengths.insert(ref.lengths.begin() + first, lengths.begin(), lengths.end());
        SCOPED_TRACE(step);
        expectSame(index, ref);
        // Stops at the first fatal mismatch so that later steps do not pile up failures built on
        // it.
        if (HasFatalFailure()) return;
    }
}

TEST(BlockIndex, PositionsOutsideTheDocumentFallIntoTheEndParagraphs)
{
    BlockIndex index;
    index.assign({3, 4});
    // Position -5 takes block 0, and 100 takes the last block. By box, block 1 starts at document
    // position 3, the first block's length.
    EXPECT_EQ(index.findByDoc(-5).block, 0);
    EXPECT_EQ(index.findByDoc(100).block, 1);
    EXPECT_EQ(index.findByBox(100).block, 1);
    EXPECT_EQ(index.findByBox(100).docStart, 3);
}

// The forward walk answers as the search does, whether the positions step on, jump far, go back or
// leave the document.
TEST(BlockIndex, TheForwardWalkAnswersAsTheSearch)
{
    std::mt19937 rng(23);
    std::vector<int> lengths(400);
    for (int &len : lengths) len = 1 + static_cast<int>(rng() % 30);
    BlockIndex index;
    index.assign(lengths);
    const int boxLength = index.docLength() + index.blockCount();
    BlockIndex::ForwardBox walk(index);
    // -3 checks a position before the start, and the repeated 0 checks a walk that stays where it
    // is.
    std::vector<int> positions = {-3, 0, 0, 1};
    for (int p = 0; p < boxLength; p += static_cast<int>(rng() % 9)) positions.push_back(p);
    // After the forward sweep these positions jump back (17, 16, the middle, 3) and past the end
    // (boxLength + 5, then 900 to 902), so the walk must leave its running position.
    positions.insert(positions.end(), {boxLength - 1, boxLength + 5, 17, 16, boxLength / 2, 3, 900, 901, 902});
    for (int p : positions) {
        const BlockIndex::Hit want = index.findByBox(p);
        const BlockIndex::Hit got = walk.find(p);
        ASSERT_EQ(got.block, want.block) << p;
        ASSERT_EQ(got.docStart, want.docStart) << p;
        ASSERT_EQ(got.length, want.length) << p;
    }
}
