// The records of one entry line: the Japanese standard notation with its reading, figures, field and
// explanation, the Japanese synonyms, the English notations and synonyms, and after each English
// notation the stem record through which inflected English forms are found.

#include "lib/dictdb/internal/dic_create_internal.h"

#include "platform/cp932/cp932.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

namespace dicbuild {

namespace {

// Markup tags, in the order they are tried.
constexpr std::string_view kTags[] = {"<sup>", "</sup>", "<sub>", "</sub>", "<b>", "</b>", "<i>", "</i>"};
// Matched against the lowered copy, like kTags, so <HIDE> also counts.
constexpr std::string_view kHideOpen = "<hide>";
constexpr std::string_view kHideClose = "</hide>";

// A copy with the single-byte letters A-Z lowered; double-byte characters keep their trail bytes, so
// the copy has the same length and character starts as the text.
std::string lowerSingleBytes(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t length = cp932::charLength(text, i);
        if (length == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
        i += length;
    }
    return out;
}

// Callers pass at below text.size(); substr then clamps at the end, so a prefix running past the
// end compares short and fails.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.substr(at, prefix.size()) == prefix;
}

// A fixed-width field is NUL-terminated only when its text is shorter than the width; strnlen
// stops at the width, so a full field is read whole.
std::string_view fieldText(const char *field, std::size_t width)
{
    return std::string_view(field, strnlen(field, width));
}

// Zero-fills, then copies at most N-1 bytes cut on a character boundary, so the field always ends
// in NUL and never holds half a double-byte character: char[5] given "abcdef" holds "abcd".
template <std::size_t N>
void setField(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    const std::string_view cut = cp932::cutAtCharBoundary(text, N - 1);
    std::memcpy(field, cut.data(), cut.size());
}

// Fills the run's record buffer with one notation record; the tag fields only when tags were removed.
void fillNotation(DicRun &run, const char (&no)[7], std::string_view notation, char je, char typ, char hideFlg,
                  std::string_view hinshi)
{
    // The one record buffer of the run is reused for every insert; clearing it keeps fields such
    // as Yomi of the standard record out of the synonym records.
    DicRecord &r = run.record;
    std::memset(&r, 0, sizeof r);
    std::string headword;
    // "H<sub>2</sub>O" gives the headword "H2O"; the tagged notation is then kept whole in
    // TagMidashi.
    const bool tagged = DicStripTags(notation, headword);
    setField(r.Midashi, headword);
    r.JE[0] = je;
    std::memcpy(r.No, no, sizeof r.No);
    r.Typ[0] = typ;
    r.HideFlg[0] = hideFlg;
    setField(r.Hinshi, hinshi);
    r.TagMidashiFlg[0] = tagged ? '1' : '0';
    if (tagged) setField(r.TagMidashi, notation);
}

// The count (jeCount or ejCount) grows only on a successful insert; a failed insert adds a message
// and returns its status uncounted.
int32_t insert(DicRun &run, uint32_t &count)
{
    const int32_t status = DBIO_Insert(&run.pos, &run.record, DicRecLen(run.record));
    if (status != DbioOk) {
        run.messages.DicAddMessage(insertFailed(status));
        return status;
    }
    ++count;
    return DbioOk;
}

// The stem record of the English record just inserted, when its headword has a stem.
int32_t insertStem(DicRun &run, char typ)
{
    // Works on the English record still in the buffer, so the term and part of speech are read
    // back already cut to their field widths. No, JE, HideFlg and Hinshi carry over; Midashi
    // becomes the stem and TagMidashi the full term.
    DicRecord &r = run.record;
    const std::string term(fieldText(r.Midashi, sizeof r.Midashi));
    std::string stem;
    if (!DicMakeStem(term, fieldText(r.Hinshi, sizeof r.Hinshi), stem)) return DbioOk;
    r.TagMidashiFlg[0] = '1';
    setField(r.TagMidashi, term);
    setField(r.Midashi, stem);
    r.Typ[0] = typ;
    return insert(run, run.ejCount);
}

// The (typ, stemTyp) pairs passed are ('0','3') for English notation 1, ('2','5') for notation 2
// and ('1','4') for each synonym.
int32_t insertEnglish(DicRun &run, const char (&no)[7], std::string_view notation, char typ, char hideFlg,
                      std::string_view hinshi, char stemTyp)
{
    fillNotation(run, no, notation, '1', typ, hideFlg, hinshi);
    if (const int32_t status = insert(run, run.ejCount)) return status;
    return insertStem(run, stemTyp);
}

}  // namespace

// Writes seven zero-padded digits with no NUL, 42 giving "0000042"; digits has an eighth byte for
// the NUL that snprintf writes. Numbers outside 0..kHighestEntryNumber are refused.
bool DicFormatNo(int64_t entryNumber, char (&no)[7])
{
    if (entryNumber < 0 || entryNumber > kHighestEntryNumber) return false;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%07d", static_cast<int>(entryNumber));
    std::memcpy(no, digits, sizeof no);
    return true;
}

int32_t DicRecLen(const DicRecord &record) { return DicStoredLength(&record); }

// Writes in order the Japanese standard record, its synonyms, English notation 1, notation 2 if
// any, then the English synonyms, each English record followed by its stem. The first failing
// insert ends the entry with its status, leaving the records already inserted in place.
int32_t DicWriteEntry(DicRun &run, int64_t entryNumber, const DicEntry &entry)
{
    char no[7];
    if (!DicFormatNo(entryNumber, no)) return DicCreateError;

    // The reading, figures, field and explanation are set after fillNotation because it clears the
    // record; the synonym records clear them again, so only the standard record carries them.
    fillNotation(run, no, entry.jaStandard, '0', '0', '0', entry.jaHinshi);
    DicRecord &r = run.record;
    setField(r.Yomi, entry.yomi);
    setField(r.ImgFiles, entry.imgFiles);
    setField(r.Bunya, entry.bunya);
    setField(r.Kaisetu, entry.kaisetu);
    if (const int32_t status = insert(run, run.jeCount)) return status;

    for (const DicSynItem &item : entry.jaSynonyms) {
        fillNotation(run, no, item.text, '0', '1', item.hideFlg, item.hinshi);
        if (const int32_t status = insert(run, run.jeCount)) return status;
    }

    if (const int32_t status = insertEnglish(run, no, entry.en1, '0', '0', entry.en1Hinshi, '3')) return status;
    if (!entry.en2.empty()) {
        if (const int32_t status = insertEnglish(run, no, entry.en2, '2', entry.en2HideFlg, entry.en2Hinshi, '5'))
            return status;
    }
    for (const DicSynItem &item : entry.enSynonyms) {
        if (const int32_t status = insertEnglish(run, no, item.text, '1', item.hideFlg, item.hinshi, '4'))
            return status;
    }
    return DbioOk;
}

// Each item is closed by a single-byte backslash, so there are at most as many items as
// backslashes, which the reserve uses; "cat\dog\" gives "cat" and "dog". Returns -1 when a
// bracketed part of speech is too long, and -2 after adding a message when an allocation fails.
int DicSplitList(DicRun &run, std::string_view list, bool english, std::string_view standardHinshi,
                 std::vector<DicSynItem> &items)
{
    items.clear();
    try {
        std::size_t backslashes = 0;
        for (std::size_t i = 0; i < list.size(); i += cp932::charLength(list, i)) {
            if (list[i] == '\\') ++backslashes;
        }
        items.reserve(backslashes);

        // The hide state carries across items: "a\<hide>b\c</hide>\d\" flags a '0', b '1', c '1',
        // d '0', because the item holding </hide> is still hidden before the state returns to Off.
        HideState state = HideState::Off;
        std::string collected;
        for (std::size_t i = 0; i < list.size();) {
            const std::size_t length = cp932::charLength(list, i);
            // A backslash with nothing collected yet belongs to the next item's text.
            if (length == 1 && list[i] == '\\' && !collected.empty()) {
                DicSynItem item;
                item.text = std::move(collected);
                collected.clear();
                DicStripHide(item.text, state);
                std::string hinshi;
                if (DicSplitPos(item.text, hinshi, english ? kEnglishHinshiLimit : kJapaneseHinshiLimit)) {
                    items.clear();
                    return -1;
                }
                // An item without [part of speech] takes the standard notation's.
                item.hinshi = hinshi.empty() ? std::string(standardHinshi) : hinshi;
                item.hideFlg = state == HideState::Off ? '0' : '1';
                if (state == HideState::Closing) state = HideState::Off;
                items.push_back(std::move(item));
            } else {
                collected.append(list.substr(i, length));
            }
            i += length;
        }
        return 0;
    } catch (const std::bad_alloc &) {
        items.clear();
        run.messages.DicAddMessage(memoryError());
        return -2;
    }
}

// The lowered copy has the same length and byte positions as the notation, so i indexes both;
// "<B>Word</b>" gives "Word" and returns true.
bool DicStripTags(std::string_view notation, std::string &output)
{
    const std::string lower = lowerSingleBytes(notation);
    output.clear();
    bool removed = false;
    for (std::size_t i = 0; i < notation.size();) {
        std::size_t skip = 0;
        for (std::string_view tag : kTags) {
            if (startsWith(lower, i, tag)) {
                skip = tag.size();
                break;
            }
        }
        if (skip) {
            removed = true;
            i += skip;
        } else {
            output += notation[i++];
        }
    }
    return removed;
}

// Every marker is removed, and the state is left as the last marker found sets it, or unchanged
// when there is none. Other text is copied in whole characters.
bool DicStripHide(std::string &text, HideState &state)
{
    const std::string lower = lowerSingleBytes(text);
    std::string out;
    out.reserve(text.size());
    bool found = false;
    for (std::size_t i = 0; i < text.size();) {
        if (startsWith(lower, i, kHideOpen)) {
            state = HideState::On;
            found = true;
            i += kHideOpen.size();
        } else if (startsWith(lower, i, kHideClose)) {
            state = HideState::Closing;
            found = true;
            i += kHideClose.size();
        } else {
            const std::size_t length = cp932::charLength(text, i);
            out.append(text, i, length);
            i += length;
        }
    }
    text = std::move(out);
    return found;
}

// Each complete bracket pair sets hinshi, so the last one wins, and the item is cut at the last
// single-byte '[' reached: "dog[1]" gives "dog" with hinshi "1". An unclosed "dog[1" gives "dog"
// and leaves hinshi as it was. A part longer than longest returns 1 with the item uncut.
int DicSplitPos(std::string &item, std::string &hinshi, std::size_t longest)
{
    const std::string_view text = item;
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = cp932::charLength(text, i);
        if (length != 1 || text[i] != '[') {
            i += length;
            continue;
        }
        cut = i;
        std::size_t close = i + 1;
        while (close < text.size() && !(text[close] == ']' && cp932::charLength(text, close) == 1))
            close += cp932::charLength(text, close);
        if (close >= text.size()) break;  // no "]" follows: the text is cut, no part of speech
        const std::string_view part = text.substr(i + 1, close - i - 1);
        if (part.size() > longest) return 1;
        hinshi = std::string(part);
        i = close + 1;
    }
    if (cut != std::string::npos) item.resize(cut);
    return 0;
}

// Terms under two bytes and hinshi "6" get no stem. A final 'y' is cut unless a vowel precedes it,
// and a final 'f' only for the listed parts of speech. A final 'e' takes two bytes after 'i' or
// 'f' and one otherwise: "happy" gives "happ", "day" none, "make" "mak", "tie" "t".
bool DicMakeStem(std::string_view term, std::string_view hinshi, std::string &stem)
{
    if (term.size() < 2 || hinshi == "6") return false;
    std::array<char, kNotationLimit + 1> lowered{};
    const std::string bounded(cp932::cutAtCharBoundary(term, kNotationLimit));
    CommonConvUpToLow(bounded.c_str(), lowered.data());
    const std::string_view lower(lowered.data(), bounded.size());

    // Only single-byte letters count: the trail byte of a double-byte character may look like y, e or f.
    std::size_t last = 0;
    // At the end, last is the start of the final character and previous the start of the one
    // before; before is read only when that character is one byte.
    std::size_t previous = std::string::npos;
    for (std::size_t i = 0; i < lower.size(); i += cp932::charLength(lower, i)) {
        previous = i == 0 ? std::string::npos : last;
        last = i;
    }
    if (lower.size() - last != 1) return false;
    const char end = lower[last];
    const char before = previous != std::string::npos && last - previous == 1 ? lower[previous] : '\0';

    std::size_t cut = 0;
    if (end == 'y') {
        if (before && std::string_view("aeiou").find(before) != std::string_view::npos) return false;
        cut = 1;
    } else if (end == 'f') {
        static constexpr std::string_view kCutF[] = {"0", "1", "2", "3", "7", "8", "9"};
        bool allowed = false;
        for (std::string_view h : kCutF) allowed = allowed || hinshi == h;
        if (!allowed) return false;
        cut = 1;
    } else if (end == 'e') {
        cut = (before == 'i' || before == 'f') ? 2 : 1;
    } else {
        return false;
    }
    // A stem must leave a headword: "Fe" or "ie" would otherwise give an empty one.
    if (cut >= bounded.size()) return false;
    // The stem is cut from the term, so it keeps the term's case: "Happy" gives "Happ".
    stem = std::string(term.substr(0, bounded.size() - cut));
    return true;
}

}  // namespace dicbuild
