#pragma once
// Reading and writing a run's character properties (w:rPr). Writers change only the elements they
// are about and insert new ones where the schema orders them, so that strict readers accept the file.

#include "platform/wordlayer/charformat.h"
#include "platform/wordlayer/internal/wordnames.h"

#include <pugixml.hpp>

namespace wordlayer {

// Overrides in format what rPr states; what it leaves out stays as the caller's layers gave it.
void readRunProperties(const pugi::xml_node &rPr, const WordNames &w, CharFormat &format);

// The run's w:rPr, created as its first child when missing.
pugi::xml_node ensureRunProperties(pugi::xml_node run, const WordNames &w);

void writeBold(pugi::xml_node rPr, const WordNames &w, bool on);
void writeItalic(pugi::xml_node rPr, const WordNames &w, bool on);
void writeUnderline(pugi::xml_node rPr, const WordNames &w, int code);  // code must be known
void writeColor(pugi::xml_node rPr, const WordNames &w, std::optional<QRgb> color);
// Every property of format, stated explicitly, so that styles cannot change how the run looks.
void writeFormat(pugi::xml_node rPr, const WordNames &w, const CharFormat &format);

}  // namespace wordlayer
