#pragma once
// The merge list (MergeListRow): seven columns, always addressed by their caption. Each row names a
// source dictionary in the order of merging, with its tick, status and message; the three hidden
// columns carry the worker, the target and the list's version in a list file.

#include "platform/grid/gridmodel.h"

#include <QString>

namespace mergelist {

inline const QString k作業対象 = QStringLiteral("作業対象");  // check box: "1" ticked
inline const QString k処理状況 = QStringLiteral("処理状況");
inline const QString k統合元QV5辞書名 = QStringLiteral("統合元QV5辞書名");  // source path
inline const QString kｴﾗｰﾒｯｾｰｼﾞ = QStringLiteral("ｴﾗｰﾒｯｾｰｼﾞ");
inline const QString k作業者 = QStringLiteral("作業者");            // hidden: the worker
inline const QString k統合先DB名 = QStringLiteral("統合先DB名");    // hidden: the target
inline const QString kﾊﾞｰｼﾞｮﾝ情報 = QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報");  // hidden: the version

inline const QString kUnprocessed = QStringLiteral("未処理");
inline const QString kWorking = QStringLiteral("処理中");
inline const QString kDone = QStringLiteral("OK");
// The version a merge list carries.
inline const QString kVersion = QStringLiteral("1.0");

}  // namespace mergelist

// Gives the grid the seven columns of the merge list with their captions, cell kinds, limits and
// widths, and no rows.
void MergeList_SetUp(grid::GridModel &grid);

// Appends a ticked row "未処理" naming the source; returns its row.
int32_t MergeList_AppendSource(grid::GridModel &grid, const QString &source);
