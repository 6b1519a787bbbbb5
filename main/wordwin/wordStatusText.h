#pragma once
// What the Word window tells the user when the document layer refuses a file or an edit in the pane.
// For a file, the reason in the program's own words, shown as the detail of the window's message
// (opening: wordOpenFailure.h).

#include "main/wordwin/wordOpenFailure.h"
#include "platform/host/prompter.h"
#include "platform/wordlayer/document.h"

#include <QString>

namespace wordlayer {
enum class PasteRefusal;  // view/documentview.h
enum class CutRefusal;    // view/documentview.h
enum class DeleteRefusal;  // view/documentview.h
enum class TypingRefusal;  // view/documentview.h
}

// After doc.saveAs(path) answered status. A file that could not be written: "ファイルに書き込めません
// でした。", and on the lines below it the path the user chose and the system's reason (writeFailure).
QString Word_SaveFailureText(wordlayer::SaveStatus status, const QString &path, const wordlayer::Document &doc);
// The message of a paste the document pane refused: it makes and joins no paragraphs.
host::Message Word_PasteRefusedMessage(wordlayer::PasteRefusal why);
// The message of a cut the document pane refused: it removed nothing and copied nothing.
host::Message Word_CutRefusedMessage(wordlayer::CutRefusal why);
// The message of Delete or Backspace the document pane refused, over a selection or at a paragraph's
// start or end: it removed nothing.
host::Message Word_DeleteRefusedMessage(wordlayer::DeleteRefusal why);
// The message of typing the document pane refused: the selection stays as it was.
host::Message Word_TypingRefusedMessage(wordlayer::TypingRefusal why);
