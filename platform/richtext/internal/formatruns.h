#pragma once
// Inside the box only.

#include <vector>

class QTextDocument;

namespace richtext {

// Which character format (its index in the document's format collection) each character of a stretch
// of a document has, read once before a batch of format changes that goes forward through the stretch.
// A change of the characters before a position leaves what is read of the position and after it true,
// so the reading holds for a batch of ranges in order that do not overlap.
class FormatRuns {
public:
    // Document positions from..to (to excluded).
    FormatRuns(const QTextDocument &doc, int from, int to);

    // The format index that every character of from..to (paragraph ends included) has, or -1 when they
    // differ. Calls must come with from ascending.
    int uniformIndex(int from, int to);

    // The document's fragments read so far.
    std::size_t fragmentsRead() const { return m_fragmentsRead; }

private:
    struct Run {
        int start, end, index;
    };
    std::vector<Run> m_runs;
    std::size_t m_at = 0;
    std::size_t m_fragmentsRead = 0;
};

}  // namespace richtext
