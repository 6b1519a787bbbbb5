// The longest dictionary match at a start position.
#include "main/engine/mdlHit.h"

#include "common/mdlBtr.h"
#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/engine/mdlComm.h"
#include "main/engine/mdlHitGobi.h"

#include <algorithm>

QStringView HitEngine::keyAt(int32_t p, int32_t k) const
{
    const int32_t from = narrowStart_[p - 1];
    const int32_t to = narrowStart_[p - 1 + k];
    return QStringView(narrowed_.data() + from, to - from);
}

void HitEngine::buildKey(int32_t p, int32_t k)
{
    key_.resize(0);
    key_.append(keyAt(p, k));
}

bool HitEngine::followedBy(int32_t p, const QString &ending) const
{
    const int32_t n = glngHitTextLen();
    if (p < 1 || p - 1 + ending.size() > n) return false;
    for (qsizetype j = 0; j < ending.size(); ++j) {
        const QChar c = text_[p - 1 + j];
        if (c != ending[j] && c.toLower() != ending[j]) return false;
    }
    return true;
}

int32_t HitEngine::firstEndingAt(int32_t p, const QStringList &endings) const
{
    if (endings.isEmpty() || p < 1 || p > glngHitTextLen()) return 0;
    // Most endings differ from the text in their first character: that one is lower-cased once.
    const QChar first = text_[p - 1], firstLower = first.toLower();
    for (const QString &e : endings)
        if (!e.isEmpty() && e[0] != first && e[0] != firstLower)
            continue;
        else if (followedBy(p, e))
            return static_cast<int32_t>(e.size());
    return 0;
}

namespace {

// Makes target hold text, in its own storage when no one shares it: a hit is published at every
// match, and the runs mostly take copies of the texts only for some hits.
void assignText(QString &target, QStringView text)
{
    if (target.isDetached() && target.capacity() >= text.size()) {
        target.resize(text.size());
        std::copy(text.begin(), text.end(), target.begin());
    } else {
        target = text.toString();
    }
}

// The same for a position in decimal (QString::number of it).
void assignNumber(QString &target, int32_t number)
{
    char16_t digits[12];
    char16_t *end = digits + 12, *first = end;
    uint32_t rest = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    do {
        *--first = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0) *--first = u'-';
    assignText(target, QStringView(first, end - first));
}

}  // namespace

void HitEngine::publish(int32_t p, int32_t length, int32_t gobiLength)
{
    frmHitBuff &buff = hitBuff();
    const QStringView span = QStringView(text_).mid(p - 1, length);
    assignText(buff.txtMidashi.Text, span);
    assignNumber(buff.txtMidashi.Tag, p);
    if (gobiLength > 0)
        assignText(buff.txtGobi.Text, span.right(gobiLength));
    else
        buff.txtGobi.Text = QString();
}

bool HitEngine::Hit_MatchAt()
{
    currentTerm_ = nullptr;
    const int32_t n = glngHitTextLen();
    const int32_t p = glngHitPos;
    // A skip of less than one character would stall the scan.
    const int32_t initial = gintHitLen < 1 ? 1 : gintHitLen;
    if (p < 1 || p > n) {
        gintHitLen = initial;
        return false;
    }
    const bool isEnglish = english();
    const bool anyEnd = isEnglish && ignoresWordEnds();  // read only for English
    const QString &je = langFlag(isEnglish);

    // Grow the key one character per look-up while some headword begins with it; the longest exact
    // headword on the way wins, however many shorter ones and longer prefixes lie before it.
    int32_t exact = 0;    // E: the longest k whose key is a headword
    int32_t wordEnd = 0;  // W: the longest such k at an English word end
    for (int32_t k = initial;; ++k) {
        ++lookUps_;
        // The growth reads the headword table, not the records, and the key where the text keeps it.
        bool whole = false;
        if (!growth_.find(gbytPosBlock, keyAt(p, k), je, whole)) break;
        if (whole) {
            exact = k;
            if (isEnglish && (anyEnd || !isLetterOrDigit(p + k))) wordEnd = k;
        }
        if (p + k - 1 >= n) break;
    }

    if (exact == 0) {
        gintHitLen = isEnglish ? Hit_WordExtent(p, initial) : initial;
        return false;
    }
    return matchAfterGrowth(p, exact, wordEnd, initial);
}

const HitCachedTerm *HitEngine::loadCandidates(HitTermCache::Load load)
{
    frmHitBuff &buff = hitBuff();
    const QString &je = langFlag();
    currentTerm_ = nullptr;
    if (const HitCachedTerm *term = terms_.find(gbytPosBlock, je, key_, load)) {
        term->putInto(buff.vaSpread1);
        return currentTerm_ = term;
    }
    if (!Hit_LoadCandidates(buff, gbytPosBlock, key_, je)) return nullptr;
    using C = CandidateColumn;
    HitCachedTerm term;
    if (load == HitTermCache::Load::Sorted) {
        if (english())
            Spr_Sort2Keys(buff.vaSpread1, buff.col(C::StdNo), buff.col(C::Priority), SprSortAscending);
        else
            Spr_Sort1Key(buff.vaSpread1, buff.col(C::StdNo), SprSortAscending);
        Hit_LoadGobi(term.endings, buff.cand(C::JE, 1), buff.cand(C::Hinshi, 1), buff.cand(C::Typ, 1));
    }
    term.take(buff.vaSpread1);
    return currentTerm_ = terms_.store(gbytPosBlock, je, key_, load, std::move(term));
}

QString HitEngine::Hit_TermName() const
{
    if (!currentTerm_) return {};
    return QString::number(terms_.generation()) + u':' + QString::number(reinterpret_cast<quintptr>(currentTerm_), 16);
}

bool HitEngine::matchAfterGrowth(int32_t p, int32_t e, int32_t w, int32_t initial)
{
    frmHitBuff &buff = hitBuff();
    gintHitLen = e;
    buildKey(p, e);
    const HitCachedTerm *term = loadCandidates(HitTermCache::Load::Sorted);
    if (!term) return false;
    buff.glngCandRow = 1;
    const QStringList &endings = term->endings;

    if (!english()) {
        const int32_t gobi = firstEndingAt(p + e, endings);
        gintHitLen = e + gobi;
        publish(p, gintHitLen, gobi);
        return true;
    }

    publish(p, e, 0);
    gintHitLen = Hit_WordExtent(p, e);
    if (gintHitLen == e) {
        if (ignoresWordEnds()) {
            const int32_t gobi = firstEndingAt(p + e, endings);
            gintHitLen = e + gobi;
            publish(p, gintHitLen, gobi);
        }
    } else {
        const int32_t tail = gintHitLen - e;
        bool taken = false;
        for (const QString &ending : endings) {
            if (ending.size() == tail && followedBy(p + e, ending)) {
                taken = true;
                break;
            }
        }
        if (taken) {
            publish(p, gintHitLen, tail);
        } else if (w == 0) {
            gintHitLen = Hit_WordExtent(p, initial);
            return false;
        } else {
            // Fall back to the longest headword that ends a word; its rows keep the key's order.
            gintHitLen = w;
            buildKey(p, w);
            if (!loadCandidates(HitTermCache::Load::AsRead)) return false;
            publish(p, w, 0);
        }
    }
    return Hit_PickCandRow(buff, gintHitLen - e) > 0;
}
