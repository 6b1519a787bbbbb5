#pragma once
// Plain-text files of the text window. A file that is valid UTF-8 and starts with a byte-order mark, or
// that decodes strictly as UTF-8 and holds non-ASCII text, is UTF-8; every other file is code page 932.
// Inside the box every line end (CR LF, CR or LF) is CR LF; a file is saved back with the line end it
// had, new text with CR LF.

#include <QByteArray>
#include <QString>

namespace richtext {

enum class TextEncoding { Cp932, Utf8, Utf8WithBom };
enum class LineEnd { CrLf, Lf, Cr };

// How a text file writes its text: what a save of text that came from a file keeps.
struct TextFileForm {
    TextEncoding encoding = TextEncoding::Cp932;
    LineEnd lineEnd = LineEnd::CrLf;
    bool operator==(const TextFileForm &) const = default;
};

struct DecodedText {
    QString text;  // line ends as CR LF
    TextFileForm form;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
bool isStrictUtf8(QByteArrayView bytes);

// The line end a file uses most (a tie goes to CR LF, then LF), so that a file whose line ends are all
// alike saves back byte for byte and a mixed one changes the fewest; CR LF when it has none.
LineEnd lineEndOf(QByteArrayView bytes);

DecodedText decodePlainText(QByteArrayView bytes);

// The encoding a save uses: that of the loaded file; code page 932 falls back to UTF-8 when the text
// holds a character code page 932 lacks, so that saving never turns text into "?".
TextEncoding encodingForSave(const QString &text, TextEncoding loaded);

// Every line end of text (CR LF, CR, LF or U+2029) is written as form's line end.
QByteArray encodePlainText(const QString &text, const TextFileForm &form);

// CR LF, CR, LF and U+2029 all become CR LF.
QString withCrLf(const QString &text);

}  // namespace richtext
