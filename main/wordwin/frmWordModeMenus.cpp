// The Word window's format entries.
#include "main/wordwin/frmWordModeMenus.h"

#include "main/config/mainServices.h"
#include "main/wordwin/frmWordMode.h"
#include "main/wordwin/mdlWord.h"

using namespace Qt::StringLiterals;

WordModeMenus::WordModeMenus(frmWordMode &window) : DocumentMenus(window, u"WordModeMenus"_s), w_(window) {}

void WordModeMenus::setSelColour(const QColor &colour) { Word_SetSelColor(w_.gobjWordDoc, colour); }

void WordModeMenus::mnuBold_Click()
{
    wordlayer::Font font = w_.gobjWordDoc.selection().font();
    // Tri::True only when all of the selection is bold; mixed or not bold sets bold, all bold
    // clears it.
    font.setBold(font.bold() != wordlayer::Tri::True);
}

void WordModeMenus::mnuItalic_Click()
{
    wordlayer::Font font = w_.gobjWordDoc.selection().font();
    font.setItalic(font.italic() != wordlayer::Tri::True);
}

void WordModeMenus::mnuUnderline_Click()
{
    constexpr int kSingle = 1;
    wordlayer::Font font = w_.gobjWordDoc.selection().font();
    const std::optional<int> underline = font.underline();
    // The optional is 1 only when the whole selection is single-underlined; mixed or other
    // underlines become single, all single removes it.
    font.setUnderline(underline == kSingle ? 0 : kSingle);
}

void WordModeMenus::mnuDelFont_Click() { Word_ClearSelFont(w_.services().config, w_.gobjWordDoc); }
