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

// -1 when negative, 0 when zero, 1 when positive.
int16_t Api_Sign(int16_t value);
