#pragma once
// The system clipboard for the places where the user pastes: formatted text goes out as text/rtf (also
// application/rtf) and text/plain, and comes back as RTF when the clipboard offers it, else as text.
// Inside the program, formatted fragments move through RichTextBox::SelRTF, never through here.

#include "platform/richtext/drawnheight.h"
#include "platform/richtext/richcontent.h"
#include "platform/richtext/savedcost.h"

#include <functional>

class QMimeData;
class QTextCursor;

namespace richtext {

class RichTextBox;

// A new QMimeData (the caller owns it) carrying the fragment as RTF and as text with LF line ends.
QMimeData *mimeDataOf(const RichFragment &fragment, const QString &defaultFontName);

// True when data carries RTF or text.
bool canInsertMimeData(const QMimeData *data);

enum class MimeInsert { Inserted, Refused, NothingToInsert };

// What the data would insert: what it adds at most to the height of the document (drawnheight.h), and
// its text and formats, for the count of the document it would make (savedcost.h).
struct MimeInsertion {
    DrawnHeight height;
    std::function<void(SavedCost &)> tally;
};

// Replaces the cursor's selection by the data: its RTF when that is RTF, else its text, once accept,
// told what the data would insert, agrees. Nothing to insert when the data carries neither.
MimeInsert insertMimeData(QTextCursor &cursor, const QMimeData *data, const QString &defaultFontName,
                          const std::function<bool(const MimeInsertion &)> &accept);

// The box's selection onto the system clipboard, replacing what it held.
void copySelectionToClipboard(const RichTextBox &box);

}  // namespace richtext
