// Reading a plain-text file: its encoding by the evidence of its bytes, its lines with their own line
// ends, and a mark for every byte that does not decode.
#include "platform/richtext/internal/textsource.h"

#include "platform/cp932/cp932.h"

#include <array>
#include <string_view>

namespace richtext {

namespace {

using Byte = unsigned char;

// Evidence for UTF-8 in a text with damaged bytes: the bytes of valid sequences of three and four bytes
// (Japanese is written in them; the two-byte ones are what code page 932 half-width katakana pair into
// by chance), at least four for every damaged byte and at least four characters' worth. Code page 932
// text of any length, kanji and kana mixed at random, gives less.
constexpr qsizetype kUtf8BytesPerDamagedByte = 4;
constexpr qsizetype kLeastUtf8Bytes = 12;
// Damaged bytes past which the evidence read so far decides.
constexpr qsizetype kSureDamagedBytes = 64;

// Characters the box takes for its own structure: a paragraph end, the frame marks, an object.
bool hiddenInBox(char32_t cp) { return cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1 || cp == 0xFFFC; }

// The length of the valid UTF-8 sequence of two or more bytes at p[i], 0 when there is none (overlong
// forms, surrogates, code points above U+10FFFF and cut-off sequences are not valid), and its code point.
int utf8SequenceAt(const Byte *p, qsizetype n, qsizetype i, char32_t &cp)
{
    const Byte b = p[i];
    int extra = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + extra >= n) return 0;
    for (int k = 1; k <= extra; ++k) {
        const Byte c = p[i + k];
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

const Byte *bytesOf(QByteArrayView bytes) { return reinterpret_cast<const Byte *>(bytes.data()); }

// The walkers call visit(byteStart, byteLength, codePoint, kind) for every character of bytes; a
// damaged byte is a character of its own.
template <typename Visit>
void walkUtf8(QByteArrayView bytes, Visit &&visit)
{
    const Byte *p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const Byte b = p[i];
        if (b < 0x80) {
            visit(i, 1, b, b == 0 ? CharKind::Nul : CharKind::Text);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int length = utf8SequenceAt(p, n, i, cp);
        if (length == 0) {
            visit(i, 1, kUnreadableMark, CharKind::Damaged);
            ++i;
            continue;
        }
        visit(i, length, cp, hiddenInBox(cp) ? CharKind::Hidden : CharKind::Text);
        i += length;
    }
}

template <typename Visit>
void walkUtf16(QByteArrayView bytes, bool bigEndian, Visit &&visit)
{
    const Byte *p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    const auto unitAt = [&](qsizetype i) {
        return static_cast<char16_t>(bigEndian ? p[i] << 8 | p[i + 1] : p[i + 1] << 8 | p[i]);
    };
    qsizetype i = 0;
    while (i + 1 < n) {
        const char16_t u = unitAt(i);
        if (QChar::isHighSurrogate(u) && i + 3 < n && QChar::isLowSurrogate(unitAt(i + 2))) {
            visit(i, 4, QChar::surrogateToUcs4(u, unitAt(i + 2)), CharKind::Text);
            i += 4;
        } else if (QChar::isSurrogate(u)) {
            visit(i, 1, kUnreadableMark, CharKind::Damaged);
            visit(i + 1, 1, kUnreadableMark, CharKind::Damaged);
            i += 2;
        } else {
            visit(i, 2, u, u == 0 ? CharKind::Nul : hiddenInBox(u) ? CharKind::Hidden : CharKind::Text);
            i += 2;
        }
    }
    if (i < n) visit(i, 1, kUnreadableMark, CharKind::Damaged);  // an odd byte at the end
}

template <typename Visit>
void walkCp932(QByteArrayView bytes, Visit &&visit)
{
    const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = cp932::charLength(text, i);
        char16_t u = 0;
        cp932::toUtf16(text.substr(i, length), &u);
        const auto at = static_cast<qsizetype>(i);
        if (u == kUnreadableMark) {
            // Code page 932 never decodes to U+FFFD: this is a byte it does not use, a pair it does not
            // define (both bytes damaged) or a lead byte without its trail byte.
            for (std::size_t k = 0; k < length; ++k) visit(at + static_cast<qsizetype>(k), 1, u, CharKind::Damaged);
        } else {
            visit(at, static_cast<int>(length), u, u == 0 ? CharKind::Nul : CharKind::Text);
        }
        i += length;
    }
}

template <typename Visit>
void walkChars(QByteArrayView bytes, TextEncoding encoding, Visit &&visit)
{
    switch (encoding) {
    case TextEncoding::Cp932: walkCp932(bytes, visit); break;
    case TextEncoding::Utf16Le: walkUtf16(bytes, false, visit); break;
    case TextEncoding::Utf16Be: walkUtf16(bytes, true, visit); break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom: walkUtf8(bytes, visit); break;
    }
}

TextEncoding encodingOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE")) return TextEncoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF")) return TextEncoding::Utf16Be;
    // A byte-order mark counts as a valid sequence: evidence, not proof.
    qsizetype valid = 0;
    qsizetype strong = 0;  // in sequences of three or four bytes
    qsizetype damaged = 0;
    const Byte *p = bytesOf(bytes);
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const int length = utf8SequenceAt(p, n, i, cp);
        if (length > 0) {
            valid += length, i += length;
            if (length > 2) strong += length;
            continue;
        }
        ++damaged, ++i;
        // Code page 932 text is known within its first lines; a UTF-8 text never has this many
        // damaged bytes among so few valid ones.
        if (damaged > kSureDamagedBytes && damaged * kUtf8BytesPerDamagedByte > strong) return TextEncoding::Cp932;
    }
    const bool utf8 =
        damaged == 0 ? valid > 0 : strong >= damaged * kUtf8BytesPerDamagedByte && strong >= kLeastUtf8Bytes;
    if (!utf8) return TextEncoding::Cp932;
    return bytes.startsWith("\xEF\xBB\xBF") ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
}

qsizetype byteOrderMarkLength(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom: return 3;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: return 2;
    default: return 0;
    }
}

// A line of the file before decoding: its content and the line end after it.
struct RawLine {
    qsizetype start = 0;
    qsizetype length = 0;
    LineEnd end = LineEnd::CrLf;
};

// The lines of body (from offset in the file). CR and LF are whole characters in every encoding read:
// code page 932 has no trail byte below 0x40, UTF-8 no continuation byte below 0x80, and UTF-16 is
// walked by units.
std::vector<RawLine> linesOf(QByteArrayView body, qsizetype offset, TextEncoding encoding)
{
    const bool utf16 = encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
    const qsizetype width = utf16 ? 2 : 1;
    const Byte *p = bytesOf(body);
    const qsizetype n = body.size();
    const auto unitAt = [&](qsizetype i) -> char16_t {
        if (!utf16) return p[i];
        return static_cast<char16_t>(encoding == TextEncoding::Utf16Be ? p[i] << 8 | p[i + 1] : p[i + 1] << 8 | p[i]);
    };
    const qsizetype units = n / width;
    const auto at = [&](qsizetype unit) { return unit < units ? unitAt(unit * width) : char16_t(0); };
    std::vector<RawLine> lines;
    qsizetype start = 0;
    for (qsizetype u = 0; u < units;) {
        const char16_t c = at(u);
        if (c != u'\r' && c != u'\n') {
            ++u;
            continue;
        }
        LineEnd end = LineEnd::Lf;
        qsizetype length = 1;
        if (c == u'\r') {
            if (at(u + 1) == u'\n') {
                end = LineEnd::CrLf, length = 2;
            } else if (at(u + 1) == u'\r' && at(u + 2) == u'\n') {
                end = LineEnd::CrCrLf, length = 3;
            } else {
                end = LineEnd::Cr;
            }
        }
        lines.push_back({offset + start * width, (u - start) * width, end});
        u += length;
        start = u;
    }
    lines.push_back({offset + start * width, n - start * width, LineEnd::CrLf});
    return lines;
}

// Decodes a line's content into out, which has room for content.size() units; returns the units
// written and adds the bytes shown as marks to unreadable.
qsizetype decodeLine(QByteArrayView content, TextEncoding encoding, char16_t *out, qsizetype &unreadable)
{
    if (encoding == TextEncoding::Cp932) {
        // Nearly every line decodes whole: the table walk of the converter, and a look for what needs a mark.
        const std::size_t units = cp932::toUtf16(std::string_view(content.data(), std::size_t(content.size())), out);
        bool marked = false;
        for (std::size_t i = 0; i < units; ++i) marked |= out[i] == kUnreadableMark || out[i] == 0;
        if (!marked) return static_cast<qsizetype>(units);
    }
    qsizetype at = 0;
    walkChars(content, encoding, [&](qsizetype, int length, char32_t cp, CharKind kind) {
        if (kind != CharKind::Text) {
            out[at++] = kUnreadableMark;
            unreadable += length;
        } else if (cp > 0xFFFF) {
            out[at++] = QChar::highSurrogate(cp);
            out[at++] = QChar::lowSurrogate(cp);
        } else {
            out[at++] = static_cast<char16_t>(cp);
        }
    });
    return at;
}

LineEnd mostCommonEnd(const std::vector<SourceLine> &lines)
{
    // A tie goes to CR LF, then LF; CR LF when there is no line end at all.
    std::array<qsizetype, 4> counts{};
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) ++counts[static_cast<std::size_t>(lines[i].end)];
    LineEnd best = LineEnd::CrLf;
    for (LineEnd e : {LineEnd::Lf, LineEnd::Cr, LineEnd::CrCrLf})
        if (counts[static_cast<std::size_t>(e)] > counts[static_cast<std::size_t>(best)]) best = e;
    return best;
}

}  // namespace

std::vector<SourceChar> charsOf(QByteArrayView content, TextEncoding encoding)
{
    std::vector<SourceChar> chars;
    chars.reserve(static_cast<std::size_t>(content.size()));
    walkChars(content, encoding, [&](qsizetype start, int length, char32_t cp, CharKind kind) {
        chars.push_back({start, length, kind == CharKind::Text && cp > 0xFFFF ? 2 : 1, kind});
    });
    return chars;
}

namespace {

// decodeLines, calling between after each kDecodeStepBytes; nothing when it answered false.
std::optional<QString> decodeLinesInSteps(const QByteArray &bytes, TextEncoding encoding,
                                          std::vector<SourceLine> &lines, Unreadable &unreadable,
                                          const std::function<bool()> &between)
{
    // A character takes at least one byte for each unit it gives, a line end at least one byte for its two.
    QString text(bytes.size() + static_cast<qsizetype>(lines.size()), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype at = 0;
    qsizetype nextLook = kDecodeStepBytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (between && lines[i].byteStart >= nextLook) {
            nextLook = lines[i].byteStart + kDecodeStepBytes;
            if (!between()) return std::nullopt;
        }
        SourceLine &line = lines[i];
        qsizetype marks = 0;
        line.textStart = at;
        line.textLength =
            decodeLine(QByteArrayView(bytes).sliced(line.byteStart, line.byteLength), encoding, out + at, marks);
        at += line.textLength;
        line.marked = marks > 0;
        if (line.marked) {
            if (unreadable.firstLine == 0) unreadable.firstLine = static_cast<qsizetype>(i) + 1;
            unreadable.bytes += marks;
        }
        if (i + 1 < lines.size()) {
            out[at++] = u'\r';
            out[at++] = u'\n';
        }
    }
    // Not squeezed: a copy into a fitting string took longer than the decoding, for the few megabytes
    // that a document's layout outweighs many times.
    text.truncate(at);
    return text;
}

}  // namespace

QString decodeLines(const QByteArray &bytes, TextEncoding encoding, std::vector<SourceLine> &lines,
                    Unreadable &unreadable)
{
    return *decodeLinesInSteps(bytes, encoding, lines, unreadable, {});
}

QString decodedText(const TextSource &source)
{
    std::vector<SourceLine> lines = source.lines;
    Unreadable counted;
    return decodeLines(source.bytes, source.encoding, lines, counted);
}

DecodedText decodePlainText(const QByteArray &bytes) { return *decodePlainText(bytes, {}); }

std::optional<DecodedText> decodePlainText(const QByteArray &bytes, const std::function<bool()> &between)
{
    auto source = std::make_shared<TextSource>();
    source->bytes = bytes;
    source->encoding = encodingOf(bytes);
    source->bomLength = byteOrderMarkLength(source->encoding);
    const std::vector<RawLine> raw =
        linesOf(QByteArrayView(bytes).sliced(source->bomLength), source->bomLength, source->encoding);
    source->lines.reserve(raw.size());
    for (const RawLine &line : raw) source->lines.push_back({line.start, line.length, 0, 0, line.end, false});

    DecodedText result;
    std::optional<QString> text =
        decodeLinesInSteps(bytes, source->encoding, source->lines, result.form.unreadable, between);
    if (!text) return std::nullopt;
    result.text = std::move(*text);
    result.form.encoding = source->encoding;
    result.form.lineEnd = mostCommonEnd(source->lines);
    result.form.source = std::move(source);
    return result;
}

}  // namespace richtext
