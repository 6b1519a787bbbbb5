/*
 * Renders the markup into the hit buffer's scratch box, styles all of it at once, and returns the
 * length of its plain text.
 */
#include "main/engine/writtenText.h"

#include "common/mdlApiMarkup.h"
#include "main/config/config.h"
#include "main/engine/mdlHit.h"
#include "main/engine/qbColor.h"
#include "platform/richtext/richtextbox.h"

int32_t Hit_RenderWritten(HitEngine &engine, const QString &markup, int16_t paletteColour, bool underline)
{
    const MainConfig &config = engine.config();
    richtext::RichTextBox &scratch = engine.hitBuff().rtbNewRTF;
    Api_MarkupToRich(scratch, markup);
    // Selecting the whole text first makes every setSel call below style each character, not just
    // the caret position.
    scratch.select(0, scratch.TextLength());
    scratch.setSelColor(Comm_QbColor(paletteColour));
    scratch.setSelUnderline(underline);
    scratch.setSelFontName(config.gstrFontName());
    scratch.setSelFontSize(config.wholeFontSize());
    if (config.gblnUseBoldItalic()) {
        scratch.setSelBold(true);
        scratch.setSelItalic(true);
    }
    return scratch.TextLength();
}
