/*
 * Runs a dictionary search into a grid. Search_Run checks the path and trims the text; when the
 * text is empty, it asks before listing every standard notation. It then opens the dictionary in
 * two position blocks, reads the rows with Search_ReadRows, shows them with Search_ShowRows and
 * closes both blocks. Each failure is reported in a message box and ends the run with its own
 * SearchEnd. One block walks the search, and the other does each row's look-up so the walk's
 * position is left where it was.
 */
#include "tools/dictadmin/dicSearch.h"

#include "platform/host/prompter.h"

#include <QFileInfo>

namespace {

constexpr char16_t kTitle[] = u"メッセージ";

// A message with only an OK button; the icon is Error unless another is given.
void tell(host::Prompter &prompter, const QString &text, host::Icon icon = host::Icon::Error)
{
    prompter.ask({text, QString::fromUtf16(kTitle), icon, host::Buttons::Ok});
}

// The fields a row takes from the record found; the look-ups add those of their range check.
constexpr DicFieldMask kRowFields = DicFieldMidashi | DicFieldNo | DicFieldJE | DicFieldTyp | DicFieldBunya;

}  // namespace

std::vector<SearchRow> Search_ReadRows(PosBlock &search, PosBlock &lookUp, const QString &text, const QString &langFlag,
                                       bool listAll)
{
    std::vector<SearchRow> rows;
    DicFields fields, standard;
    int16_t length = 0;
    const QString standardKind = u"0"_qs;
    // With listAll, this walks the records of langFlag whose Typ is "0"; otherwise it walks the
    // matches of the text's prefix, with tildes kept. Status 0 means a record was read. Any other
    // status ends the loop, whether it marks the end or an error, and the rows read so far are
    // returned.
    int16_t status = listAll ? Btr_FindByTyp(search, fields, length, langFlag, standardKind, kRowFields)
                             : Btr_FindByPrefix(search, fields, length, text, langFlag, kRowFields, BtrTilde::Kept);
    while (status == 0) {
        SearchRow row{fields.Midashi, fields.Bunya, fields.No};
        // A row that is not a Japanese standard record takes Bunya from the Japanese standard
        // record with the same No. For example, entry 0000001's English "word" shows the Bunya of
        // its Japanese record. When that record is missing, the Bunya is empty.
        if (fields.JE != u"0" || fields.Typ != u"0") {
            // An entry without a Japanese standard record gets no field/source of another entry.
            int16_t lookUpLength = 0;
            const int16_t found =
                Btr_FindByNoTyp(lookUp, standard, lookUpLength, u"0"_qs, fields.No, standardKind, DicFieldBunya);
            row.bunya = found == 0 ? standard.Bunya : QString();
        }
        rows.push_back(std::move(row));
        status = listAll ? Btr_FindByTypNext(search, fields, length, langFlag, standardKind, kRowFields)
                         : Btr_FindByPrefixNext(search, fields, length, text, langFlag, kRowFields, BtrTilde::Kept);
    }
    return rows;
}

void Search_ShowRows(grid::GridModel &grid, const SearchColumns &columns, const std::vector<SearchRow> &rows)
{
    // Redraw is off while filling and is then set back to its earlier setting. setMaxRows(0) first
    // drops the old rows.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setMaxRows(0);
    grid.setMaxRows(static_cast<int32_t>(rows.size()));
    int32_t r = 0;
    for (const SearchRow &row : rows) {
        // Grid rows start at 1.
        ++r;
        grid.setValue(columns.midashi, r, row.midashi);
        grid.setValue(columns.no, r, row.no);
        grid.setValue(columns.bunya, r, row.bunya);
    }
    grid.setRedraw(redraw);
}

SearchEnd Search_Run(host::Prompter &prompter, grid::GridModel &grid, const SearchColumns &columns,
                     const QString &dicPath, QString &text, const QString &langFlag,
                     const std::function<void()> &started)
{
    // A blank path or one that is not a regular file stops the run before anything is opened.
    if (dicPath.trimmed().isEmpty() || !QFileInfo(dicPath).isFile()) {
        tell(prompter, u"正しい辞書を選択してください。"_qs);
        return SearchEnd::NoDictionary;
    }
    // The trimmed text is written back to the caller's string.
    text = text.trimmed();
    const bool listAll = text.isEmpty();
    if (listAll) {
        const host::Answer answer =
            prompter.ask({u"全件の標準表記を表示します。表示完了までに時間がかかりますがよろしいですか？"_qs,
                          QString::fromUtf16(kTitle), host::Icon::Question, host::Buttons::YesNo});
        if (answer != host::Answer::Yes) return SearchEnd::Declined;
    }
    // started runs only after the checks and the confirmation have passed, before the dictionary
    // is opened.
    if (started) started();

    PosBlock search, lookUp;
    if (Btr_Open(dicPath, search) != 0) {
        tell(prompter, u"辞書DBを開けませんでした。"_qs);
        return SearchEnd::OpenFailed;
    }
    if (Btr_Open(dicPath, lookUp) != 0) {
        // The first block is closed when the second open fails, so no handle stays open.
        Btr_Close(search);
        tell(prompter, u"辞書DBを開けませんでした。"_qs);
        return SearchEnd::OpenFailed;
    }
    // The grid is emptied before the read, which may take long.
    grid.setMaxRows(0);
    Search_ShowRows(grid, columns, Search_ReadRows(search, lookUp, text, langFlag, listAll));

    // Both blocks are closed whatever the first close answered, so that no handle stays open.
    const int16_t first = Btr_Close(search);
    const int16_t second = Btr_Close(lookUp);
    // Done is returned only when both closes answered 0.
    if (first != 0 || second != 0) {
        tell(prompter, u"辞書DBを閉じられませんでした。"_qs);
        return SearchEnd::CloseFailed;
    }
    return SearchEnd::Done;
}
