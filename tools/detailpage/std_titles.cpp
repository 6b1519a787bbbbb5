/*
 * Maps a Bunya text to the title of the standard it cites. The table is built on first use from
 * UTF-8 source rows. A key takes its quoted title when one is listed; otherwise a key starting
 * with "JIS " loses that prefix, and any other key is its own title. Both key and title are
 * converted to Shift-JIS. Res_FindStdTitle scans the rows in order and returns the first key that
 * begins Bunya and is not followed by a further digit.
 */
#include "tools/detailpage/std_titles.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cp932/cp932.h"
#include "tools/detailpage/std_titles_data.h"

namespace {

std::vector<StdTitleRow> buildTable()
{
    std::unordered_map<std::string_view, std::string_view> quoted;
    for (std::size_t i = 0; i < stdtitles::kQuotedTitleCount; ++i)
        quoted.emplace(stdtitles::kQuotedTitles[i].key, stdtitles::kQuotedTitles[i].title);

    constexpr std::string_view kJisPrefix = "JIS ";
    std::vector<StdTitleRow> rows;
    rows.reserve(stdtitles::kStdKeyCount);
    for (std::size_t i = 0; i < stdtitles::kStdKeyCount; ++i) {
        const std::string_view key = stdtitles::kStdKeys[i];
        std::string_view title = key;
        // A key without a quoted title such as "JIS A0201" would get the title "A0201".
        if (const auto it = quoted.find(key); it != quoted.end())
            title = it->second;
        else if (key.starts_with(kJisPrefix))
            title = key.substr(kJisPrefix.size());
        rows.push_back({cp932::fromUtf8(key), cp932::fromUtf8(title)});
    }
    return rows;
}

const std::vector<StdTitleRow> &table()
{
    // A function-local static, so the table is built once on first use and shared by both public
    // functions.
    static const std::vector<StdTitleRow> rows = buildTable();
    return rows;
}

// A digit, half- or full-width, right after the matched number means Bunya cites a longer number.
bool continuesNumber(std::string_view rest)
{
    if (rest.empty()) return false;
    const auto b0 = static_cast<unsigned char>(rest[0]);
    if (b0 >= '0' && b0 <= '9') return true;
    if (rest.size() < 2) return false;
    const auto b1 = static_cast<unsigned char>(rest[1]);
    // In Shift-JIS, 0x82 followed by 0x4F to 0x58 are the full-width digits ０ to ９.
    return b0 == 0x82 && b1 >= 0x4F && b1 <= 0x58;
}

}  // namespace

std::string Res_FindStdTitle(std::string_view bunya)
{
    for (const StdTitleRow &row : table()) {
        // The first match wins, so row order matters. Because of the digit check, "B3700-12-3"
        // does not match the key "B3700-1": the next byte is '2'.
        if (bunya.starts_with(row.key) && !continuesNumber(bunya.substr(row.key.size()))) return row.title;
    }
    return {};
}

const StdTitleRow *StdTitleTable(std::size_t &rowCount)
{
    // Both values come from the same static table, so the pointer stays valid for the rest of the
    // run.
    rowCount = table().size();
    return table().data();
}
