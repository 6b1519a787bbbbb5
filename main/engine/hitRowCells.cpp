/*
 * Writes the cells of an occurrence row for the engine's current hit: the context cells cut from
 * the scanned text around glngHitPos, the term check's class and candidate cells, the
 * translated-word cells and the cells of a unified row. A context piece is kept as a reference
 * into the scanned text unless it holds control characters; then a cleaned copy is stored instead.
 * HitCheckCells keeps a copy of the first row's cells for each key: cache generation, term,
 * candidate row, class-zero flag and ending. It pastes that copy into later rows and writes only
 * the cells that differ.
 */
#include "main/engine/hitRowCells.h"

#include "common/mdlApiMarkup.h"
#include "common/mdlSpr.h"
#include "main/engine/mdlHit.h"
#include "platform/richtext/richtextbox.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using L = ListColumn;

// The before cell covers up to 21 characters ending just before the hit. For example, glngHitPos
// 30 gives characters 8..28 (0-based), and glngHitPos 5 gives only characters 0..3.
constexpr int32_t kBeforeChars = 21;
constexpr int32_t kAfterChars = 20;

// The cells that depend on the term's candidates and the hit's class only.
constexpr ListColumn kTemplateColumns[] = {L::KouhoSentaku, L::KikakuNo, L::Bunya, L::HyoukiNo, L::SagyouTaishou};

// How a context cell treats one character: kept as it is, folded into a blank between pieces of
// text, shown as "-", or left out.
enum class Shown { Kept, Break, Hyphen, Dropped };

Shown shownAs(char16_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\a':      // a Word table cell's mark and a row's end
    case u'\x0e':    // a Word column break
    case u'\x2028':  // line and paragraph separators
    case u'\x2029': return Shown::Break;
    case u'\x1e': return Shown::Hyphen;  // a Word non-breaking hyphen
    // Any other C0 control character, and U+007F to U+009F, is left out. Every other character,
    // including all from U+00A0 up, is kept.
    default: return c < 0x20 || (c >= 0x7f && c < 0xa0) ? Shown::Dropped : Shown::Kept;
    }
}

// A context cell of the scanned text's characters from..from+length (clamped to it).
void setContextCell(grid::GridModel &grid, int32_t col, int32_t row, const QString &text, qsizetype from,
                    qsizetype length)
{
    // The clamp comes first, so a hit near either end of the text never yields a negative start or
    // a read past the end. A piece that lies wholly past the end becomes empty.
    from = std::clamp<qsizetype>(from, 0, text.size());
    length = std::clamp<qsizetype>(length, 0, text.size() - from);
    const QStringView piece = QStringView(text).mid(from, length);
    // Most pieces are plain text: the grid then keeps the scanned text once instead of two copies a row.
    if (Hit_HasControlChar(piece))
        grid.setValue(col, row, Hit_ShownContext(piece));
    else
        grid.setValuePiece(col, row, text, from, length);
}

// Hit_SetContextCells; held, when given, is the ﾋｯﾄ用語 the row holds already (a pasted row's).
void setContextCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, int32_t start,
                     int32_t paraNo, const QString *held)
{
    const QString &text = engine.gstrHitText();
    const int32_t p = engine.glngHitPos;
    // glngHitPos is 1-based, so p - 1 is the hit's 0-based index. The before piece ends there, and
    // the after piece starts gintHitLen characters later.
    const int32_t beforeFrom = std::max(p - 1 - kBeforeChars, 0);
    setContextCell(grid, c[L::Mae], row, text, beforeFrom, p - 1 - beforeFrom);
    const QString &hitYougo = engine.hitBuff().txtMidashi.Text;
    if (!held || *held != hitYougo) grid.setValue(c[L::HitYougo], row, hitYougo);
    setContextCell(grid, c[L::Ato], row, text, p - 1 + engine.gintHitLen, kAfterChars);
    grid.setValue(c[L::KaishiIchi], row, QString::number(start));
    // With paraNo 0 or below, the 段落番号 cell is not touched at all.
    if (paraNo > 0) grid.setValue(c[L::DanrakuNo], row, QString::number(paraNo));
}

}  // namespace

bool Hit_HasControlChar(QStringView piece)
{
    return std::any_of(piece.begin(), piece.end(), [](QChar c) { return shownAs(c.unicode()) != Shown::Kept; });
}

QString Hit_ShownContext(QStringView piece)
{
    QString shown;
    shown.reserve(piece.size());
    // A break only sets a pending blank, and only once some text has been added. Breaks at the
    // start therefore never show, and breaks at the end are never flushed: a CR LF, then "ab", two
    // tabs, "c" and a CR become "ab c".
    bool breakPending = false;
    for (const QChar c : piece) {
        switch (shownAs(c.unicode())) {
        case Shown::Break: breakPending = !shown.isEmpty(); break;
        // A dropped character leaves a pending break pending, so a line end followed by a dropped
        // control character between "a" and "b" still gives "a b".
        case Shown::Dropped: break;
        case Shown::Hyphen:
        case Shown::Kept:
            if (breakPending) shown += u' ';
            breakPending = false;
            shown += shownAs(c.unicode()) == Shown::Hyphen ? QChar(u'-') : c;
            break;
        }
    }
    return shown;
}

void Hit_SetContextCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, int32_t start,
                         int32_t paraNo)
{
    setContextCells(engine, grid, c, row, start, paraNo, nullptr);
}

void Hit_SetCheckCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row)
{
    const frmHitBuff &buff = engine.hitBuff();
    grid.setValue(c[L::YougoNagasa], row, QString::number(engine.gintHitLen));
    grid.setValue(c[L::IrowakeId], row, buff.txtIrowakeId.Text);
    engine.Hit_SetCandCell(grid, c[L::KouhoSentaku], row);
    engine.Hit_SetSourceCell(grid, c[L::KikakuNo], row);
    // 分野・出典 copies the text that Hit_SetSourceCell has just put into 規格番号, so this line must
    // follow that call.
    grid.setValue(c[L::Bunya], row, grid.text(c[L::KikakuNo], row));
    engine.Hit_SetStdNoCell(grid, c[L::HyoukiNo], row);
    // A class "0" row has nothing to choose: 候補選択 becomes an edit cell and is locked together with
    // 作業対象. A row of any other class is marked for work.
    if (buff.txtIrowakeId.Text == u"0") {
        Spr_SetCellType(grid, c[L::KouhoSentaku], row, SprTypeEdit);
        grid.setLocked(c[L::KouhoSentaku], row, true);
        grid.setLocked(c[L::SagyouTaishou], row, true);
    } else {
        grid.setValue(c[L::SagyouTaishou], row, u"1"_s);
    }
}

void Hit_SetUnifiedCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, int32_t at,
                         int32_t oldLength, const QString &written, int32_t writtenLength)
{
    // The counters must see the row's old 色分けID, so this call runs before that cell is overwritten
    // with "0".
    engine.Hit_CountUnified(grid.value(c[L::IrowakeId], row));
    grid.setValue(c[L::KaishiIchi], row, QString::number(at));
    grid.setValue(c[L::YougoNagasa], row, QString::number(writtenLength));
    // The shift adds up the length change for the rows after this one. For example, a 4-character
    // term written as 6 characters adds 2.
    engine.glngHitShift += writtenLength - oldLength;
    grid.setValue(c[L::HitYougo], row, written);
    grid.setValue(c[L::IrowakeId], row, u"0"_s);
    Spr_SetCellType(grid, c[L::KouhoSentaku], row, SprTypeEdit);
    grid.setText(c[L::KouhoSentaku], row, QString());
    grid.setValue(c[L::SagyouTaishou], row, u"0"_s);
    grid.setLocked(c[L::KouhoSentaku], row, true);
    grid.setLocked(c[L::SagyouTaishou], row, true);
}

void Hit_SetYakugoCells(HitEngine &engine, grid::GridModel &grid, const ListCols &c, int32_t row, YakugoMode mode,
                        const std::function<void(richtext::RichTextBox &rtbOrgRTF)> &copyHit)
{
    engine.Hit_SetYakugoCell(grid, c[L::Yakugo], row);
    engine.Hit_SetSourceCell(grid, c[L::KikakuNo], row);
    grid.setText(c[L::Bunya], row, grid.text(c[L::KikakuNo], row));
    grid.setText(c[L::YakugoKakunin], row, u"未確認"_s);
    int32_t length = engine.gintHitLen;
    // In 置換表示, the row's length is the plain length of the 訳語 markup once rendered into the
    // scratch box, not the hit's length.
    if (mode == YakugoMode::Replace) {
        richtext::RichTextBox &scratch = engine.hitBuff().rtbNewRTF;
        Api_MarkupToRich(scratch, grid.text(c[L::Yakugo], row));
        length = scratch.TextLength();
    }
    grid.setValue(c[L::YougoNagasa], row, QString::number(length));
    // Classification runs after 用語長さ is written and copies the hit's span through copyHit; its
    // result becomes the row's 色分けID.
    const int16_t irowakeId = engine.Hit_ClassifyHit(copyHit);
    grid.setValue(c[L::IrowakeId], row, QString::number(irowakeId));
    engine.Hit_SetStdNoCell(grid, c[L::HyoukiNo], row);
}

HitCheckCells::TemplateKey HitCheckCells::templateKey() const
{
    const frmHitBuff &buff = engine_.hitBuff();
    const HitEngine::TermId id = engine_.Hit_TermId();
    // Without a current term the key is empty, and fill and addRow neither use nor keep a template
    // for it.
    if (!id.term) return {};
    return {id.generation, id.term, buff.glngCandRow, buff.txtIrowakeId.Text == u"0", buff.txtGobi.Text};
}

void HitCheckCells::fill(grid::GridModel &grid, const ListCols &c, int32_t row)
{
    const frmHitBuff &buff = engine_.hitBuff();
    const TemplateKey key = templateKey();
    // A template is used only when fill has taken its cells. An entry that only addRow made holds
    // a row copy but no cells.
    if (const auto it = templates_.find(key); key.term && it != templates_.end() && it->hasCells) {
        // 用語長さ and 色分けID are not among the template columns, so each hit writes its own values.
        grid.setValue(c[L::YougoNagasa], row, QString::number(engine_.gintHitLen));
        grid.setValue(c[L::IrowakeId], row, buff.txtIrowakeId.Text);
        for (std::size_t i = 0; i < std::size(kTemplateColumns); ++i)
            grid.pasteCell(c[kTemplateColumns[i]], row, it->cells[i]);
        // Where the cell builders leave the grid's current cell.
        grid.setCurrentCell(c[L::HyoukiNo], row);
        return;
    }
    // This is the first hit for this key, or there is no term. The cells are built in full, and
    // when there is a term, copies of the five template columns are kept.
    Hit_SetCheckCells(engine_, grid, c, row);
    if (key.term) {
        RowTemplate &cells = templates_[key];
        for (std::size_t i = 0; i < std::size(kTemplateColumns); ++i)
            cells.cells[i] = grid.copyCell(c[kTemplateColumns[i]], row);
        cells.hasCells = true;
    }
}

void HitCheckCells::addRow(grid::GridModel &grid, const ListCols &c, int32_t row, int32_t start, int32_t paraNo)
{
    const TemplateKey key = templateKey();
    const frmHitBuff &buff = engine_.hitBuff();
    // pasteRow can fail. In that case the row is built in full, as for a first hit.
    if (const auto it = templates_.constFind(key);
        key.term && it != templates_.cend() && it->row && grid.pasteRow(row, it->row)) {
        // The pasted row holds the first row's cells: a value equal to that row's needs no write.
        setContextCells(engine_, grid, c, row, start, paraNo, &it->hitYougo);
        // setContextCells leaves 段落番号 alone without a paragraph; the pasted one is not this row's.
        if (paraNo <= 0 && c[L::DanrakuNo] != 0) grid.setValue(c[L::DanrakuNo], row, QString());
        // The pasted row holds the first hit's length and class; a cell is written only when this
        // hit's value differs.
        if (engine_.gintHitLen != it->hitLen)
            grid.setValue(c[L::YougoNagasa], row, QString::number(engine_.gintHitLen));
        if (buff.txtIrowakeId.Text != it->irowakeId) grid.setValue(c[L::IrowakeId], row, buff.txtIrowakeId.Text);
        grid.setCurrentCell(c[L::HyoukiNo], row);
        return;
    }
    // The row is built in full. When there is a term, a copy of it, together with the values the
    // first hit wrote, becomes the template for the term's later rows.
    Hit_SetContextCells(engine_, grid, c, row, start, paraNo);
    Hit_SetCheckCells(engine_, grid, c, row);
    if (key.term) {
        RowTemplate &cells = templates_[key];
        cells.row = grid.copyRow(row);
        cells.hitYougo = buff.txtMidashi.Text;
        cells.irowakeId = buff.txtIrowakeId.Text;
        cells.hitLen = engine_.gintHitLen;
    }
}
