#pragma once
// RTF writer: plain standard RTF 1.x that common word processors open with the same text and formats.
// Code page 932 (\ansicpg932, every font \fcharset128): characters that code page 932 holds are written
// as \'xx pairs, every other character as \uN with "?" as its fallback (\uc1); paragraphs end in \par,
// so a fragment that ends with a paragraph end ends with \par.

#include "platform/richtext/richcontent.h"

#include <QByteArray>

namespace richtext {

// defaultFontName becomes font 0 (\deff0), whether or not a run uses it.
QByteArray writeRtf(const RichFragment &fragment, const QString &defaultFontName);

}  // namespace richtext
