#pragma once
// Plain-text files of the text window.
//
// Reading decides the encoding by the bytes: a UTF-16 byte-order mark means UTF-16; non-ASCII text that
// is valid UTF-8, or UTF-8 but for a few damaged bytes among enough Japanese (a UTF-8 byte-order mark
// counts with it), means UTF-8; anything else is code page 932. Bytes that do not decode in the chosen encoding (a byte code page 932 does not use, a
// character cut off, an invalid UTF-8 sequence, a lone UTF-16 surrogate), NUL, and the few characters the
// box cannot hold are shown as marks (U+FFFD, one for every damaged byte) and counted.
//
// Inside the box every line end is CR LF. A file's own line ends are LF, CR LF, CR alone, or CR CR LF (a
// CR LF file that went through a conversion of LF to CR LF once more), each one line end of the box.
//
// Saving writes text that came from a file as that file: every line the user did not edit keeps its
// bytes and its line end, an edited line keeps the bytes before and after the edit (a damaged byte there
// survives), so that an unchanged text saves byte for byte whatever it holds. The encoding is that of the
// file unless the caller changes it; a code page 932 file whose text now holds a character code page 932
// lacks is not written (the caller asks the user). Text that came from no file is code page 932 with
// CR LF, or UTF-8 when code page 932 cannot hold it.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace richtext {

// UTF-16 files always carry their byte-order mark (it is how they are known).
enum class TextEncoding { Cp932, Utf8, Utf8WithBom, Utf16Le, Utf16Be };
// CrCrLf is one line end, as the box shows it.
enum class LineEnd { CrLf, Lf, Cr, CrCrLf };

// The mark the box shows for each damaged byte, for NUL and for a character it cannot hold.
inline constexpr char16_t kUnreadableMark = 0xFFFD;

// What a file held that the box shows as marks.
struct Unreadable {
    qsizetype bytes = 0;      // the bytes behind the marks
    qsizetype firstLine = 0;  // the first line holding one, from 1; 0 when there is none
    bool operator==(const Unreadable &) const = default;
};

struct TextSource;  // the file as read: its bytes as lines (internal/textsource.h)

// How a text file writes its text: what a save of text that came from a file keeps.
struct TextFileForm {
    TextEncoding encoding = TextEncoding::Cp932;
    LineEnd lineEnd = LineEnd::CrLf;  // the file's most common, for new lines with no neighbour
    Unreadable unreadable;
    std::shared_ptr<const TextSource> source;  // null: the text came from no file
    bool operator==(const TextFileForm &) const = default;
};

struct DecodedText {
    QString text;  // line ends as CR LF
    TextFileForm form;
};

DecodedText decodePlainText(const QByteArray &bytes);
// The same, calling between after each kDecodeStepBytes of the file decoded, so that a window takes
// input while a long file is read; nothing when between answered false (the decoding ends there).
constexpr qsizetype kDecodeStepBytes = qsizetype(1) << 20;
std::optional<DecodedText> decodePlainText(const QByteArray &bytes, const std::function<bool()> &between);

// A character that the encoding of a save cannot write, and where it is.
struct UnwritableChar {
    qsizetype line = 0;  // from 1
    QString character;   // one character (a surrogate pair whole)
    bool operator==(const UnwritableChar &) const = default;
};

struct EncodedText {
    QByteArray bytes;
    std::optional<UnwritableChar> unwritable;  // set: nothing was encoded
};

// The bytes of text (line ends CR LF, CR, LF or U+2029) saved in form.
EncodedText encodePlainText(const QString &text, const TextFileForm &form);

// CR LF, CR, LF and U+2029 all become CR LF.
QString withCrLf(const QString &text);

}  // namespace richtext
