#pragma once
// The search of DictAdmin's and kd4's search windows: the dictionary check, the listing question, the
// two position blocks (one walks the search, the other reads each entry's Japanese standard record
// for its field/source), the rows, and the closing messages.

#include "common/mdlBtr.h"
#include "platform/grid/gridmodel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace host {
class Prompter;
}

// The grid columns a search fills, found by caption.
struct SearchColumns {
    int32_t midashi = 0;  // 見出し語
    int32_t bunya = 0;    // 分野・出典 (kd4: 規格番号-用語番号)
    int32_t no = 0;       // 標準表記番号
};

struct SearchRow {
    QString midashi, bunya, no;
};

// All standard notations of the language (listAll), or the records whose headword begins with the
// narrowed text, in key order, from two blocks open on one dictionary. Each row's field/source is the
// Bunya of its entry's Japanese standard record, empty when the entry has none. The reading stops at
// the first status that is not 0; the rows read so far are kept.
std::vector<SearchRow> Search_ReadRows(PosBlock &search, PosBlock &lookUp, const QString &text, const QString &langFlag,
                                       bool listAll);

// Replaces the grid's rows by the rows, appended in one batch with drawing off.
void Search_ShowRows(grid::GridModel &grid, const SearchColumns &columns, const std::vector<SearchRow> &rows);

enum class SearchEnd {
    NoDictionary,  // blank or missing dictionary: told, nothing opened
    Declined,      // the listing question was not answered Yes
    OpenFailed,    // told; the grid keeps its rows
    CloseFailed,   // told; the rows stay
    Done
};

// The whole search of the 検索 button. text: the search text, trimmed in place. started: called once
// the checks and the question have passed, before the dictionary is opened (kd4 shows its label).
SearchEnd Search_Run(host::Prompter &prompter, grid::GridModel &grid, const SearchColumns &columns,
                     const QString &dicPath, QString &text, const QString &langFlag,
                     const std::function<void()> &started = {});
