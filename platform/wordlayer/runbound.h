#pragma once
// The memory of a run that changes a document's formats and keeps lists of its own beside it (the term
// check: a mark and an occurrence row for every hit). What such a run takes is known only as it goes, so
// it is measured as it goes: what the document held when the run began (the open's charges and what the
// edits since have added), and everything the process's heap has gained since, against the document's
// limit. The gain is the larger of the heap's blocks' and of the process's resident memory, so that
// neither the run's own bytes nor what it holds in memory (freed blocks the heap keeps included) passes
// the limit unseen. A run that passes the limit stops there and is undone: the document goes back to the
// state kept when the bound was made.

#include "platform/wordlayer/document.h"

#include <cstdint>
#include <memory>

namespace wordlayer {

class RunBound {
public:
    // Made before the run changes anything. A document edited since it was opened is written out once,
    // so that it can be read back; the copy counts as the run's.
    explicit RunBound(Document &doc);
    ~RunBound();
    RunBound(const RunBound &) = delete;
    RunBound &operator=(const RunBound &) = delete;

    // Whether the run still fits with the next step, asked before every step: next is what the step
    // takes at once beside the document (its lists moving into a larger block), paragraph (0-based; -1
    // for none) where it edits the document, whose pieces may move into a larger block too. The heap
    // is measured at every eighth question and whenever the document's own count grew by a megabyte
    // since, the resident memory at every 64th and whenever the heap grew by 4 MB since; in between the
    // document's count stands for the rest. Once false, it stays false.
    bool fits(int64_t next = 0, int paragraph = -1);
    // The same, with the heap measured now: at the end of the run, after its last allocations.
    bool fitsNow(int64_t next = 0);
    bool passed() const { return m_passed; }

    // Reads the document's tree again from what it now holds, when edits before the run have left it
    // room the tree no longer uses (the parser frees a block of nodes only when all of them have gone):
    // after a run has cleared what an earlier one marked, that room is given back before new marks are
    // made. Nothing of the document changes. False when it could not be read back: the document is then
    // closed.
    bool compact();
    // After a pass: the document's tree, paragraphs, selection and modified flag as they were when the
    // bound was made. The text never changed, so every place stays where it was. False (once only)
    // when it could not be read back: the document is then closed.
    bool undo();

    int64_t limit() const;
    int64_t heldBefore() const { return m_heldBefore; }  // what the document held when the run began
    int64_t peak() const { return m_peak; }              // the highest total measured (a step refused not in it)

private:
    bool measure(bool now, int64_t next);
    // A document that could not be read back: closed rather than left half-read.
    void close();

    Document &m_doc;
    int64_t m_heldBefore;
    int64_t m_inUseBefore;
    int64_t m_residentBefore;
    int64_t m_inUseAtResident;
    int64_t m_residentGain = 0;
    int64_t m_heapGain = 0;
    int64_t m_heldAtMeasure;
    int64_t m_peak;
    int m_asked = 0;
    bool m_passed = false;
    struct Kept;
    std::unique_ptr<Kept> m_kept;
};

}  // namespace wordlayer
