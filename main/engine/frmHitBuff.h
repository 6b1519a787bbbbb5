#pragma once
// The hit buffer frmHitBuff (検索エンジン専用バッファー): where the engine publishes the current match
// (HitMatch) and the dictionary records of its headword (CandidateRow rows), for the classifier, the
// cell builders and the marking and translated-word operations of both document windows to read. It is
// a plain object that is never shown; its fields keep the names of the controls they stand for.

#include "lib/dictdb/dllqv5.h"
#include "platform/grid/gridmodel.h"
#include "platform/richtext/richtextbox.h"

#include <QString>

#include <array>
#include <cstdint>

// A text field of the buffer: its text and its tag.
struct HitTextBox {
    QString Text;
    QString Tag;
};

// The current match.
struct HitMatch {
    // Text: the matched text exactly as the scanned text has it, word ending included.
    // Tag: its 1-based start position in the scanned text, as decimal digits.
    HitTextBox txtMidashi;
    // Text: the word ending as written in the text (the last characters of the surface); "" for none.
    HitTextBox txtGobi;
    // Text: the IrowakeId of the hit, one digit "0" to "3", written by the classifier.
    HitTextBox txtIrowakeId;
    // The hit's span as written in the document, copied there before classification.
    richtext::RichTextBox rtbOrgRTF;
    // Scratch box in which a notation, a replacement or an inserted word is rendered before use.
    richtext::RichTextBox rtbNewRTF;

    // The start position of txtMidashi.Tag as a number (0 when the tag holds none).
    int32_t start() const { return txtMidashi.Tag.toInt(); }
    // The surface without its ending.
    QString stem() const { return txtMidashi.Text.left(txtMidashi.Text.size() - txtGobi.Text.size()); }
};

// The 21 columns of a candidate row (one dictionary record of the matched headword and the three
// standard notations of its entry), in grid order. Readers find them by caption.
enum class CandidateColumn {
    Midashi,       // 見出し語: the matched record's headword without markup
    JE,            // 日英: "0" Japanese, "1" English
    StdNo,         // 標準表記番号: the entry number, seven digits
    Typ,           // 表記種別: notation kind "0" to "5"
    Hinshi,        // 品詞
    TagFlg,        // 書式種別: "1" when the notation carries markup
    TagMidashi,    // 書式付き見出し語
    JaStd,         // 日標: Japanese standard notation of the entry
    JaStdHinshi,   // 日標品詞
    JaStdTagFlg,   // 日標書式
    JaStdTag,      // 日標書式見出し
    EnStd,         // 英標: English standard notation 1
    EnStdHinshi,   // 英標品詞
    EnStdTagFlg,   // 英標書式
    EnStdTag,      // 英標書式見出し
    EnStd2,        // 英標２: English standard notation 2
    EnStd2Hinshi,  // 英標２品詞
    EnStd2TagFlg,  // 英標２書式
    EnStd2Tag,     // 英標２書式見出し
    Bunya,         // 分野・出典: from the entry's Japanese standard record, also for English hits
    Priority,      // 優先順位: Hit_KindSortKey of 表記種別
};
inline constexpr int kCandidateColumns = 21;

// The caption of a candidate column in row 0.
QString candidateCaption(CandidateColumn column);

class frmHitBuff : public HitMatch {
public:
    frmHitBuff();
    frmHitBuff(const frmHitBuff &) = delete;
    frmHitBuff &operator=(const frmHitBuff &) = delete;

    // The candidate rows of the matched headword, the captions above in row 0.
    grid::GridModel vaSpread1;
    // The 1-based row of vaSpread1 that stands for the current hit: 1 after every successful load,
    // changed by Hit_PickCandRow for an English hit without ending.
    int32_t glngCandRow = 0;

    // The grid column that carries the caption of column (looked up by caption once, when the buffer
    // is made: the grid's columns never move).
    int32_t col(CandidateColumn column) const { return cols_[static_cast<int>(column)]; }
    // The value of a candidate cell ("" outside the grid).
    QString cand(CandidateColumn column, int32_t row) const { return vaSpread1.value(col(column), row); }

private:
    std::array<int32_t, kCandidateColumns> cols_{};
};

// Replaces the candidate rows of buff with every record of headword (key 5: language flag je and the
// whole headword, letter case ignored), in the order the key returns them, each completed with the
// Japanese standard, English standard 1 and English standard 2 records of its entry (looked up after
// the whole headword has been read, since those look-ups move the position of pos). A dictionary
// error ends the records with those read so far; a missing standard record leaves its columns empty.
// True when at least one row was loaded.
//   headword: the key text as the matcher built it (narrowed, "～" kept).
bool Hit_LoadCandidates(frmHitBuff &buff, PosBlock &pos, const QString &headword, const QString &je);

// The priority of a notation kind: "1" gives "2", "2" gives "1", any other text itself. Sorting by it
// ranks kinds 0, 2, 1, 3, 4, 5: an English standard notation 2 before a synonym.
QString Hit_KindSortKey(const QString &kind);

// The candidate row of an English hit. gobiLength: the length of the matched ending, 0 or less for none.
// With no rows: 0. With an ending: 1 (glngCandRow stays). Otherwise the first row whose 表記種別 is
// "0", "1" or "2" (a whole notation, not a stem), stored in glngCandRow; 0 when no row is one.
int32_t Hit_PickCandRow(frmHitBuff &buff, int32_t gobiLength);
