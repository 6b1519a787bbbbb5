// The headword growth over the dictionary's headword table.

#include "common/mdlBtr.h"

#include "common/internal/mdlBtrDecode.h"
#include "common/internal/mdlBtrLibrary.h"
#include "platform/cp932/cp932.h"
#include "platform/cp932/width.h"

#include <QChar>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

using namespace mdlbtr_detail;

namespace {

constexpr char16_t kTilde = u'～';
constexpr char16_t kPlaceholder = u'麋';

// How the table may look a character up, per UTF-16 unit: bit 31 computed, bit 30 plain (its bytes
// in bits 0-15, their count in bits 16-17). A plain character stays itself when narrowed, has exactly
// one encoding (one or two bytes, none zero) that decodes back to it, and no other character that code
// page 932 decodes to is equal to it lower-cased, save the other case of an ASCII letter. For a key of
// plain characters, the records that a case-blind comparison of decoded text accepts are exactly
// those whose key-5 bytes begin with the key's bytes, A-Z folded.
constexpr uint32_t kComputed = 0x80000000u, kPlain = 0x40000000u;

struct Decodable {
    std::vector<uint8_t> preimages = std::vector<uint8_t>(0x10000);  // encodings that decode to it
    std::vector<uint8_t> lowered = std::vector<uint8_t>(0x10000);    // characters whose lower case it is
};

const Decodable &decodable()
{
    static const Decodable d = [] {
        Decodable t;
        std::vector<bool> seen(0x10000);
        auto count = [&](std::string_view bytes) {
            const std::u16string text = cp932::toUtf16(bytes);
            if (text.size() != 1) return;
            const char16_t c = text[0];
            if (t.preimages[c] < 255) ++t.preimages[c];
            if (seen[c]) return;
            seen[c] = true;
            const char16_t lower = QChar(c).toLower().unicode();
            if (t.lowered[lower] < 255) ++t.lowered[lower];
        };
        for (int b = 1; b < 0x100; ++b) {
            if (cp932::isLeadByte(static_cast<unsigned char>(b))) {
                for (int trail = 0x40; trail <= 0xFC; ++trail) {
                    if (!cp932::isTrailByte(static_cast<unsigned char>(trail))) continue;
                    const char pair[2] = {static_cast<char>(b), static_cast<char>(trail)};
                    count(std::string_view(pair, 2));
                }
            } else {
                const char single = static_cast<char>(b);
                count(std::string_view(&single, 1));
            }
        }
        return t;
    }();
    return d;
}

uint32_t classify(char16_t c)
{
    if (c == 0 || c == kPlaceholder || QChar::isSurrogate(c)) return kComputed;
    if (c != kTilde && cp932::narrow(std::u16string_view(&c, 1)) != std::u16string_view(&c, 1)) return kComputed;
    const std::string bytes = cp932::fromUtf16(std::u16string_view(&c, 1));
    if (bytes.empty() || bytes.size() > 2 || bytes.find('\0') != std::string::npos) return kComputed;
    if (cp932::toUtf16(bytes) != std::u16string_view(&c, 1)) return kComputed;
    const Decodable &d = decodable();
    if (d.preimages[c] != 1) return kComputed;
    const char16_t lower = QChar(c).toLower().unicode();
    const bool asciiLetter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (d.lowered[lower] > (asciiLetter ? 2 : 1)) return kComputed;
    uint32_t code = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) code |= uint32_t(static_cast<unsigned char>(bytes[1])) << 8;
    return kComputed | kPlain | (uint32_t(bytes.size()) << 16) | code;
}

uint32_t classOf(char16_t c)
{
    static std::array<std::atomic<uint32_t>, 0x10000> classes{};
    uint32_t k = classes[c].load(std::memory_order_relaxed);
    if (!(k & kComputed)) {
        k = classify(c);
        classes[c].store(k, std::memory_order_relaxed);
    }
    return k;
}

}  // namespace

bool BtrHeadwordGrowth::tableFor(PosBlock &pos)
{
    uint64_t identity[2];
    std::memcpy(identity, pos.Bytes, sizeof identity);
    if (&pos == pos_ && identity[0] == identity_[0] && identity[1] == identity_[1]) return table_ != nullptr;
    pos_ = &pos;
    std::memcpy(identity_, identity, sizeof identity_);
    table_ = nullptr;
    charCount_ = 0;
    memo_.clear();
    const Dllqv5Entries &lib = dllqv5();
    narrow_ = lib.headwordNarrow;
    entryAt_ = lib.headwordAt;
    if (!lib.headwordTable || !narrow_ || !entryAt_ || lib.headwordTable(pos.Bytes, &table_) != DbioOk)
        table_ = nullptr;
    return table_ != nullptr;
}

// Brings bytes_ to the bytes of je & key, keeping what the last find's key shares with it. False when
// a character is not plain or the key grows too long for the table.
bool BtrHeadwordGrowth::extendKey(QStringView key, QStringView je)
{
    const std::size_t nj = static_cast<std::size_t>(je.size()), total = nj + static_cast<std::size_t>(key.size());
    // Every character takes at least one byte.
    if (total > kMaxKeyBytes || total == 0) {
        charCount_ = 0;
        return false;
    }
    // The last key's bytes and range serve when that key begins this one.
    std::size_t kept = charCount_;
    if (kept > total) kept = 0;
    const auto *j = reinterpret_cast<const char16_t *>(je.data());
    const auto *k = reinterpret_cast<const char16_t *>(key.data());
    if (kept > 0) {
        const std::size_t inJe = std::min(kept, nj);
        if (std::memcmp(chars_, j, inJe * sizeof(char16_t)) != 0 ||
            std::memcmp(chars_ + nj, k, (kept - inJe) * sizeof(char16_t)) != 0)
            kept = 0;
    }
    if (kept == 0) {
        byteCount_ = 0;
        range_ = DicHeadwordRange{};
    }
    charCount_ = kept;
    for (std::size_t i = kept; i < total; ++i) {
        const char16_t c = i < nj ? j[i] : k[i - nj];
        const uint32_t cls = classOf(c);
        if (!(cls & kPlain)) {
            charCount_ = 0;
            return false;
        }
        chars_[charCount_++] = c;
        bytes_[byteCount_++] = static_cast<char>(cls & 0xFF);
        if (((cls >> 16) & 3) == 2) bytes_[byteCount_++] = static_cast<char>((cls >> 8) & 0xFF);
    }
    if (byteCount_ > kMaxKeyBytes) {
        charCount_ = 0;
        return false;
    }
    return true;
}

bool BtrHeadwordGrowth::throughRecords(PosBlock &pos, QStringView key, QStringView je, bool &exact)
{
    int16_t length = 0;
    exact = false;
    if (Btr_FindByPrefix(pos, fields_, length, key.toString(), je.toString(), DicFieldMidashi) != 0) return false;
    exact = sameIgnoringCase(fields_.Midashi, key);
    return true;
}

BtrHeadwordGrowth::Memo *BtrHeadwordGrowth::memoFor(QStringView key, QStringView je, uint64_t &packed, uint8_t &tag)
{
    // The language flag is "0" or "1" (one bit of the tag), the key's units fill the word.
    if (key.isEmpty() || static_cast<std::size_t>(key.size()) > kMemoUnits || je.size() != 1 ||
        (je[0] != u'0' && je[0] != u'1'))
        return nullptr;
    if (memo_.empty()) memo_.resize(kMemoSlots);
    packed = 0;
    for (QChar c : key) packed = (packed << 16) | c.unicode();
    tag = static_cast<uint8_t>(key.size() | (je[0] == u'1' ? 8 : 0));
    return &memo_[((packed ^ tag) * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
}

bool BtrHeadwordGrowth::find(PosBlock &pos, QStringView key, QStringView je, bool &exact)
{
    exact = false;
    if (!tableFor(pos)) return throughRecords(pos, key, je, exact);
    // The first characters of a start recur throughout a text: their answers and ranges are kept.
    uint64_t packed = 0;
    uint8_t tag = 0;
    Memo *memo = memoFor(key, je, packed, tag);
    if (memo && memo->tag == tag && memo->packed == packed) {
        charCount_ = 0;
        for (QChar c : je) chars_[charCount_++] = c.unicode();
        for (QChar c : key) chars_[charCount_++] = c.unicode();
        std::memcpy(bytes_, memo->bytes, sizeof memo->bytes);
        byteCount_ = memo->byteCount;
        range_ = memo->range;
        exact = memo->exact;
        return memo->found;
    }
    if (!extendKey(key, je)) return throughRecords(pos, key, je, exact);
    const bool found = findInTable(key, exact);
    if (memo) {
        memo->packed = packed;
        memo->tag = tag;
        std::memcpy(memo->bytes, bytes_, sizeof memo->bytes);
        memo->byteCount = static_cast<uint8_t>(byteCount_);
        memo->range = range_;
        memo->exact = exact;
        memo->found = found;
    }
    return found;
}

bool BtrHeadwordGrowth::findInTable(QStringView key, bool &exact)
{
    const auto keyLength = static_cast<int32_t>(byteCount_);
    if (narrow_(table_, &range_, bytes_, keyLength) == 0) return false;

    // The record a keyed read would land on. A Japanese read passes over records whose bytes equal
    // the key only with A-Z folded (the library's correction); an English read takes the first.
    const char *entry = nullptr;
    int32_t entryLength = 0;
    const bool japanese = bytes_[0] == '0';
    for (uint32_t i = range_.Low; i < range_.High; ++i) {
        entry = entryAt_(table_, i, &entryLength);
        if (entryLength >= keyLength && std::memcmp(entry, bytes_, byteCount_) == 0) {
            exact = entryLength == keyLength;
            return true;
        }
        if (!japanese) break;
    }
    if (japanese) return false;  // the read lands past the key's range
    // An English headword that differs in letter case (or in a folded trail byte): the check decodes.
    const char je1[1] = {entry[0]};
    decodeCode(fields_.JE, je1);
    decodeField(fields_.Midashi, entry + 1, static_cast<std::size_t>(entryLength - 1));
    const std::u16string_view whole(chars_, charCount_);
    if (!headwordMatches(fields_, whole, true)) return false;
    exact = sameIgnoringCase(fields_.Midashi, key);
    return true;
}
