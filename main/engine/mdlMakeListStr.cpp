// The occurrence-row cells of the current match: candidate notations, translated words, field/source
// labels and entry numbers, one item per candidate entry in every cell.
#include "main/engine/mdlMakeListStr.h"

#include "common/mdlSpr.h"
#include "main/config/config.h"
#include "main/engine/mdlComm.h"
#include "main/engine/mdlHit.h"
#include "platform/cp932/cp932.h"
#include "platform/cp932/width.h"

#include <QHash>

#include <algorithm>

namespace {

using C = CandidateColumn;

// The longest text a combo cell built for several entries may hold; cells holding one entry or
// none get no limit from this file.
constexpr int32_t kEditLength = 256;

// Only the ASCII space and the ideographic space U+3000 count as blanks; tabs and other whitespace
// are kept.
bool isBlank(QChar c) { return c == u' ' || c == u'　'; }

QString trimBlanks(QStringView text)
{
    // first moves forward and last moves back, each stopping at the other, so an all-blank text
    // gives an empty string.
    qsizetype first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.mid(first, last - first).toString();
}

// The value of the candidate cell whose caption is a picked column and a suffix ("英標２" + "書式見出し").
QString candAt(const frmHitBuff &buff, const QString &caption, int32_t row)
{
    // Built once, on the first call, from every candidate column's caption. A lookup then turns a
    // caption plus a suffix into a column without scanning the captions.
    static const QHash<QString, C> columns = [] {
        QHash<QString, C> byCaption;
        for (int c = 0; c < kCandidateColumns; ++c)
            byCaption.insert(candidateCaption(static_cast<C>(c)), static_cast<C>(c));
        return byCaption;
    }();
    const auto it = columns.constFind(caption);
    // A caption that names no column gives an empty value, not an error. So a missing format
    // column reads as neither "1" nor "0".
    return it == columns.cend() ? QString() : buff.cand(*it, row);
}

QString entryText(const frmHitBuff &buff, int32_t row, const QString &value)
{
    // Example: label "学術" has two wide characters, so it is padded with 11 blanks, and the entry
    // becomes "[学術" + 11 blanks + "] 研究". ListStr_BareText later takes back "研究".
    return u'[' + ListStr_PadLabel(buff.cand(C::Bunya, row)) + u"] "_qs + value;
}

bool fits(const QString &code, bool particleNext)
{
    // The code is compared as a whole string, so "12" or an empty code falls through to false.
    if (code == u"3" || code == u"8" || code == u"9" || code == u"0") return true;
    if (code == u"1" || code == u"2") return particleNext;
    if (code == u"4" || code == u"5" || code == u"6" || code == u"7") return !particleNext;
    return false;
}

bool isNarrow(QChar c)
{
    // Narrow means one code page 932 byte from 32 to 126. Half-width katakana are single bytes
    // above 126, so they count as wide here.
    const std::string bytes = cp932::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(&c), 1));
    return bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 32 &&
           static_cast<unsigned char>(bytes[0]) <= 126;
}

// An edit cell of the edit settings, its text the bare text of entries when there is one.
void makeEditCell(grid::GridModel &grid, int32_t col, int32_t row, const QStringList &entries, bool setEmpty)
{
    // The cell type is set first, so the text lands in an edit cell. With no entries and setEmpty
    // false, the cell keeps its earlier text.
    Spr_SetCellType(grid, col, row, SprTypeEdit);
    if (!entries.isEmpty())
        grid.setText(col, row, ListStr_BareText(entries.first()));
    else if (setEmpty)
        grid.setText(col, row, QString());
}

// An editable combo listing items, item 0 chosen; maxLength only when given (> 0).
void makeComboCell(grid::GridModel &grid, int32_t col, int32_t row, const QStringList &items, int32_t maxDrop,
                   int32_t maxLength)
{
    grid.setCellType(col, row, grid::CellType::Combo);
    grid.setComboEditable(col, row, true);
    if (maxLength > 0) grid.setMaxLength(col, row, maxLength);
    grid.setComboMaxDrop(col, row, maxDrop);
    grid.setComboItemList(col, row, items);
    // Set after the item list, so value "0" picks the first of these items.
    grid.setValue(col, row, u"0"_qs);
}

// The entry list of a cell: a combo of the entries when there are several, its text the first bare
// text; otherwise an edit cell.
void fillEntryCell(grid::GridModel &grid, int32_t col, int32_t row, const QStringList &entries, int32_t maxDrop,
                   bool setEmpty)
{
    // Each cell builder makes the cell current before changing its type.
    grid.setCurrentCell(col, row);
    if (entries.size() > 1) {
        makeComboCell(grid, col, row, entries, maxDrop, kEditLength);
        // Setting the text after the combo's value replaces the shown item 0, the full "[label]
        // value", with its bare value.
        grid.setText(col, row, ListStr_BareText(entries.first()));
    } else {
        makeEditCell(grid, col, row, entries, setEmpty);
    }
}

}  // namespace

std::vector<int32_t> Hit_CandidateEntries(const frmHitBuff &buff)
{
    std::vector<int32_t> rows;
    QString lastNo;
    // A glngCandRow below 1 is raised to 1, so row 0 is never read; with no rows the list is
    // empty. Only adjacent rows collapse: numbers 0000001, 0000001, 0000002, 0000001 give rows 1,
    // 3 and 4.
    for (int32_t row = std::max(buff.glngCandRow, 1); row <= buff.vaSpread1.maxRows(); ++row) {
        const QString no = buff.cand(C::StdNo, row);
        // rows.empty() makes the first row count even when its number is empty, which is lastNo's
        // starting value.
        if (rows.empty() || no != lastNo) {
            rows.push_back(row);
            lastNo = no;
        }
    }
    return rows;
}

QString Hit_StdColumn(const QString &je, const QString &kind)
{
    if (je == u"0") return candidateCaption(C::JaStd);
    return kind == u"2" || kind == u"5" ? candidateCaption(C::EnStd2) : candidateCaption(C::EnStd);
}

QString Hit_YakuColumn(const QString &je)
{
    return je == u"0" ? candidateCaption(C::EnStd) : candidateCaption(C::JaStd);
}

QString Hit_PickEnglishStd(const frmHitBuff &buff, int32_t row, bool particleNext)
{
    const bool first = fits(buff.cand(C::EnStdHinshi, row), particleNext);
    const bool second = fits(buff.cand(C::EnStd2Hinshi, row), particleNext);
    // Notation 1 wins when both fit or neither fits. Example: no particle follows, notation 1 has
    // code "1" and notation 2 has code "4"; first is false and second is true, so the result is
    // "英標２".
    return !first && second ? candidateCaption(C::EnStd2) : candidateCaption(C::EnStd);
}

QString ListStr_PadLabel(const QString &text)
{
    constexpr int kUnits = 10;
    if (text.isEmpty()) return QString(15, u' ');
    qsizetype taken = 0;
    int wide = 0;
    // A narrow character costs one unit and a wide one two; the loop stops before the character
    // that would pass 10 units. Six wide characters stop after five (5 + 5 = 10, then 6 + 6 = 12).
    while (taken < text.size() && (taken + 1) + wide <= kUnits) {
        if (!isNarrow(text[taken])) ++wide;
        ++taken;
    }
    const qsizetype n = 2 * taken;
    // Worked values: "学術" gives taken 2, n 4 and 11 blanks. "ABC" gives n 6, all narrow, so 11
    // blanks. Ten narrow letters give n 20, so no blanks.
    const qsizetype blanks = n >= 16 ? 0 : (wide == 0 ? 17 - n : 15 - n);
    return text.left(taken) + QString(blanks, u' ');
}

QString ListStr_BareText(const QString &entry)
{
    // The search starts at index 1, so a "] " at the very start is skipped. close + 2 skips past
    // the bracket and the space.
    const qsizetype close = entry.indexOf(u"] ", 1);
    return trimBlanks(close < 0 ? QStringView(entry) : QStringView(entry).mid(close + 2));
}

QString HitEngine::Hit_YakugoText(int32_t row)
{
    const frmHitBuff &buff = hitBuff();
    QString column = Hit_YakuColumn(buff.cand(C::JE, row));
    // Only an English translation chooses between 英標 and 英標２. The choice depends on whether a
    // particle follows the position just past the matched stem.
    if (column == candidateCaption(C::EnStd)) {
        const int32_t after = buff.start() + static_cast<int32_t>(buff.stem().size());
        column = Hit_PickEnglishStd(buff, row, Hit_IsParticleNext(after));
    }
    // With the font option "TRUE" and the column's format flag "1", the formatted headword is
    // shown instead of the plain notation.
    QString word = config_.gstrHitWithFont() == u"TRUE" && candAt(buff, column + u"書式"_qs, row) == u"1"
                       ? candAt(buff, column + u"書式見出し"_qs, row)
                       : candAt(buff, column, row);
    // The first three characters are compared after narrowing to half width, so a full-width form
    // of the mark matches too.
    const std::u16string head = cp932::narrow(QStringView(word).left(3).toString().toStdU16String());
    if (head == NoYakugoMark) word = u"対訳なし"_qs;
    return word;
}

void HitEngine::Hit_SetCandCell(grid::GridModel &grid, int32_t col, int32_t row)
{
    const frmHitBuff &buff = hitBuff();
    const bool withFont = config_.gstrHitWithFont() == u"TRUE";
    const bool classZero = buff.txtIrowakeId.Text == u"0";
    QStringList entries;
    // For class "0" the entry list stays empty. The cell becomes an edit cell that keeps its
    // earlier text, because setEmpty is false.
    if (!classZero) {
        for (int32_t i : Hit_CandidateEntries(buff)) {
            const QString je = buff.cand(C::JE, i);
            const QString s = Hit_StdColumn(je, buff.cand(C::Typ, i));
            const QString tagFlag = candAt(buff, s + u"書式"_qs, i);
            QString notation = Comm_ConvWidth(
                config_, withFont && tagFlag == u"1" ? candAt(buff, s + u"書式見出し"_qs, i) : candAt(buff, s, i));
            if (je == u"0") {
                // A Japanese entry gets the hit's ending only when the row's part of speech equals
                // that of its standard notation.
                if (buff.cand(C::Hinshi, i) == candAt(buff, s + u"品詞"_qs, i)) notation += buff.txtGobi.Text;
            } else if (!(withFont && tagFlag != u"0")) {
                const QString stem = Hit_EnglishStem(candAt(buff, s, i), candAt(buff, s + u"品詞"_qs, i));
                // The headword must equal the notation's stem, letter case ignored. The notation
                // then becomes that stem plus the hit's ending.
                if (buff.cand(C::Midashi, i).toLower() == stem.toLower()) notation = stem + buff.txtGobi.Text;
            }
            entries << entryText(buff, i, notation);
        }
    }
    fillEntryCell(grid, col, row, entries, buff.vaSpread1.maxRows(), false);
}

void HitEngine::Hit_SetYakugoCell(grid::GridModel &grid, int32_t col, int32_t row)
{
    const frmHitBuff &buff = hitBuff();
    QStringList entries;
    for (int32_t i : Hit_CandidateEntries(buff)) entries << entryText(buff, i, Hit_YakugoText(i));
    // setEmpty is true here, so with no entries the translated-word cell is cleared.
    fillEntryCell(grid, col, row, entries, buff.vaSpread1.maxRows(), true);
}

void HitEngine::Hit_SetSourceCell(grid::GridModel &grid, int32_t col, int32_t row)
{
    const frmHitBuff &buff = hitBuff();
    QStringList items;
    // The labels go in unpadded and in entry order, so one index addresses the same entry in every
    // cell.
    for (int32_t i : Hit_CandidateEntries(buff)) items << buff.cand(C::Bunya, i);
    grid.setCurrentCell(col, row);
    // This cell is always a combo, even with one entry or none. maxLength 0 sets no length limit.
    makeComboCell(grid, col, row, items, buff.vaSpread1.maxRows(), 0);
}

void HitEngine::Hit_SetStdNoCell(grid::GridModel &grid, int32_t col, int32_t row)
{
    const frmHitBuff &buff = hitBuff();
    QStringList items;
    // Entry numbers are taken in the same order as the other cells.
    for (int32_t i : Hit_CandidateEntries(buff)) items << buff.cand(C::StdNo, i);
    grid.setCurrentCell(col, row);
    makeComboCell(grid, col, row, items, buff.vaSpread1.maxRows(), 0);
}
