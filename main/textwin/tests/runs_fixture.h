#pragma once
// Fixtures of the unification and translated-word tests: the split tests' program and window stand-in
// over a dictionary with variant notations, the term check that comes before a unification, and
// readers of the rows a run leaves.

#include "main/textwin/tests/split_fixture.h"

#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlCommUsedList.h"

#include <map>

namespace runs_test {

using namespace split_test;
using L = ListColumn;

// 電圧, 電流, 抵抗 with its variant レジスタンス, コンピュータ with its variant コンピューター.
inline const Dictionary &terms()
{
    static const Dictionary dictionary({
        Entry(u"電圧"_s, u"voltage"_s).field(u"電気"_s),
        Entry(u"電流"_s, u"current"_s).field(u"電気"_s),
        Entry(u"抵抗"_s, u"resistance"_s).jaSynonyms(u"レジスタンス\\"_s),
        Entry(u"コンピュータ"_s, u"computer"_s).jaSynonyms(u"コンピューター\\"_s),
    });
    return dictionary;
}

struct RunFixture : SplitFixture {
    // devStrLen: the split size (the runs over parts cut the document by it).
    explicit RunFixture(int devStrLen = 6000) : SplitFixture(devStrLen)
    {
        config.setDicName(terms().path());
        window.label = config.gstrDicName();
        // Full width: the katakana of the texts are full width, so the variants match exactly (class 2)
        // and their notations are offered in full width.
        config.setZenHan(u"全角"_s);
    }

    // An unsplit term check of the box, as the text window makes it.
    void check()
    {
        IrowakeWindow quiet;
        const IrowakeResult result =
            Irowake_CheckDocument(engine, config.gstrDicName(), box, vaSpread1, vaSpread2, quiet);
        ASSERT_EQ(result.status, 0);
    }

    // The format of the box's text at position.
    richtext::RichTextBox &at(int position, int length)
    {
        box.select(position, length);
        return box;
    }
};

// One occurrence row as a test reads it.
struct Row {
    QString hit;
    int start;
    int length;
    bool operator==(const Row &) const = default;
};

inline void PrintTo(const Row &row, std::ostream *out)
{
    *out << '{' << row.hit.toStdString() << ' ' << row.start << ' ' << row.length << '}';
}

// The rows of an occurrence list in text order.
inline std::vector<Row> rowsOf(grid::GridModel &grid)
{
    const ListCols c(grid);
    std::vector<Row> rows;
    for (int32_t r = 1; r <= grid.maxRows(); ++r)
        rows.push_back({grid.value(c[L::HitYougo], r), grid.value(c[L::KaishiIchi], r).toInt(),
                        grid.value(c[L::YougoNagasa], r).toInt()});
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.start < b.start; });
    return rows;
}

// Rows whose place in text does not read their ﾋｯﾄ用語 (what a stale position would give).
inline std::vector<Row> misplaced(grid::GridModel &grid, const QString &text)
{
    std::vector<Row> wrong;
    for (const Row &row : rowsOf(grid)) {
        if (text.mid(row.start, row.length) != row.hit) wrong.push_back(row);
    }
    return wrong;
}

}  // namespace runs_test
