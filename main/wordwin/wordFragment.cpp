#include "main/wordwin/wordFragment.h"

#include "platform/richtext/richtextbox.h"

#include <QColor>

#include <cmath>
#include <optional>

namespace {

constexpr int kRaisedTwips = 60;

int offsetTwips(const wordlayer::CharFormat &format)
{
    if (format.vertAlign == wordlayer::VertAlign::Superscript || format.positionHalfPoints > 0) return kRaisedTwips;
    if (format.vertAlign == wordlayer::VertAlign::Subscript || format.positionHalfPoints < 0) return -kRaisedTwips;
    return 0;
}

wordlayer::VertAlign vertAlignOf(int twips)
{
    if (twips > 0) return wordlayer::VertAlign::Superscript;
    if (twips < 0) return wordlayer::VertAlign::Subscript;
    return wordlayer::VertAlign::Baseline;
}

// The format of the length characters from start, or nothing when they differ in a format a fragment
// keeps. A single character always has one (a value the box cannot tell reads as the default).
std::optional<wordlayer::CharFormat> formatOf(richtext::RichTextBox &b, int start, int length)
{
    b.select(start, length);
    const auto bold = b.SelBold();
    const auto italic = b.SelItalic();
    const auto underline = b.SelUnderline();
    const auto colour = b.SelColor();
    const auto name = b.SelFontName();
    const auto size = b.SelFontSize();
    const auto offset = b.SelCharOffset();
    if (length > 1 && !(bold && italic && underline && colour && name && size && offset)) return std::nullopt;
    wordlayer::CharFormat f;
    f.bold = bold.value_or(false);
    f.italic = italic.value_or(false);
    f.underline = underline.value_or(false) ? 1 : 0;
    if (colour && colour->rgb() != QColor(Qt::black).rgb()) f.color = colour->rgb();
    if (name && !name->isEmpty()) {
        f.fontName = *name;
        f.fontNameFarEast = *name;
    }
    if (size && *size > 0) f.sizeHalfPoints = static_cast<int>(std::lround(*size * 2));
    f.vertAlign = vertAlignOf(offset.value_or(0));
    return f;
}

}  // namespace

void Word_FragmentToBox(const wordlayer::Fragment &fragment, richtext::RichTextBox &box)
{
    box.setText(QString());
    for (const wordlayer::FragmentRun &run : fragment.runs) {
        if (run.text.isEmpty()) continue;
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
        if (f.sizeHalfPoints > 0) box.setSelFontSize(f.sizeHalfPoints / 2.0);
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
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;  // the pair is one line end; its LF carries it
            continue;
        }
        if (c == u'\n' || c == u'\r') {
            fragment.append(QString(u'\v'), *formatOf(b, i, 1));
            ++i;
            continue;
        }
        // The longest stretch up to the next line end whose characters share one format: a rendered
        // notation is mostly one stretch, and reading the formats character by character cost more
        // than the rest of an insertion.
        int end = i + 1;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
        int good = 1, bad = end - i + 1;
        std::optional<wordlayer::CharFormat> format = formatOf(b, i, 1);
        if (end - i > 1) {
            if (auto whole = formatOf(b, i, end - i)) {
                good = end - i;
                format = whole;
            } else {
                bad = end - i;
            }
        }
        while (bad - good > 1) {
            const int mid = good + (bad - good) / 2;
            if (auto f = formatOf(b, i, mid)) {
                good = mid;
                format = f;
            } else {
                bad = mid;
            }
        }
        fragment.append(text.mid(i, good), *format);
        i += good;
    }
    b.select(selStart, selLength);
    return fragment;
}
