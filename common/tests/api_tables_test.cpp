/*
 * Tests the KeyedTable fillers and look-ups and the rate helpers. Api_FillColours and
 * Api_FillUnderlines fill a table with Japanese names and int16_t values in a fixed order, and
 * Api_KeyOfItem maps a value back to its name. Api_RateOfIndex and Api_LoadRate map menu positions
 * to percentages. Api_LoadRate reads the rate through the INI file, so its tests run on the
 * ApiFolders file and check that only a missing entry gets written.
 */
#include "common/tests/api_fixture.h"

#include <QAction>

#include <memory>

namespace {

TEST(ApiTables, ColourTableInItsOrder)
{
    KeyedTable table;
    table.add(u"古い"_qs, 99);  // a filled table is emptied first
    Api_FillColours(table);
    const QList<std::pair<QString, int16_t>> expected = {{u"黒"_qs, 0},        {u"水色"_qs, 11}, {u"黄緑"_qs, 10},
                                                         {u"明るい紫"_qs, 13}, {u"赤"_qs, 12},   {u"青"_qs, 9},
                                                         {u"緑"_qs, 2},        {u"茶色"_qs, 5}};
    EXPECT_EQ(table.entries(), expected);
}

TEST(ApiTables, UnderlineTableInItsOrder)
{
    KeyedTable table;
    Api_FillUnderlines(table);
    // Filling twice must still give five entries, not ten.
    Api_FillUnderlines(table);
    const QList<std::pair<QString, int16_t>> expected = {
        {u"(下線なし)"_qs, 0}, {u"一重下線"_qs, 1}, {u"点下線"_qs, 7}, {u"波下線"_qs, 11}, {u"二重下線"_qs, 3}};
    EXPECT_EQ(table.entries(), expected);
}

// Api_KeyOfItem gives a null string for a value the table lacks. item gives 0 for a missing name,
// which matches 黒's own 0, so only exists tells the two apart.
TEST(ApiTables, KeyOfItemAndItemOfKey)
{
    KeyedTable colours;
    Api_FillColours(colours);
    KeyedTable underlines;
    Api_FillUnderlines(underlines);
    struct Case {
        const char *name;
        const KeyedTable *table;
        int16_t value;
        QString key;
    };
    const Case cases[] = {
        {"colour 13", &colours, 13, u"明るい紫"_qs},       {"colour 0", &colours, 0, u"黒"_qs},
        {"no colour 7", &colours, 7, QString()},           {"underline 11", &underlines, 11, u"波下線"_qs},
        {"underline 0", &underlines, 0, u"(下線なし)"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_KeyOfItem(*c.table, c.value), c.key);
    }
    EXPECT_EQ(colours.item(u"青"_qs), 9);
    EXPECT_EQ(colours.item(u"ピンク"_qs), 0) << "a name the table lacks stands for 0";
    EXPECT_FALSE(colours.exists(u"ピンク"_qs));
    EXPECT_EQ(colours.count(), 8);
}

// add refuses a key already present and keeps its first value; among equal values, the key added
// first is returned.
TEST(ApiTables, KeyOfItemTakesTheFirstOfEqualItems)
{
    KeyedTable table;
    table.add(u"b"_qs, 1);
    table.add(u"a"_qs, 1);
    EXPECT_FALSE(table.add(u"b"_qs, 2));
    EXPECT_EQ(Api_KeyOfItem(table, 1), u"b"_qs);
}

// Indexes 0 to 4 give 0, 25, 50, 75 and 100 percent; any other index, such as 7 or -1, gives 50.
TEST(ApiRateOfIndex, GivesThePercentOfEachItem)
{
    const std::pair<int16_t, int16_t> cases[] = {{0, 0}, {1, 25}, {2, 50}, {3, 75}, {4, 100}, {7, 50}, {-1, 50}};
    for (auto [index, percent] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Api_RateOfIndex(index), percent);
    }
}

using ApiLoadRate = ApiFolders;

// Only the item whose percentage equals the rate stays ticked. A rate no item has, such as 30, is
// returned as stored with nothing ticked. Text that is not a number gives 0, which ticks item 0,
// and the text is not rewritten.
TEST_F(ApiLoadRate, TicksTheMatchingItemAndReturnsTheRate)
{
    struct Case {
        const char *name;
        QString stored;
        int16_t rate;
        int ticked;
        QString fileAfter;
    };
    const Case cases[] = {
        {"missing: default 50 written", QString(), 50, 2, u"[FLG]\nSCREENRATE=50\n"_qs},
        {"0", u"[FLG]\nSCREENRATE=0\n"_qs, 0, 0, u"[FLG]\nSCREENRATE=0\n"_qs},
        {"75", u"[FLG]\nSCREENRATE=75\n"_qs, 75, 3, u"[FLG]\nSCREENRATE=75\n"_qs},
        {"100", u"[FLG]\nSCREENRATE=100\n"_qs, 100, 4, u"[FLG]\nSCREENRATE=100\n"_qs},
        {"30 ticks nothing and stays 30", u"[FLG]\nSCREENRATE=30\n"_qs, 30, -1, u"[FLG]\nSCREENRATE=30\n"_qs},
        {"not a number gives 0", u"[FLG]\nSCREENRATE=abc\n"_qs, 0, 0, u"[FLG]\nSCREENRATE=abc\n"_qs},
    };
    // unique_ptr owns the actions, and the list holds the raw pointers that Api_LoadRate takes.
    std::vector<std::unique_ptr<QAction>> owned;
    QList<QAction *> items;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<QAction>());
        items.append(owned.back().get());
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        if (!c.stored.isNull()) writeIni(c.stored);
        // Every item starts ticked, so unticking is checked as well as ticking.
        for (QAction *item : items) item->setChecked(true);
        EXPECT_EQ(Api_LoadRate(items, u"SCREENRATE"_qs, u"TERMAQV5.INI"_qs), c.rate);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i]->isChecked(), i == c.ticked) << "item " << i;
        EXPECT_EQ(iniText(), c.fileAfter);
    }
}

// The list holds one action and a null pointer. Rate 100 matches index 4, past the list's end, so
// the call must return 100 and tick nothing.
TEST_F(ApiLoadRate, AMenuWithFewerItemsIsNoFault)
{
    writeIni(u"[FLG]\nSCREENRATE=100\n"_qs);
    QAction only;
    EXPECT_EQ(Api_LoadRate({&only, nullptr}, u"SCREENRATE"_qs, u"TERMAQV5.INI"_qs), 100);
    EXPECT_FALSE(only.isChecked());
}

}  // namespace
