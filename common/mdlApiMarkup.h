#pragma once
// mdlApi, markup rendering: dictionary notations carry a small markup of tags (bold, italic, raised and
// lowered text, a line-break tag and a hidden-text pair). Api_MarkupToRich renders such a notation into
// a rich-text box, which then serves as the source of RTF for insertion or as one side of
// Api_SameFormat, the comparison of character formats behind the colour classes.
//
// Tags, recognised wherever they start, after the characters there are narrowed to half width and
// lower-cased (so <B> and ＜ｉ＞ are tags too); attributes are switches, not counted:
//   <b> </b>       bold on, off              <i> </i>   italic on, off
//   <sup> </sup>   offset +60 twips, 0       <sub> </sub>   offset -60 twips, 0
//   <br>           dropped (no line break)   <hide> </hide> dropped (the text between is rendered)

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace richtext {
class RichTextBox;
}

// Replaces the box's content by the rendered markup. Every character takes the base format (black,
// "ＭＳ 明朝" 10.5 points, no bold, italic, underline or offset) as the tags before it changed it.
// The caret ends after the text.
void Api_MarkupToRich(richtext::RichTextBox &box, const QString &markup);

// True when, for every character position of B's text, A's character at that position has the same
// sign of character offset, the same bold and the same italic state as B's; false at the first
// difference. Colour, font, size and underline are not compared; an empty B gives true. A step that
// cannot be made counts as a difference: where B is longer than A, B's extra characters have no
// counterpart in A and the answer is false. Both boxes are left with the one-character selection last
// compared (none selected for an empty B).
bool Api_SameFormat(richtext::RichTextBox &a, richtext::RichTextBox &b);

// What Api_SameFormat reads of B, taken once: a run that compares many hits with one rendering keeps
// this instead of rendering again at every hit. A character whose state the box could not tell holds
// no value there.
struct Api_CharFormat {
    std::optional<int16_t> offsetSign;
    std::optional<bool> bold, italic;
};
using Api_CharFormats = std::vector<Api_CharFormat>;
// The state of every character of the box, as Api_SameFormat reads B; the box is left with its last
// character selected (none selected when it is empty).
Api_CharFormats Api_CharFormatsOf(richtext::RichTextBox &box);
// Api_SameFormat(a, b) for the b whose states are formats; a is left as Api_SameFormat leaves it.
bool Api_SameFormat(richtext::RichTextBox &a, const Api_CharFormats &formats);

// -1 when negative, 0 when zero, 1 when positive.
int16_t Api_Sign(int16_t value);
