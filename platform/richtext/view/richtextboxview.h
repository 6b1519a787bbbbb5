#pragma once
// The rich-text box on screen: a QTextEdit over the box's own document. The user's selection is the
// box's selection and the box's selection is shown (the view follows the box's changes when control
// returns to the event loop, so a run that moves the selection thousands of times draws once). Copy,
// cut, paste and drag and drop carry RTF and plain text; typing and pasting can be undone until the
// program next changes the text. Lines wrap at word boundaries, in a document with a long stretch
// without break opportunities anywhere (linewrap.h).

#include <QTextEdit>

namespace richtext {

class RichTextBox;

class RichTextBoxView : public QTextEdit {
    Q_OBJECT
public:
    // The box must outlive the view.
    explicit RichTextBoxView(RichTextBox &box, QWidget *parent = nullptr);
    ~RichTextBoxView() override;

    RichTextBox &box() const { return m_box; }

    // Shows the box's selection now rather than at the next turn of the event loop.
    void showBoxSelection();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void takeUserSelection();
    // Wraps anywhere from the change at from .. from + added on when it made a long stretch, at word
    // boundaries again when a look at the whole document found none.
    void followStretches(int from, int added);

    RichTextBox &m_box;
    bool m_showing = false;
    bool m_showPending = false;
    bool m_wrapAnywhere = false;
};

}  // namespace richtext
