#pragma once
// The build list (BuildListRow): twelve columns, always addressed by their caption. Each row pairs a
// dictionary source with the dictionary to build from it, with the row's status, counts and messages.

#include "platform/grid/gridmodel.h"

#include <QString>

namespace buildlist {

inline const QString k作業対象 = QStringLiteral("作業対象");        // check box: "1" ticked
inline const QString k重複ﾁｪｯｸ = QStringLiteral("重複ﾁｪｯｸ");        // outcome of the duplicate check
inline const QString k処理状況 = QStringLiteral("処理状況");        // outcome of the build
inline const QString kExcel辞書名 = QStringLiteral("Excel辞書名");  // source path
inline const QString k起動 = QStringLiteral("起動");                // button in every row
inline const QString kQV5辞書名 = QStringLiteral("QV5辞書名");      // dictionary path
inline const QString k日英件数 = QStringLiteral("日英件数");
inline const QString k英日件数 = QStringLiteral("英日件数");
inline const QString k取込行数 = QStringLiteral("取込行数");
inline const QString kｴﾗｰﾒｯｾｰｼﾞ = QStringLiteral("ｴﾗｰﾒｯｾｰｼﾞ");
inline const QString k作業者 = QStringLiteral("作業者");            // hidden: the worker's name
inline const QString kﾊﾞｰｼﾞｮﾝ情報 = QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報");  // hidden: the list's version

inline const QString kUnprocessed = QStringLiteral("未処理");
// The version a build list carries.
inline const QString kVersion = QStringLiteral("1.0");

}  // namespace buildlist

// Gives the grid the twelve columns of the build list, with their captions, cell kinds, limits and
// widths, and no rows.
void BuildList_SetUp(grid::GridModel &grid);

// Appends a ticked row with both statuses "未処理", the source and the dictionary path; returns its row.
int32_t BuildList_AppendSource(grid::GridModel &grid, const QString &source, const QString &dictionary);

// Moves the one selected row up (direction 0) or down as Spr_MoveRow does, values only, but carries the
// 重複ﾁｪｯｸ cell whole: a 重複有り button belongs to its row's source, not to the row's place.
void BuildList_MoveRow(grid::GridModel &grid, int16_t direction);
