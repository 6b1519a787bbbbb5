/*
 * Writes into the text box at hits of the engine: it replaces a unified occurrence, marks a hit,
 * and queues, inserts, replaces or flushes bracketed yakugo text. Each new text is rendered by
 * Hit_RenderWritten into hitBuff().rtbNewRTF, and that box's selection RTF is pasted into the text
 * box. glngHitShift carries the growth of the text so far, so positions recorded before the edits
 * still land where they should.
 */
#include "main/textwin/mdlRich.h"

#include "common/mdlApiMarkup.h"
#include "main/config/config.h"
#include "main/engine/hitRowCells.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/engine/writtenText.h"
#include "platform/richtext/richtextbox.h"

namespace {

using L = ListColumn;

QByteArray renderedRtf(HitEngine &engine) { return engine.hitBuff().rtbNewRTF.SelRTF(); }

// The current hit in the box, shift included; the selection is left on it.
void selectHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    const frmHitBuff &buff = engine.hitBuff();
    // The -1 turns buff.start() into the box's zero-based position: for example, start 10, offset
    // 0 and shift 4 select from 13, for the length of txtMidashi's text.
    box.select(buff.start() + glngSelOffset + engine.glngHitShift - 1, static_cast<int>(buff.txtMidashi.Text.size()));
}

QString yakugoOf(HitEngine &engine) { return engine.Hit_YakugoText(1); }

}  // namespace

bool Rich_ReplaceHit(HitEngine &engine, grid::GridModel &grid, richtext::RichTextBox &box, int32_t row)
{
    const MainConfig &config = engine.config();
    const ListCols c(grid);
    const int32_t start = grid.value(c[L::KaishiIchi], row).toInt();
    const int32_t oldLength = grid.value(c[L::YougoNagasa], row).toInt();
    const QString notation = grid.text(c[L::KouhoSentaku], row);

    const int32_t at = start + engine.glngHitShift;
    QString found;
    // A negative position or a zero length reads nothing, so found stays empty and the row is left
    // as it is.
    if (at >= 0 && oldLength > 0) {
        box.select(at, oldLength);
        found = box.SelText();
        // The box text has 麋 mapped to ～ before it is compared with the row's HitYougo.
        found.replace(u'麋', u'～');
    }
    if (found.isEmpty() || found != grid.value(c[L::HitYougo], row)) {
        // A mismatched row still gets its shifted start, so that it addresses the text as it
        // stands; false tells the walk it was left alone.
        grid.setValue(c[L::KaishiIchi], row, QString::number(at));
        return false;
    }

    const int32_t n = Hit_RenderWritten(engine, notation, config.gintClrOkikae(), config.gintUdlOkikae() != 0);
    box.select(start + engine.glngHitShift, oldLength);
    box.setSelRTF(renderedRtf(engine));
    Hit_SetUnifiedCells(engine, grid, c, row, at, oldLength, engine.hitBuff().rtbNewRTF.Text(), n);
    return true;
}

void Rich_UnderlineHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    selectHit(engine, box, glngSelOffset);
    box.setSelColor(QColor(Qt::black));
    box.setSelUnderline(true);
    if (engine.config().gblnUseBoldItalic()) {
        box.setSelBold(true);
        box.setSelItalic(true);
    }
}

void Rich_QueueYakugo(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    selectHit(engine, box, glngSelOffset);
    box.setSelUnderline(true);
    // Only queued here: the text and glngHitShift stay unchanged until Rich_FlushYakugo inserts
    // it.
    engine.gstrYakugoPending += u'[' + yakugoOf(engine) + u']';
}

void Rich_InsertYakugo(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    const int32_t n = Hit_RenderWritten(engine, u'[' + yakugoOf(engine) + u']', kYakugoColour, false);
    selectHit(engine, box, glngSelOffset);
    box.setSelUnderline(true);
    // Moving the caret to the end of the hit makes the bracket go in after it instead of over it.
    box.setSelStart(box.SelStart() + box.SelLength());
    box.setSelRTF(renderedRtf(engine));
    // Nothing is removed here, so the shift grows by the whole rendered count.
    engine.glngHitShift += n;
}

void Rich_ReplaceYakugo(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    const int32_t n = Hit_RenderWritten(engine, yakugoOf(engine) + u' ', kYakugoColour, true);
    selectHit(engine, box, glngSelOffset);
    box.setSelRTF(renderedRtf(engine));
    // The hit's own text is replaced, so the shift grows by n minus gintHitLen: with n of 6 and a
    // hit length of 4 it grows by 2.
    engine.glngHitShift += n - engine.gintHitLen;
}

void Rich_FlushYakugo(HitEngine &engine, richtext::RichTextBox &box, QString &pending, int32_t position,
                      int32_t glngSelOffset)
{
    // For any other gstrDocFlg the function returns at once and pending is kept.
    if (engine.config().gstrDocFlg() != u"表がない") return;
    // Pending text that is only whitespace is not inserted, but it is still cleared.
    if (!pending.trimmed().isEmpty()) {
        const int32_t n = Hit_RenderWritten(engine, pending, kYakugoColour, false);
        // The position is taken with the offset only; glngHitShift is not added here.
        box.setSelStart(position + glngSelOffset);
        box.setSelRTF(renderedRtf(engine));
        engine.glngHitShift += n;
    }
    pending.clear();
}
