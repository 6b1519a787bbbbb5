/*
 * Converts between Qt character and block formats and the richtext CharFormat and Alignment
 * values, and moves rich text in and out of a QTextDocument. setFont keeps the requested font name
 * and size in user properties, while the family and size actually drawn come from the document's
 * DrawnFonts. Because of that, charFormatOf reads back the request rather than the substitute.
 * walkRange reports a range as stretches of one format and as paragraph ends, and walkText,
 * fragmentOf and insertDocument build on it. Insertions run inside one edit block, and cursor
 * moves on a document laid out by ModelLayout are wrapped in one too.
 */
#include "platform/richtext/docformat.h"

#include "platform/richtext/internal/drawnfonts.h"
#include "platform/richtext/internal/modellayout.h"
#include "platform/richtext/internal/recentformats.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace richtext {

namespace {

// The name of the font, as the box reports and saves it (see setFont).
constexpr int kFontNameProperty = QTextFormat::UserProperty + 0x5202;
// The size of text drawn in another size, as the box reports and saves it (see setFont).
constexpr int kFontSizeProperty = QTextFormat::UserProperty + 0x5203;

}  // namespace

// If DrawnFonts gives 48 points for a request of 72, the format is drawn at 48 and keeps 72 in
// kFontSizeProperty; when the two agree the property is cleared, so a stale request never outlives
// a later one.
void setFont(QTextCharFormat &f, const QString &name, double points, QTextDocument &doc)
{
    const DrawnFont drawn = DrawnFonts::of(doc).drawnFor(name, points);
    f.setFontFamilies(QStringList{drawn.family});
    f.setProperty(kFontNameProperty, name);
    f.setFontPointSize(drawn.points);
    if (drawn.points != points)
        f.setProperty(kFontSizeProperty, points);
    else
        f.clearProperty(kFontSizeProperty);
}

// The requested size comes first, then the point size set on the format; 0 means neither is set.
double fontSizeOf(const QTextCharFormat &f)
{
    const double own = f.doubleProperty(kFontSizeProperty);
    if (own > 0) return own;
    return f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize() : 0.0;
}

void forgetShownFonts(QTextDocument &doc) { DrawnFonts::of(doc).clear(); }

void limitDrawnSize(QTextDocument &doc, double points) { DrawnFonts::of(doc).limitSize(points); }

// Never less than the document's default font size.
double largestDrawnSize(QTextDocument &doc)
{
    return std::max(DrawnFonts::of(doc).largestSize(), doc.defaultFont().pointSizeF());
}

CharFormat charFormatOf(const QTextCharFormat &f, const DefaultFont &defaults)
{
    CharFormat c;
    // A format the box did not make (the document's own) is named by its family.
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    // The stored name wins; otherwise the first family is used, or the defaults' family when there
    // is none.
    if (f.hasProperty(kFontNameProperty))
        c.fontName = f.stringProperty(kFontNameProperty);
    else
        c.fontName = families.isEmpty() || families.front().isEmpty() ? defaults.family : families.front();
    const double size = fontSizeOf(f);
    c.fontSize = size > 0 ? size : defaults.pointSize;
    // Weight counts as bold from QFont::DemiBold up; colour stays unset unless there is a real
    // brush.
    c.bold = f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold;
    c.italic = f.fontItalic();
    c.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        c.color = f.foreground().color();
    }
    c.charOffset = f.intProperty(kCharOffsetProperty);
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: c.script = Script::Super; break;
    case QTextCharFormat::AlignSubScript: c.script = Script::Sub; break;
    default: c.script = Script::Normal; break;
    }
    return c;
}

void setCharOffsetDrawing(QTextCharFormat &f, int twips, double pointSize)
{
    if (twips == 0) {
        f.clearProperty(kCharOffsetProperty);
        f.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    // Example: 120 twips in a 12-point font is 6 points, half the size, so 120 * 5 / 12 gives a
    // baseline offset of 50 percent; a size of 0 gives no offset.
    f.setProperty(kCharOffsetProperty, twips);
    // twips / 20 = points; as a percentage of the font size.
    f.setBaselineOffset(pointSize > 0 ? twips * 5.0 / pointSize : 0.0);
}

QTextCharFormat textCharFormatOf(const CharFormat &c, QTextDocument &doc)
{
    QTextCharFormat f;
    setFont(f, c.fontName, c.fontSize, doc);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    if (c.color.isValid()) f.setForeground(c.color);
    // Passes the drawn size, so the offset percentage is relative to the size actually used.
    setCharOffsetDrawing(f, c.charOffset, f.fontPointSize());
    if (c.script == Script::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.script == Script::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

// Without an explicit offset, superscript and subscript count as a third of the font size in
// twips: 12 points gives lround(80) = 80, up or down, and the result is at least 1.
int effectiveCharOffset(const QTextCharFormat &f, const DefaultFont &defaults)
{
    const int explicitOffset = f.intProperty(kCharOffsetProperty);
    if (explicitOffset != 0) return explicitOffset;
    const double own = fontSizeOf(f);
    const double size = own > 0 ? own : defaults.pointSize;
    const int third = std::max(1, static_cast<int>(std::lround(size * 20.0 / 3.0)));
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return third;
    case QTextCharFormat::AlignSubScript: return -third;
    default: return 0;
    }
}

Alignment alignmentOf(const QTextBlockFormat &f)
{
    // Centre is tested before right; any other horizontal value, justify included, reads as Left.
    const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return Alignment::Center;
    if (h & Qt::AlignRight) return Alignment::Right;
    return Alignment::Left;
}

Qt::Alignment qtAlignmentOf(Alignment a)
{
    switch (a) {
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

namespace {

// Below this many positions a range is probed character by character (O(k log n)); above it the fragments
// of its paragraphs are walked (O(fragments of those paragraphs)).
constexpr int kProbeLimit = 256;

QString selectedDocumentText(const QTextDocument &doc, int from, int to)
{
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    placeCursor(c, from, to);
    return c.selectedText();
}

}  // namespace

bool isModelDocument(const QTextDocument &doc)
{
    return dynamic_cast<const ModelLayout *>(doc.documentLayout()) != nullptr;
}

void placeCursor(QTextCursor &cursor, int anchor, int position)
{
    // A shown document has its lines laid out already, and the view answers the edit block's end.
    const bool model = isModelDocument(*cursor.document());
    if (model) cursor.beginEditBlock();
    cursor.setPosition(anchor);
    if (position != anchor) cursor.setPosition(position, QTextCursor::KeepAnchor);
    if (model) cursor.endEditBlock();
}

// A visitor returns false to stop the walk. to is cut to characterCount() - 1, which leaves out
// the document's final paragraph separator, and an empty or reversed range does nothing.
void walkRange(const QTextDocument &doc, int from, int to, const StretchVisitor &stretch,
               const ParagraphEndVisitor &paragraphEnd)
{
    to = std::min(to, doc.characterCount() - 1);
    if (to <= from) return;
    // Short ranges find format changes one character at a time; longer ones use each paragraph's
    // fragments, so a stretch there is a fragment clipped to the range.
    if (to - from <= kProbeLimit) {
        QTextCursor probe(const_cast<QTextDocument *>(&doc));
        int runStart = -1;
        QTextCharFormat runFormat;
        // One edit block around the probes spares each of them its line layout (see placeCursor).
        const bool model = isModelDocument(doc);
        if (model) probe.beginEditBlock();
        // Closes the edit block on every return, including the early ones from a visitor.
        struct EndBlock {
            QTextCursor &c;
            bool active;
            ~EndBlock()
            {
                if (active) c.endEditBlock();
            }
        } endBlock{probe, model};
        for (int p = from; p < to; ++p) {
            // A run is cut at each separator, so no stretch from this path spans two paragraphs.
            if (doc.characterAt(p) == QChar::ParagraphSeparator) {
                if (runStart >= 0 && !stretch(runStart, p, runFormat)) return;
                runStart = -1;
                if (!paragraphEnd(p)) return;
                continue;
            }
            probe.setPosition(p + 1);  // the format of the character before the cursor
            const QTextCharFormat f = probe.charFormat();
            if (runStart >= 0 && f == runFormat) continue;
            if (runStart >= 0 && !stretch(runStart, p, runFormat)) return;
            runStart = p;
            runFormat = f;
        }
        if (runStart >= 0) stretch(runStart, to, runFormat);
        return;
    }
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int s = std::max(f.position(), from);
            const int e = std::min(f.position() + f.length(), to);
            if (s < e && !stretch(s, e, f.charFormat())) return;
        }
        // The separator is reported only when it lies inside the range.
        const int separator = block.position() + block.length() - 1;
        if (separator >= from && separator < to && !paragraphEnd(separator)) return;
    }
}

// Hands each stretch over as a view into its paragraph's text, which is fetched again only when a
// stretch leaves the paragraph it holds.
void walkText(const QTextDocument &doc, int from, int to, const TextStretchVisitor &stretch,
              const ParagraphEndVisitor &paragraphEnd)
{
    QString text;  // of the paragraph the last stretch lay in
    int textStart = 0;
    walkRange(
        doc, from, to,
        [&](int s, int e, const QTextCharFormat &f) {
            // While text is still empty, any stretch ending past position 0 fetches its paragraph.
            if (s < textStart || e > textStart + text.size()) {
                const QTextBlock block = doc.findBlock(s);
                text = block.text();
                textStart = block.position();
            }
            // The view is valid only during the call, as text may be replaced for the next
            // stretch.
            return stretch(QStringView(text).mid(s - textStart, e - s), f);
        },
        paragraphEnd);
}

// Every paragraph end becomes CR LF, so text a, paragraph end, b comes out as a, CR, LF, b.
QString textWithCrLf(const QTextDocument &doc, int from, int to)
{
    to = std::min(to, doc.characterCount() - 1);
    if (to <= from) return QString();
    QString text = selectedDocumentText(doc, from, to);
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

RichFragment fragmentOf(const QTextDocument &doc, int from, int to, const DefaultFont &defaults)
{
    RichFragment frag;
    to = std::min(to, doc.characterCount() - 1);
    if (to <= from) return frag;
    // Paragraph ends are U+2029 in the selected text, so text offsets are document offsets.
    const QString text = selectedDocumentText(doc, from, to);
    // The first paragraph takes the alignment of the block where the range starts.
    frag.paragraphs.back().alignment = alignmentOf(doc.findBlock(from).blockFormat());
    walkRange(
        doc, from, to,
        [&](int s, int e, const QTextCharFormat &f) {
            frag.append(text.mid(s - from, e - s), charFormatOf(f, defaults));
            return true;
        },
        [&](int separator) {
            // breakParagraph gets the ending block's alignment, and the new paragraph is given the
            // next block's alignment at once, so a trailing partial paragraph still carries its
            // own.
            frag.breakParagraph(alignmentOf(doc.findBlock(separator).blockFormat()));
            frag.paragraphs.back().alignment = alignmentOf(doc.findBlock(separator + 1).blockFormat());
            return true;
        });
    return frag;
}

// Every paragraph but the last sets its alignment on the current block and then opens a new block
// with the format found at the cursor at the start. The last one merges into the block it lands
// in, whose alignment changes only when setLastAlignment is set. Runs with empty text are skipped.
void insertFragment(QTextCursor &cursor, const RichFragment &fragment, bool setLastAlignment)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    const QTextBlockFormat original = cursor.blockFormat();
    const auto &paragraphs = fragment.paragraphs;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        for (const TextRun &run : paragraphs[i].runs) {
            if (!run.text.isEmpty()) cursor.insertText(run.text, textCharFormatOf(run.format, *cursor.document()));
        }
        if (i + 1 < paragraphs.size()) {
            QTextBlockFormat ended = cursor.blockFormat();
            ended.setAlignment(qtAlignmentOf(paragraphs[i].alignment));
            cursor.setBlockFormat(ended);
            cursor.insertBlock(original);
        }
    }
    if (setLastAlignment) {
        QTextBlockFormat last = cursor.blockFormat();
        last.setAlignment(qtAlignmentOf(paragraphs.back().alignment));
        cursor.setBlockFormat(last);
    }
    cursor.endEditBlock();
}

void insertDocument(QTextCursor &cursor, const QTextDocument &source, const DefaultFont &defaults)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    const QTextBlockFormat original = cursor.blockFormat();
    // The formats of the source's stretches, made anew for this document.
    RecentFormats<QTextCharFormat> formats(
        [&](const QTextCharFormat &f) { return textCharFormatOf(charFormatOf(f, defaults), *cursor.document()); });
    // Source formats are rebuilt through CharFormat, so only what CharFormat carries arrives, with
    // fonts drawn by this document's DrawnFonts. The walk covers the whole source except its final
    // separator, and each source paragraph end opens a block with the format found at the cursor
    // at the start.
    walkText(
        source, 0, source.characterCount() - 1,
        [&](QStringView text, const QTextCharFormat &f) {
            cursor.insertText(text.toString(), formats.of(f));
            return true;
        },
        [&](int separator) {
            QTextBlockFormat ended = cursor.blockFormat();
            ended.setAlignment(qtAlignmentOf(alignmentOf(source.findBlock(separator).blockFormat())));
            cursor.setBlockFormat(ended);
            cursor.insertBlock(original);
            return true;
        });
    cursor.endEditBlock();
}

// CR LF and lone CR become LF, as does U+2029; U+FDD0, U+FDD1 and U+FFFC become U+FFFD, and NUL is
// dropped. Example: a, CR, LF, b, NUL, c becomes a, LF, b, c. Text with none of these is inserted
// untouched and never detached.
void insertPlainText(QTextCursor &cursor, QString text, const QTextCharFormat &format)
{
    // Rewritten in place from the first character that changes: a whole document comes here, and a copy
    // of it would be a third copy of its text at the peak of its load.
    const auto changes = [](char16_t u) {
        return u == u'\r' || u == 0x2029 || u == 0 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC;
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (const auto *p = reinterpret_cast<const char16_t *>(text.constData()); i < n && !changes(p[i]);) ++i;
    if (i < n) {
        auto *p = reinterpret_cast<char16_t *>(text.data());  // a copy only when the text is shared
        // kept never passes i, so writing in place never overwrites a character not yet read.
        qsizetype kept = i;
        for (; i < n; ++i) {
            const char16_t u = p[i];
            if (u == u'\r') {
                // A CR followed by LF is consumed together with it, giving one LF.
                if (i + 1 < n && p[i + 1] == u'\n') ++i;
                p[kept++] = u'\n';
            } else if (u == 0x2029) {
                p[kept++] = u'\n';
            } else if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC) {
                p[kept++] = QChar::ReplacementCharacter;  // the document's own structure marks
            } else if (u != 0) {                          // NUL, which the document cannot hold, is dropped
                p[kept++] = u;
            }
        }
        text.truncate(kept);
    }
    cursor.beginEditBlock();
    if (cursor.hasSelection()) cursor.removeSelectedText();
    cursor.insertText(text, format);
    cursor.endEditBlock();
}

}  // namespace richtext
