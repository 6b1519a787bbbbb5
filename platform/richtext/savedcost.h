#pragma once
// What the files a document is saved as cost to open (loadcost.h), counted from the document itself and
// without writing them, so that an edit that would make a document its own open refuses can be refused
// before it is made. The box saves a document as plain text in its encoding or as RTF, and an open counts
// an RTF file twice (from its bytes, and from what is read of them): the tally counts the text as each
// file would hold it (its bytes as the writers write each character, a paragraph end and a change of
// format) and the paragraphs, runs and formats as the reader makes them, and prices the costliest of the
// three counts as the open prices a shown document.

#include "platform/richtext/loadcost.h"

#include <QStringView>

#include <cstdint>
#include <functional>

class QTextDocument;

namespace richtext {

enum class TextEncoding;
struct RichFragment;

class SavedCost {
public:
    // Text of one format (no paragraph end in it), then the end of the paragraph it stands in.
    void addRun(QStringView text)
    {
        if (text.isEmpty()) return;
        addText(text);
        addRuns(1);
    }
    void endParagraph();
    // Text of a paragraph, and apart from it the runs it makes.
    void addText(QStringView text);
    void addRuns(int64_t runs) { m_runs += runs; }
    // Formats the runs take that the counts have not met yet (at most this many).
    void addFormats(int64_t formats) { m_formats += formats; }

    // What was tallied in other, added to this: a bound, the paragraphs counted longest being taken as if
    // they joined.
    SavedCost &operator+=(const SavedCost &other);
    // The most a text of units characters, of lines paragraph ends and of formats formats can count.
    static SavedCost atMost(int64_t units, int64_t lines, int64_t formats);

    // The costliest of the opens of the document saved as text in encoding and as RTF: the count the
    // open makes of that file, and the memory that count takes shown.
    LoadCost costliest(TextEncoding encoding) const;
    int64_t memoryBytes(TextEncoding encoding) const { return costliest(encoding).memoryBytes(true); }

private:
    struct PerForm {
        int64_t bytes = 0;    // of the text, paragraph ends left out
        int64_t longest = 0;  // the longest paragraph's
        int64_t open = 0;     // the open paragraph's
        void add(int64_t n) { bytes += n, open += n; }
        void endParagraph();
    };
    LoadCost asText(const PerForm &text, int64_t lineEndBytes, int64_t markBytes) const;
    LoadCost asRtf(bool fromBytes) const;

    int64_t m_lines = 0;
    int64_t m_runs = 0;
    int64_t m_formats = 0;
    int64_t m_unwritable = 0;  // characters code page 932 lacks: such a text is saved as UTF-8
    bool m_textAfterEnd = false;
    PerForm m_units, m_cp932, m_utf8;
    int64_t m_rtfBytes = 0;
    int64_t m_rtfScanChars = 0;  // what the count from an RTF file's bytes takes for characters
};

// Tallies what a paste or a drop inserts: a fragment, or a text whose line ends end paragraphs.
void tallyFragment(SavedCost &cost, const RichFragment &fragment);
void tallyText(SavedCost &cost, QStringView text);

// The text of doc at its document positions [from, to), each paragraph end there ending a paragraph.
void tallyDocument(SavedCost &cost, const QTextDocument &doc, int from, int to);

// The document as it stands.
SavedCost savedCostOf(const QTextDocument &doc);

// The document as it would be with its document positions [from, to) replaced by what insert tallies.
SavedCost savedCostWith(const QTextDocument &doc, int from, int to, const std::function<void(SavedCost &)> &insert);

// What the document with [from, to) replaced would cost shown (memoryBytes), saved as text in encoding or
// as RTF, at least as much as it costs: the most its numbers of characters, paragraphs and formats can
// cost when that is within limit, which needs no pass over the document (a paste into a document of
// 400,000 lines passed over it in 0.3 s), else counted. besides: what is saved with the document besides
// doc (the other parts of a document of which doc holds one), added to either.
int64_t memoryBytesWith(const QTextDocument &doc, int from, int to, const std::function<void(SavedCost &)> &insert,
                        TextEncoding encoding, int64_t limit, const SavedCost *besides = nullptr);

}  // namespace richtext
