#pragma once
// The memory one document may take, charged where it is spent: each part's bytes before they are
// unpacked, every allocation of the XML parser while the open reads a part, the paragraphs as they are
// made; after the open, what the edits add to the parsed main part and the paragraphs, or free. A charge
// of the open that would pass the limit is refused and nothing more is charged; the open then refuses the
// document, naming where the limit was passed. An edit is never refused: it is only counted, and a run
// that edits a document compares what it holds with the limit itself (runbound.h).

#include <QString>

#include <cstdint>

namespace wordlayer {

class MemoryBudget {
public:
    explicit MemoryBudget(int64_t limit) : m_limit(limit) {}

    // Charges bytes for what `stage` names ("word/styles.xml を読むところ"); false, with nothing charged
    // and the budget marked as passed, when the charge would pass the limit. After one refusal every
    // later charge is refused too.
    bool charge(int64_t bytes);
    // Gives back what a freed block had charged.
    void release(int64_t bytes);
    // Counts bytes without asking the limit: what an edit made.
    void account(int64_t bytes);
    // Whether bytes more would still fit, without charging them.
    bool fits(int64_t bytes) const { return !m_passed && bytes <= m_limit - m_charged; }

    void setStage(const QString &stage) { m_stage = stage; }
    // Marks the budget as passed at the present stage without a charge, for a price known to be too
    // high before it is spent.
    void pass();

    int64_t limit() const { return m_limit; }
    void setLimit(int64_t limit) { m_limit = limit; }
    int64_t charged() const { return m_charged; }
    int64_t peak() const { return m_peak; }
    bool passed() const { return m_passed; }
    QString passedAt() const { return m_passedAt; }  // the stage of the refused charge

private:
    int64_t m_limit;
    int64_t m_charged = 0;
    int64_t m_peak = 0;
    bool m_passed = false;
    QString m_stage;
    QString m_passedAt;
};

// The bytes of the process's heap blocks in use now (glibc's count, every thread's included).
int64_t heapBytesInUse();
// The process's resident memory as the kernel counts it for the process's status (the count other
// readers get may lag behind it by megabytes); -1 when it cannot be read.
int64_t residentBytes();

// While one lives, every allocation of the XML parser on this thread is charged to budget and a block
// it frees is given back; past the limit an allocation of a refusing charge fails, and the parser
// answers out of memory, while one of the edits is only counted. Other threads, and this one before
// and after, allocate uncharged.
class ChargedParsing {
public:
    enum class Past { Fail, Count };
    explicit ChargedParsing(MemoryBudget &budget, Past past = Past::Fail);
    ~ChargedParsing();
    ChargedParsing(const ChargedParsing &) = delete;
    ChargedParsing &operator=(const ChargedParsing &) = delete;

private:
    MemoryBudget *m_outer;
    Past m_outerPast;
};

}  // namespace wordlayer
