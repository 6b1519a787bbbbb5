#pragma once
// What DictAdmin's windows share while the search window is loaded: the code tables of the record's
// code fields, the sort order of the next header click (shared by the search window and the entry
// list), and the program and detail-page generator paths.

#include "common/mdlApi.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

struct AdminShared {
    QString gstrInstDir;        // the program folder, ending in "/"
    QString gstrResultExe;      // gstrInstDir & "Kd4Result.exe"
    int16_t gintSortOrder = 0;  // 1 ascending, 2 descending; 0 before the first header click

    std::unique_ptr<CodeTable> gdicJE;
    std::array<std::unique_ptr<CodeTable>, 2> gdicTyp;     // 0 Japanese records, 1 English records
    std::array<std::unique_ptr<CodeTable>, 2> gdicHinshi;  // likewise
    std::unique_ptr<CodeTable> gdicHideFlg;
    std::unique_ptr<CodeTable> gdicTagMidashiFlg;

    // Sets both paths from the program folder (with or without its closing "/").
    void setInstDir(const QString &folder);
    // Builds the seven tables: language, kinds J and E, parts of speech J and E, display and format flag.
    void buildTables();
    // Releases them in the same order.
    void releaseTables();
    // The order of the next header click: 2 after 1, else 1.
    int16_t flipSortOrder();
};

// The label of a code in a table that may be unset (then ""); a missing code enters the table.
QString labelOf(CodeTable *table, const QString &code);
