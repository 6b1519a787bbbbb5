/*
 * Writes a RichFragment as RTF in code page 932. RtfTables collects every font and colour that the
 * runs take. It must be complete before RtfStreamWriter is built, because the constructor writes
 * both tables into the header. Each paragraph then goes through startParagraph, its runs through
 * text, and breakParagraph between paragraphs, with finish closing the group. The writer remembers
 * the last run's format and writes only the control words that differ.
 */
#include "platform/richtext/rtfwriter.h"

#include "platform/cp932/cp932.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace richtext {

namespace {

// Code page 932 form of every UTF-16 unit: 0 when the unit has none, else the one or two bytes
// (high byte first; a single byte is stored as 0x00bb with bb != 0). Built once; the writer looks
// every character up, and a 1 MB document holds half a million of them.
const std::array<uint16_t, 65536> &cp932Table()
{
    static const std::unique_ptr<std::array<uint16_t, 65536>> table = [] {
        auto t = std::make_unique<std::array<uint16_t, 65536>>();
        t->fill(0);
        for (uint32_t u = 0x80; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const char16_t ch = static_cast<char16_t>(u);
            const std::u16string_view one(&ch, 1);
            if (!cp932::canEncode(one)) continue;
            const std::string bytes = cp932::fromUtf16(one);
            if (bytes.size() == 1) {
                (*t)[u] = static_cast<unsigned char>(bytes[0]);
            } else if (bytes.size() == 2) {
                (*t)[u] = static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                static_cast<unsigned char>(bytes[1]));
            }
        }
        return t;
    }();
    return *table;
}

const char kHex[] = "0123456789abcdef";

// Writes the low eight bits of b as a \'xx escape in lower-case hex, for example 0x82 as \'82 and
// 0x0a as \'0a.
void appendHexByte(QByteArray &out, unsigned b)
{
    out.append("\\'");
    out.append(kHex[(b >> 4) & 0xF]);
    out.append(kHex[b & 0xF]);
}

// Text in RTF form. Control words written before it end in a blank, so the text needs no delimiter.
void appendText(QByteArray &out, QStringView text)
{
    const auto &table = cp932Table();
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        // Order matters here. The RTF specials are escaped before the printable-ASCII case would
        // copy them raw, and tab is caught before the control range would write it as \'09.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out.append('\\');
            out.append(static_cast<char>(u));
        } else if (u == u'\t') {
            out.append("\\tab ");
        } else if (u >= 0x20 && u < 0x7F) {
            out.append(static_cast<char>(u));
        } else if (u < 0x20) {
            appendHexByte(out, u);
        } else if (const uint16_t code = table[u]) {
            if (code > 0xFF) appendHexByte(out, code >> 8);
            appendHexByte(out, code & 0xFF);
        } else {
            out.append("\\u");
            out.append(QByteArray::number(static_cast<int16_t>(u)));
            out.append('?');
        }
    }
}

// Half-points, rounded to the nearest and never below 1: 10.5 pt gives 21, and 0.2 pt gives 1.
int halfPoints(double points) { return std::max(1, static_cast<int>(std::lround(points * 2.0))); }

}  // namespace

int cp932BytesOf(char16_t u)
{
    if (u < 0x80) return 1;
    const uint16_t code = cp932Table()[u];
    return code == 0 ? 0 : code > 0xFF ? 2 : 1;
}

QByteArray rtfTextOf(char16_t u)
{
    QByteArray out;
    appendText(out, QStringView(&u, 1));
    return out;
}

RtfTables::RtfTables(const QString &defaultFontName)
{
    m_fonts.push_back(defaultFontName);
    m_fontIndex.insert(defaultFontName, 0);
}

void RtfTables::add(const CharFormat &format)
{
    if (!m_fontIndex.contains(format.fontName)) {
        // The index is the size before the push, so fonts are numbered from 0 in first-use order,
        // with the default font at 0. A repeated name keeps its first index.
        m_fontIndex.insert(format.fontName, static_cast<int>(m_fonts.size()));
        m_fonts.push_back(format.fontName);
    }
    // Colours are keyed by rgb(), so two colours that differ only in alpha share one entry. An
    // invalid colour adds nothing and maps to 0. The index is taken after the push, so it is
    // 1-based, after the empty first entry ";" of the colour table.
    if (format.color.isValid() && !m_colorIndex.contains(format.color.rgb())) {
        m_colors.push_back(format.color);
        m_colorIndex.insert(format.color.rgb(), static_cast<int>(m_colors.size()));
    }
}

int RtfTables::fontIndex(const QString &name) const { return m_fontIndex.value(name, 0); }

int RtfTables::colorIndex(const QColor &color) const
{
    return color.isValid() ? m_colorIndex.value(color.rgb(), 0) : 0;
}

RtfStreamWriter::RtfStreamWriter(const RtfTables &tables, QByteArray &out) : m_tables(tables), m_out(out)
{
    m_out.append("{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1\r\n{\\fonttbl");
    const std::vector<QString> &fonts = tables.fonts();
    for (int i = 0; i < static_cast<int>(fonts.size()); ++i) {
        m_out.append("{\\f" + QByteArray::number(i) + "\\fnil\\fcharset128 ");
        appendText(m_out, fonts[std::size_t(i)]);
        m_out.append(";}");
    }
    m_out.append("}\r\n{\\colortbl ;");
    for (const QColor &c : tables.colors()) {
        m_out.append("\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                     QByteArray::number(c.blue()) + ";");
    }
    m_out.append("}\r\n");
    // Matches m_stateFont's initial 0, so runs in the default font write no \f.
    m_state.fontName = fonts.front();
}

void RtfStreamWriter::startParagraph(Alignment alignment)
{
    m_out.append("\\pard");
    if (alignment == Alignment::Center)
        m_out.append("\\qc");
    else if (alignment == Alignment::Right)
        m_out.append("\\qr");
    // The blank ends the last control word, so the paragraph's text cannot extend \pard or \qc.
    // Left alignment writes nothing, since it is what \pard resets to. \pard leaves character
    // formatting alone, so m_state still holds across paragraphs.
    m_out.append(' ');
}

void RtfStreamWriter::text(QStringView text, const CharFormat &format)
{
    if (text.isEmpty()) return;
    formatChange(format);
    appendText(m_out, text);
}

void RtfStreamWriter::breakParagraph() { m_out.append("\\par\r\n"); }

void RtfStreamWriter::finish() { m_out.append("}\r\n"); }

void RtfStreamWriter::formatChange(const CharFormat &f)
{
    const qsizetype before = m_out.size();
    const int font = m_tables.fontIndex(f.fontName);
    if (font != m_stateFont) m_out.append("\\f" + QByteArray::number(font));
    if (halfPoints(f.fontSize) != halfPoints(m_state.fontSize))
        m_out.append("\\fs" + QByteArray::number(halfPoints(f.fontSize)));
    if (f.bold != m_state.bold) m_out.append(f.bold ? "\\b" : "\\b0");
    if (f.italic != m_state.italic) m_out.append(f.italic ? "\\i" : "\\i0");
    if (f.underline != m_state.underline) m_out.append(f.underline ? "\\ul" : "\\ulnone");
    const int color = m_tables.colorIndex(f.color);
    if (color != m_tables.colorIndex(m_state.color)) m_out.append("\\cf" + QByteArray::number(color));
    if (f.charOffset / 10 != m_state.charOffset / 10) {
        const int hp = f.charOffset / 10;
        m_out.append(hp >= 0 ? "\\up" + QByteArray::number(hp) : "\\dn" + QByteArray::number(-hp));
    }
    if (f.script != m_state.script) {
        m_out.append(f.script == Script::Super ? "\\super" : f.script == Script::Sub ? "\\sub" : "\\nosupersub");
    }
    // A blank follows only when a word was written. This keeps text such as "old" after \b from
    // reading as \bold, and "5" after \f1 from reading as \f15.
    if (m_out.size() != before) m_out.append(' ');
    m_state = f;
    m_stateFont = font;
}

QByteArray writeRtf(const RichFragment &fragment, const QString &defaultFontName)
{
    RtfTables tables(defaultFontName);
    for (const Paragraph &p : fragment.paragraphs)
        for (const TextRun &r : p.runs) tables.add(r.format);
    QByteArray out;
    out.reserve(4096);
    RtfStreamWriter writer(tables, out);
    const auto &paragraphs = fragment.paragraphs;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        writer.startParagraph(paragraphs[i].alignment);
        for (const TextRun &r : paragraphs[i].runs) writer.text(r.text, r.format);
        // \par goes only between paragraphs. Two paragraphs A and B give "\pard A\par\r\n\pard
        // B}\r\n", and a last empty paragraph leaves the output ending in "\par\r\n\pard }".
        if (i + 1 < paragraphs.size()) writer.breakParagraph();
    }
    writer.finish();
    return out;
}

}  // namespace richtext
