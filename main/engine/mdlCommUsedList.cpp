// The used-term list: built from the occurrence grid, applied back to it.
#include "main/engine/mdlCommUsedList.h"

#include "common/mdlSpr.h"
#include "main/engine/listRows.h"
#include "main/engine/qbColor.h"

#include <algorithm>

namespace {

using L = ListColumn;

const QString kAll = u"すべて"_qs;
const QString kWithCandidate = u"候補有"_qs;
const QString kWithout = u"候補無"_qs;

// A row counts as having a candidate by the displayed text of its 候補選択 cell alone.
QString candState(const grid::GridModel &grid, int32_t kouhoCol, int32_t row)
{
    return grid.text(kouhoCol, row).isEmpty() ? kWithout : kWithCandidate;
}

void drawInClassColour(const MainConfig &config, grid::GridModel &grid, int32_t col, int32_t row,
                       const QString &irowakeId)
{
    bool ok = false;
    const int k = irowakeId.toInt(&ok);
    // A class that is not a number, or that lies outside gintClrIrowake, leaves the colour
    // unchanged. For example, "4" with four colour entries is passed over.
    if (!ok || k < 0 || k >= static_cast<int>(config.gintClrIrowake().size())) return;
    // When QBColor yields no colour, the cell keeps its colour.
    if (const auto colour = QBColor(config.gintClrIrowake()[static_cast<std::size_t>(k)]))
        grid.setForeColor(col, row,
                          grid::Rgb{static_cast<uint8_t>(colour->red()), static_cast<uint8_t>(colour->green()),
                                    static_cast<uint8_t>(colour->blue())});
}

// Starts term row m from occurrence i.
void startTermRow(const MainConfig &config, UsedListWindow &w, const ListCols &o, const ListCols &t, int32_t i,
                  int32_t m, const QString &term, const QString &irowakeId)
{
    grid::GridModel &occ = w.vaSpread1, &terms = w.vaSpread2;
    terms.setValue(t[L::HitYougo], m, term);
    terms.setValue(t[L::HitKaisuu], m, u"1"_qs);
    // ID番号 records the occurrence row where the term's run starts; ﾋｯﾄ回数 starts at 1 and grows
    // while the following rows repeat the term.
    terms.setValue(t[L::IdNo], m, QString::number(i));
    Spr_SetCellType(terms, t[L::KikakuNo], m, SprTypeCombo);
    Spr_CopyCell(terms, t[L::KikakuNo], m, occ, o[L::KikakuNo], i);
    // 分野・出典 takes the text that the 規格番号 cell shows once its copy is made, so it must follow that
    // copy.
    terms.setValue(t[L::Bunya], m, terms.text(t[L::KikakuNo], m));
    Spr_SetCellType(terms, t[L::HyoukiNo], m, SprTypeCombo);
    Spr_CopyCell(terms, t[L::HyoukiNo], m, occ, o[L::HyoukiNo], i);

    const int32_t kouho = t[L::KouhoSentaku];
    const QString candidate = occ.text(o[L::KouhoSentaku], i);
    // 候補種別 joins the cell kind and the class. With class "2", an edit cell gives "12" and a combo
    // gives "22". The descending sort at the end puts "2x" rows first, then "1x", then "00".
    if (Spr_GetCellType(occ, o[L::KouhoSentaku], i) == SprTypeEdit) {
        Spr_SetCellType(terms, kouho, m, SprTypeEdit);
        terms.setText(kouho, m, candidate);
        terms.setValue(t[L::KouhoShubetu], m, u'1' + irowakeId);
    } else {
        Spr_SetCellType(terms, kouho, m, SprTypeCombo);
        Spr_CopyCell(terms, kouho, m, occ, o[L::KouhoSentaku], i);
        terms.setText(kouho, m, candidate);
        terms.setValue(t[L::KouhoShubetu], m, u'2' + irowakeId);
    }
    if (!candidate.isEmpty()) {
        terms.setValue(t[L::SagyouTaishou], m, occ.value(o[L::SagyouTaishou], i));
        drawInClassColour(config, terms, t[L::HitYougo], m, irowakeId);
    } else {
        // Without a candidate, "00" replaces the kind written above, and the two choice cells are
        // locked.
        terms.setValue(t[L::KouhoShubetu], m, u"00"_qs);
        terms.setLocked(kouho, m, true);
        terms.setLocked(t[L::SagyouTaishou], m, true);
    }
}

}  // namespace

void Comm_SortOccurrences(grid::GridModel &grid, DocWindow form)
{
    // ListCols finds the columns by caption.
    const ListCols c(grid);
    if (form == DocWindow::Text)
        Spr_Sort3Keys(grid, c[L::HitYougo], c[L::IrowakeId], c[L::KaishiIchi], SprSortAscending);
    else
        Spr_Sort4Keys(grid, c[L::HitYougo], c[L::IrowakeId], c[L::DanrakuNo], c[L::KaishiIchi], SprSortAscending);
}

QString Comm_CandState(grid::GridModel &grid, int32_t row)
{
    return candState(grid, Spr_FindCol(grid, ListCaption(L::KouhoSentaku)), row);
}

QString Comm_FilterChoice(const UsedListWindow &window)
{
    // When several options are set, 候補有 wins over 候補無, and 候補無 wins over すべて.
    if (window.optSelect[1]) return kWithCandidate;
    if (window.optSelect[2]) return kWithout;
    return kAll;
}

void Comm_BuildUsedList(const MainConfig &config, UsedListWindow &window)
{
    grid::GridModel &occ = window.vaSpread1, &terms = window.vaSpread2;
    const grid::RedrawOff quietOcc(occ), quietTerms(terms);
    // The term grid is emptied because it is always rebuilt whole.
    terms.setMaxRows(0);
    // The sort puts equal term and class pairs next to each other; the grouping below compares
    // each row with the previous one only.
    Comm_SortOccurrences(occ, window.form);
    const ListCols o(occ), t(terms);
    const QString filter = Comm_FilterChoice(window);
    QString previousTerm, previousClass;
    const int32_t rows = occ.maxRows();
    for (int32_t i = 1; i <= rows; ++i) {
        // Rows that the filter drops neither start nor extend a term, and their ﾋｯﾄ確認ID is left as
        // it was.
        if (filter != kAll && filter != candState(occ, o[L::KouhoSentaku], i)) continue;
        const QString term = occ.value(o[L::HitYougo], i);
        const QString irowakeId = occ.value(o[L::IrowakeId], i);
        // The first row taken always starts a term row, also when the filter passed over row 1: a
        // "same term" with no term row yet would count into the caption row.
        if (terms.maxRows() == 0 || term != previousTerm || irowakeId != previousClass) {
            const int32_t m = terms.maxRows() + 1;
            // When the grid cannot grow, the build stops; the later occurrences stay without a
            // term row.
            if (!terms.setMaxRows(m)) break;
            startTermRow(config, window, o, t, i, m, term, irowakeId);
        } else {
            const int32_t m = terms.maxRows();
            terms.setValue(t[L::HitKaisuu], m, QString::number(terms.value(t[L::HitKaisuu], m).toInt() + 1));
        }
        previousTerm = term;
        previousClass = irowakeId;
        // Each occurrence records the number of the term row it counts into, which at this point
        // is always the last row.
        occ.setValue(o[L::HitKakuninId], i, QString::number(terms.maxRows()));
    }
    Spr_Sort2Keys(terms, t[L::KouhoShubetu], t[L::KouhoSentaku], SprSortDescending);
}

void Comm_BuildUsedList(const MainConfig &config, UsedListWindow &window, UsedTermTally &tally)
{
    grid::GridModel &occ = window.vaSpread1, &terms = window.vaSpread2;
    const ListCols o(occ), t(terms);
    // The tally is used only for the すべて filter, because its counts include every occurrence.
    const auto order = Comm_FilterChoice(window) == kAll ? tally.occurrenceOrder(occ, o, window.form) : std::nullopt;
    if (!order || !occ.reorderRows(order->rows)) {
        // Forgetting the counts keeps stale counts from being used after the grid has been sorted
        // independently.
        tally.clear();
        Comm_BuildUsedList(config, window);
        return;
    }
    tally.reordered(*order);
    const grid::RedrawOff quietOcc(occ), quietTerms(terms);
    terms.setMaxRows(0);
    // first moves through the grouped occurrence rows. A term counted 3 times from row 1 covers
    // rows 1 to 3, and the next term starts at row 4.
    int32_t first = 1;
    for (const int32_t index : order->terms) {
        const UsedTermTally::Term &term = tally.terms()[static_cast<std::size_t>(index)];
        const int32_t m = terms.maxRows() + 1;
        if (!terms.setMaxRows(m)) break;
        startTermRow(config, window, o, t, first, m, term.hitYougo, term.irowakeId);
        if (term.count > 1) terms.setValue(t[L::HitKaisuu], m, QString::number(term.count));
        const QString termRow = QString::number(m);
        // Every occurrence of the group gets the term row's number, as the sorting build gives it
        // one row at a time.
        for (int32_t i = first; i < first + term.count; ++i) occ.setValue(o[L::HitKakuninId], i, termRow);
        first += term.count;
    }
    Spr_Sort2Keys(terms, t[L::KouhoShubetu], t[L::KouhoSentaku], SprSortDescending);
}

void Comm_ApplyUsedList(const MainConfig &config, grid::GridModel &occurrences, grid::GridModel &terms)
{
    if (terms.maxRows() == 0) return;
    const grid::RedrawOff quiet(occurrences);
    // Any document flag other than 表がない sorts in the Word order, so the rows line up with the ID番号
    // and ﾋｯﾄ回数 of the build.
    Comm_SortOccurrences(occurrences, config.gstrDocFlg() != u"表がない" ? DocWindow::Word : DocWindow::Text);
    const ListCols o(occurrences), t(terms);
    for (int32_t j = 1; j <= terms.maxRows(); ++j) {
        bool firstOk = false, countOk = false;
        const int32_t first = terms.value(t[L::IdNo], j).toInt(&firstOk);
        const int32_t count = terms.value(t[L::HitKaisuu], j).toInt(&countOk);
        // Term rows whose ID番号 or ﾋｯﾄ回数 is not a number are skipped.
        if (!firstOk || !countOk) continue;
        const QString target = terms.value(t[L::SagyouTaishou], j);
        // The sum is taken in 64 bits so that large counts cannot overflow, and it is clamped to
        // the grid. For example, first 9 and count 5 in a 10-row grid end at row 10.
        const int32_t last = std::min<int64_t>(int64_t{first} + count - 1, occurrences.maxRows());
        for (int32_t k = std::max(first, 1); k <= last; ++k) {
            // Only 作業対象 "1" carries the chosen notation and numbers over; any other value changes
            // just 作業対象 on the occurrences.
            if (target == u"1") {
                occurrences.setText(o[L::KouhoSentaku], k, terms.text(t[L::KouhoSentaku], j));
                occurrences.setText(o[L::KikakuNo], k, terms.text(t[L::KikakuNo], j));
                occurrences.setText(o[L::HyoukiNo], k, terms.text(t[L::HyoukiNo], j));
            }
            occurrences.setValue(o[L::SagyouTaishou], k, target);
        }
    }
}
