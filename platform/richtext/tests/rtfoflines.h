#pragma once
// Tall documents made small: an RTF of many short lines in one size.

#include <QByteArray>

namespace richtext_test {

// An RTF of `lines` lines of "x", each a paragraph, in a size of halfPoints half points (IPA Gothic).
inline QByteArray rtfOfLines(int lines, int halfPoints)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil IPAGothic;}}\\fs" + QByteArray::number(halfPoints) + " ";
    for (int i = 0; i < lines; ++i) rtf += "x\\par ";
    return rtf + "}";
}

}  // namespace richtext_test
