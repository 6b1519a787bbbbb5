#pragma once
// The cells of an occurrence row that every scanning run writes for the engine's current hit, so that
// the term check and the translated-word run of both document windows fill them alike.

#include "main/engine/listRows.h"
#include "main/engine/yakugoMode.h"
#include "platform/grid/gridmodel.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

#include <cstdint>

class HitEngine;

namespace richtext {
class RichTextBox;
}

// 前 (up to 21 characters of the scanned text before the hit: 21, not 20), ﾋｯﾄ用語 (the match), 後 (up
// to 20 characters after it) and 開始位置 = start; 段落番号 = paraNo when paraNo is above 0 (the Word
// window's rows). 前 and 後 show those characters as Hit_ShownContext gives them.
void Hit_SetContextCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, int32_t start,
                         int32_t paraNo = 0);

// What a context cell shows of a piece of the scanned text: text only. The scanned text of a Word
// paragraph ends in its paragraph or cell mark, a text document's has CR LF at every line end, and a
// list cell shows neither. A run of line or paragraph ends, cell marks, page or column breaks and tabs
// becomes one blank between two pieces of text and is dropped at either end of the cell; a
// non-breaking hyphen shows as "-"; every other control character (a picture's place, a soft hyphen)
// is left out. A piece without control characters comes back as it is.
QString Hit_ShownContext(QStringView piece);
// True when piece holds a character Hit_ShownContext changes.
bool Hit_HasControlChar(QStringView piece);

// The term check's cells of a classified hit: 用語長さ, 色分けID, 候補選択, 規格番号, 分野・出典 (the text
// of 規格番号), 標準表記番号; for class "0" (a standard notation written exactly) 候補選択 an empty edit
// cell and both it and 作業対象 locked, else 作業対象 "1".
void Hit_SetCheckCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row);

// The translated-word run's cells of a hit, after its context cells: 訳語 (the candidates' words),
// 規格番号, 分野・出典 (the text of 規格番号), 訳語確認 "未確認", 用語長さ (gintHitLen; in 置換表示 the plain
// length of the word the 訳語 cell shows, which is what will stand in the document), 色分けID of the hit
// as the document has it (copyHit copies the hit's own span into rtbOrgRTF, also in 置換表示, where the
// row's length is the word's), 標準表記番号.
void Hit_SetYakugoCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, YakugoMode mode,
                        const std::function<void(richtext::RichTextBox &rtbOrgRTF)> &copyHit);

// The cells of an occurrence row whose text a unification has just replaced, in both document
// windows alike: the class counters move the row from its 色分けID to 0 (Hit_CountUnified); 開始位置 =
// at (its place as the document now has it), 用語長さ = the written length, ﾋｯﾄ用語 = the written plain
// text, 色分けID "0", an empty edit cell in 候補選択, 作業対象 "0", both locked. glngHitShift grows by
// the written length less oldLength.
void Hit_SetUnifiedCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, int32_t at,
                         int32_t oldLength, const QString &written, int32_t writtenLength);

// Hit_SetCheckCells for the rows of one run, built once per term: every later hit of a term with the
// same ending, candidate row and class gets copies of the first one's cells, which share their combo
// items.
class HitCheckCells {
public:
    explicit HitCheckCells(HitEngine &engine) : engine_(engine) {}
    // Forgets the terms of an earlier run (the dictionary or the options may have changed).
    void clear() { templates_.clear(); }
    // The check cells of a row whose context cells are written.
    void fill(grid::GridModel &grid, const ListCols &c, int32_t row);
    // The whole row of the current hit, Hit_SetContextCells and the check cells: a later hit of a known
    // term is pasted from the term's first row and writes only the cells that differ (context, start),
    // so that the rows of one term share their other cells.
    void addRow(grid::GridModel &grid, const ListCols &c, int32_t row, int32_t start, int32_t paraNo = 0);

private:
    // In the order of the template columns of hitRowCells.cpp.
    struct RowTemplate {
        std::array<grid::CellCopy, 5> cells;  // for fill
        bool hasCells = false;
        grid::RowCopy row;  // for addRow
        // What the first row's hit wrote into the cells a later hit may write alike: a pasted row
        // already holds these, so an equal value needs no write.
        QString hitYougo, irowakeId;
        int32_t hitLen = 0;
    };
    // A term's cells differ with the ending, the candidate row and whether the class is "0".
    struct TemplateKey {
        uint64_t generation = 0;
        const void *term = nullptr;  // null: no term, nothing kept
        int32_t candRow = 0;
        bool classZero = false;
        QString gobi;
        friend bool operator==(const TemplateKey &, const TemplateKey &) = default;
        // The ending is left to the comparison: the few endings of one term share a bucket, and no
        // hit hashes its text.
        friend size_t qHash(const TemplateKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.generation, key.term, key.candRow, key.classZero);
        }
    };
    TemplateKey templateKey() const;

    HitEngine &engine_;
    QHash<TemplateKey, RowTemplate> templates_;
};
