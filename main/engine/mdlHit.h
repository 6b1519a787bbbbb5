#pragma once
// mdlHit: the term-matching engine's scan. It walks a copy of a text from left to right: Hit_NextStart
// moves the cursor to the next position where a term may begin, Hit_MatchAt finds the longest
// dictionary headword there (one prefix look-up per character added to the key), extends it by a word
// ending and publishes the match and its candidate records in the hit buffer. The engine never edits
// the document; the runs do, and report the length they added or removed through glngHitShift.
//
// Positions are 1-based UTF-16 code units of the scanned text, 32-bit throughout (a document of more
// than 32,767 characters is normal). Engine position p addresses the document position
// base + p - 1 + glngHitShift, the base being where the scanned text starts in the document.
//
// One engine serves the whole program, one scan at a time; hitScanLoop.h drives it the way every run
// does. Every look-up goes to the dictionary through the wrappers of mdlBtr: the growth over the
// dictionary's headword table (BtrHeadwordGrowth), the candidates through the records. What a run learns of a term at
// its first hit (its candidate rows and endings, the format states of its rendered markup) is kept until the next run
// begins (hitTermCache.h): the dictionary does not change while a run works.

#include "common/mdlApiMarkup.h"
#include "common/mdlBtr.h"
#include "lib/dictdb/dllqv5.h"
#include "main/engine/frmHitBuff.h"
#include "main/engine/hitTermCache.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MainConfig;

class HitEngine {
public:
    // Called at every line end (CR LF) that the start search passes and at the end of the text, with
    // the translated words queued for that line (the hook empties what it has put in) and the 0-based
    // position, relative to the start of the scanned text and shift included, where they belong: just
    // before the CR of a line end, or just after the last character. The text window installs its
    // insertion there; the Word window, which puts its words in itself, installs none. An exception
    // thrown by the hook is swallowed: a failing insertion never stops a scan.
    using LineEndHook = std::function<void(QString &pending, int32_t position)>;

    // Reads gstrJE, gstrHitModeE and gstrHitModeEBJ of config whenever a rule needs them.
    explicit HitEngine(const MainConfig &config);
    ~HitEngine();
    HitEngine(const HitEngine &) = delete;
    HitEngine &operator=(const HitEngine &) = delete;

    const MainConfig &config() const { return config_; }

    // --- scan state ---
    // The text being scanned, as Hit_SetText received it except that a "麋" of it reads "～": the
    // matcher looks that character up, and publishes it, as the full-width tilde.
    const QString &gstrHitText() const { return text_; }
    int32_t glngHitTextLen() const { return static_cast<int32_t>(text_.size()); }
    int32_t glngHitPos = 0;  // the cursor: 1-based position of the current start
    // After a hit the length of the match (ending included); after a miss the characters to skip.
    int32_t gintHitLen = 0;
    // Net characters the running run has inserted into (+) or removed from (-) the document since the
    // text was set.
    int32_t glngHitShift = 0;
    // Translated words queued for the end of the current line; the line-end hook empties it.
    QString gstrYakugoPending;
    // The dictionary of the running run; every look-up goes through it. The runs open it here.
    PosBlock gbytPosBlock{};
    // Hits counted since the last reset, in all and per IrowakeId 0 to 3.
    int32_t glngHitCount = 0;
    int32_t glngIroCount0 = 0, glngIroCount1 = 0, glngIroCount2 = 0, glngIroCount3 = 0;

    // The hit buffer, made at its first use and kept until unloadHitBuff.
    frmHitBuff &hitBuff();
    // Drops the hit buffer (the start window's close); the next use makes it again, empty.
    void unloadHitBuff();

    void setLineEndHook(LineEndHook hook) { lineEndHook_ = std::move(hook); }

    // A name of the candidate rows the hit buffer holds since the last hit, the same for every hit of
    // a term within a run (and the same way of loading them); empty after a miss and outside a run's
    // cache. Runs that build the same cells at every hit of a term key what they keep by it.
    QString Hit_TermName() const;
    // The same name as a pair, for runs that look it up at every hit: the term (null where
    // Hit_TermName is empty) and the generation of the cache that holds it.
    struct TermId {
        uint64_t generation = 0;
        const void *term = nullptr;
        friend bool operator==(const TermId &, const TermId &) = default;
    };
    TermId Hit_TermId() const { return {terms_.generation(), currentTerm_}; }

    // Prefix look-ups made by Hit_MatchAt since the engine was made (the reads that load the candidates
    // of a hit not included), for the benchmarks and the command-line driver.
    int64_t lookUps() const { return lookUps_; }

    // --- setters ---
    void Hit_SetText(const QString &text);
    void Hit_SetShift(int32_t shift) { glngHitShift = shift; }
    void Hit_SetPos(int32_t position) { glngHitPos = position; }
    void Hit_ResetCounts();
    // What every run does before it scans: Hit_ResetCounts, the translated words still queued from an
    // earlier run are dropped, and what the engine kept of the terms of earlier runs is forgotten.
    void Hit_BeginRun();

    // --- the scan ---
    // Moves glngHitPos to the next start position at or after it and returns true with gintHitLen = 1;
    // at the end of the text calls the line-end hook once more and returns false. Blanks (space,
    // ideographic space) and TABs are never starts; a CR LF pair is passed with a call of the hook. In
    // Japanese documents and English Ｂ方式 every other character is a start, in English Ａ方式 only a
    // character at position 1, at the start of a line or after a word-start delimiter. The last
    // character of the text is a start like any other. A cursor below 1 counts as 1.
    bool Hit_NextStart();

    // The longest match at glngHitPos (which it never moves); true for a hit. Call right after a true
    // Hit_NextStart. After a hit: gintHitLen = the length of the match, the match published in the hit
    // buffer (surface, start, ending), the candidate rows loaded and sorted, glngCandRow chosen. After a
    // miss: gintHitLen = the characters to skip (one in Japanese, the rest of the word in English) and
    // the hit buffer unchanged.
    bool Hit_MatchAt();

    // The length of the English word that starts at q, never less than m: up to the next word-end
    // delimiter in Ａ方式, the run of letters and digits in Ｂ方式 (just m when HITMODEEBJ is "1"); m
    // itself when m <= 1 and the character at q + m - 1 is no letter or digit. 0 when the document
    // language is not "英語".
    int32_t Hit_WordExtent(int32_t q, int32_t m) const;

    // --- colour classes and hit counters (mdlHitClass.cpp) ---
    // The IrowakeId of the current hit by its text alone, written to txtIrowakeId and returned: standard
    // or variant by the 表記種別 of the chosen candidate row (Japanese: only kind "0" is standard;
    // English: kinds "0", "2", "3", "5"), exact when that row's 見出し語 (Japanese: converted to the
    // current width mode) equals the surface without its ending, letter case and width included.
    //   0 standard exact, 1 standard inexact, 2 variant exact, 3 variant inexact.
    int16_t Hit_ClassifyText();
    // Hit_ClassifyText, then with HITWITHFONT "TRUE", for class 0 or 2 of a whole notation (kind of row 1
    // "0", "1" or "2") whose 書式付き見出し語 (brought to the width mode) renders to some text: the hit's
    // rich text in rtbOrgRTF must have the bold, italic and raised/lowered state of that rendering,
    // character by character, else 0 becomes 1 and 2 becomes 3.
    // Counts the hit. The caller copies the hit's span into rtbOrgRTF first, or passes copyHit, which is
    // called with rtbOrgRTF only when the formats are compared (the copy costs more than the rest of a
    // mark, and nothing else reads it).
    int16_t Hit_ClassifyHit(const std::function<void(richtext::RichTextBox &rtbOrgRTF)> &copyHit = {});
    // Adds a hit of class irowakeId ("0" to "2"; any other text counts as 3) to the counters.
    void Hit_CountHit(const QString &irowakeId);
    // An occurrence of class "1", "2" or "3" that unification replaced moves to class 0; the total stays.
    void Hit_CountUnified(const QString &irowakeId);

    // --- particles (mdlHitParticles.cpp) ---
    // The 40 particles and separators, in the order they are tested; empty until Hit_LoadParticles (the
    // start window's loading), emptied again when the start window closes.
    QStringList gcolParticles;
    // Replaces gcolParticles with the list.
    void Hit_LoadParticles();
    // True when the scanned text at 1-based position begins with one of the particles, compared exactly
    // (no width or case folding). False beyond the text or before its start.
    bool Hit_IsParticleNext(int32_t position) const;

    // --- occurrence-row cells of the current match (mdlMakeListStr.cpp; helpers in mdlMakeListStr.h) ---
    // Each builder makes (col, row) the grid's current cell and fills it with one item per candidate entry
    // (Hit_CandidateEntries), so that the n-th items of the four cells of a row belong to one entry.
    // The translated word of candidate row: the other language's standard notation (for a Japanese term
    // English notation 1 or 2, chosen by its part of speech and whether a particle follows the term),
    // its markup form when HITWITHFONT is "TRUE" and it carries markup, "対訳なし" for a notation that
    // begins with NoYakugoMark ("*?!", in either width).
    QString Hit_YakugoText(int32_t row);
    // 候補選択: the notations the occurrence may be unified to. Class 0 leaves the cell's text untouched
    // and makes it an edit cell; otherwise an editable combo of "[label] notation" entries when there are
    // several (its text the bare notation of the first), else an edit cell holding the one notation.
    void Hit_SetCandCell(grid::GridModel &grid, int32_t col, int32_t row);
    // 訳語: the translated words of every entry, whatever the class; a combo as above when there are
    // several, else an edit cell whose text is the one bare word (or empty).
    void Hit_SetYakugoCell(grid::GridModel &grid, int32_t col, int32_t row);
    // 規格番号 and 標準表記番号: always an editable combo of the entries' plain 分野・出典 or
    // 標準表記番号 values, item 0 chosen (also for class 0).
    void Hit_SetSourceCell(grid::GridModel &grid, int32_t col, int32_t row);
    void Hit_SetStdNoCell(grid::GridModel &grid, int32_t col, int32_t row);

private:
    bool english() const;
    const QString &langFlag() const { return langFlag(english()); }  // Comm_LangFlag's "0" or "1"
    static const QString &langFlag(bool english);
    bool modeA() const;
    bool ignoresWordEnds() const;  // Ｂ方式 with HITMODEEBJ "1"
    char16_t at(int32_t p) const { return text_[p - 1].unicode(); }
    // The first unit of character p in half width, ASCII letters in lower case.
    char16_t narrowLower(int32_t p) const;
    bool isLetterOrDigit(int32_t p) const;  // a-z, 0-9 after narrowing and lower-casing; false outside
    bool isCrLf(int32_t p) const;
    // True when the text from p begins with ending, compared in lower case, without width conversion.
    bool followedBy(int32_t p, const QString &ending) const;
    // The key of the k characters from p: the text in half width, "～" kept.
    QStringView keyAt(int32_t p, int32_t k) const;
    void buildKey(int32_t p, int32_t k);  // keyAt into key_
    void callLineEndHook(int32_t position);
    void publish(int32_t p, int32_t length, int32_t gobiLength);
    // The first ending of the list that follows position p; its length, 0 for none.
    int32_t firstEndingAt(int32_t p, const QStringList &endings) const;
    bool matchAfterGrowth(int32_t p, int32_t e, int32_t w, int32_t initial);
    // Puts the candidate rows of key_ into the hit buffer (Hit_LoadCandidates, and for a sorted load the
    // sort of the language and the endings of row 1), from the run's cache after the term's first hit.
    // Null when the headword has no rows.
    const HitCachedTerm *loadCandidates(HitTermCache::Load load);
    // The format states of a rendered markup, rendered once a run.
    std::shared_ptr<const Api_CharFormats> markupFormats(const QString &markup);
    // What the classification reads of candidate row `row` (at least 1): from the term's cache while the
    // hit buffer holds the term's rows as the cache has them, else read from the hit buffer.
    const HitCachedTerm::ClassInputs &classInputs(int32_t row);
    HitCachedTerm::ClassInputs readClassInputs(int32_t row);
    HitCachedTerm::ClassInputs scratchInputs_;

    const MainConfig &config_;
    std::unique_ptr<frmHitBuff> buff_;
    LineEndHook lineEndHook_;
    int64_t lookUps_ = 0;

    QString text_;
    // The whole text in half width, converted once when it is set, and where each character's half-width
    // form begins in it (one entry more than the text has characters): the key of any span is a slice.
    std::vector<char16_t> narrowed_;
    std::vector<int32_t> narrowStart_;
    QString key_;               // the key being grown, kept to reuse its storage
    BtrHeadwordGrowth growth_;  // the growth's look-ups, over the dictionary's headword table

    HitTermCache terms_;
    const HitCachedTerm *currentTerm_ = nullptr;  // whose rows the hit buffer holds
    QHash<QString, std::shared_ptr<const Api_CharFormats>> markupFormats_;
};

// The stem of an English standard notation, so that the candidate cell can offer it with the ending
// found in the text: the first rule that applies, letters compared without case, the rest kept as is.
// Unchanged when the word has at most 2 characters or code is "6"; a final "y" goes unless a vowel
// precedes it; a final "f" goes for codes "1", "2", "3", "7", "8", "9", "0"; a final "ie" or "fe" goes;
// a final "e" goes. (The dictionary build cuts its stem records by a rule of its own; the two differ.)
QString Hit_EnglishStem(const QString &word, const QString &hinshi);
