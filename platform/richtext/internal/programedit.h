#pragma once
// Inside the box only.

#include "platform/richtext/richtextbox.h"

#include <QTextDocument>

namespace richtext {

// Programs' edits are not the user's: they never land on the undo stack that the view keeps, and a
// program edit forgets the user's undo history (which could no longer be replayed over it).
class RichTextBox::ProgramEdit {
public:
    explicit ProgramEdit(QTextDocument *doc) : m_doc(doc), m_undo(doc->isUndoRedoEnabled())
    {
        if (m_undo) m_doc->setUndoRedoEnabled(false);
    }
    ~ProgramEdit()
    {
        if (m_undo) m_doc->setUndoRedoEnabled(true);
    }
    ProgramEdit(const ProgramEdit &) = delete;
    ProgramEdit &operator=(const ProgramEdit &) = delete;

private:
    QTextDocument *m_doc;
    bool m_undo;
};

}  // namespace richtext
