// The standard titles: the most specific standard number that begins Bunya gives the title.

#include <gtest/gtest.h>

#include <set>

#include "tools/detailpage/std_titles.h"
#include "tools/detailpage/tests/test_support.h"

using namespace testing_kd4;

namespace {

// Each expected title is the key, a space and the title text, as UTF-8; the cases below compare it
// with Res_FindStdTitle's answer after conversion back from Shift-JIS.
const std::string kTitleC9335_2_201 =
    "C9335-2-201 家庭用及びこれに類する電気機器の安全性 - 第2-201部:電気ｶｰﾍﾟｯﾄ類の個別要求事項";
const std::string kTitleC9335_2_2 =
    "C9335-2-2 家庭用及びこれに類する電気機器の安全性 - 第2-2部:真空掃除機及び吸水式掃除機の個別要求事項";
const std::string kTitleB3700_101 =
    "B3700-101 産業ｵｰﾄﾒｰｼｮﾝｼｽﾃﾑ及びその統合 - 製品ﾃﾞｰﾀの表現及び交換 - 第101部:統合ｱﾌﾟﾘｹｰｼｮﾝﾘｿｰｽ:製図";
const std::string kTitleB3700_11 =
    "B3700-11 産業ｵｰﾄﾒｰｼｮﾝｼｽﾃﾑ及びその統合 - 製品ﾃﾞｰﾀの表現及び交換 - 11部:記述法:EXPRESS言語";
const std::string kTitleB3700_1 =
    "B3700-1 産業ｵｰﾄﾒｰｼｮﾝｼｽﾃﾑ及びその統合 - 製品ﾃﾞｰﾀの表現及び交換 - 第1部:概要及び基本原理";

// One look-up: a name for SCOPED_TRACE, the Bunya text given (UTF-8, converted to Shift-JIS for
// the call) and the title expected back, empty when no row matches.
struct TitleCase {
    const char *name;
    std::string bunya;  // UTF-8
    std::string title;  // UTF-8
};

TEST(ResFindStdTitle, TheMostSpecificNumberWins)
{
    // A key matches only where it is followed by the end of Bunya or by a non-digit. So
    // "C9335-2-21-7" gets the row C9335-2-21, not C9335-2-2, and "B3700-12-3" gets nothing rather
    // than B3700-1. Likewise "Z83011" and "Z8301１" get nothing, though Z8301 is a row. Among the
    // keys that match, the longest wins: "C9335-2-201-3" gives 2-201. Neither letter case nor
    // character width is folded. A title need not begin with its key: the key "JIS A0201" gives a
    // title that begins "A0201".
    const TitleCase cases[] = {
        {"part 2-201 before part 2-2", "C9335-2-201-3", kTitleC9335_2_201},
        {"part 2-2 with a term number", "C9335-2-2-15", kTitleC9335_2_2},
        {"part 2-21 is not part 2-2", "C9335-2-21-7", "C9335-2-21"},
        {"part 101", "B3700-101-2", kTitleB3700_101},
        {"part 11", "B3700-11-4", kTitleB3700_11},
        {"part 1", "B3700-1-9", kTitleB3700_1},
        {"part 12 is no part 1", "B3700-12-3", ""},
        {"part 1 of C5260", "C5260-1-3", "C5260-1 電子機器用可変抵抗器 - 第1部:品目別通則"},
        {"C5260 without a part", "C5260-7", "C5260 電子機器用可変抵抗器通則"},
        {"a JIS-prefixed key", "JIS A0201", "A0201 建築用内外装材料用語"},
        {"JIS-prefixed key without a quoted title", "JIS B0100-3", "B0100"},
        {"six-byte number", "Q14004-3", "Q14004 環境ﾏﾈｼﾞﾒﾝﾄｼｽﾃﾑ - 原則 ｼｽﾃﾑ及び支援技法の一般指針"},
        {"six-byte number, other", "Q14001-3", "Q14001 環境ﾏﾈｼﾞﾒﾝﾄｼｽﾃﾑ - 仕様及び利用の手引"},
        {"number the table lacks", "Q14009-1", ""},
        {"two blanks kept", "T7330-5", "T7330  眼鏡ﾚﾝｽﾞの用語"},
        {"longest title", "B2355-2-1",
         "B2355-2 油圧･空気圧用及び一般用途用金属製管継手 - Oﾘﾝｸﾞｼｰﾙによるﾒｰﾄﾙねじﾎﾟｰﾄ及び継手端部 - "
         "第2部:高圧用(Sｼﾘｰｽﾞ)継手端部 - 寸法･設計･試験方法･要求事項"},
        {"shortest title", "A5902", "A5902 畳"},
        {"number alone", "Z8301", "Z8301 規格票の様式"},
        {"full-width digit in the key", "G０602-1", "G０602"},
        {"full-width digit in a part key", "Z7２60-305-1", "Z7２60-305"},
        {"five-byte number followed by a digit", "Z83011", ""},
        {"five-byte number followed by a full-width digit", "Z8301１", ""},
        {"empty Bunya", "", ""},
        {"lower case is not folded", "c9335-2-2", ""},
        {"width is not folded", "Ｃ９３３５-2-2", ""},
        {"shorter than any key", "Z830", ""},
        {"field text, not a number", "電気", ""},
    };
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Res_FindStdTitle takes and returns Shift-JIS bytes, so the text is converted both ways
        // around the call.
        EXPECT_EQ(utf8(Res_FindStdTitle(sjis(c.bunya))), c.title);
    }
}

TEST(StdTitleTable, EveryRowGivesItsOwnTitle)
{
    std::size_t count = 0;
    // StdTitleTable returns the row array and writes the row count through its reference argument.
    const StdTitleRow *rows = StdTitleTable(count);
    ASSERT_EQ(count, 3615u);
    std::set<std::string> keys;
    // Counts of keys by their length in Shift-JIS bytes. The asserts on lengths 5 to 11 stop the
    // test before a longer key could index past the 12 slots.
    std::size_t byLength[12] = {};
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(utf8(rows[i].key));
        EXPECT_TRUE(keys.insert(rows[i].key).second) << "keys are unique";
        // Lengths are Shift-JIS bytes: a full-width digit takes two, so "Z7２60-305" is 10 bytes.
        ASSERT_GE(rows[i].key.size(), 5u);
        ASSERT_LE(rows[i].key.size(), 11u);
        ++byLength[rows[i].key.size()];
        EXPECT_GE(rows[i].title.size(), 5u);
        EXPECT_LE(rows[i].title.size(), 149u);
        EXPECT_EQ(Res_FindStdTitle(rows[i].key), rows[i].title);
        // Each row must be found both by its exact key and by the key followed by a non-digit,
        // with no other row taking precedence.
        EXPECT_EQ(Res_FindStdTitle(rows[i].key + "-Z"), rows[i].title);
    }
    // These per-length counts add up to 3615, the row count asserted above.
    const std::size_t expected[12] = {0, 0, 0, 0, 0, 2922, 19, 289, 16, 270, 63, 36};
    for (std::size_t length = 5; length <= 11; ++length) EXPECT_EQ(byLength[length], expected[length]) << length;
    // Row order is pinned at a few indexes, including the first and the last row.
    EXPECT_EQ(utf8(rows[0].key), "C0364-5-548");
    EXPECT_EQ(utf8(rows[190].key), "Z7２60-305");
    EXPECT_EQ(utf8(rows[499].key), "JIS A0201");
    EXPECT_EQ(utf8(rows[3509].key), "Z8301");
    EXPECT_EQ(utf8(rows[3614].key), "Z9920");
}

}  // namespace
