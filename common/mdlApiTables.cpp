/*
 * Maps the indices of the rate menu to percentages, loads a saved rate and checks the menu item
 * that matches it, and fills keyed tables with colour and underline names and their codes.
 * Api_KeyOfItem is the reverse lookup over such a table.
 */
#include "common/mdlApi.h"

#include <QAction>

// Index 2 and any index outside 0 to 4 give 50, e.g. 2 gives 50 and 7 gives 50.
int16_t Api_RateOfIndex(int16_t index)
{
    switch (index) {
    case 0: return 0;
    case 1: return 25;
    case 3: return 75;
    case 4: return 100;
    default: return 50;
    }
}

int16_t Api_LoadRate(const QList<QAction *> &mnuSetRate, const QString &key, const QString &fileName,
                     QString *unwritten)
{
    // A missing value reads as "50"; a value that does not parse gives 0. The rate is returned
    // even when no item matches it, e.g. 30 leaves every item unchecked.
    const int16_t rate = Api_ToInt16(Api_GetIni(u"FLG"_qs, key, u"50"_qs, fileName, unwritten)).value_or(0);
    for (int16_t i = 0; i < 5 && i < mnuSetRate.size(); ++i) {
        QAction *item = mnuSetRate[i];
        if (!item) continue;
        item->setCheckable(true);
        item->setChecked(Api_RateOfIndex(i) == rate);
    }
    return rate;
}

QString Api_KeyOfItem(const KeyedTable &table, int16_t value)
{
    // The first entry holding value wins; when none holds it, the result is empty.
    for (const auto &entry : table.entries())
        if (entry.second == value) return entry.first;
    return {};
}

void Api_FillColours(KeyedTable &table)
{
    table.clear();
    table.add(u"黒"_qs, 0);
    table.add(u"水色"_qs, 11);
    table.add(u"黄緑"_qs, 10);
    table.add(u"明るい紫"_qs, 13);
    table.add(u"赤"_qs, 12);
    table.add(u"青"_qs, 9);
    table.add(u"緑"_qs, 2);
    table.add(u"茶色"_qs, 5);
}

void Api_FillUnderlines(KeyedTable &table)
{
    table.clear();
    table.add(u"(下線なし)"_qs, 0);
    table.add(u"一重下線"_qs, 1);
    table.add(u"点下線"_qs, 7);
    table.add(u"波下線"_qs, 11);
    table.add(u"二重下線"_qs, 3);
}
