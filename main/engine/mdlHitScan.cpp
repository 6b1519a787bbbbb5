// The scan state, the start positions and the English word extent.
#include "main/engine/mdlHit.h"

#include "main/config/config.h"
#include "platform/cp932/width.h"

#include <algorithm>
#include <array>

namespace {

constexpr char16_t kTab = u'\t', kCr = u'\r', kLf = u'\n', kSpace = u' ', kIdeographicSpace = u'　';
constexpr char16_t kTilde = u'～', kPlaceholder = u'麋';

// Word-start delimiters of Ａ方式, tested on the previous character in half width ("＼" and the other
// full-width forms arrive here as their half-width twins).
bool isWordStartDelimiter(char16_t c)
{
    switch (c) {
    case kTab:
    case kCr:
    case kSpace:
    case u'(':
    case u'{':
    case u'[':
    case u'<':
    case u'_':
    case u'\\':
    case u'/':
    case u'-':
    case u'\'':
    case u'"':
    case u'+':
    case u'*':
    case u'$':
    case u'#':
    case u'%':
    case u'@': return true;
    default: return false;
    }
}

// Word-end delimiters of Ａ方式: the closing brackets and punctuation end a word but do not begin one,
// the opening brackets the reverse.
bool isWordEndDelimiter(char16_t c)
{
    switch (c) {
    case kTab:
    case kCr:
    case kSpace:
    case u',':
    case u'.':
    case u'?':
    case u'!':
    case u':':
    case u';':
    case u'&':
    case u'=':
    case u')':
    case u'}':
    case u']':
    case u'>':
    case u'_':
    case u'\\':
    case u'/':
    case u'-':
    case u'\'':
    case u'"':
    case u'+':
    case u'*':
    case u'$':
    case u'#':
    case u'%':
    case u'@': return true;
    default: return false;
    }
}

// The width table changes only full-width ASCII and its yen sign (U+FF01-U+FFE5) and the block
// U+3000-U+30FF (ideographic space, punctuation, voicing marks, katakana); everything else narrows to
// itself, which spares the table call for most characters of a text.
bool mayNarrow(char16_t c) { return (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFFE5); }

// Appends the half-width form of a character that may narrow. The forms are converted once per
// program: a text holds the same few hundred kana and full-width signs many times over.
void appendNarrowed(std::vector<char16_t> &out, char16_t c)
{
    struct Narrowed {
        char16_t units[3] = {};
        uint8_t size = 0;  // 0: longer than units, converted at each use
    };
    constexpr char16_t kBlockFirst = 0x3000, kBlockLast = 0x30FF, kFullFirst = 0xFF01, kFullLast = 0xFFE5;
    constexpr std::size_t kBlock = kBlockLast - kBlockFirst + 1;
    static const auto known = [] {
        std::array<Narrowed, kBlock + (kFullLast - kFullFirst + 1)> table;
        auto fill = [&](char16_t first, char16_t last, std::size_t at) {
            for (char16_t ch = first;; ++ch) {
                const std::u16string narrowed = cp932::narrow(std::u16string_view(&ch, 1));
                Narrowed &n = table[at + (ch - first)];
                if (narrowed.size() <= std::size(n.units)) {
                    std::copy(narrowed.begin(), narrowed.end(), n.units);
                    n.size = static_cast<uint8_t>(narrowed.size());
                }
                if (ch == last) break;
            }
        };
        fill(kBlockFirst, kBlockLast, 0);
        fill(kFullFirst, kFullLast, kBlock);
        return table;
    }();
    const Narrowed &n = known[c <= kBlockLast ? c - kBlockFirst : kBlock + (c - kFullFirst)];
    if (n.size > 0) {
        out.insert(out.end(), n.units, n.units + n.size);
    } else {
        const std::u16string narrowed = cp932::narrow(std::u16string_view(&c, 1));
        out.insert(out.end(), narrowed.begin(), narrowed.end());
    }
}

}  // namespace

HitEngine::HitEngine(const MainConfig &config) : config_(config) { narrowStart_.push_back(0); }

HitEngine::~HitEngine() = default;

frmHitBuff &HitEngine::hitBuff()
{
    if (!buff_) buff_ = std::make_unique<frmHitBuff>();
    return *buff_;
}

void HitEngine::unloadHitBuff() { buff_.reset(); }

// The settings are read at every start of a text, so they are compared inline (a comparison with a
// bare literal would measure the literal first).
template <std::size_t N>
bool isSetting(const QString &value, const char16_t (&text)[N])
{
    return value.size() == N - 1 &&
           std::equal(text, text + N - 1, reinterpret_cast<const char16_t *>(value.constData()));
}

bool HitEngine::english() const { return isSetting(config_.gstrJE(), u"英語"); }

const QString &HitEngine::langFlag(bool english)
{
    static const QString kJapanese = QStringLiteral("0"), kEnglish = QStringLiteral("1");
    return english ? kEnglish : kJapanese;
}

bool HitEngine::modeA() const { return isSetting(config_.gstrHitModeE(), u"Ａ方式"); }

bool HitEngine::ignoresWordEnds() const
{
    return isSetting(config_.gstrHitModeE(), u"Ｂ方式") && isSetting(config_.gstrHitModeEBJ(), u"1");
}

void HitEngine::Hit_SetText(const QString &text)
{
    // The key of a span must read "～" where the text has "麋" (the look-up and the published surface
    // alike), so the text is given that form once here rather than at every look-up.
    text_ = text;
    text_.replace(kPlaceholder, kTilde);

    const qsizetype n = text_.size();
    narrowed_.clear();
    narrowed_.reserve(static_cast<std::size_t>(n + n / 8));
    narrowStart_.resize(static_cast<std::size_t>(n + 1));
    narrowStart_[0] = 0;
    const char16_t *units = reinterpret_cast<const char16_t *>(text_.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (mayNarrow(c))
            appendNarrowed(narrowed_, c);
        else
            narrowed_.push_back(c);
        narrowStart_[static_cast<std::size_t>(i + 1)] = static_cast<int32_t>(narrowed_.size());
    }
}

void HitEngine::Hit_ResetCounts()
{
    glngHitCount = 0;
    glngIroCount0 = glngIroCount1 = glngIroCount2 = glngIroCount3 = 0;
}

void HitEngine::Hit_BeginRun()
{
    Hit_ResetCounts();
    gstrYakugoPending.clear();
    currentTerm_ = nullptr;
    terms_.clear();
    markupFormats_.clear();
}

char16_t HitEngine::narrowLower(int32_t p) const
{
    const char16_t c = narrowed_[narrowStart_[p - 1]];
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool HitEngine::isLetterOrDigit(int32_t p) const
{
    if (p < 1 || p > glngHitTextLen()) return false;
    const char16_t c = narrowLower(p);
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool HitEngine::isCrLf(int32_t p) const
{
    return p >= 1 && p + 1 <= glngHitTextLen() && at(p) == kCr && at(p + 1) == kLf;
}

void HitEngine::callLineEndHook(int32_t position)
{
    if (!lineEndHook_) return;
    try {
        lineEndHook_(gstrYakugoPending, position);
    } catch (...) {
        // The scan goes on; the words stay queued for the next line end.
    }
}

bool HitEngine::Hit_NextStart()
{
    const int32_t n = glngHitTextLen();
    const bool wordStarts = english() && modeA();
    int32_t p = glngHitPos < 1 ? 1 : glngHitPos;
    // The last position is tried too: a one-character term that ends the text is a term.
    while (p <= n) {
        const char16_t c = at(p);
        if (c == kTab || c == kSpace || c == kIdeographicSpace) {
            ++p;
            continue;
        }
        if (isCrLf(p)) {
            callLineEndHook(p + glngHitShift - 1);
            p += 2;
            continue;
        }
        if (!wordStarts) break;
        if (p <= 1 || (p >= 3 && isCrLf(p - 2)) || isWordStartDelimiter(narrowLower(p - 1))) break;
        ++p;
    }
    glngHitPos = p;
    if (p <= n) {
        gintHitLen = 1;
        return true;
    }
    callLineEndHook(n + glngHitShift);
    return false;
}

int32_t HitEngine::Hit_WordExtent(int32_t q, int32_t m) const
{
    if (!english()) return 0;
    const int32_t n = glngHitTextLen();
    int32_t i = m;
    if (i <= 1 && !isLetterOrDigit(q + i - 1)) return i;
    if (modeA()) {
        while (q + i - 1 < n && !isCrLf(q + i) && !isWordEndDelimiter(narrowLower(q + i))) ++i;
        return i;
    }
    if (config_.gstrHitModeEBJ() == u"1") return i;
    while (q + i - 1 < n && !isCrLf(q + i) && isLetterOrDigit(q + i)) ++i;
    return i;
}
