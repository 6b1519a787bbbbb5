/*
 * Sets the program paths, fills and releases the seven code tables that DictAdmin's windows use to
 * label codes, and flips the sort order those windows share.
 */
#include "tools/dictadmin/mdlDef.h"

void AdminShared::setInstDir(const QString &folder)
{
    // For example, "/opt/termaqv5" gives "/opt/termaqv5/" and "/opt/termaqv5/Kd4Result.exe".
    gstrInstDir = folder.endsWith(u'/') ? folder : folder + u'/';
    gstrResultExe = gstrInstDir + u"Kd4Result.exe"_qs;
}

void AdminShared::buildTables()
{
    Api_FillJE(gdicJE);
    Api_FillTypJ(gdicTyp[0]);
    Api_FillTypE(gdicTyp[1]);
    Api_FillHinshiJ(gdicHinshi[0]);
    Api_FillHinshiE(gdicHinshi[1]);
    Api_FillHideFlg(gdicHideFlg);
    Api_FillTagMidashiFlg(gdicTagMidashiFlg);
}

void AdminShared::releaseTables()
{
    gdicJE.reset();
    gdicTyp[0].reset();
    gdicTyp[1].reset();
    gdicHinshi[0].reset();
    gdicHinshi[1].reset();
    gdicHideFlg.reset();
    gdicTagMidashiFlg.reset();
}

int16_t AdminShared::flipSortOrder()
{
    // 0 or 2 gives 1 and 1 gives 2, so the first click after start-up sorts ascending.
    gintSortOrder = gintSortOrder == 1 ? 2 : 1;
    return gintSortOrder;
}

QString labelOf(CodeTable *table, const QString &code) { return table ? table->label(code) : QString(); }
