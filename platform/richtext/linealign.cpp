#include "platform/richtext/internal/linealign.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace richtext {

namespace {

// Past this depth of gaps within gaps, a gap pairs its lines in order: the anchors found so far carry
// the match, and no text can make the recursion deep.
constexpr int kMaxDepth = 32;

class Aligner {
public:
    Aligner(const std::vector<QStringView> &before, const std::vector<QStringView> &after)
        : before_(before), after_(after), matches_(after.size())
    {
        hashBefore_.reserve(before.size());
        for (QStringView line : before) hashBefore_.push_back(qHash(line));
        hashAfter_.reserve(after.size());
        for (QStringView line : after) hashAfter_.push_back(qHash(line));
    }

    std::vector<LineMatch> run() &&
    {
        align(0, qsizetype(before_.size()), 0, qsizetype(after_.size()), 0);
        return std::move(matches_);
    }

private:
    bool equal(qsizetype b, qsizetype a) const
    {
        return hashBefore_[std::size_t(b)] == hashAfter_[std::size_t(a)] &&
               before_[std::size_t(b)] == after_[std::size_t(a)];
    }
    void same(qsizetype b, qsizetype a) { matches_[std::size_t(a)] = {b, true}; }

    void align(qsizetype b0, qsizetype b1, qsizetype a0, qsizetype a1, int depth)
    {
        while (b0 < b1 && a0 < a1 && equal(b0, a0)) same(b0++, a0++);
        while (b0 < b1 && a0 < a1 && equal(b1 - 1, a1 - 1)) same(--b1, --a1);
        if (b0 == b1 || a0 == a1) return;  // lines only added, or only removed
        const std::vector<std::pair<qsizetype, qsizetype>> anchors =
            depth < kMaxDepth ? anchorsIn(b0, b1, a0, a1) : std::vector<std::pair<qsizetype, qsizetype>>();
        if (anchors.empty()) {
            for (qsizetype k = 0; k < std::min(b1 - b0, a1 - a0); ++k) matches_[std::size_t(a0 + k)] = {b0 + k, false};
            return;
        }
        for (const auto &[b, a] : anchors) {
            align(b0, b, a0, a, depth + 1);
            same(b, a);
            b0 = b + 1, a0 = a + 1;
        }
        align(b0, b1, a0, a1, depth + 1);
    }

    // The lines found exactly once in each range, as pairs (before, after), the longest chain of them
    // in the same order in both.
    std::vector<std::pair<qsizetype, qsizetype>> anchorsIn(qsizetype b0, qsizetype b1, qsizetype a0, qsizetype a1) const
    {
        struct Seen {
            int inBefore = 0, inAfter = 0;
            qsizetype b = -1;
        };
        std::unordered_map<std::size_t, Seen> seen;
        seen.reserve(std::size_t(b1 - b0));
        for (qsizetype b = b0; b < b1; ++b) {
            Seen &s = seen[hashBefore_[std::size_t(b)]];
            ++s.inBefore, s.b = b;
        }
        for (qsizetype a = a0; a < a1; ++a) {
            const auto it = seen.find(hashAfter_[std::size_t(a)]);
            if (it != seen.end()) ++it->second.inAfter;
        }
        std::vector<std::pair<qsizetype, qsizetype>> unique;  // in the order of after
        for (qsizetype a = a0; a < a1; ++a) {
            const auto it = seen.find(hashAfter_[std::size_t(a)]);
            if (it == seen.end() || it->second.inBefore != 1 || it->second.inAfter != 1) continue;
            if (equal(it->second.b, a)) unique.emplace_back(it->second.b, a);
        }
        return longestChain(unique);
    }

    // The longest subsequence whose before lines ascend (patience sorting).
    static std::vector<std::pair<qsizetype, qsizetype>>
    longestChain(const std::vector<std::pair<qsizetype, qsizetype>> &pairs)
    {
        std::vector<std::size_t> tails;                          // index of the smallest end of each length
        std::vector<std::ptrdiff_t> previous(pairs.size(), -1);  // the pair before in its chain
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), pairs[i].first,
                                                [&](std::size_t t, qsizetype b) { return pairs[t].first < b; });
            if (place != tails.begin()) previous[i] = std::ptrdiff_t(*(place - 1));
            if (place == tails.end())
                tails.push_back(i);
            else
                *place = i;
        }
        std::vector<std::pair<qsizetype, qsizetype>> chain;
        for (std::ptrdiff_t i = tails.empty() ? -1 : std::ptrdiff_t(tails.back()); i >= 0; i = previous[std::size_t(i)])
            chain.push_back(pairs[std::size_t(i)]);
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    const std::vector<QStringView> &before_;
    const std::vector<QStringView> &after_;
    std::vector<std::size_t> hashBefore_, hashAfter_;
    std::vector<LineMatch> matches_;
};

}  // namespace

std::vector<LineMatch> alignLines(const std::vector<QStringView> &before, const std::vector<QStringView> &after)
{
    return Aligner(before, after).run();
}

}  // namespace richtext
