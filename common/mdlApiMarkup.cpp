/*
 * Renders tag markup into a rich-text box and compares the character formats of boxes.
 * Api_MarkupToRich clears the box and sets the format at the caret. It then scans the markup one
 * position at a time: tagAt tries every known tag there, and plain characters gather in a pending
 * run that is inserted when a format-changing tag arrives or the text ends. Api_CharFormatsOf and
 * both Api_SameFormat overloads walk the text by selecting one character at a time and reading its
 * offset, bold and italic state, so each of them leaves the box's selection changed.
 */
#include "common/mdlApiMarkup.h"

#include "platform/cp932/width.h"
#include "platform/richtext/richtextbox.h"

#include <QColor>

#include <algorithm>

namespace {

// Dropped marks a tag that is consumed without touching the format. Raise and Lower set the
// character offset and Baseline sets it back to 0.
enum class TagEffect { BoldOn, BoldOff, ItalicOn, ItalicOff, Dropped, Raise, Lower, Baseline };

// The text is stored lower-case and half-width, the form a markup slice is folded to before it is
// compared.
struct Tag {
    std::u16string_view text;
    TagEffect effect;
};

// In the order they are tried.
constexpr Tag kTags[] = {
    {u"<b>", TagEffect::BoldOn},      {u"</b>", TagEffect::BoldOff},   {u"<i>", TagEffect::ItalicOn},
    {u"</i>", TagEffect::ItalicOff},  {u"<br>", TagEffect::Dropped},   {u"<sup>", TagEffect::Raise},
    {u"</sup>", TagEffect::Baseline}, {u"<sub>", TagEffect::Lower},    {u"</sub>", TagEffect::Baseline},
    {u"<hide>", TagEffect::Dropped},  {u"</hide>", TagEffect::Dropped}};

// The offset given for a <sup> tag; <sub> takes its negative, so a raised character gets +60 and a
// lowered one -60.
constexpr int kOffsetTwips = 60;

// The tag that starts at pos, if any.
const Tag *tagAt(const QString &markup, qsizetype pos)
{
    // The slice taken at pos has exactly the tag's length, so the first tag whose folded text
    // equals that slice is the one returned.
    for (const Tag &tag : kTags) {
        const auto length = static_cast<qsizetype>(tag.text.size());
        // A tag that would run past the end cannot match, e.g. "<su" at the end of the markup is
        // plain text.
        if (pos + length > markup.size()) continue;
        const QStringView candidate = QStringView(markup).mid(pos, length);
        // Narrowing turns full-width characters into their half-width twins, so a slice written as
        // ＜ｉ＞ folds to "<i>".
        std::u16string folded = cp932::narrow(std::u16string_view(reinterpret_cast<const char16_t *>(candidate.utf16()),
                                                                  static_cast<std::size_t>(candidate.size())));
        // Only ASCII A to Z are lowered, by adding 32, e.g. 'B' (0x42) becomes 'b' (0x62); every
        // other character stays as it is.
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
        if (folded == tag.text) return &tag;
    }
    // No tag starts here, so the character at pos is plain text.
    return nullptr;
}

// The offset read from a box is an int. Clamping it keeps the sign when it is cast to int16_t,
// e.g. 40000 becomes 32767 and keeps the sign 1 instead of wrapping to a negative value.
int16_t clampToInt16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

void Api_MarkupToRich(richtext::RichTextBox &box, const QString &markup)
{
    // With the text emptied and the caret at 0, the selection settings that follow become the
    // format of the text inserted next.
    box.setText(QString());
    box.setSelStart(0);
    box.setSelColor(QColor(0, 0, 0));
    box.setSelFontName(QStringLiteral(u"ＭＳ 明朝"));
    box.setSelFontSize(10.5);
    box.setSelBold(false);
    box.setSelItalic(false);
    box.setSelUnderline(false);
    box.setSelCharOffset(0);

    // Characters between tags go in as one piece: they would take the same format one by one.
    QString pending;
    // Inserts the run at the caret in the format in force now, which is why it runs before a tag
    // changes that format.
    const auto flush = [&] {
        if (!pending.isEmpty()) box.setSelText(pending);
        pending.clear();
    };
    qsizetype pos = 0;
    while (pos < markup.size()) {
        const Tag *tag = tagAt(markup, pos);
        if (!tag) {
            // For "a<b>c": 'a' waits here, <b> flushes it in the base format and turns bold on,
            // then 'c' waits and the last flush inserts it in bold.
            pending += markup.at(pos);
            ++pos;
            continue;
        }
        pos += static_cast<qsizetype>(tag->text.size());
        // A dropped tag flushes nothing, so the text on both sides of <br> or <hide> goes in as
        // one run.
        if (tag->effect == TagEffect::Dropped) continue;
        flush();
        switch (tag->effect) {
        case TagEffect::BoldOn: box.setSelBold(true); break;
        case TagEffect::BoldOff: box.setSelBold(false); break;
        case TagEffect::ItalicOn: box.setSelItalic(true); break;
        case TagEffect::ItalicOff: box.setSelItalic(false); break;
        case TagEffect::Raise: box.setSelCharOffset(kOffsetTwips); break;
        case TagEffect::Lower: box.setSelCharOffset(-kOffsetTwips); break;
        case TagEffect::Baseline: box.setSelCharOffset(0); break;
        case TagEffect::Dropped: break;
        }
    }
    // Inserts whatever followed the last tag.
    flush();
}

Api_CharFormats Api_CharFormatsOf(richtext::RichTextBox &box)
{
    box.setSelLength(0);
    // A negative text length gives an empty vector.
    Api_CharFormats formats(static_cast<std::size_t>(std::max(box.TextLength(), 0)));
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // With one character selected, the Sel getters report that character's state alone. A
        // getter that cannot tell returns an empty optional.
        box.select(static_cast<int>(i), 1);
        // Only the sign is kept, so offsets of +60 and +1 count as the same. An offset the box
        // cannot tell leaves offsetSign empty.
        if (const auto offset = box.SelCharOffset()) formats[i].offsetSign = Api_Sign(clampToInt16(*offset));
        formats[i].bold = box.SelBold();
        formats[i].italic = box.SelItalic();
    }
    return formats;
}

bool Api_SameFormat(richtext::RichTextBox &a, const Api_CharFormats &formats)
{
    a.setSelLength(0);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // A shorter than the cached formats means a character has no counterpart, so the answer is
        // false.
        if (static_cast<int>(i) >= a.TextLength()) return false;
        a.select(static_cast<int>(i), 1);
        const auto offsetA = a.SelCharOffset();
        const auto boldA = a.SelBold();
        const auto italicA = a.SelItalic();
        const Api_CharFormat &b = formats[i];
        // A state that is unknown on either side counts as a difference, even when it is unknown
        // on both sides.
        if (!offsetA || !b.offsetSign || !boldA || !b.bold || !italicA || !b.italic) return false;
        if (Api_Sign(clampToInt16(*offsetA)) != *b.offsetSign) return false;
        if (*boldA != *b.bold || *italicA != *b.italic) return false;
    }
    return true;
}

bool Api_SameFormat(richtext::RichTextBox &a, richtext::RichTextBox &b)
{
    a.setSelLength(0);
    b.setSelLength(0);
    // B's length is read once; A's is read again at each step. Characters of A beyond B's length
    // are never compared.
    const int length = b.TextLength();
    for (int i = 0; i < length; ++i) {
        if (i >= a.TextLength()) return false;
        a.select(i, 1);
        b.select(i, 1);
        const auto offsetA = a.SelCharOffset();
        const auto offsetB = b.SelCharOffset();
        const auto boldA = a.SelBold();
        const auto boldB = b.SelBold();
        const auto italicA = a.SelItalic();
        const auto italicB = b.SelItalic();
        if (!offsetA || !offsetB || !boldA || !boldB || !italicA || !italicB) return false;
        // Only the signs are compared, so +60 in A and +30 in B match.
        if (Api_Sign(clampToInt16(*offsetA)) != Api_Sign(clampToInt16(*offsetB))) return false;
        if (*boldA != *boldB || *italicA != *italicB) return false;
    }
    return true;
}

// For example, -60 gives -1 and 0 gives 0.
int16_t Api_Sign(int16_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }
