/*
 * Switches bold, italic or underline on the box's selection to the opposite of the state the box
 * reports for it.
 */
#include "main/textwin/richModeFormat.h"

#include "platform/richtext/richtextbox.h"

void Rich_ToggleSel(richtext::RichTextBox &box, RichAttribute attribute)
{
    switch (attribute) {
    // The comparison is with true, so a selection that is not wholly bold counts as off and is
    // switched on.
    case RichAttribute::Bold: box.setSelBold(box.SelBold() != true); break;
    case RichAttribute::Italic: box.setSelItalic(box.SelItalic() != true); break;
    case RichAttribute::Underline: box.setSelUnderline(box.SelUnderline() != true); break;
    }
}
