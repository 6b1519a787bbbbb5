// The occurrence list of one term: its layout, its filling from the document window's lists, the
// candidate choice and the place of a row in the document.
#include "main/dialogs/usedListRun.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/qbColor.h"

using namespace Qt::StringLiterals;

namespace {

using L = ListColumn;

constexpr int kRed = 12;  // palette index of the occurrence's own text

// Narrows each channel to a byte; QColor's int channels lie in 0 to 255, so nothing is lost.
grid::Rgb rgbOf(const QColor &colour)
{
    return {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
            static_cast<uint8_t>(colour.blue())};
}

// Both the ASCII space and the ideographic space U+3000 count as blanks.
bool isBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.mid(first, last - first);
}

// Appends row r of the list as a copy of occurrence i.
void copyOccurrence(grid::GridModel &list, const ListCols &u, int32_t r, grid::GridModel &occ, const ListCols &o,
                    int32_t i)
{
    // The four plain columns are copied as values; each combo column is made a combo before
    // Spr_CopyCell copies the occurrence's cell into it.
    for (const L column : {L::SagyouTaishou, L::Mae, L::HitYougo, L::Ato})
        list.setValue(u[column], r, occ.value(o[column], i));

    Spr_SetCellType(list, u[L::KikakuNo], r, SprTypeCombo);
    Spr_CopyCell(list, u[L::KikakuNo], r, occ, o[L::KikakuNo], i);
    // 分野・出典 is not taken from the occurrence but set to the text 規格番号 now shows.
    list.setText(u[L::Bunya], r, list.text(u[L::KikakuNo], r));
    Spr_SetCellType(list, u[L::HyoukiNo], r, SprTypeCombo);
    Spr_CopyCell(list, u[L::HyoukiNo], r, occ, o[L::HyoukiNo], i);

    // The occurrence's own cell type decides the copy: an edit cell passes only its text, anything
    // else is copied whole as a combo.
    const QString candidate = occ.text(o[L::KouhoSentaku], i);
    if (Spr_GetCellType(occ, o[L::KouhoSentaku], i) == SprTypeEdit) {
        Spr_SetCellType(list, u[L::KouhoSentaku], r, SprTypeEdit);
        list.setText(u[L::KouhoSentaku], r, candidate);
    } else {
        Spr_SetCellType(list, u[L::KouhoSentaku], r, SprTypeCombo);
        Spr_CopyCell(list, u[L::KouhoSentaku], r, occ, o[L::KouhoSentaku], i);
    }

    list.setValue(u[L::KaishiIchi], r, occ.value(o[L::KaishiIchi], i));
    list.setValue(u[L::YougoNagasa], r, occ.value(o[L::YougoNagasa], i));
    if (u[L::DanrakuNo] > 0) list.setValue(u[L::DanrakuNo], r, occ.value(o[L::DanrakuNo], i));
    // When QBColor gives no colour for the index, ﾋｯﾄ用語 keeps the list's default colour.
    if (const auto red = QBColor(kRed)) list.setForeColor(u[L::HitYougo], r, rgbOf(*red));
    // Without candidate text the user cannot pick a candidate or tick the row.
    if (candidate.isEmpty()) {
        list.setLocked(u[L::KouhoSentaku], r, true);
        list.setLocked(u[L::SagyouTaishou], r, true);
    }
}

}  // namespace

void UsedList_SetUp(grid::GridModel &list, DocWindow window)
{
    UsedPlaceRow_SetUp(list, window);
    // Built only after the layout, so it finds the columns UsedPlaceRow_SetUp has just made.
    const ListCols u(list);
    // The text around the occurrence and the occurrence itself are shown, never edited.
    for (const L column : {L::Mae, L::HitYougo, L::Ato}) {
        // The current format is read and changed, so its other settings stay.
        grid::CellFormat format = list.columnFormat(u[column]);
        format.type = grid::CellType::Static;
        format.locked = true;
        list.setColumnFormat(u[column], format);
    }
}

void UsedList_Fill(grid::GridModel &list, UsedListDocument &document)
{
    // Redraw stays off while quiet lives; setMaxRows(0) drops the previous term's rows.
    grid::RedrawOff quiet(list);
    list.setMaxRows(0);

    grid::GridModel &occ = document.occurrenceList();
    grid::GridModel &terms = document.termList();
    const DocWindow kind = document.window();
    // Sorted before ID番号 is read, since ID番号 names a row of the occurrence list in this order.
    Comm_SortOccurrences(occ, kind);

    const ListCols u(list), o(occ), t(terms);
    const int32_t termRow = terms.currentRow();
    // A current row outside 1 to maxRows leaves the list empty.
    if (termRow < 1 || termRow > terms.maxRows()) return;
    const int32_t first = terms.value(t[L::IdNo], termRow).toInt();
    const int32_t count = terms.value(t[L::HitKaisuu], termRow).toInt();
    // ID番号 must name an occurrence row and ﾋｯﾄ回数 be at least 1, else the list stays empty.
    if (first < 1 || first > occ.maxRows() || count < 1) return;

    // The term row counts only the occurrences its filter showed when it was built, so the group is
    // taken by its own text and class, and only its rows of the shown kind.
    const QString term = occ.value(o[L::HitYougo], first);
    const QString irowakeId = occ.value(o[L::IrowakeId], first);
    UsedListWindow window{occ, terms, kind, document.optSelect()};
    const QString filter = Comm_FilterChoice(window);
    int32_t taken = 0;
    // Ends at the list's end, after count rows, or at the first row of another text or class; rows
    // the filter rejects are passed over without ending the group. Example: first 5, count 2, rows
    // 5 to 8 of the term, row 6 rejected: rows 5 and 7 are copied, row 8 is not reached.
    for (int32_t i = first; i <= occ.maxRows() && taken < count; ++i) {
        if (occ.value(o[L::HitYougo], i) != term || occ.value(o[L::IrowakeId], i) != irowakeId) break;
        // すべて takes every row; any other filter keeps only rows whose Comm_CandState equals it.
        if (filter != u"すべて"_s && Comm_CandState(occ, i) != filter) continue;
        // Each row is appended, so the list keeps the sorted occurrence order.
        const int32_t r = list.maxRows() + 1;
        list.setMaxRows(r);
        copyOccurrence(list, u, r, occ, o, i);
        ++taken;
    }
}

void UsedList_ChooseCand(grid::GridModel &list, int32_t col, int32_t row, int index)
{
    const ListCols u(list);
    if (col != u[L::KouhoSentaku] || !list.isCell(col, row)) return;
    // The three parallel combos take the same item; a negative index becomes 0, so -1 picks item
    // 0.
    const QString k = QString::number(index > 0 ? index : 0);
    Spr_SetValue(list, u[L::KikakuNo], row, k);
    Spr_SetText(list, u[L::Bunya], row, Spr_GetText(list, u[L::KikakuNo], row));
    Spr_SetValue(list, u[L::HyoukiNo], row, k);

    const QString text = Spr_GetText(list, col, row);
    // Keeps what follows the first "]", trimmed: "[2] 語" gives "語"; with no "]" the whole text is
    // only trimmed.
    const qsizetype bracket = text.indexOf(u']');
    Spr_SetText(list, col, row, trimBlanks(bracket < 0 ? text : text.mid(bracket + 1)));
}

bool UsedList_ShowPlace(grid::GridModel &list, UsedListDocument &document, int32_t col, int32_t row, QString *entryNo)
{
    const ListCols u(list);
    // A column below 1 is refused first, so a list whose button column was not found, at 0 or
    // below, cannot match it.
    if (col < 1 || (col != u[L::Shiyou] && col != u[L::KaisetuHyouji]) || !list.isCell(col, row)) return false;
    // The text window's list has no 段落番号 column, so its places use paragraph 0.
    const int32_t paragraph = u[L::DanrakuNo] > 0 ? list.value(u[L::DanrakuNo], row).toInt() : 0;
    document.showPlace(paragraph, list.value(u[L::KaishiIchi], row).toInt(),
                       list.value(u[L::YougoNagasa], row).toInt());
    // entryNo may be null; only 解説表示 fills it.
    if (col == u[L::KaisetuHyouji] && entryNo) *entryNo = Spr_GetText(list, u[L::HyoukiNo], row);
    return true;
}
