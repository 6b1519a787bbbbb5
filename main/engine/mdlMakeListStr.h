#pragma once
// mdlMakeListStr: the pieces from which the occurrence-row cells of a match are made (the builders
// themselves are HitEngine members, mdlHit.h, since they read the current match).
//
// A candidate entry is one row of the candidate grid standing for one dictionary entry; an entry text is
// "[" + ListStr_PadLabel(its 分野・出典) + "] " + a notation or translated word. The cells of one
// occurrence list the entries in the same order, one item each, so that an index chosen in one cell
// addresses the same entry in the others.

#include <QString>

#include <cstdint>
#include <vector>

class frmHitBuff;

// The translated word stored for a term the dictionary cannot translate: a notation that begins with
// these three characters (in half width after conversion) shows as "対訳なし".
inline constexpr char16_t NoYakugoMark[] = u"*?!";

// The candidate rows that stand for the entries of the current match: the rows from glngCandRow to the
// last, each taken when its 標準表記番号 differs from the row taken last (the first always). After the
// unsorted fallback load of an English hit an entry can come back when another lies between its rows.
std::vector<int32_t> Hit_CandidateEntries(const frmHitBuff &buff);

// The candidate caption of the same-language standard notation of a row: "日標" for language flag "0",
// else "英標２" for kinds "2" and "5" and "英標" for any other kind.
QString Hit_StdColumn(const QString &je, const QString &kind);
// The candidate caption of the other language's standard notation: "英標" for flag "0", else "日標".
QString Hit_YakuColumn(const QString &je);

// "英標２" when English notation 1 of candidate row does not fit and notation 2 does, else "英標". A
// part of speech fits by its code: "3", "8", "9", "0" always; "1", "2" when a particle follows;
// "4" to "7" when none follows; any other code (an empty one too) never.
QString Hit_PickEnglishStd(const frmHitBuff &buff, int32_t row, bool particleNext);

// The label of an entry in a fixed width: at most 10 narrow or 5 wide characters of text (narrow: code
// page 932 codes 32 to 126), then blanks up to 17 units when all taken characters are narrow or 15 when
// any is wide, two units per character taken; 15 blanks for an empty text.
QString ListStr_PadLabel(const QString &text);

// The bare text of an entry: everything after the first "] " that follows its first character, blanks
// (space, ideographic space) trimmed at both ends; the whole entry trimmed when it has no such "] ".
QString ListStr_BareText(const QString &entry);
