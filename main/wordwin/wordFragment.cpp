#include "main/wordwin/wordFragment.h"

#include "platform/richtext/richtextbox.h"

#include <QColor>

#include <cmath>

namespace {

constexpr int kRaisedTwips = 60;

int offsetTwips(const wordlayer::CharFormat &format)
{
    if (format.vertAlign == wordlayer::VertAlign::Superscript || format.positionHalfPoints > 0)
        return kRaisedTwips;
    if (format.vertAlign == wordlayer::VertAlign::Subscript || format.positionHalfPoints < 0)
        return -kRaisedTwips;
    return 0;
}

wordlayer::VertAlign vertAlignOf(int twips)
{
    if (twips > 0)
        return wordlayer::VertAlign::Superscript;
    if (twips < 0)
        return wordlayer::VertAlign::Subscript;
    return wordlayer::VertAlign::Baseline;
}

}  // namespace

void Word_FragmentToBox(const wordlayer::Fragment &fragment, richtext::RichTextBox &box)
{
    box.setText(QString());
    for (const wordlayer::FragmentRun &run : fragment.runs) {
        if (run.text.isEmpty())
            continue;
        const int start = box.TextLength();
        box.setSelStart(start);
        box.setSelText(run.text);
        box.select(start, box.TextLength() - start);
        const wordlayer::CharFormat &f = run.format;
        box.setSelBold(f.bold);
        box.setSelItalic(f.italic);
        box.setSelUnderline(f.underline != 0);
        box.setSelColor(f.color ? QColor::fromRgb(*f.color) : QColor(Qt::black));
        if (!f.fontNameFarEast.isEmpty() || !f.fontName.isEmpty())
            box.setSelFontName(f.fontNameFarEast.isEmpty() ? f.fontName : f.fontNameFarEast);
        if (f.sizeHalfPoints > 0)
            box.setSelFontSize(f.sizeHalfPoints / 2.0);
        box.setSelCharOffset(offsetTwips(f));
    }
    box.setSelStart(0);
}

wordlayer::Fragment Word_FragmentOfBox(richtext::RichTextBox &b)
{
    const int selStart = b.SelStart();
    const int selLength = b.SelLength();
    const QString text = b.Text();
    wordlayer::Fragment fragment;
    for (int i = 0; i < text.size();) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;  // the pair is one line end; its LF carries it
            continue;
        }
        const int units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        b.select(i, units);
        wordlayer::CharFormat f;
        f.bold = b.SelBold().value_or(false);
        f.italic = b.SelItalic().value_or(false);
        f.underline = b.SelUnderline().value_or(false) ? 1 : 0;
        if (const auto colour = b.SelColor(); colour && colour->rgb() != QColor(Qt::black).rgb())
            f.color = colour->rgb();
        if (const auto name = b.SelFontName(); name && !name->isEmpty()) {
            f.fontName = *name;
            f.fontNameFarEast = *name;
        }
        if (const auto size = b.SelFontSize(); size && *size > 0)
            f.sizeHalfPoints = static_cast<int>(std::lround(*size * 2));
        f.vertAlign = vertAlignOf(b.SelCharOffset().value_or(0));
        const QChar c = text[i];
        fragment.append(c == u'\n' || c == u'\r' ? QString(u'\v') : text.mid(i, units), f);
        i += units;
    }
    b.select(selStart, selLength);
    return fragment;
}
