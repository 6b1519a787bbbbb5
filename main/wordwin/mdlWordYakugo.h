#pragma once
// mdlWord (translated words): the changes the translated-word run of the Word window makes to its
// document for one hit, in the display mode gstrYakugoFlg names:
//
//   訳語非表示  Word_UnderlineHit per hit; Word_FlushYakugo after the paragraph (nothing queued)
//   段落表示    Word_QueueYakugo per hit; Word_FlushYakugo puts the queued words in after the paragraph
//   文中表示    Word_InsertYakugo per hit: " [" + word + "]" right after the hit
//   置換表示    Word_ReplaceYakugo per hit: the word alone in place of the hit, underlined
//
// The current hit is the engine's match: it starts at glngParaStart + its 1-based position - 1 +
// glngHitShift, glngHitShift being the net length this run has put into the paragraph before it (the
// engine keeps scanning the paragraph's text as it was before the first change). The word of a hit is
// Hit_YakugoText of candidate row 1 ("対訳なし" when the dictionary holds none).
//
// Inserted words are rendered from their markup (writtenText.h) in colour 13, the font gstrFontName at
// the whole size of gstrFontSize, bold and italic only while gblnUseBoldItalic, underlined only in place
// of a hit, and go in as layer fragments. An insertion adds the plain length L of what it put in (tags
// do not count) to glngHitShift and to glngRangeEnd, so that later hits are found and the processed
// range keeps ending at the same text; an insertion the document refuses adds nothing. Each per-hit
// operation leaves the hit selected. None shows a message.

#include "main/wordwin/mdlWord.h"

#include <QHash>
#include <QString>

// The words of one run, each rendered once: the style does not change while a run works, and rendering
// through the scratch box costs more than putting the word in. A run keeps one for its hits.
class WordYakugoWords {
public:
    // markup rendered in the translated-word style, underlined or not, as a fragment.
    const wordlayer::Fragment &render(HitEngine &engine, const QString &markup, bool underline);

private:
    QHash<QString, wordlayer::Fragment> plain_, underlined_;
};

// 訳語非表示: the hit black (colour index 1) with a single underline; bold and italic on while
// gblnUseBoldItalic.
void Word_UnderlineHit(HitEngine &engine, wordlayer::Document &doc, const WordPosition &pos);

// 段落表示: the hit underlined, its colour, bold and italic kept; " [" + word + "]" appended to
// engine.gstrYakugoPending, markup still raw.
void Word_QueueYakugo(HitEngine &engine, wordlayer::Document &doc, const WordPosition &pos);

// 文中表示: the hit underlined, and " [" + word + "]" (not underlined) right after it. The shift and
// glngRangeEnd grow by L. False when the document refused the insertion.
bool Word_InsertYakugo(HitEngine &engine, wordlayer::Document &doc, WordPosition &pos, WordYakugoWords &words);

// 置換表示: the hit replaced by its word, underlined. The shift and glngRangeEnd change by L -
// gintHitLen. False when the document refused the replacement.
bool Word_ReplaceYakugo(HitEngine &engine, wordlayer::Document &doc, WordPosition &pos, WordYakugoWords &words);

// After the scan of a paragraph in 段落表示 and 訳語非表示: the pending words (not underlined) go in at
// the end of the scanned paragraph range, which the run made from glngParaStart to glngParaEnd before
// the scan: right after its last character when the range was cut at the end of the processed range
// (a selection ending inside the paragraph), else just before the paragraph's mark. The shift and
// glngRangeEnd grow by L; pending is emptied. While gstrDocFlg is not "表がある" (not the Word window's
// document kind) nothing happens and pending stays.
void Word_FlushYakugo(HitEngine &engine, QString &pending, const wordlayer::Range &paragraphRange, WordPosition &pos);
