/*
 * Turns a plain-text file's bytes into the one string the box holds, and turns that string back
 * into bytes. decodePlainText takes UTF-8, with or without a byte-order mark, only when the bytes
 * hold a non-ASCII byte and every sequence is valid; otherwise it decodes them as code page 932.
 * Inside the box every line end is CR LF, made so by withCrLf. The file's most common line end is
 * kept in the form so that encodePlainText can write it back. encodingForSave turns to UTF-8 only
 * when the text has a character code page 932 cannot hold.
 */
#include "platform/richtext/internal/plaintext.h"

#include "platform/cp932/cp932.h"

namespace richtext {

// Accepts only shortest forms. The lead bytes C0, C1 and F5 to FF are refused outright, and the
// min check refuses the overlong forms of E0 and F0. An empty view is true.
bool isStrictUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        uint32_t min;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must be below n. Example: n
        // = 2, i = 0, extra = 2 returns false.
        if (i + extra >= n) return false;  // cut off at the end
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = p[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Example: E0 80 80 builds cp 0, which is below 0x800, so it is an overlong form and is
        // refused.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// True when every line end of text is CR LF already (as in nearly every document written on Windows).
bool onlyCrLf(const char16_t *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\r') {
            if (i + 1 == n || p[i + 1] != u'\n') return false;
            ++i;
        } else if (c == u'\n' || c == 0x2029) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString withCrLf(const QString &text)
{
    // Copied in runs between line ends: nearly all of a document is text. A text whose line ends are
    // all CR LF already is the text itself, shared.
    static constexpr char16_t crlf[] = {u'\r', u'\n'};
    // U+2029 and a lone CR or LF each make a copy; a text that has none of them returns without
    // one.
    if (onlyCrLf(reinterpret_cast<const char16_t *>(text.utf16()), text.size())) return text;
    QString out;
    // The extra 1/32 is room for single-unit line ends that grow to two units.
    out.reserve(text.size() + text.size() / 32);
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c != u'\r' && c != u'\n' && c != 0x2029) continue;
        out.append(QStringView(p + run, i - run));
        out.append(QStringView(crlf, 2));
        // A CR LF pair is taken as one line end, so it gives one CR LF and not two.
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
        run = i + 1;
    }
    out.append(QStringView(p + run, n - run));
    return out;
}

LineEnd lineEndOf(QByteArrayView bytes)
{
    // CR and LF are single bytes in UTF-8 and in code page 932 alike (no trail byte is below 0x40).
    qsizetype crLf = 0, lf = 0, cr = 0;
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\n') {
            ++lf;
        } else if (p[i] == '\r') {
            if (i + 1 < n && p[i + 1] == '\n') {
                ++crLf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    // A tie goes to CR LF, then to LF. A file without line ends counts all zeros and gets CR LF.
    if (crLf >= lf && crLf >= cr) return LineEnd::CrLf;
    return lf >= cr ? LineEnd::Lf : LineEnd::Cr;
}

DecodedText decodePlainText(QByteArrayView bytes)
{
    DecodedText result;
    result.form.lineEnd = lineEndOf(bytes);
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    bool nonAscii = false;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            nonAscii = true;
            break;
        }
    }
    // A file of ASCII alone takes the code page 932 path, and its form.encoding is left as
    // DecodedText sets it.
    if (nonAscii && isStrictUtf8(bytes)) {
        result.form.encoding = bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        const QByteArrayView body = bom ? bytes.sliced(3) : bytes;
        result.text = withCrLf(QString::fromUtf8(body));
        return result;
    }
    // Decoded straight into the string the box gets (a document is one large string).
    QString text(bytes.size(), Qt::Uninitialized);
    const std::size_t units = cp932::toUtf16(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
                                             reinterpret_cast<char16_t *>(text.data()));
    text.truncate(static_cast<qsizetype>(units));
    result.text = withCrLf(text);
    return result;
}

TextEncoding encodingForSave(const QString &text, TextEncoding loaded)
{
    // Only a code page 932 file is checked; every other encoding is saved as it was loaded.
    if (loaded != TextEncoding::Cp932) return loaded;
    const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    return cp932::canEncode(view) ? TextEncoding::Cp932 : TextEncoding::Utf8;
}

QByteArray encodePlainText(const QString &text, const TextFileForm &form)
{
    // The text is brought to CR LF first, so that a single replace gives every line end the form's
    // own end.
    QString lines = withCrLf(text);
    if (form.lineEnd != LineEnd::CrLf)
        lines.replace(QStringLiteral("\r\n"),
                      form.lineEnd == LineEnd::Lf ? QStringLiteral("\n") : QStringLiteral("\r"));
    if (form.encoding == TextEncoding::Cp932) {
        const std::u16string_view view(reinterpret_cast<const char16_t *>(lines.utf16()),
                                       static_cast<std::size_t>(lines.size()));
        const std::string bytes = cp932::fromUtf16(view);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QByteArray out = form.encoding == TextEncoding::Utf8WithBom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    out += lines.toUtf8();
    return out;
}

}  // namespace richtext
