#pragma once
// Plain-text files of the text window. A file that is valid UTF-8 and starts with a byte-order mark, or
// that decodes strictly as UTF-8 and holds non-ASCII text, is UTF-8; every other file is code page 932.
// Line ends (CR LF, CR or LF) become CR LF; saving writes CR LF.

#include <QByteArray>
#include <QString>

namespace richtext {

enum class TextEncoding { Cp932, Utf8, Utf8WithBom };

struct DecodedText {
    QString text;  // line ends as CR LF
    TextEncoding encoding = TextEncoding::Cp932;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool isStrictUtf8(QByteArrayView bytes);

DecodedText decodePlainText(QByteArrayView bytes);

// The encoding a save uses: that of the loaded file; code page 932 falls back to UTF-8 when the text
// holds a character code page 932 lacks, so that saving never turns text into "?".
TextEncoding encodingForSave(const QString &text, TextEncoding loaded);

QByteArray encodePlainText(const QString &text, TextEncoding encoding);

// CR LF, CR, LF and U+2029 all become CR LF.
QString withCrLf(const QString &text);

}  // namespace richtext
