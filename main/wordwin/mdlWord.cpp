/*
 * Applies the Word window's formatting and text changes to a layer document: class styles on a
 * classified hit, a unified notation pasted over one occurrence row, cleared or chosen colours on
 * the selection or the whole document, and the range and caret a run starts from. Formatted text
 * moves through the hit buffer's rich-text boxes. Word_MarkHit copies the hit into rtbOrgRTF for
 * the classifier, and renderUnified renders markup into rtbNewRTF and takes it back as a fragment.
 * Word_ReplaceHit finds its place from the row's cells plus engine.glngHitShift, and hands the
 * rendered text to Hit_SetUnifiedCells only after the paste succeeds.
 */
#include "main/wordwin/mdlWord.h"

#include "main/config/config.h"
#include "main/engine/hitRowCells.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/engine/qbColor.h"
#include "main/engine/writtenText.h"
#include "main/wordwin/wordFragment.h"
#include "platform/richtext/richtextbox.h"

namespace {

using L = ListColumn;

// The document colour index of the cleared style's black.
constexpr int kBlackIndex = 1;

// Bold and italic are touched only while gblnUseBoldItalic, so with it off any bold or italic
// already there stays.
void clearFont(const MainConfig &config, wordlayer::Font font)
{
    font.setColorIndex(kBlackIndex);
    font.setUnderline(0);
    if (config.gblnUseBoldItalic()) {
        font.setBold(false);
        font.setItalic(false);
    }
}

// The notation rendered into the scratch box in the unified style, as a fragment.
wordlayer::Fragment renderUnified(HitEngine &engine, const QString &markup)
{
    const MainConfig &config = engine.config();
    Hit_RenderWritten(engine, markup, config.gintClrOkikae(), config.gintUdlOkikae() != 0);
    return Word_FragmentOfBox(engine.hitBuff().rtbNewRTF);
}

}  // namespace

void Word_SetSelColor(wordlayer::Document &doc, const QColor &colour)
{
    wordlayer::Font font = doc.selection().font();
    // The colour goes through the palette first, giving a document index. The exact RGB is set on
    // top only for a valid colour, so an invalid QColor leaves the index alone.
    font.setColorIndex(Comm_WordColorIndex(Comm_QbColorIndex(colour)));
    if (colour.isValid()) font.setColor(colour.rgb());
}

void Word_ClearSelFont(const MainConfig &config, wordlayer::Document &doc)
{
    clearFont(config, doc.selection().font());
}

void Word_ClearDocFont(const MainConfig &config, wordlayer::Document &doc) { clearFont(config, doc.range().font()); }

int16_t Word_MarkHit(HitEngine &engine, wordlayer::Document &doc, int32_t glngParaStart)
{
    const frmHitBuff &buff = engine.hitBuff();
    // buff.start() is 1-based within the paragraph, hence the -1. For example, start() 5 in a
    // paragraph starting at 100 gives 104, and a two-character heading gives the range 104 to 106.
    const int32_t start = buff.start() + glngParaStart - 1;
    wordlayer::Range hit = doc.range(start, start + static_cast<int32_t>(buff.txtMidashi.Text.size()));
    hit.select();
    // The classifier calls this only when it needs the hit's formatted copy in rtbOrgRTF.
    const int16_t id =
        engine.Hit_ClassifyHit([&hit](richtext::RichTextBox &rtbOrgRTF) { Word_FragmentToBox(hit.copy(), rtbOrgRTF); });
    // Ids outside 0 to kClasses - 1 come back unstyled, so the class arrays below are indexed only
    // by a valid class.
    if (id < 0 || id >= MainConfig::kClasses) return id;
    const MainConfig &config = engine.config();
    const auto k = static_cast<std::size_t>(id);
    wordlayer::Font font = hit.font();
    font.setColorIndex(Comm_WordColorIndex(config.gintClrIrowake()[k]));
    font.setUnderline(config.gintUdlIrowake()[k]);
    if (config.gblnUseBoldItalic()) {
        font.setBold(config.gintBldIrowake()[k] != 0);
        font.setItalic(config.gintItcIrowake()[k] != 0);
    }
    return id;
}

bool Word_ReplaceHit(HitEngine &engine, grid::GridModel &grid, int32_t row, wordlayer::Range range)
{
    const ListCols c(grid);
    const int32_t paraNo = grid.value(c[L::DanrakuNo], row).toInt();
    const int32_t start = grid.value(c[L::KaishiIchi], row).toInt();
    const int32_t oldLength = grid.value(c[L::YougoNagasa], row).toInt();
    const QString notation = grid.text(c[L::KouhoSentaku], row);
    // Earlier replacements in the same paragraph moved this occurrence by the accumulated shift.
    const int32_t at = start + engine.glngHitShift;

    wordlayer::Range place;
    QString found;
    // With no document, paragraph 0, a negative position or a zero length, found stays empty and
    // nothing is replaced.
    if (range.document() && paraNo >= 1 && at >= 0 && oldLength > 0) {
        const wordlayer::Paragraphs paragraphs = range.paragraphs();
        if (paraNo <= paragraphs.count()) {
            // The place is counted from the paragraph's own start. For example, a paragraph at 200
            // with at 5 and length 3 gives 205 to 208.
            place = paragraphs.item(paraNo);
            const int32_t paraEnd = place.end();
            place.moveStart(at);
            place.collapse();
            place.moveEnd(oldLength);
            // A place that runs past its paragraph is not the occurrence.
            if (place.end() <= paraEnd && place.characterCount() == oldLength) found = place.text();
            found.replace(u'麋', u'～');
        }
    }
    bool replaced = false;
    wordlayer::Fragment rendered;
    if (!found.isEmpty() && found == grid.value(c[L::HitYougo], row)) {
        rendered = renderUnified(engine, notation);
        place.select();
        // A paste the document refuses counts as no replacement.
        replaced = place.paste(rendered) == wordlayer::PasteStatus::Ok;
    }
    if (!replaced) {
        grid.setValue(c[L::KaishiIchi], row, QString::number(at));
        return false;
    }

    // The row takes the plain text and length of the rendered fragment, not the markup's.
    Hit_SetUnifiedCells(engine, grid, c, row, at, oldLength, rendered.text(), rendered.length());
    return true;
}

int32_t Word_TakeRange(wordlayer::Document &doc, WordPosition &pos)
{
    const wordlayer::Range selection = doc.selection();
    // A collapsed caret holds no character, so it falls through to the whole document.
    if (selection.end() > selection.start()) {
        pos.glngRangeStart = selection.start();
        pos.glngRangeEnd = selection.end();
        pos.glngParaFirst = doc.paragraphAt(pos.glngRangeStart) + 1;
        // End is exclusive, so the last paragraph is the one holding the last selected character.
        // For example, a selection 0 to 5050 over paragraphs of 101 characters ends at 5049, in
        // paragraph index 49, giving 50.
        pos.glngParaLast = doc.paragraphAt(pos.glngRangeEnd - 1) + 1;
        return selection.characterCount();
    }
    pos.glngRangeStart = 0;
    pos.glngRangeEnd = doc.characterCount();
    pos.glngParaFirst = 1;
    pos.glngParaLast = doc.paragraphCount();
    return doc.characterCount();
}

void Word_SelectAt(wordlayer::Document &doc, int32_t position) { doc.range(position, position).select(); }
