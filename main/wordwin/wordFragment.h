#pragma once
// Formatted text between the Word document and the engine's rich-text boxes. A copy of the document
// gives a layer fragment and the classifier reads a rich-text box, so the hit is rendered into
// rtbOrgRTF; a notation is rendered from markup into rtbNewRTF and goes into the document as a
// fragment. What the classifier compares has to survive the trip: the text character for character,
// bold, italic, and raised or lowered text (the box's ±60 twips, the document's superscript and
// subscript or a raised position).

#include "platform/wordlayer/document.h"

namespace richtext {
class RichTextBox;
}

// Replaces the whole content of box by the fragment's text and formats: bold, italic, underline,
// colour, font name and size, and raised (+60 twips) or lowered (-60 twips) text.
void Word_FragmentToBox(const wordlayer::Fragment &fragment, richtext::RichTextBox &box);

// The whole content of box as a fragment, character by character: bold, italic, underline (single),
// colour, font name (for both Latin and East Asian text), size, and superscript for raised or
// subscript for lowered text. A line end of the box becomes a manual line break, which a paste accepts.
// The box's selection is used to read the formats and put back afterwards.
wordlayer::Fragment Word_FragmentOfBox(richtext::RichTextBox &box);
