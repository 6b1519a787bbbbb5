#include "platform/richtext/rtfwriter.h"

#include "platform/cp932/cp932.h"

#include <QHash>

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

void appendHexByte(QByteArray &out, unsigned b)
{
    out.append("\\'");
    out.append(kHex[(b >> 4) & 0xF]);
    out.append(kHex[b & 0xF]);
}

// Text in RTF form. Control words written before it end in a blank, so the text needs no delimiter.
void appendText(QByteArray &out, const QString &text)
{
    const auto &table = cp932Table();
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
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

int halfPoints(double points) { return std::max(1, static_cast<int>(std::lround(points * 2.0))); }

class Writer {
public:
    Writer(const RichFragment &fragment, const QString &defaultFont) : m_fragment(fragment)
    {
        fontIndex(defaultFont);
        for (const Paragraph &p : fragment.paragraphs) {
            for (const TextRun &r : p.runs) {
                fontIndex(r.format.fontName);
                colorIndex(r.format.color);
            }
        }
    }

    QByteArray write()
    {
        QByteArray out;
        out.reserve(4096);
        out.append("{\\rtf1\\ansi\\ansicpg932\\deff0\\uc1\r\n{\\fonttbl");
        for (int i = 0; i < static_cast<int>(m_fonts.size()); ++i) {
            out.append("{\\f" + QByteArray::number(i) + "\\fnil\\fcharset128 ");
            appendText(out, m_fonts[i]);
            out.append(";}");
        }
        out.append("}\r\n{\\colortbl ;");
        for (const QColor &c : m_colors) {
            out.append("\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                       QByteArray::number(c.blue()) + ";");
        }
        out.append("}\r\n");

        // The state after the header: RTF's defaults.
        CharFormat state;
        state.fontName = m_fonts.front();
        int stateFont = 0;
        const auto &paragraphs = m_fragment.paragraphs;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            const Paragraph &p = paragraphs[i];
            out.append("\\pard");
            if (p.alignment == Alignment::Center)
                out.append("\\qc");
            else if (p.alignment == Alignment::Right)
                out.append("\\qr");
            out.append(' ');
            for (const TextRun &r : p.runs) {
                if (r.text.isEmpty()) continue;
                appendFormatChange(out, state, stateFont, r.format);
                appendText(out, r.text);
            }
            if (i + 1 < paragraphs.size()) out.append("\\par\r\n");
        }
        out.append("}\r\n");
        return out;
    }

private:
    int fontIndex(const QString &name)
    {
        const auto it = m_fontIndex.constFind(name);
        if (it != m_fontIndex.constEnd()) return it.value();
        m_fonts.push_back(name);
        const int index = static_cast<int>(m_fonts.size()) - 1;
        m_fontIndex.insert(name, index);
        return index;
    }

    int colorIndex(const QColor &c)
    {
        if (!c.isValid()) return 0;
        const QRgb rgb = c.rgb();
        const auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.constEnd()) return it.value();
        m_colors.push_back(c);
        const int index = static_cast<int>(m_colors.size());
        m_colorIndex.insert(rgb, index);
        return index;
    }

    void appendFormatChange(QByteArray &out, CharFormat &state, int &stateFont, const CharFormat &f)
    {
        const std::size_t before = out.size();
        const int font = fontIndex(f.fontName);
        if (font != stateFont) out.append("\\f" + QByteArray::number(font));
        if (halfPoints(f.fontSize) != halfPoints(state.fontSize))
            out.append("\\fs" + QByteArray::number(halfPoints(f.fontSize)));
        if (f.bold != state.bold) out.append(f.bold ? "\\b" : "\\b0");
        if (f.italic != state.italic) out.append(f.italic ? "\\i" : "\\i0");
        if (f.underline != state.underline) out.append(f.underline ? "\\ul" : "\\ulnone");
        if (colorIndex(f.color) != colorIndex(state.color))
            out.append("\\cf" + QByteArray::number(colorIndex(f.color)));
        if (f.charOffset / 10 != state.charOffset / 10) {
            const int hp = f.charOffset / 10;
            out.append(hp >= 0 ? "\\up" + QByteArray::number(hp) : "\\dn" + QByteArray::number(-hp));
        }
        if (f.script != state.script) {
            out.append(f.script == Script::Super ? "\\super" : f.script == Script::Sub ? "\\sub" : "\\nosupersub");
        }
        if (static_cast<std::size_t>(out.size()) != before) out.append(' ');
        state = f;
        stateFont = font;
    }

    const RichFragment &m_fragment;
    std::vector<QString> m_fonts;
    QHash<QString, int> m_fontIndex;  // a document may use tens of thousands of fonts
    std::vector<QColor> m_colors;  // colour table entries 1..n
    QHash<QRgb, int> m_colorIndex;
};

}  // namespace

QByteArray writeRtf(const RichFragment &fragment, const QString &defaultFontName)
{
    Writer writer(fragment, defaultFontName);
    return writer.write();
}

}  // namespace richtext
