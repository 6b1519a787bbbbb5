/*
 * Makes the per-hit translated-word edits in the document and keeps the engine's positions in step
 * with them. Each operation finds the hit through selectHit, which adds glngHitShift. When a paste
 * succeeds, addLength moves glngHitShift and pos.glngRangeEnd together by the length change, so
 * later hits and the range's end stay on the same text. WordYakugoWords caches rendered fragments
 * per markup and per underline, so each distinct word goes through rtbNewRTF once per run.
 * Word_QueueYakugo collects bracketed markup in gstrYakugoPending, and Word_FlushYakugo pastes the
 * caller's pending string after the paragraph and empties it.
 */
#include "main/wordwin/mdlWordYakugo.h"

#include "main/config/config.h"
#include "main/engine/mdlHit.h"
#include "main/engine/writtenText.h"
#include "main/wordwin/wordFragment.h"
#include "platform/richtext/richtextbox.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kBlackIndex = 1;
constexpr int kSingleUnderline = 1;

// The current hit in the document, shift included, made the selection.
wordlayer::Range selectHit(HitEngine &engine, wordlayer::Document &doc, const WordPosition &pos)
{
    const frmHitBuff &buff = engine.hitBuff();
    // For example, a paragraph starting at 300, a hit at 1-based position 4 and a shift of 6 give
    // 309.
    const int32_t start = pos.glngParaStart + buff.start() - 1 + engine.glngHitShift;
    wordlayer::Range hit = doc.range(start, start + static_cast<int32_t>(buff.txtMidashi.Text.size()));
    hit.select();
    return hit;
}

// The words rendered in the translated-word style, as a fragment.
wordlayer::Fragment renderYakugo(HitEngine &engine, const QString &markup, bool underline)
{
    Hit_RenderWritten(engine, markup, kYakugoColour, underline);
    return Word_FragmentOfBox(engine.hitBuff().rtbNewRTF);
}

// Raw markup; it is rendered only when it goes into the document.
QString bracketed(HitEngine &engine) { return u" ["_s + engine.Hit_YakugoText(1) + u']'; }

void addLength(HitEngine &engine, WordPosition &pos, int32_t change)
{
    engine.glngHitShift += change;
    pos.glngRangeEnd += change;
}

}  // namespace

void Word_UnderlineHit(HitEngine &engine, wordlayer::Document &doc, const WordPosition &pos)
{
    wordlayer::Font font = selectHit(engine, doc, pos).font();
    font.setColorIndex(kBlackIndex);
    font.setUnderline(kSingleUnderline);
    if (engine.config().gblnUseBoldItalic()) {
        font.setBold(true);
        font.setItalic(true);
    }
}

void Word_QueueYakugo(HitEngine &engine, wordlayer::Document &doc, const WordPosition &pos)
{
    // Only the underline changes here; the colour, bold and italic stay as they were.
    selectHit(engine, doc, pos).font().setUnderline(kSingleUnderline);
    engine.gstrYakugoPending += bracketed(engine);
}

const wordlayer::Fragment &WordYakugoWords::render(HitEngine &engine, const QString &markup, bool underline)
{
    // Separate caches, because the same markup renders differently with and without underline.
    QHash<QString, wordlayer::Fragment> &cache = underline ? underlined_ : plain_;
    if (const auto it = cache.constFind(markup); it != cache.cend()) return *it;
    return *cache.insert(markup, renderYakugo(engine, markup, underline));
}

bool Word_InsertYakugo(HitEngine &engine, wordlayer::Document &doc, WordPosition &pos, WordYakugoWords &rendered)
{
    const wordlayer::Fragment &words = rendered.render(engine, bracketed(engine), false);
    wordlayer::Range hit = selectHit(engine, doc, pos);
    hit.font().setUnderline(kSingleUnderline);
    // Collapsing to the end puts the words after the hit, so the hit's underline does not cover
    // them.
    hit.collapse(wordlayer::Range::Direction::End);
    // A refused paste changes no length, and the hit keeps its underline.
    if (hit.paste(words) != wordlayer::PasteStatus::Ok) return false;
    addLength(engine, pos, words.length());
    return true;
}

bool Word_ReplaceYakugo(HitEngine &engine, wordlayer::Document &doc, WordPosition &pos, WordYakugoWords &rendered)
{
    const wordlayer::Fragment &word = rendered.render(engine, engine.Hit_YakugoText(1), true);
    wordlayer::Range hit = selectHit(engine, doc, pos);
    if (hit.paste(word) != wordlayer::PasteStatus::Ok) return false;
    // The net change is the word's length less the hit's. For example, a two-character hit
    // replaced by "bearing" adds 5.
    addLength(engine, pos, word.length() - engine.gintHitLen);
    return true;
}

void Word_FlushYakugo(HitEngine &engine, QString &pending, const wordlayer::Range &paragraphRange, WordPosition &pos)
{
    // Returns before clearing, so pending is kept for other document kinds.
    if (engine.config().gstrDocFlg() != u"表がある") return;
    wordlayer::Document *doc = paragraphRange.document();
    if (!pending.isEmpty() && doc) {
        const wordlayer::Fragment words = renderYakugo(engine, pending, false);
        // A range that stops before its paragraph's end was cut at the processed range's end: the words
        // follow the last character processed. A whole paragraph keeps its mark last.
        const wordlayer::Paragraphs paragraphs = paragraphRange.paragraphs();
        // The end of the last paragraph the range touches, mark included.
        const int32_t paragraphEnd = paragraphs.item(paragraphs.count()).end();
        const int32_t end = paragraphRange.end();
        // For example, a range ending at 150 inside a paragraph ending at 180 inserts at 150. A
        // range ending at 180 inserts at 179, before the mark.
        const int32_t at = end < paragraphEnd ? end : end - 1;
        wordlayer::Range place = doc->range(at, at);
        // With an empty range, at falls before its start and nothing is inserted.
        if (at >= paragraphRange.start() && place.paste(words) == wordlayer::PasteStatus::Ok)
            addLength(engine, pos, words.length());
    }
    // Cleared whatever happened above, so words that were not inserted are dropped.
    pending.clear();
}
