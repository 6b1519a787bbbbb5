#pragma once
// RTF writer: plain standard RTF 1.x that common word processors open with the same text and formats.
// Code page 932 (\ansicpg932, every font \fcharset128): characters that code page 932 holds are written
// as \'xx pairs, every other character as \uN with "?" as its fallback (\uc1); paragraphs end in \par,
// so a fragment that ends with a paragraph end ends with \par.

#include "platform/richtext/richcontent.h"

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <vector>

namespace richtext {

// defaultFontName becomes font 0 (\deff0), whether or not a run uses it.
QByteArray writeRtf(const RichFragment &fragment, const QString &defaultFontName);

// The bytes of u in code page 932, as the writer writes text: 1 or 2, 0 when code page 932 lacks it.
int cp932BytesOf(char16_t u);
// What the writer writes for u in a run's text.
QByteArray rtfTextOf(char16_t u);

// The font and colour tables of an RTF: each font and colour in the order the runs first take it,
// after the default font.
class RtfTables {
public:
    explicit RtfTables(const QString &defaultFontName);
    // A format that a run will take: every one before the writer starts.
    void add(const CharFormat &format);
    int fontIndex(const QString &name) const;
    int colorIndex(const QColor &color) const;  // 0: the automatic colour
    const std::vector<QString> &fonts() const { return m_fonts; }
    const std::vector<QColor> &colors() const { return m_colors; }  // entries 1..n

private:
    std::vector<QString> m_fonts;
    QHash<QString, int> m_fontIndex;  // a document may use tens of thousands of fonts
    std::vector<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

// The RTF that writeRtf makes, made a paragraph and a run at a time into out, which the caller may
// empty whenever it likes (hand its bytes on): a text too large to be held twice is never held whole
// as runs or as bytes. The tables must hold every format the runs take.
class RtfStreamWriter {
public:
    RtfStreamWriter(const RtfTables &tables, QByteArray &out);  // writes the header
    void startParagraph(Alignment alignment);
    void text(QStringView text, const CharFormat &format);
    // Ends the paragraph with a paragraph mark (every paragraph but the last).
    void breakParagraph();
    void finish();

private:
    void formatChange(const CharFormat &f);

    const RtfTables &m_tables;
    QByteArray &m_out;
    CharFormat m_state;  // the format after the last run written; RTF's defaults after the header
    int m_stateFont = 0;
};

}  // namespace richtext
