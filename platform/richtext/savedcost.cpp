// Counting what the files of a document will cost to open, from the document.

#include "platform/richtext/savedcost.h"

#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/richcontent.h"
#include "platform/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>

namespace richtext {

namespace {

// What the RTF writer writes around the text (rtfwriter.cpp). A paragraph: "\pard\qc " and "\par" with
// CR LF. A change of format: at most "\f", "\fs", "\cf" and "\up" or "\dn" with a number of up to ten
// digits each, "\b0", "\i0", "\ulnone", "\nosupersub" and a blank.
constexpr int64_t kRtfBytesPerParagraph = 15;
constexpr int64_t kRtfBytesPerRun = 80;
// The header, and an entry of the font table (its name, of up to some 60 characters, at most four
// bytes each) or of the colour table ("\red255\green255\blue255;").
constexpr int64_t kRtfHeaderBytes = 64;
constexpr int64_t kRtfBytesPerFont = 256;
constexpr int64_t kRtfBytesPerColor = 32;
// The count from an RTF file's bytes takes a font's name for text: at most one character a byte.
constexpr int64_t kRtfScanCharsPerFont = kRtfBytesPerFont;

int utf8BytesOf(char16_t u)
{
    if (u < 0x80) return 1;
    if (u < 0x800 || QChar::isSurrogate(u)) return 2;  // a pair is four bytes
    return 3;
}

// What a character counts in each file, looked up once per character: a document near the limit holds
// some 15 million of them, and every paste may pass over it.
struct CharCost {
    uint8_t utf8 = 0;
    uint8_t cp932 = 0;  // 0: code page 932 lacks it
    uint8_t rtfBytes = 0;
    uint8_t rtfScanChars = 0;
};

const std::array<CharCost, 65536> &charCosts()
{
    static const std::unique_ptr<std::array<CharCost, 65536>> table = [] {
        auto t = std::make_unique<std::array<CharCost, 65536>>();
        for (uint32_t i = 0; i < 0x10000; ++i) {
            const auto u = static_cast<char16_t>(i);
            CharCost &c = (*t)[i];
            c.utf8 = static_cast<uint8_t>(utf8BytesOf(u));
            c.cp932 = static_cast<uint8_t>(cp932BytesOf(u));
            // The writer's form of the character, and what the count from the bytes takes it for: a
            // character a byte or an escape, "\uN?" two.
            const QByteArray written = rtfTextOf(u);
            c.rtfBytes = static_cast<uint8_t>(written.size());
            c.rtfScanChars = static_cast<uint8_t>(written.startsWith("\\u")   ? 2
                                                  : written.startsWith("\\'") ? written.count('\\')
                                                                              : 1);
        }
        return t;
    }();
    return *table;
}

}  // namespace

void SavedCost::PerForm::endParagraph()
{
    longest = std::max(longest, open);
    open = 0;
}

void SavedCost::addText(QStringView text)
{
    if (text.isEmpty()) return;
    m_textAfterEnd = true;
    m_units.add(text.size());
    const std::array<CharCost, 65536> &costs = charCosts();
    int64_t utf8 = 0, cp932 = 0, rtfBytes = 0, rtfScanChars = 0;
    for (const QChar qc : text) {
        const char16_t u = qc.unicode();
        const CharCost &c = costs[u];
        utf8 += c.utf8;
        rtfBytes += c.rtfBytes;
        rtfScanChars += c.rtfScanChars;
        if (c.cp932 != 0) {
            cp932 += c.cp932;
        } else {
            // A mark for a damaged byte keeps its byte; any other character takes the text to UTF-8.
            if (u != kUnreadableMark) ++m_unwritable;
            cp932 += 2;
        }
    }
    m_utf8.add(utf8);
    m_cp932.add(cp932);
    m_rtfBytes += rtfBytes;
    m_rtfScanChars += rtfScanChars;
}

void SavedCost::endParagraph()
{
    ++m_lines;
    m_textAfterEnd = false;
    m_units.endParagraph();
    m_cp932.endParagraph();
    m_utf8.endParagraph();
}

SavedCost &SavedCost::operator+=(const SavedCost &other)
{
    const auto add = [](PerForm &to, const PerForm &from) {
        to.bytes += from.bytes;
        to.longest = std::max(to.longest, to.open) + std::max(from.longest, from.open);
        to.open = 0;
    };
    m_lines += other.m_lines;
    m_runs += other.m_runs;
    m_formats += other.m_formats;
    m_unwritable += other.m_unwritable;
    m_textAfterEnd = m_textAfterEnd || other.m_textAfterEnd;
    add(m_units, other.m_units);
    add(m_cp932, other.m_cp932);
    add(m_utf8, other.m_utf8);
    m_rtfBytes += other.m_rtfBytes;
    m_rtfScanChars += other.m_rtfScanChars;
    return *this;
}

SavedCost SavedCost::atMost(int64_t units, int64_t lines, int64_t formats)
{
    // Each character a run of its own, in the widest form of each file (as above), all in one paragraph.
    SavedCost cost;
    cost.m_lines = lines;
    cost.m_runs = units;
    cost.m_formats = formats;
    cost.m_unwritable = units;
    cost.m_textAfterEnd = units > 0;
    cost.m_units = {units, units, 0};
    cost.m_cp932 = {2 * units, 2 * units, 0};
    cost.m_utf8 = {3 * units, 3 * units, 0};
    cost.m_rtfBytes = 9 * units;
    cost.m_rtfScanChars = 2 * units;
    return cost;
}

LoadCost SavedCost::asText(const PerForm &text, int64_t lineEndBytes, int64_t markBytes) const
{
    // A plain text's count takes each byte for a character and measures lines in bytes.
    LoadCost cost;
    cost.bytes = markBytes + text.bytes + m_lines * lineEndBytes;
    cost.chars = cost.bytes;
    cost.lines = m_lines;
    cost.longestLine = std::max(text.longest, text.open);
    cost.textLines = m_lines + (m_textAfterEnd ? 1 : 0);
    return cost;
}

LoadCost SavedCost::asRtf(bool fromBytes) const
{
    const int64_t fonts = m_formats + 1;
    const int64_t colors = m_formats + 1;
    LoadCost cost;
    cost.bytes = kRtfHeaderBytes + fonts * kRtfBytesPerFont + colors * kRtfBytesPerColor + m_rtfBytes +
                 (m_lines + 1) * kRtfBytesPerParagraph + m_runs * kRtfBytesPerRun;
    cost.lines = m_lines;
    cost.fonts = fonts;
    cost.colors = colors;
    cost.textLines = m_lines + (m_textAfterEnd ? 1 : 0);
    if (fromBytes) {
        // Every paragraph may start a run of its own, and the tables' names and ";" are text there.
        cost.chars = m_rtfScanChars + fonts * kRtfScanCharsPerFont + colors;
        cost.runs = m_runs + m_lines + 1 + fonts * 2 + 1;
    } else {
        cost.chars = m_units.bytes;
        cost.runs = m_runs;
        cost.formats = m_formats;
        cost.longestLine = std::max(m_units.longest, m_units.open);
    }
    return cost;
}

LoadCost SavedCost::costliest(TextEncoding encoding) const
{
    LoadCost text;
    switch (encoding) {
    case TextEncoding::Cp932: text = m_unwritable > 0 ? asText(m_utf8, 2, 0) : asText(m_cp932, 2, 0); break;
    case TextEncoding::Utf8: text = asText(m_utf8, 2, 0); break;
    case TextEncoding::Utf8WithBom: text = asText(m_utf8, 2, 3); break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        PerForm units = m_units;
        units.bytes *= 2;
        units.longest *= 2;
        units.open *= 2;
        text = asText(units, 4, 2);
        break;
    }
    }
    LoadCost costliest = text;
    for (const LoadCost &rtf : {asRtf(true), asRtf(false)}) {
        if (rtf.memoryBytes(true) > costliest.memoryBytes(true)) costliest = rtf;
    }
    return costliest;
}

void tallyFragment(SavedCost &cost, const RichFragment &fragment)
{
    struct FormatHash {
        std::size_t operator()(const CharFormat &f) const
        {
            return qHashMulti(0, f.fontName, f.fontSize, f.bold, f.italic, f.underline, f.color.rgba(), f.charOffset,
                              static_cast<int>(f.script));
        }
    };
    std::unordered_set<CharFormat, FormatHash> formats;
    for (std::size_t i = 0; i < fragment.paragraphs.size(); ++i) {
        if (i > 0) cost.endParagraph();
        for (const TextRun &run : fragment.paragraphs[i].runs) {
            cost.addRun(run.text);
            formats.insert(run.format);
        }
    }
    cost.addFormats(static_cast<int64_t>(formats.size()));
}

void tallyText(SavedCost &cost, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator) continue;
        cost.addRun(text.sliced(start, i - start));
        cost.endParagraph();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    cost.addRun(text.sliced(start));
}

void tallyDocument(SavedCost &cost, const QTextDocument &doc, int from, int to)
{
    if (from >= to) return;
    for (QTextBlock block = doc.findBlock(from); block.isValid(); block = block.next()) {
        const int start = block.position();
        if (start >= to) break;
        const int paragraphEnd = start + block.length() - 1;
        if (start >= from && paragraphEnd < to) {
            // A whole paragraph, as most are: its text at once, its runs counted without their places,
            // which Qt looks up in a tree for each.
            cost.addText(block.text());
            int64_t runs = 0;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) runs += it.fragment().length() > 0 ? 1 : 0;
            cost.addRuns(runs);
        } else {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int begin = std::max(from, fragment.position());
                const int end = std::min(to, fragment.position() + fragment.length());
                if (begin < end)
                    cost.addRun(QStringView(fragment.text()).sliced(begin - fragment.position(), end - begin));
            }
        }
        if (paragraphEnd >= from && paragraphEnd < to) cost.endParagraph();
    }
}

SavedCost savedCostWith(const QTextDocument &doc, int from, int to, const std::function<void(SavedCost &)> &insert)
{
    SavedCost cost;
    // Every format the document keeps, at most as many as its runs take.
    cost.addFormats(static_cast<int64_t>(doc.allFormats().size()));
    tallyDocument(cost, doc, 0, from);
    insert(cost);
    tallyDocument(cost, doc, to, doc.characterCount() - 1);
    return cost;
}

SavedCost savedCostOf(const QTextDocument &doc)
{
    return savedCostWith(doc, 0, 0, [](SavedCost &) {});
}

int64_t memoryBytesWith(const QTextDocument &doc, int from, int to, const std::function<void(SavedCost &)> &insert,
                        TextEncoding encoding, int64_t limit, const SavedCost *besides)
{
    SavedCost most = SavedCost::atMost(doc.characterCount() - doc.blockCount(), doc.blockCount() - 1,
                                       static_cast<int64_t>(doc.allFormats().size()));
    SavedCost inserted;
    insert(inserted);
    most += inserted;
    if (besides) most += *besides;
    const int64_t atMost = most.memoryBytes(encoding);
    if (atMost <= limit) return atMost;
    SavedCost counted = savedCostWith(doc, from, to, insert);
    if (besides) counted += *besides;
    return counted.memoryBytes(encoding);
}

}  // namespace richtext
