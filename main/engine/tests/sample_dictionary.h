#pragma once
// The dictionary most engine tests match against: a few Japanese and English entries chosen for the
// growth, ending, fallback and tilde rules.

#include "main/engine/tests/engine_fixture.h"

namespace engine_test {

inline std::vector<Entry> sampleEntries()
{
    return {
        /* 1 */ Entry(u"データ"_s, u"data"_s).field(u"情報"_s),
        /* 2 */ Entry(u"データベース"_s, u"database"_s),
        /* 3 */ Entry(u"計算"_s, u"calculation"_s).jaPos(u"12"_s).field(u"数学"_s),
        /* 4 */ Entry(u"Ａ～Ｂ"_s, u"a to b"_s),
        /* 5 */ Entry(u"Ｃ~Ｄ"_s, u"c to d"_s),
        /* 6 */ Entry(u"素"_s, u"element"_s),
        /* 7 */
        Entry(u"記憶装置"_s, u"memory"_s).jaSynonyms(u"メモリ\\"_s).english2(u"storage"_s, u"1"_s).field(u"計算機"_s),
        /* 8 */ Entry(u"停止"_s, u"stop"_s).jaPos(u"12"_s).enPos(u"4"_s),
        /* 9 */ Entry(u"研究"_s, u"study"_s).jaPos(u"12"_s).enPos(u"4"_s).field(u"学術"_s),
        /* 10 */ Entry(u"鋲"_s, u"stud"_s),
        /* 11 */ Entry(u"データリンク"_s, u"data-link"_s),
        /* 12 */ Entry(u"網"_s, u"net"_s),
        /* 13 */ Entry(u"ネットワーク"_s, u"network"_s).jaSynonyms(u"記憶装置\\"_s),
    };
}

}  // namespace engine_test
