#pragma once
// The format menu of the text window apart from the window: bold, italic and underline switched on the
// selection of the document box.

namespace richtext {
class RichTextBox;
}

enum class RichAttribute { Bold, Italic, Underline };

// Off when the attribute is on for the whole selection; on when it is off or mixed within it. With
// nothing selected the insertion point's format is switched, for the text typed next.
void Rich_ToggleSel(richtext::RichTextBox &box, RichAttribute attribute);
