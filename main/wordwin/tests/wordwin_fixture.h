#pragma once
// Fixtures of the Word window's tests: the committed document (tests/data/fixture.docx, made by
// make_fixture.py) and a dictionary of its terms, with an engine over a started-up configuration.
//
// The document's paragraphs (positions from 0):
//   1  "電動機のダイオードを接地する。" 0..15, ダイオード (4..8) bold
//   2  table cell "軸受" 16..18          3  cell "ポンプと" 19..23   4  same cell "ダイオード" 24..29
//   5  row end 30                        6  cell "揚水機" 31..34     7  empty cell 35   8  row end 36
//   9  "最後にモータとポンプ" 37..47

#include "main/engine/tests/suite_dictionary_fixture.h"
#include "platform/grid/gridmodel.h"

#include <QString>
#include <QStringList>

#include <algorithm>

#include <cstdlib>
#include <vector>

namespace wordwin_test {

inline QString fixturePath()
{
    return QString::fromLocal8Bit(std::getenv("TERMA_TEST_SOURCE_DIR")) + u"/tests/data/fixture.docx"_s;
}

// The data cells of grid whose text holds a control character (a mark, CR, a tab), as "row:caption":
// a list shows text only.
inline QStringList cellsWithControlCharacters(const grid::GridModel &grid)
{
    QStringList found;
    for (int32_t row = 1; row <= grid.maxRows(); ++row)
        for (int32_t col = 1; col <= grid.maxCols(); ++col) {
            const QString text = grid.text(col, row);
            if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; }))
                found << QString::number(row) + u':' + grid.caption(col);
        }
    return found;
}

struct FixtureEntries {
    static std::vector<engine_test::Entry> entries()
    {
        using engine_test::Entry;
        return {
            /* 1 */ Entry(u"電動機"_s, u"motor"_s).jaSynonyms(u"モータ\\"_s).field(u"C4034"_s),
            /* 2 */ Entry(u"接地"_s, u"grounding"_s).jaPos(u"12"_s).jaSynonyms(u"アース\\"_s).field(u"C8201-1-30"_s),
            /* 3 */ Entry(u"軸受"_s, u"bearing"_s).field(u"B1506"_s),
            /* 4 */ Entry(u"ポンプ"_s, u"pump"_s).field(u"JIS"_s),
            /* 5 */ Entry(u"揚水機"_s, u"water pump"_s).jaSynonyms(u"ポンプ\\"_s).field(u"機械"_s),
            /* 6 */ Entry(u"<b>ダイオード</b>"_s, u"diode"_s),
            /* 7 */ Entry(u"と"_s, u"and"_s),
        };
    }
};

}  // namespace wordwin_test
