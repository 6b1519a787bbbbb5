#pragma once
// The memory one open of a document may take, charged where it is spent: each part's bytes before they
// are unpacked, every allocation of the XML parser while the open reads a part, the paragraphs as they
// are made, and the check's estimated marks and rows. A charge that would pass the limit is refused and
// nothing more is charged; the open then refuses the document, naming where the limit was passed.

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
    // Whether bytes more would still fit, without charging them.
    bool fits(int64_t bytes) const { return !m_passed && bytes <= m_limit - m_charged; }

    void setStage(const QString &stage) { m_stage = stage; }
    // Marks the budget as passed at the present stage without a charge, for a price known to be too
    // high before it is spent.
    void pass();

    int64_t limit() const { return m_limit; }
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

// While one lives, every allocation of the XML parser on this thread is charged to budget and a block
// it frees is given back; an allocation past the limit fails, and the parser answers out of memory.
// Other threads, and this one before and after, allocate uncharged.
class ChargedParsing {
public:
    explicit ChargedParsing(MemoryBudget &budget);
    ~ChargedParsing();
    ChargedParsing(const ChargedParsing &) = delete;
    ChargedParsing &operator=(const ChargedParsing &) = delete;

private:
    MemoryBudget *m_outer;
};

}  // namespace wordlayer
