// Saving plain text: text that came from a file is written as that file, line by line; other text in
// code page 932 or UTF-8 with one kind of line end.
#include "platform/richtext/internal/linealign.h"
#include "platform/richtext/internal/textsource.h"

#include "platform/cp932/cp932.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace richtext {

namespace {

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithBom: return "\xEF\xBB\xBF";
    case TextEncoding::Utf16Le: return "\xFF\xFE";
    case TextEncoding::Utf16Be: return "\xFE\xFF";
    default: return {};
    }
}

QStringView lineEndText(LineEnd end)
{
    switch (end) {
    case LineEnd::Lf: return u"\n";
    case LineEnd::Cr: return u"\r";
    case LineEnd::CrCrLf: return u"\r\r\n";
    default: return u"\r\n";
    }
}

constexpr char16_t kNul = 0;

void appendBytes(QByteArray &out, QByteArrayView bytes) { out.append(bytes.data(), bytes.size()); }

std::u16string_view u16(QStringView text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The first character of text that code page 932 lacks (text holds one).
QString firstUnwritable(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!cp932::canEncode(u16(text.sliced(i, length)))) return text.sliced(i, length).toString();
        i += length;
    }
    return QString();
}

// Appends text in an encoding; false, with nothing appended, when code page 932 lacks a character of it.
bool appendEncoded(QByteArray &out, QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932: {
        if (!cp932::canEncode(u16(text))) return false;
        const std::string bytes = cp932::fromUtf16(u16(text));
        out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return true;
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        for (QChar c : text) {
            const char16_t u = c.unicode();
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            out.append(encoding == TextEncoding::Utf16Be ? high : low);
            out.append(encoding == TextEncoding::Utf16Be ? low : high);
        }
        return true;
    default: out.append(text.toUtf8()); return true;
    }
}

// The lines of text, at CR LF.
std::vector<QStringView> linesOf(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = text.indexOf(u"\r\n"); i >= 0; i = text.indexOf(u"\r\n", start)) {
        lines.push_back(text.sliced(start, i - start));
        start = i + 2;
    }
    lines.push_back(text.sliced(start));
    return lines;
}

// Writes text line by line as the file it came from: the bytes of every line the alignment finds
// unchanged, the bytes around the edit of an edited line, each line's own line end.
class FileWriter {
public:
    FileWriter(const TextSource &source, const TextFileForm &form)
        : source_(source), was_(decodedText(source)), encoding_(form.encoding), lineEnd_(form.lineEnd),
          sameEncoding_(form.encoding == source.encoding)
    {
        // Lines with marks, by text: a marked line moved elsewhere keeps its bytes.
        for (std::size_t i = 0; i < source.lines.size(); ++i)
            if (source.lines[i].marked) markedLines_.emplace(qHash(lineText(i)), i);
    }

    EncodedText write(QStringView text)
    {
        std::vector<QStringView> before;
        before.reserve(source_.lines.size());
        for (std::size_t i = 0; i < source_.lines.size(); ++i) before.push_back(lineText(i));
        const std::vector<QStringView> after = linesOf(text);
        const std::vector<LineMatch> matches = alignLines(before, after);

        out_.reserve(source_.bytes.size() + source_.bytes.size() / 16);
        appendBytes(out_, byteOrderMark(encoding_));
        qsizetype lastBefore = -1;
        for (std::size_t j = 0; j < after.size(); ++j) {
            const LineMatch &m = matches[j];
            bool written = true;
            if (m.before >= 0 && m.same) {
                keepLine(std::size_t(m.before));
            } else if (m.before >= 0) {
                written = writeEdited(std::size_t(m.before), after[j]);
            } else {
                written = writeNew(after[j]);
            }
            if (!written) {
                EncodedText refused;
                refused.unwritable = UnwritableChar{qsizetype(j) + 1, firstUnwritable(refused_)};
                return refused;
            }
            if (m.before >= 0) lastBefore = m.before;
            if (j + 1 < after.size()) append(lineEndText(endAfter(m, lastBefore)));
        }
        return {std::move(out_), std::nullopt};
    }

private:
    // A line of the file as the box first held it.
    QStringView lineText(std::size_t i) const
    {
        return QStringView(was_).sliced(source_.lines[i].textStart, source_.lines[i].textLength);
    }

    // Appends text in the encoding; false, with the text kept as the one refused, when code page 932
    // lacks a character of it.
    bool append(QStringView text)
    {
        if (appendEncoded(out_, text, encoding_)) return true;
        refused_ = text;
        return false;
    }

    // The line end after a line: its own; for a new line, or the file's last line that now ends, that
    // of the nearest line of the file before it (after it at the start), else the file's most common.
    LineEnd endAfter(const LineMatch &m, qsizetype lastBefore) const
    {
        const auto lines = qsizetype(source_.lines.size());
        if (m.before >= 0 && m.before + 1 < lines) return source_.lines[std::size_t(m.before)].end;
        if (lines < 2) return lineEnd_;
        return source_.lines[std::size_t(std::clamp<qsizetype>(lastBefore, 0, lines - 2))].end;
    }

    void keepLine(std::size_t line)
    {
        if (sameEncoding_) {
            appendBytes(out_, source_.lineBytes(line));
        } else {
            const std::vector<SourceChar> chars = charsOf(source_.lineBytes(line), source_.encoding);
            keep(line, chars, 0, chars.size());
        }
    }

    // The characters [from, to) of a line of the file: their bytes, or in another encoding their text,
    // NUL as NUL and a damaged byte as U+FFFD.
    void keep(std::size_t line, const std::vector<SourceChar> &chars, std::size_t from, std::size_t to)
    {
        if (from >= to) return;
        const QByteArrayView bytes = source_.lineBytes(line);
        if (sameEncoding_) {
            const qsizetype start = chars[from].byteStart;
            appendBytes(out_, bytes.sliced(start, chars[to - 1].byteStart + chars[to - 1].byteLength - start));
            return;
        }
        const QStringView text = lineText(line);
        qsizetype unit = 0;
        for (std::size_t k = 0; k < to; ++k) {
            const SourceChar &c = chars[k];
            if (k >= from) {
                append(c.kind == CharKind::Nul ? QStringView(&kNul, 1) : text.sliced(unit, c.units));
            }
            unit += c.units;
        }
    }

    bool writeEdited(std::size_t line, QStringView now)
    {
        const QStringView was = lineText(line);
        const std::vector<SourceChar> chars = charsOf(source_.lineBytes(line), source_.encoding);
        const qsizetype most = std::min(was.size(), now.size());
        qsizetype head = 0;
        while (head < most && was[head] == now[head]) ++head;
        qsizetype tail = 0;
        while (tail < most - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
        // Whole characters of the line before and after the edit.
        std::size_t first = 0;
        qsizetype headUnits = 0;
        while (first < chars.size() && headUnits + chars[first].units <= head) headUnits += chars[first++].units;
        std::size_t last = chars.size();
        qsizetype tailUnits = 0;
        while (last > first && tailUnits + chars[last - 1].units <= tail) tailUnits += chars[--last].units;

        keep(line, chars, 0, first);
        if (!writeMiddle(now.sliced(headUnits, now.size() - headUnits - tailUnits), line, chars, first, last,
                         headUnits))
            return false;
        keep(line, chars, last, chars.size());
        return true;
    }

    // The edited middle of a line: the marks left in it stand, in order, for the marked characters the
    // line's old middle [from, to) had (textStart: where that middle begins in the line's text).
    bool writeMiddle(QStringView middle, std::size_t line, const std::vector<SourceChar> &chars, std::size_t from,
                     std::size_t to, qsizetype textStart)
    {
        const QStringView was = lineText(line);
        std::vector<std::size_t> marks;
        for (qsizetype unit = textStart; from < to; unit += chars[from++].units)
            if (chars[from].units == 1 && was[unit] == kUnreadableMark) marks.push_back(from);
        std::size_t nextMark = 0;
        qsizetype run = 0;
        for (qsizetype i = 0; i < middle.size() && nextMark < marks.size(); ++i) {
            if (middle[i] != kUnreadableMark) continue;
            if (!append(middle.sliced(run, i - run))) return false;
            keep(line, chars, marks[nextMark], marks[nextMark] + 1);
            ++nextMark;
            run = i + 1;
        }
        return append(middle.sliced(run));
    }

    bool writeNew(QStringView now)
    {
        if (now.contains(kUnreadableMark)) {
            const auto [begin, end] = markedLines_.equal_range(qHash(now));
            for (auto it = begin; it != end; ++it) {
                if (lineText(it->second) != now) continue;
                keepLine(it->second);
                return true;
            }
        }
        return append(now);
    }

    const TextSource &source_;
    const QString was_;  // the file's text as the box first held it
    const TextEncoding encoding_;
    const LineEnd lineEnd_;
    const bool sameEncoding_;
    std::unordered_multimap<std::size_t, std::size_t> markedLines_;
    QByteArray out_;
    QStringView refused_;
};

// Text from no file: one line end throughout, code page 932 unless it cannot hold the text.
EncodedText encodeNewText(const QString &text, const TextFileForm &form)
{
    QString lines = withCrLf(text);
    if (form.lineEnd != LineEnd::CrLf) lines.replace(QStringLiteral("\r\n"), lineEndText(form.lineEnd).toString());
    TextEncoding encoding = form.encoding;
    if (encoding == TextEncoding::Cp932 && !cp932::canEncode(u16(lines))) encoding = TextEncoding::Utf8;
    EncodedText encoded;
    appendBytes(encoded.bytes, byteOrderMark(encoding));
    appendEncoded(encoded.bytes, lines, encoding);
    return encoded;
}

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
    if (onlyCrLf(reinterpret_cast<const char16_t *>(text.utf16()), text.size())) return text;
    QString out;
    out.reserve(text.size() + text.size() / 32);
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c != u'\r' && c != u'\n' && c != 0x2029) continue;
        out.append(QStringView(p + run, i - run));
        out.append(QStringView(crlf, 2));
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
        run = i + 1;
    }
    out.append(QStringView(p + run, n - run));
    return out;
}

EncodedText encodePlainText(const QString &text, const TextFileForm &form)
{
    if (!form.source) return encodeNewText(text, form);
    return FileWriter(*form.source, form).write(withCrLf(text));
}

}  // namespace richtext
