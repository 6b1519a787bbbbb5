#pragma once
// Text that the runs of both document windows write into a document (a unified notation, a translated
// word): rendered from its markup into the hit buffer's scratch box rtbNewRTF and styled there as a
// whole, then moved into the document by the window's own means (RTF for the text box, a fragment for
// the Word document). Style: a palette colour, underline or not, the font gstrFontName at the whole
// size of gstrFontSize, and bold and italic only while gblnUseBoldItalic.

#include <QString>

#include <cstdint>

class HitEngine;

// 明るい紫, the palette colour of translated words.
inline constexpr int16_t kYakugoColour = 13;

// Renders markup into rtbNewRTF, selects all of it and gives it the style; returns the length of its
// plain text (markup tags do not count). A palette index outside 0 to 15 gives black.
int32_t Hit_RenderWritten(HitEngine &engine, const QString &markup, int16_t paletteColour, bool underline);
