// The Word window's side of the occurrence list of one term.
#include "main/wordwin/wordModeUsedList.h"

#include "main/wordwin/mdlWord.h"
#include "platform/wordlayer/view/documentview.h"

WordModeUsedList::WordModeUsedList(frmWordMode &window) : DocumentUsedList(window), window_(window) {}

void WordModeUsedList::showPlace(int32_t paragraph, int32_t start, int32_t length)
{
    wordlayer::Document &doc = window_.gobjWordDoc;
    // A paragraph the document no longer has shows nothing.
    if (paragraph < 1 || paragraph > doc.paragraphCount()) return;
    const int32_t base = doc.paragraphStart(paragraph - 1);
    doc.range(base + start, base + start + length).select();
    window_.WebBrowser1->setFocus(Qt::OtherFocusReason);
}

bool WordModeUsedList::replaceOccurrence(HitEngine &engine, int32_t row)
{
    wordlayer::Document &doc = window_.gobjWordDoc;
    return Word_ReplaceHit(engine, window_.vaSpread1, row, doc.range());
}
