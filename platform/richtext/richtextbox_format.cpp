// Character and paragraph formats of the selection.
#include "platform/richtext/richtextbox.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/internal/programedit.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace richtext {

// Walks the selection's text stretches with walkRange; the second callback answers true for each
// paragraph end without visiting it, so line ends never take part in a format getter's answer.
// When visit answers false the walk stops there.
void RichTextBox::visitFormats(const std::function<bool(const QTextCharFormat &)> &visit) const
{
    bool any = false;
    if (m_cursor.hasSelection()) {
        walkRange(
            *m_doc, m_cursor.selectionStart(), m_cursor.selectionEnd(),
            [&](int, int, const QTextCharFormat &f) {
                any = true;
                return visit(f);
            },
            [](int) { return true; });
    }
    // any stays false when nothing is selected and also when the walk met no text stretch, as for
    // a selection of a paragraph end alone; the caret's format answers then, so visit always runs
    // at least once.
    if (!any) visit(m_cursor.charFormat());
}

// Keeps the first stretch's value and stops the walk at the first stretch that differs, answering
// std::nullopt for mixed; T needs only operator==.
template <typename T, typename Get>
std::optional<T> RichTextBox::uniform(Get get) const
{
    std::optional<T> value;
    bool mixed = false;
    visitFormats([&](const QTextCharFormat &f) {
        const T v = get(f);
        if (!value) {
            value = v;
        } else if (!(*value == v)) {
            mixed = true;
            return false;
        }
        return true;
    });
    if (mixed) return std::nullopt;
    return value;
}

// A merge keeps every property that format leaves unset, so setting bold keeps each stretch's
// colour and font; it always answers true.
bool RichTextBox::mergeFormat(const QTextCharFormat &format)
{
    ProgramEdit edit(m_doc.get());
    m_cursor.mergeCharFormat(format);
    return true;
}

std::optional<QColor> RichTextBox::SelColor() const
{
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    return uniform<QColor>([&](const QTextCharFormat &f) {
        const QColor c = charFormatOf(f, defaults).color;
        // The automatic colour is invalid, so reading it as black makes a stretch in the automatic
        // colour and one in explicit black compare equal.
        return c.isValid() ? c : QColor(Qt::black);
    });
}

bool RichTextBox::setSelColor(const QColor &color)
{
    if (!color.isValid()) return false;
    QTextCharFormat f;
    f.setForeground(color);
    return mergeFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const
{
    return uniform<bool>([](const QTextCharFormat &f) {
        // A stretch without a weight property reads as not bold; DemiBold counts as bold, Medium
        // does not.
        return f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() >= QFont::DemiBold;
    });
}

bool RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    // The weight is set even when turning bold off, so the merge overwrites a bold weight rather
    // than keeping it.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    return mergeFormat(f);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return uniform<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

bool RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    return mergeFormat(f);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return uniform<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

bool RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    return mergeFormat(f);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    return uniform<QString>([&](const QTextCharFormat &f) { return charFormatOf(f, defaults).fontName; });
}

bool RichTextBox::setSelFontName(const QString &name)
{
    // An empty name is refused and changes nothing.
    if (name.isEmpty()) return false;
    setSelFont(name, std::nullopt);
    return true;
}

std::optional<double> RichTextBox::SelFontSize() const
{
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    return uniform<double>([&](const QTextCharFormat &f) { return charFormatOf(f, defaults).fontSize; });
}

bool RichTextBox::setSelFontSize(double points)
{
    // Beyond 1638 points RTF cannot write the size (\fs counts half points in 16 bits).
    if (!(points > 0)) return false;
    setSelFont(std::nullopt, std::min(points, 1638.0));
    return true;
}

// Each stretch of the selection takes the font or the size and keeps the rest of its format; it is drawn
// as the document draws its new font and size, which depends on both and so on each stretch.
void RichTextBox::setSelFont(const std::optional<QString> &name, std::optional<double> points)
{
    // charFormatOf resolves the defaults, so a stretch without its own font still has a name and
    // size to keep: setSelFontSize(12) over a stretch in Arial at 10 points makes it Arial at 12.
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    restyleSelection(
        [&](QTextCharFormat f) -> std::optional<QTextCharFormat> {
            const CharFormat now = charFormatOf(f, defaults);
            setFont(f, name.value_or(now.fontName), points.value_or(now.fontSize), *m_doc);
            // The drawn offset is a percentage of the size drawn.
            if (f.hasProperty(kCharOffsetProperty))
                setCharOffsetDrawing(f, f.intProperty(kCharOffsetProperty), f.fontPointSize());
            return f;
        },
        true);
}

void RichTextBox::restyleSelection(const std::function<std::optional<QTextCharFormat>(QTextCharFormat)> &restyled,
                                   bool paragraphEnds)
{
    ProgramEdit edit(m_doc.get());
    // With nothing selected only the caret's insertion format changes, for the text typed next.
    if (!m_cursor.hasSelection()) {
        if (std::optional<QTextCharFormat> f = restyled(m_cursor.charFormat())) m_cursor.setCharFormat(*f);
        return;
    }
    struct Stretch {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Stretch> stretches;
    const auto add = [&](int start, int end, const QTextCharFormat &format) {
        // A stretch for which restyled answers std::nullopt is left out; add answers true so the
        // walk always goes on.
        if (std::optional<QTextCharFormat> f = restyled(format)) stretches.push_back({start, end, std::move(*f)});
        return true;
    };
    walkRange(*m_doc, m_cursor.selectionStart(), m_cursor.selectionEnd(), add, [&](int separator) {
        // A paragraph end carries the format of the paragraph after it, in which an empty line is drawn.
        return !paragraphEnds || add(separator, separator + 1, m_doc->findBlock(separator).next().charFormat());
    });
    // The stretches are gathered first and set afterwards through a cursor of their own, so the
    // walk reads formats that nothing has changed yet and m_cursor's selection stays as it is.
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (const Stretch &p : stretches) {
        placeCursor(c, p.start, p.end);
        c.setCharFormat(p.format);
    }
    c.endEditBlock();
}

std::optional<int> RichTextBox::SelCharOffset() const
{
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    return uniform<int>([&](const QTextCharFormat &f) { return effectiveCharOffset(f, defaults); });
}

bool RichTextBox::setSelCharOffset(int twips)
{
    // An offset beyond 16 bits is pulled in: 40000 twips becomes 32767.
    twips = std::clamp(twips, -32767, 32767);
    QTextCharFormat f;
    f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    f.setProperty(kCharOffsetProperty, twips);
    mergeFormat(f);
    // The merge stored the offset; the drawn offset is then worked out again from each stretch's
    // own size.
    refreshOffsetDrawing();
    return true;
}

// The drawn offset is a percentage of the size, so it follows every change of offset (setSelFont
// follows the changes of size).
void RichTextBox::refreshOffsetDrawing()
{
    restyleSelection(
        [&](QTextCharFormat f) -> std::optional<QTextCharFormat> {
            if (!f.hasProperty(kCharOffsetProperty) && !f.hasProperty(QTextFormat::TextBaselineOffset))
                return std::nullopt;
            // A format without a point size of its own is drawn in the default size.
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : m_defaultSize;
            setCharOffsetDrawing(f, f.intProperty(kCharOffsetProperty), size);
            return f;
        },
        false);
}

std::optional<Alignment> RichTextBox::SelAlignment() const
{
    const int from = m_cursor.selectionStart();
    // The last selected position, not the end, picks the last paragraph, so a selection ending at
    // the start of a paragraph leaves that paragraph out; for a caret, to equals from and its
    // paragraph answers.
    const int to = std::max(from, m_cursor.selectionEnd() - 1);
    std::optional<Alignment> value;
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const Alignment a = alignmentOf(b.blockFormat());
        if (value && *value != a) return std::nullopt;
        value = a;
    }
    return value;
}

bool RichTextBox::setSelAlignment(Alignment alignment)
{
    ProgramEdit edit(m_doc.get());
    QTextBlockFormat f;
    f.setAlignment(qtAlignmentOf(alignment));
    // mergeBlockFormat sets the alignment of every paragraph the selection touches and keeps their
    // other block properties.
    m_cursor.mergeBlockFormat(f);
    return true;
}

}  // namespace richtext
