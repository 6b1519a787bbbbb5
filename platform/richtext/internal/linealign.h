#pragma once
// Which line of an earlier text each line of an edited text continues, so that a save can write the
// lines nobody touched as they were. Common head and tail first; between them, lines found once in each
// text anchor the match (the longest run of them in the same order), and the gaps between anchors are
// matched the same way; a gap without anchors pairs its lines in order, as edited lines. Linear in the
// lines for the edits people make (a run that changes thousands of lines of a 100,000-line text
// included), never quadratic.

#include <QStringView>

#include <vector>

namespace richtext {

struct LineMatch {
    qsizetype before = -1;  // the line of the earlier text; -1: a new line
    bool same = false;      // unchanged; else edited from that line
};

// One match for each line of after.
std::vector<LineMatch> alignLines(const std::vector<QStringView> &before, const std::vector<QStringView> &after);

}  // namespace richtext
