#pragma once
// Inside the box only.

#include "platform/richtext/docformat.h"
#include "platform/richtext/drawnheight.h"
#include "platform/richtext/richcontent.h"

#include <QString>
#include <QTextCursor>

#include <functional>

class QTextDocument;

namespace richtext {

// A load fills a document of its own in steps of this many characters or runs of one format, whichever
// comes first: some milliseconds each, so that a window answers between two of them.
constexpr int kFillStepChars = 1 << 14;
constexpr int kFillStepRuns = 512;

// Fills the empty document doc with text in the default format, as insertPlainText does at once, in
// steps: between, after each step but the last, answers whether to go on. False when it answered false;
// doc then holds the steps done.
bool fillText(QTextDocument &doc, QString text, const std::function<bool()> &between);

// Fills the empty document doc with a whole fragment, as insertFragment does for a whole-document load,
// in steps likewise. The fragment is taken apart as it goes in.
bool fillFragment(QTextDocument &doc, RichFragment fragment, const std::function<bool()> &between);

// The same fill from a fragment given in pieces as readRtfInPieces hands them over: each piece's first
// paragraph continues the last paragraph of the piece before; the last piece ends the fill.
class FragmentFill {
public:
    // doc: empty; largestDrawn: the largest size it draws (docformat.h limitDrawnSize)
    explicit FragmentFill(QTextDocument &doc, double largestDrawn = kMaxDrawnSize);
    // Adds a piece in steps, calling between after each but the last step of the last piece; false when
    // it answered false.
    bool add(RichFragment piece, bool last, const std::function<bool()> &between);
    // How tall the pieces added are drawn, estimated as drawnHeightOf estimates a whole fragment.
    DrawnHeight height() const { return m_height.result(); }
    // Whether that height is within what Qt's layout holds in lines of the narrowest wrap. The sizes are
    // chosen before a fill, so a fill in pieces that does not fit is done again from the whole fragment.
    bool fitsQtsLayout() const;

private:
    QTextCursor m_cursor;
    FragmentHeightCounter m_height;
};

}  // namespace richtext
