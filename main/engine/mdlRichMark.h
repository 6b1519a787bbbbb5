#pragma once
// mdlRich (marks): clearing the marks of an earlier run from a document box and marking a hit in the
// style of its colour class. The box is any rich-text box model: the text window's document box, or
// one a run holds without a window.
//
// Styles come from the configuration: a class style is the palette colour gintClrIrowake(k), underline
// when gintUdlIrowake(k) is not 0 (the box knows one kind of underline), and only while
// gblnUseBoldItalic is set bold = gintBldIrowake(k) and italic = gintItcIrowake(k) not 0. Clearing
// gives black without underline and, only while gblnUseBoldItalic is set, no bold or italic; otherwise
// bold and italic of the document stay.

#include <cstdint>

class HitEngine;
class MainConfig;

namespace richtext {
class RichTextBox;
}

// The box's selection to the cleared style.
void Rich_ClearSelFont(const MainConfig &config, richtext::RichTextBox &box);
// Selects the whole text of the box (start 0, its length) and clears it.
void Rich_ClearAllFont(const MainConfig &config, richtext::RichTextBox &box);

// The class style of IrowakeId k (0 to 3) on the box's selection; another k changes nothing.
void Rich_SetClassStyle(const MainConfig &config, richtext::RichTextBox &box, int16_t irowakeId);

// Marks the current hit of engine: selects it in the box (from its start + glngSelOffset - 1, for the
// length of its surface; a term check changes no length, so no shift), classifies and counts it
// (Hit_ClassifyHit, which gets the selection's RTF copied into the hit buffer's rtbOrgRTF when it
// compares formats) and gives the selection the class style. The selection is left on the hit.
// Returns the class.
//   glngSelOffset: where the scanned text begins in the box (0-based).
int16_t Rich_MarkHit(HitEngine &engine, richtext::RichTextBox &box, int32_t glngSelOffset);
