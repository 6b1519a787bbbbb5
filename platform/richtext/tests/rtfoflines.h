#pragma once
// Tall documents made small: RTFs of many short lines or characters in one size.

#include <QByteArray>

namespace richtext_test {

// An RTF of body in IPA Gothic of halfPoints half points.
inline QByteArray rtfIn(int halfPoints, const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil IPAGothic;}}\\fs" + QByteArray::number(halfPoints) + " " + body +
           "}";
}

// An RTF of `lines` lines of "x", each a paragraph, in a size of halfPoints half points.
inline QByteArray rtfOfLines(int lines, int halfPoints)
{
    return rtfIn(halfPoints, QByteArray("x\\par ").repeated(lines));
}

}  // namespace richtext_test
