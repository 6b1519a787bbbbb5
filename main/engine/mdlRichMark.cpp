// Clearing marks and marking hits in a document box.
#include "main/engine/mdlRichMark.h"

#include "main/config/config.h"
#include "main/engine/mdlHit.h"
#include "main/engine/qbColor.h"
#include "platform/richtext/richtextbox.h"

#include <span>

void Rich_ClearSelFont(const MainConfig &config, richtext::RichTextBox &box)
{
    // A selection goes in one pass over its formats (the setters would make one pass each); the caret's
    // format for the next text only the setters change.
    if (box.SelLength() > 0) {
        // Bold and italic are set only while the option is on; otherwise the document's own bold
        // and italic stay through the merge.
        richtext::CharStyle cleared;
        cleared.color = QBColor(0);
        cleared.underline = false;
        if (config.gblnUseBoldItalic()) {
            cleared.bold = false;
            cleared.italic = false;
        }
        // One range covering the selection. Its class 0 indexes the single cleared style.
        const richtext::StyledRange selection[] = {{box.SelStart(), box.SelLength(), 0}};
        box.mergeStyles(std::span(&cleared, 1), selection);
        return;
    }
    // Without a selection, the setters change only the caret's format for text typed next. Index 0
    // lies inside the palette, so QBColor(0) holds black.
    box.setSelColor(*QBColor(0));
    box.setSelUnderline(false);
    if (config.gblnUseBoldItalic()) {
        box.setSelBold(false);
        box.setSelItalic(false);
    }
}

void Rich_ClearAllFont(const MainConfig &config, richtext::RichTextBox &box)
{
    // The whole text is left selected afterwards.
    box.select(0, box.TextLength());
    Rich_ClearSelFont(config, box);
}

richtext::CharStyle Rich_ClassStyle(const MainConfig &config, int16_t irowakeId)
{
    richtext::CharStyle style;
    // An id outside 0 to kClasses - 1 returns a style with nothing set, which changes nothing when
    // merged.
    if (irowakeId < 0 || irowakeId >= MainConfig::kClasses) return style;
    const auto k = static_cast<std::size_t>(irowakeId);
    style.color = QBColor(config.gintClrIrowake()[k]);
    style.underline = config.gintUdlIrowake()[k] != 0;
    if (config.gblnUseBoldItalic()) {
        style.bold = config.gintBldIrowake()[k] != 0;
        style.italic = config.gintItcIrowake()[k] != 0;
    }
    return style;
}

void Rich_SetClassStyle(const MainConfig &config, richtext::RichTextBox &box, int16_t irowakeId)
{
    if (irowakeId < 0 || irowakeId >= MainConfig::kClasses) return;
    const auto k = static_cast<std::size_t>(irowakeId);
    // A palette index outside 0 to 15 leaves the colour as it is, while underline and bold or
    // italic still change.
    if (const auto colour = QBColor(config.gintClrIrowake()[k])) box.setSelColor(*colour);
    box.setSelUnderline(config.gintUdlIrowake()[k] != 0);
    if (config.gblnUseBoldItalic()) {
        box.setSelBold(config.gintBldIrowake()[k] != 0);
        box.setSelItalic(config.gintItcIrowake()[k] != 0);
    }
}

int16_t Rich_MarkHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
{
    frmHitBuff &buff = engine.hitBuff();
    // start is 1-based, hence the - 1: a hit at start 5 with offset 100 selects from 104.
    box.select(buff.start() + glngSelOffset - 1, static_cast<int>(buff.txtMidashi.Text.size()));
    const int16_t irowakeId =
        engine.Hit_ClassifyHit([&box](richtext::RichTextBox &rtbOrgRTF) { rtbOrgRTF.setTextRTF(box.SelRTF()); });
    Rich_SetClassStyle(engine.config(), box, irowakeId);
    return irowakeId;
}

Rich_MarkBatch::Rich_MarkBatch(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset)
    : engine_(engine), box_(box), selOffset_(glngSelOffset)
{
    // Index k of styles_ is the style of class k, so a kept range's class picks its style in
    // mergeStyles.
    for (int16_t k = 0; k < MainConfig::kClasses; ++k) styles_.push_back(Rich_ClassStyle(engine.config(), k));
}

int16_t Rich_MarkBatch::markHit()
{
    const frmHitBuff &buff = engine_.hitBuff();
    // The same position Rich_MarkHit selects.
    const int start = buff.start() + selOffset_ - 1;
    const int length = static_cast<int>(buff.txtMidashi.Text.size());
    // Captured by value: small enough for std::function to hold without an allocation per hit.
    const int16_t irowakeId = engine_.Hit_ClassifyHit([this, start, length](richtext::RichTextBox &rtbOrgRTF) {
        // The selection is made inside the callback, so the box's selection moves only when the
        // classifier asks for the RTF.
        box_.select(start, length);
        rtbOrgRTF.setTextRTF(box_.SelRTF());
    });
    // Kept in marking order, so the last range is the hit marked last.
    ranges_.push_back({start, length, irowakeId});
    return irowakeId;
}

void Rich_MarkBatch::flush(const std::function<void()> &between)
{
    if (ranges_.empty()) return;
    // The hits never overlap, so the box's slices, taken in order, end the same as marking one by one.
    box_.mergeStyles(styles_, ranges_, between);
    // Leaves the last hit selected, as Rich_MarkHit would have.
    box_.select(ranges_.back().start, ranges_.back().length);
    // Cleared, so the destructor's flush after an explicit one does nothing.
    ranges_.clear();
}
