#pragma once
// The document window's pane: shows a Document (paragraphs, tables, colours, bold, italic, the
// underline kinds, raised and lowered text), keeps its selection in step with the document's in both
// directions, keeps showing it while another widget has the focus, and lets the user type, delete and
// paste plain text inside one paragraph. Structural edits (new paragraphs, joined paragraphs, table
// changes) are not offered: the document's paragraph numbers stay valid. A paste the document refuses
// changes nothing and is announced by pasteRefused, so that the window can say why; the view only beeps
// when nothing listens. A cut the document cannot remove is refused as a whole, announced by
// cutRefused: nothing goes on the clipboard, so that no one believes the text moved. Delete, Backspace
// and typing that the document refuses are announced the same way, by deleteRefused and typingRefused;
// so are Backspace at a paragraph's start and Delete at its end, which would join two paragraphs.
// Up and Down go from line to line, through table cells and from row to row; PageUp and PageDown go as
// many lines as the pane shows, ctrl+Home and ctrl+End to the document's start and end. The scroll
// bar's range follows the heights of what has been laid out: at its bottom the last line stands at the
// foot of the pane.

#include "platform/wordlayer/document.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <optional>

namespace wordlayer {

class DocumentLayout;
class DocumentOpening;

// Why a paste changed nothing.
enum class PasteRefusal {
    TextSpansParagraphs,       // the text holds a paragraph, cell or row end (or a line feed)
    SelectionSpansParagraphs,  // the selection it would replace crosses such an end
    TextHoldsObject,           // the text holds a picture or other object
    SelectionHoldsObject,      // the selection it would replace holds one
    BadText,                   // the text holds characters a document cannot store
};

// Why a cut changed nothing and put nothing on the clipboard.
enum class CutRefusal {
    SpansParagraphs,  // the selection crosses a paragraph, cell or row end
    HoldsObject,      // the selection holds a picture or other object
};

// Why Delete or Backspace changed nothing.
enum class DeleteRefusal {
    SpansParagraphs,  // the selection crosses a paragraph, cell or row end
    HoldsObject,      // the selection, or the character the key would take, is a picture or other object
    JoinsParagraphs,  // Backspace at a paragraph's or cell's start, Delete at its end: the key would take that end
};

// Why typed text changed nothing.
enum class TypingRefusal {
    SelectionSpansParagraphs,  // the selection it would replace crosses a paragraph, cell or row end
    SelectionHoldsObject,      // the selection it would replace holds a picture or other object
    BadText,                   // the text holds a character a document cannot take from typing
};

class DocumentView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DocumentView(Document *doc, QWidget *parent = nullptr);
    ~DocumentView() override;

    Document *document() const { return m_doc; }
    // The document position under a point of the viewport.
    int positionAt(const QPoint &viewportPoint) const;
    // The caret's rectangle in viewport coordinates.
    QRect caretRect() const;

    // Shows what opening has read (opening.h; its target is this view's document) in place of the
    // document shown: lays it out first, in steps, calling between after each (a window's pump, some
    // milliseconds apart) while it answers true, then lets the document take it. False when between
    // answered false: the view and its document stay as they were.
    bool showOpened(DocumentOpening &opening, const std::function<bool()> &between);

signals:
    void pasteRefused(wordlayer::PasteRefusal why);
    void cutRefused(wordlayer::CutRefusal why);
    void deleteRefused(wordlayer::DeleteRefusal why);
    void typingRefused(wordlayer::TypingRefusal why);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onReset();
    void onParagraphsChanged(int first, int last);
    void onSelectionChanged();
    void setSelection(int anchor, int caret);  // writes the document's selection
    // Replaces the selection by text, the caret after it; what the document answered.
    PasteStatus insertText(const QString &text);
    void typeText(const QString &text);  // insertText, typingRefused when refused
    void paste(const QString &text);     // insertText, pasteRefused when refused
    void deleteAround(int direction);    // -1 backspace, +1 delete; deleteRefused when refused
    void copySelection(bool cut);        // cut: only when the selection can go, else cutRefused
    int step(int direction) const;       // positions one character takes toward direction
    // Emits signal with why where something listens to it, so that the window can say why; beeps when
    // nothing listens or there is no reason to give.
    template <typename Why>
    void announceRefusal(void (DocumentView::*signal)(Why), std::optional<Why> why);
    void movePage(int direction, bool shift);  // PageUp (-1), PageDown (+1)
    void ensureCaretVisible();
    // Lays out what the pane shows until no height there changes; the bar's range follows, and a bar
    // at its bottom stays there.
    void layOutShown();
    void updateScrollBar();
    QPointF toLayout(const QPoint &viewportPoint) const;

    Document *m_doc;
    std::unique_ptr<DocumentLayout> m_layout;
    std::unique_ptr<DocumentLayout> m_opened;  // laid out for what the document is about to take
    int m_anchor = 0;
    int m_caret = 0;
    bool m_settingSelection = false;
    bool m_revealPending = false;
    bool m_revealOnPaint = false;   // the selection changed while the view did not paint
    bool m_layingOutShown = false;  // layOutShown is moving the bar
    QString m_preedit;              // what an input method is composing, shown at the caret until committed
    std::optional<qreal> m_goalX;   // the column Up and Down keep, until the caret moves otherwise
};

}  // namespace wordlayer
