#pragma once
// The titles of the standards that a standards glossary cites in Bunya ("C9335-2-201-3": standard
// number, then term number).

#include <string>
#include <string_view>

// The title of the first table row whose standard number begins Bunya and is not continued there by a
// further digit (so "B3700-12-3" does not take the title of B3700-1); empty when no row matches.
// Bytes are compared as they stand: no case or width folding. Bunya and the title are Shift-JIS.
std::string Res_FindStdTitle(std::string_view bunya);

// The table in order, for tests: standard number and title of row index (0-based), Shift-JIS.
struct StdTitleRow {
    std::string key;
    std::string title;
};
const StdTitleRow *StdTitleTable(std::size_t &rowCount);
