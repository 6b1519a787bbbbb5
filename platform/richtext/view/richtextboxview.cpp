#include "platform/richtext/view/richtextboxview.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/view/clipboard.h"
#include "platform/richtext/view/heightguard.h"
#include "platform/richtext/view/linewrap.h"
#include "platform/richtext/view/pagedlayout.h"
#include "platform/richtext/view/steplayout.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace richtext {

RichTextBoxView::RichTextBoxView(RichTextBox &box, QWidget *parent) : QTextEdit(parent), m_box(box)
{
    // A scroll bar that came and went would change the width, for which QTextEdit lays the document out
    // anew without pages.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    takeDocument(*box.document(), true);
    setTextCursor(box.textCursor());
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBoxView::takeUserSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBoxView::takeUserSelection);
    box.setSelectionListener([this] {
        if (m_showPending) return;
        m_showPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_showPending) showBoxSelection();
        });
    });
    box.setViewer(this);
}

RichTextBoxView::~RichTextBoxView()
{
    m_box.setViewer(nullptr);
    m_box.setSelectionListener({});
    // Let go of the document before its layout goes back to the box's own.
    disconnect(this, nullptr, this, nullptr);
    disconnect(m_box.document(), nullptr, this, nullptr);
    forgetKeptLayouts();
    setDocument(new QTextDocument(this));
    m_box.document()->setUndoRedoEnabled(false);
    m_box.setDisplayed(false);
}

void RichTextBoxView::connectDocument()
{
    QTextDocument *doc = m_box.document();
    // A new layout of the document makes new layouts of its paragraphs.
    connect(doc, &QTextDocument::documentLayoutChanged, this, [this] { keepCursorParagraphLayout(true); });
    connect(doc, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        // A new layout of the document reports all of it as added; its text has not changed.
        if (from == 0 && removed == 0 && added == m_box.document()->characterCount()) return;
        m_stretches->changed(from, added);
        followStretches();
        keepCursorParagraphLayout(false);
        m_height->changed(from, removed, added);
        // Before Qt lays the change out, which it does as soon as this returns.
        if (wantsWiderPages()) layOutPages();
    });
}

void RichTextBoxView::showBoxDocument()
{
    QTextDocument *doc = m_box.document();
    if (document() == doc) return;
    disconnect(document(), nullptr, this, nullptr);
    forgetKeptLayouts();
    // Scrolled as it was, the view would have Qt lay the new document out at once down to where the
    // earlier one was shown.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    takeDocument(*doc, false);
}

void RichTextBoxView::takeDocument(QTextDocument &doc, bool display)
{
    // The wrap is chosen before the document is laid out.
    m_stretches = std::make_unique<LongStretches>(doc);
    m_stretches->reset();
    followStretches();
    {
        // The view's cursor, new at the document's start, is not the box's selection.
        const QScopedValueRollback<bool> guard(m_showing, true);
        // QTextEdit lays a document it takes out anew without pages, and at once down to the view's
        // foot: given the box's layout, which lays nothing out, it lays out nothing, and Qt's layout
        // comes once the document has its pages.
        const bool laidOut = !isModelDocument(doc);
        if (laidOut) m_box.setDisplayed(false);
        setDocument(&doc);
        m_height = std::make_unique<HeightGuard>(doc);
        m_height->reset();
        layOutPages();
        if (laidOut || display) m_box.setDisplayed(true);
    }
    connectDocument();
    doc.setUndoRedoEnabled(true);
}

double RichTextBoxView::pixelsPerPoint() const { return viewport()->logicalDpiY() / 72.0; }

void RichTextBoxView::layOutPages(const DrawnHeight &more)
{
    const double width = viewport()->width();
    const double narrowest =
        m_height->narrowestWrap(pixelsPerPoint(), std::max(width, document()->pageSize().width()), more);
    // Lines wider than the document needs now, so that the text the next edits add fits as well.
    layOutInPages(*document(), narrowest > width ? narrowest * 9 / 8 : width,
                  verticalScrollBar()->value() + viewport()->height());
}

bool RichTextBoxView::wantsWiderPages(const DrawnHeight &more)
{
    const double width = std::max<double>(viewport()->width(), document()->pageSize().width());
    return m_height->narrowestWrap(pixelsPerPoint(), width, more) > width;
}

void RichTextBoxView::resizeEvent(QResizeEvent *event)
{
    // For a new width QTextEdit would lay the document out anew without pages.
    if (event->oldSize().width() != event->size().width()) {
        layOutPages();
        return;
    }
    QTextEdit::resizeEvent(event);
}

bool RichTextBoxView::layOutInSteps(const std::function<bool()> &between, int through)
{
    return richtext::layOutInSteps(*document(), between, through);
}

void RichTextBoxView::showBoxSelection()
{
    m_showPending = false;
    m_showing = true;
    setTextCursor(m_box.textCursor());
    m_showing = false;
    keepCursorParagraphLayout(false);
}

void RichTextBoxView::followStretches()
{
    const bool anywhere = m_stretches->any();
    if (anywhere == m_wrapAnywhere) return;
    m_wrapAnywhere = anywhere;
    setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void RichTextBoxView::keepCursorParagraphLayout(bool newLayouts)
{
    const QTextBlock block = textCursor().block();
    if (!newLayouts && !m_keptLayouts.empty() && m_keptLayouts.front().block() == block) return;
    forgetKeptLayouts();
    // The cursor's line can touch the last line of the paragraph before and the first of the one after,
    // which its blink then draws too.
    for (const QTextBlock &kept : {block, block.previous(), block.next()}) {
        if (!kept.isValid() || !kept.layout()) continue;
        kept.layout()->setCacheEnabled(true);
        m_keptLayouts.emplace_back(kept);
    }
}

void RichTextBoxView::forgetKeptLayouts()
{
    // Qt lets go of a paragraph's layout data when it next draws or lays it out.
    for (const QTextCursor &kept : m_keptLayouts) {
        const QTextBlock block = kept.block();
        if (block.isValid() && block.layout()) block.layout()->setCacheEnabled(false);
    }
    m_keptLayouts.clear();
}

void RichTextBoxView::takeUserSelection()
{
    keepCursorParagraphLayout(false);
    if (m_showing) return;
    const QScopedValueRollback<bool> guard(m_showing, true);
    // The user's selection is newer than any selection of the box still waiting to be shown.
    m_showPending = false;
    const QTextCursor c = textCursor();
    m_box.setDocumentSelection(c.anchor(), c.position());
}

QMimeData *RichTextBoxView::createMimeDataFromSelection() const
{
    const QTextCursor c = textCursor();
    const RichFragment fragment = fragmentOf(*document(), c.selectionStart(), c.selectionEnd(),
                                             DefaultFont{m_box.defaultFontName(), m_box.defaultFontSize()});
    return mimeDataOf(fragment, m_box.defaultFontName());
}

bool RichTextBoxView::canInsertFromMimeData(const QMimeData *source) const { return canInsertMimeData(source); }

void RichTextBoxView::insertFromMimeData(const QMimeData *source)
{
    QTextCursor c = textCursor();
    PasteRefusal why = PasteRefusal::TooTall;
    int64_t memory = 0;
    const auto fits = [&](const MimeInsertion &insertion) {
        if (!m_height->fitsWith(insertion.height, pixelsPerPoint())) return false;
        // A paste made a document of 955 MB that saved as 16 MB, whose open was then refused: the document
        // the paste would make is counted as its open would count it.
        // A view that shows a part of a document: the rest is saved with it, in the document's encoding.
        const SavedWhole whole = m_savedWhole ? m_savedWhole() : SavedWhole{{}, m_box.plainTextForm().encoding};
        memory = memoryBytesWith(*document(), c.selectionStart(), c.selectionEnd(), insertion.tally, whole.encoding,
                                 m_box.maxLoadMemory(), whole.besides ? &*whole.besides : nullptr);
        if (memory > m_box.maxLoadMemory()) {
            why = PasteRefusal::TooLarge;
            return false;
        }
        // Wider first where the document with the paste wants wider lines: Qt lays the paste out at once.
        if (wantsWiderPages(insertion.height)) layOutPages(insertion.height);
        return true;
    };
    switch (insertMimeData(c, source, m_box.defaultFontName(), fits)) {
    case MimeInsert::Inserted:
        setTextCursor(c);
        ensureCursorVisible();
        return;
    case MimeInsert::Refused: {
        const Refusal refusal{why, why == PasteRefusal::TooLarge ? memory : 0};
        if (m_dropping)
            m_dropRefusal = refusal;
        else
            announce(refusal);
        return;
    }
    case MimeInsert::NothingToInsert: return;
    }
}

void RichTextBoxView::dropEvent(QDropEvent *event)
{
    // Qt takes text moved within the view out before it asks insertFromMimeData for the drop, and takes
    // every drop as made: a refused move would lose its text, here or in the window or program it was
    // dragged from, which lets go of it once the drop is taken. The text taken out goes back by undo.
    const int undoSteps = document()->availableUndoSteps();
    m_dropRefusal.reset();
    {
        const QScopedValueRollback<bool> dropping(m_dropping, true);
        QTextEdit::dropEvent(event);
    }
    if (!m_dropRefusal) return;
    if (document()->availableUndoSteps() > undoSteps) {
        undo();
        document()->clearUndoRedoStacks(QTextDocument::RedoStack);
    }
    event->ignore();
    // Told once the drop has ended: its source waits for the answer until then.
    QMetaObject::invokeMethod(
        this, [this, refusal = *m_dropRefusal] { announce(refusal); }, Qt::QueuedConnection);
}

void RichTextBoxView::announce(const Refusal &refusal)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&RichTextBoxView::pasteRefused)))
        emit pasteRefused(refusal.why, refusal.memoryBytes);
    else
        QApplication::beep();
}

void RichTextBoxView::keyPressEvent(QKeyEvent *event)
{
    // Shift+Enter would insert a line break inside the paragraph, which the box's text does not know
    // as a line end: every line end is a paragraph end.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QTextEdit::keyPressEvent(&plain);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

}  // namespace richtext
