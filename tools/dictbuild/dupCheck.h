#pragma once
// The duplicate-headword check of a source: its converted text is built into a check dictionary whose
// entries carry their source line as number, the dictionary is walked in headword order, and every
// headword that stands in two or more cells of one language side becomes a row of the duplicate
// report (DupReportRow), with the source cells where it stands ("B3, D9"). The report is kept as a
// tab text beside the converted text; the build-list row gets the outcome.

#include "platform/grid/gridmodel.h"

#include <QString>

#include <cstdint>

class DicCreatePacing;

namespace dupreport {

inline const QString k見出し語 = QStringLiteral("見出し語");      // the headword as the dictionary stores it
inline const QString kJJ重複箇所 = QStringLiteral("JJ重複箇所");  // cells of the Japanese records
inline const QString kEE重複箇所 = QStringLiteral("EE重複箇所");  // cells of the English records

// The caption of the 重複ﾁｪｯｸ button of a row whose source has duplicates.
inline const QString kButtonCaption = QStringLiteral("重複有り");
inline const QString kRowMessage = QStringLiteral("辞書重複ﾁｪｯｸｴﾗｰ。");

}  // namespace dupreport

// Gives the grid the three columns of the duplicate report and no rows.
void DupReport_SetUp(grid::GridModel &report);

// The source cell of a record: the sheet column of its notation kind (Japanese: B standard notation,
// D synonyms; English: E standard notation 1, G standard notation 2, I synonyms) and its entry number
// as a whole number, "B12".
QString Api_LocationCode(const QString &je, const QString &no, const QString &typ);

// Fills the report grid (set up by DupReport_SetUp) from the check dictionary and saves its rows as
// tab text at reportPath. A group is a run of records with exactly the same headword in key-0 order;
// only standard notations, synonyms and English standard notation 2 count, stem records never. Returns
// the number of report rows, or -1 when the dictionary cannot be opened, read to its end or closed, or
// the report cannot be written; an older report file then stays as it was.
int32_t Api_FindDuplicates(grid::GridModel &report, const QString &dictionary, const QString &reportPath);

// The report of a converted text: the text's path less its last four characters, then ".tb2".
QString DupReportPath(const QString &textPath);
// The check dictionary of a row: the work folder (ending in "/") and the file name of its dictionary.
QString CheckDicPath(const QString &workFolder, const QString &dictionary);

enum class DupOutcome {
    Clean,       // 重複ﾁｪｯｸ "OK", 作業対象 "1"
    Duplicates,  // the 重複有り button, 作業対象 "0", the row message
    Failed       // 重複ﾁｪｯｸ "ｴﾗｰ", 作業対象 "0", the row message
};

// Checks the converted text at textPath for the build-list row: deletes an older check dictionary,
// builds the text into checkDic numbered by source line (pacing: the caller's, whose counter does not
// step while a check runs), lets events run once, writes the report and the row's cells. A 重複ﾁｪｯｸ
// button left by an earlier check becomes an edit cell again unless duplicates are found; a clean row
// keeps its ｴﾗｰﾒｯｾｰｼﾞ, and a row with duplicates keeps the 重複ﾁｪｯｸ value its caller put there. A failed
// check's message is followed by the build's messages about the source's lines.
DupOutcome CheckDupRow(grid::GridModel &list, int32_t row, const QString &textPath, const QString &checkDic,
                       DicCreatePacing *pacing);
