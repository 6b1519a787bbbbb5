#pragma once
// A plain-text file as it was read: its bytes cut into lines, each with its text as the box holds it and
// its line end, so that a save can write every line the user left alone as it was (plaintext.h).

#include "platform/richtext/internal/plaintext.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace richtext {

// How a character of a file shows in the box.
enum class CharKind : uint8_t {
    Text,     // as itself
    Damaged,  // a byte that does not decode: one mark
    Nul,      // NUL, which the box cannot hold: one mark
    Hidden,   // a character the box takes for its own structure (U+2029, U+FDD0, U+FDD1, U+FFFC): one mark
};

// One character of a line's content: its bytes, and its UTF-16 units in the box.
struct SourceChar {
    qsizetype byteStart = 0;  // from the start of the line's content
    int byteLength = 0;
    int units = 0;  // 1, or 2 for a character beyond U+FFFF
    CharKind kind = CharKind::Text;
};

struct SourceLine {
    qsizetype byteStart = 0;   // of the content, in TextSource::bytes
    qsizetype byteLength = 0;  // of the content, without the line end
    qsizetype textStart = 0;   // in the decoded text (decodedText)
    qsizetype textLength = 0;
    LineEnd end = LineEnd::CrLf;  // meaningless for the last line, which has none
    bool marked = false;          // shows a mark
};

struct TextSource {
    QByteArray bytes;  // the whole file
    TextEncoding encoding = TextEncoding::Cp932;
    qsizetype bomLength = 0;
    std::vector<SourceLine> lines;  // at least one; each but the last ends in its line end

    QByteArrayView lineBytes(std::size_t i) const
    {
        return QByteArrayView(bytes).sliced(lines[i].byteStart, lines[i].byteLength);
    }
};

// The text of the lines of bytes as the box first held them, joined by CR LF; sets each line's
// textStart, textLength and marked, and counts its marks into unreadable.
QString decodeLines(const QByteArray &bytes, TextEncoding encoding, std::vector<SourceLine> &lines,
                    Unreadable &unreadable);

// The file's text as the box first held it, decoded again from its bytes: the lines' textStart and
// textLength index into it. Not kept beside the box's own copy: a save decodes it once more, in a
// fraction of the time the save takes.
QString decodedText(const TextSource &source);

// The characters of one line's content in encoding, as the reader shows them.
std::vector<SourceChar> charsOf(QByteArrayView content, TextEncoding encoding);

}  // namespace richtext
