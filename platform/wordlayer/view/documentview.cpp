#include "platform/wordlayer/view/documentview.h"

#include "platform/wordlayer/internal/documentlayout.h"
#include "platform/wordlayer/internal/story.h"
#include "platform/wordlayer/opening.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace wordlayer {

namespace {
constexpr int kMargin = 8;
// Laying out what is shown, or the caret's line, moves what follows: rounds until it stands still.
constexpr int kSettleRounds = 16;
// The copied characters as the document holds them, beside the plain text for other programs.
const QString kOwnTextType = QStringLiteral("application/x-wordlayer-text");
}  // namespace

DocumentView::DocumentView(Document *doc, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_layout(std::make_unique<DocumentLayout>(*doc))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    horizontalScrollBar()->setRange(0, 0);
    connect(doc, &Document::documentReset, this, &DocumentView::onReset);
    connect(doc, &Document::paragraphsChanged, this, &DocumentView::onParagraphsChanged);
    connect(doc, &Document::selectionChanged, this, &DocumentView::onSelectionChanged);
    m_layout->setWidth(viewport()->width() - 2 * kMargin);
    onSelectionChanged();
    updateScrollBar();
}

DocumentView::~DocumentView() = default;

bool DocumentView::showOpened(DocumentOpening &opening, const std::function<bool()> &between)
{
    m_opened = DocumentLayout::inSteps(opening.document(), viewport()->width() - 2 * kMargin, between);
    if (!m_opened) return false;
    opening.finish();
    m_opened.reset();  // taken by onReset, unless the opening had nothing to give
    return true;
}

void DocumentView::onReset()
{
    if (m_opened) {
        // Laid out at the width the view had then; the window may have been resized since.
        m_layout = std::move(m_opened);
        m_layout->setDocument(*m_doc);
        m_layout->setWidth(viewport()->width() - 2 * kMargin);
    } else {
        m_layout->rebuild();
    }
    m_anchor = m_caret = m_doc->selection().start();
    m_goalX.reset();
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
}

void DocumentView::onParagraphsChanged(int first, int last)
{
    m_layout->refresh(first, last);
    updateScrollBar();
    viewport()->update();
}

void DocumentView::onSelectionChanged()
{
    if (m_settingSelection) return;
    m_goalX.reset();
    // A selection set by the program has no direction: the caret goes to its end.
    m_anchor = m_doc->selection().start();
    m_caret = m_doc->selection().end();
    // A run selects every hit; scrolling (and laying out the paragraph it needs) waits for the event
    // loop, so that only the selection standing then is shown. A run that froze the view shows none of
    // its selections: the one standing when the view paints again is shown then.
    if (!m_revealPending) {
        m_revealPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_revealPending = false;
                if (updatesEnabled())
                    ensureCaretVisible();
                else
                    m_revealOnPaint = true;
            },
            Qt::QueuedConnection);
    }
    viewport()->update();
}

void DocumentView::setSelection(int anchor, int caret)
{
    m_goalX.reset();
    const int size = m_doc->characterCount();
    m_anchor = std::clamp(anchor, 0, size);
    m_caret = std::clamp(caret, 0, size);
    m_settingSelection = true;
    m_doc->selection().setRange(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
    m_settingSelection = false;
    ensureCaretVisible();
    viewport()->update();
}

QPointF DocumentView::toLayout(const QPoint &viewportPoint) const
{
    return QPointF(viewportPoint.x() - kMargin, viewportPoint.y() - kMargin + verticalScrollBar()->value());
}

int DocumentView::positionAt(const QPoint &viewportPoint) const { return m_layout->hitTest(toLayout(viewportPoint)); }

QRect DocumentView::caretRect() const
{
    const QRectF r = m_layout->caretRect(m_caret);
    return r.translated(kMargin, kMargin - verticalScrollBar()->value()).toAlignedRect();
}

void DocumentView::updateScrollBar()
{
    const int total = static_cast<int>(m_layout->height()) + 2 * kMargin;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void DocumentView::layOutShown()
{
    if (m_layingOutShown) return;
    m_layingOutShown = true;
    QScrollBar *bar = verticalScrollBar();
    for (int round = 0; round < kSettleRounds; ++round) {
        const int value = bar->value();
        // Estimated heights stand in above and below until laid out; a bar at its bottom keeps the
        // last line at the foot of the pane as they come right.
        const bool atBottom = value > 0 && value >= bar->maximum();
        const bool changed = m_layout->layOutBand(value - kMargin, value - kMargin + viewport()->height());
        updateScrollBar();
        if (atBottom) bar->setValue(bar->maximum());
        if (!changed && bar->value() == value) break;
    }
    m_layingOutShown = false;
}

void DocumentView::ensureCaretVisible()
{
    QScrollBar *bar = verticalScrollBar();
    for (int round = 0; round < kSettleRounds; ++round) {
        layOutShown();
        const QRectF r = m_layout->caretRect(m_caret);
        updateScrollBar();
        const int top = static_cast<int>(r.top()), bottom = static_cast<int>(r.bottom()) + 2 * kMargin;
        int value = bar->value();
        if (top < value)
            value = top;
        else if (bottom > value + viewport()->height())
            value = bottom - viewport()->height();
        value = std::clamp(value, bar->minimum(), bar->maximum());
        if (value == bar->value()) return;
        bar->setValue(value);
    }
}

void DocumentView::movePage(int direction, bool shift)
{
    // Over as many lines as the pane shows, keeping the column as Up and Down do; the document scrolls
    // as far, so that the caret keeps its place in the pane.
    const qreal goal = m_goalX ? *m_goalX : m_layout->caretRect(m_caret).left();
    const int inPane = caretRect().top();
    const qreal page = std::max(viewport()->height() - 2 * kMargin, 1);
    int pos = m_caret;
    qreal moved = 0;
    for (;;) {
        const std::optional<int> next = m_layout->lineStep(pos, direction, goal);
        if (!next) break;
        // Measured after the step laid out the line it reached, which moves what follows it.
        const qreal to = m_layout->caretRect(*next).top();
        const qreal step = std::abs(to - m_layout->caretRect(pos).top());
        if (pos != m_caret && moved + step > page) break;
        moved += step;
        pos = *next;
        if (step <= 0) break;
    }
    QScrollBar *bar = verticalScrollBar();
    if (pos == m_caret) {
        // On the first (last) line the pane goes to the document's start (end), and shift stretches the
        // selection there, as Up (Down) does.
        bar->setValue(direction < 0 ? 0 : bar->maximum());
        pos = shift ? (direction < 0 ? 0 : m_doc->characterCount() - 1) : m_caret;
    } else {
        bar->setValue(static_cast<int>(m_layout->caretRect(pos).top()) + kMargin - inPane);
    }
    setSelection(shift ? m_anchor : pos, pos);
    m_goalX = goal;
}

void DocumentView::paintEvent(QPaintEvent *)
{
    if (m_revealOnPaint) {
        m_revealOnPaint = false;
        ensureCaretVisible();
    }
    layOutShown();
    QPainter painter(viewport());
    const int scroll = verticalScrollBar()->value();
    painter.translate(kMargin, kMargin - scroll);
    const QRectF clip(0, scroll - kMargin, viewport()->width(), viewport()->height());
    // The active group's colours also when unfocused: the selection stays visible beside the lists.
    const QPalette &pal = palette();
    const int selStart = std::min(m_anchor, m_caret), selEnd = std::max(m_anchor, m_caret);
    m_layout->draw(painter, clip, selStart, selEnd, pal.color(QPalette::Active, QPalette::Highlight),
                   pal.color(QPalette::Active, QPalette::HighlightedText), pal.color(QPalette::Active, QPalette::Text));
    const QRectF caret = m_layout->caretRect(m_caret);
    if (!m_preedit.isEmpty()) {
        // The composition is not in the document yet: drawn over it, underlined, at the caret.
        QFont font = painter.font();
        font.setUnderline(true);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QRectF box(caret.left(), caret.top(), metrics.horizontalAdvance(m_preedit) + 2, caret.height());
        painter.fillRect(box, pal.color(QPalette::Base));
        painter.setPen(pal.color(QPalette::Text));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_preedit);
    } else if (hasFocus() && selStart == selEnd) {
        painter.fillRect(caret.adjusted(0, 0, 1, 0), pal.color(QPalette::Text));
    }
}

void DocumentView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_layout->setWidth(viewport()->width() - 2 * kMargin);
    updateScrollBar();
}

void DocumentView::scrollContentsBy(int, int)
{
    layOutShown();
    viewport()->update();
}

void DocumentView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    const int pos = positionAt(event->position().toPoint());
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : pos, pos);
}

void DocumentView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    setSelection(m_anchor, positionAt(event->position().toPoint()));
}

void DocumentView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void DocumentView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

PasteStatus DocumentView::insertText(const QString &text)
{
    const int start = std::min(m_anchor, m_caret), end = std::max(m_anchor, m_caret);
    const PasteStatus status = m_doc->typeText(start, end, text);
    if (status == PasteStatus::Ok)
        setSelection(start + static_cast<int>(text.size()), start + static_cast<int>(text.size()));
    return status;
}

namespace {

bool holdsAny(const QString &text, std::initializer_list<char16_t> chars)
{
    return std::any_of(text.begin(), text.end(),
                       [chars](QChar c) { return std::find(chars.begin(), chars.end(), c.unicode()) != chars.end(); });
}

// Why a removal of the selection (Delete, Backspace, a cut) changed nothing; empty for no reason to give.
template <typename Why>
std::optional<Why> removalRefusal(PasteStatus status)
{
    if (status == PasteStatus::CrossesMark) return Why::SpansParagraphs;
    if (status == PasteStatus::CrossesObject) return Why::HoldsObject;
    return std::nullopt;
}

}  // namespace

template <typename Why>
void DocumentView::announceRefusal(void (DocumentView::*signal)(Why), std::optional<Why> why)
{
    if (why && isSignalConnected(QMetaMethod::fromSignal(signal)))
        emit(this->*signal)(*why);
    else
        QApplication::beep();
}

void DocumentView::typeText(const QString &text)
{
    const PasteStatus status = insertText(text);
    std::optional<TypingRefusal> why;
    switch (status) {
    case PasteStatus::CrossesMark:
        // The document checks the text before the selection: a mark in what was typed is its fault.
        why = holdsAny(text, {kParagraphMarkChar, kCellMarkChar, u'\n'}) ? TypingRefusal::BadText
                                                                         : TypingRefusal::SelectionSpansParagraphs;
        break;
    case PasteStatus::CrossesObject:
        why = holdsAny(text, {kObjectChar}) ? TypingRefusal::BadText : TypingRefusal::SelectionHoldsObject;
        break;
    case PasteStatus::BadText: why = TypingRefusal::BadText; break;
    case PasteStatus::Ok: return;
    case PasteStatus::NoDocument: break;
    }
    announceRefusal(&DocumentView::typingRefused, why);
}

void DocumentView::paste(const QString &text)
{
    const PasteStatus status = insertText(text);
    if (status == PasteStatus::Ok) return;
    // The document checks the text before the selection: a mark or object in the text is its fault.
    std::optional<PasteRefusal> why;
    switch (status) {
    case PasteStatus::CrossesMark:
        why = holdsAny(text, {kParagraphMarkChar, kCellMarkChar, u'\n'}) ? PasteRefusal::TextSpansParagraphs
                                                                         : PasteRefusal::SelectionSpansParagraphs;
        break;
    case PasteStatus::CrossesObject:
        why = holdsAny(text, {kObjectChar}) ? PasteRefusal::TextHoldsObject : PasteRefusal::SelectionHoldsObject;
        break;
    case PasteStatus::BadText: why = PasteRefusal::BadText; break;
    case PasteStatus::Ok:
    case PasteStatus::NoDocument: break;
    }
    announceRefusal(&DocumentView::pasteRefused, why);
}

void DocumentView::deleteAround(int direction)
{
    int start = std::min(m_anchor, m_caret), end = std::max(m_anchor, m_caret);
    if (start == end) {
        // Only within the paragraph: a mark is never deleted.
        const int para = m_doc->paragraphAt(start);
        const ParagraphView view = m_doc->paragraphView(para);
        const int local = start - view.start;
        const QString &text = view.text;
        const int contentLength = static_cast<int>(text.size()) - 1;
        if (direction < 0 ? local <= 0 : local >= contentLength) {
            // It would join two paragraphs; before the document's start and after its end there is
            // nothing to take, and so no reason to give.
            const bool joins = direction < 0 ? para > 0 : para + 1 < m_doc->paragraphCount();
            announceRefusal(&DocumentView::deleteRefused,
                            joins ? std::optional(DeleteRefusal::JoinsParagraphs) : std::nullopt);
            return;
        }
        if (direction < 0) {
            const int width =
                local >= 2 && text[local - 1].isLowSurrogate() && text[local - 2].isHighSurrogate() ? 2 : 1;
            start -= width;
        } else {
            const int width =
                local + 1 < contentLength && text[local].isHighSurrogate() && text[local + 1].isLowSurrogate() ? 2 : 1;
            end += width;
        }
    }
    const PasteStatus status = m_doc->typeText(start, end, QString());
    if (status == PasteStatus::Ok) {
        setSelection(start, start);
        return;
    }
    announceRefusal(&DocumentView::deleteRefused, removalRefusal<DeleteRefusal>(status));
}

void DocumentView::copySelection(bool cut)
{
    const int start = std::min(m_anchor, m_caret), end = std::max(m_anchor, m_caret);
    if (start == end) return;
    const Range range = m_doc->range(start, end);
    auto data = std::make_unique<QMimeData>();
    data->setText(range.plainText());
    // Pasted here again, line breaks and hyphens come back as they were.
    data->setData(kOwnTextType, range.text().toUtf8());
    if (cut) {
        // A cut stays within the paragraph, as typing does; one that cannot remove its text copies
        // nothing either, or the text would be in two places.
        const PasteStatus status = m_doc->typeText(start, end, QString());
        if (status != PasteStatus::Ok) {
            announceRefusal(&DocumentView::cutRefused, removalRefusal<CutRefusal>(status));
            return;
        }
        setSelection(start, start);
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

int DocumentView::step(int direction) const
{
    // Two positions over a surrogate pair: the caret never stands inside a character.
    const int at = direction < 0 ? m_caret - 2 : m_caret;
    if (at < 0 || at + 2 > m_doc->characterCount()) return 1;
    const QString pair = m_doc->range(at, at + 2).text();
    return pair.size() == 2 && pair[0].isHighSurrogate() && pair[1].isLowSurrogate() ? 2 : 1;
}

void DocumentView::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    auto moveTo = [&](int pos) { setSelection(shift ? m_anchor : pos, pos); };
    if (event->matches(QKeySequence::SelectAll)) {
        setSelection(0, m_doc->characterCount());
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        copySelection(event->matches(QKeySequence::Cut));
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        if (!data) return;
        const QString text = data->hasFormat(kOwnTextType) ? QString::fromUtf8(data->data(kOwnTextType)) : data->text();
        if (!text.isEmpty()) paste(text);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: moveTo(m_caret - step(-1)); return;
    case Qt::Key_Right: moveTo(m_caret + step(1)); return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Repeated presses keep the column the first one started from, over shorter lines and cells.
        const qreal goal = m_goalX ? *m_goalX : m_layout->caretRect(m_caret).left();
        const int direction = event->key() == Qt::Key_Up ? -1 : 1;
        const std::optional<int> to = m_layout->lineStep(m_caret, direction, goal);
        if (to)
            moveTo(*to);
        else if (shift)  // on the first (last) line the selection reaches the document's start (end)
            moveTo(direction < 0 ? 0 : m_doc->characterCount() - 1);
        else
            moveTo(m_caret);
        m_goalX = goal;
        return;
    }
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            moveTo(0);
        else
            moveTo(m_doc->paragraphView(m_doc->paragraphAt(m_caret)).start);
        return;
    case Qt::Key_End: {
        if (event->modifiers() & Qt::ControlModifier) {
            moveTo(m_doc->characterCount() - 1);  // before the last mark
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
            return;
        }
        const ParagraphView v = m_doc->paragraphView(m_doc->paragraphAt(m_caret));
        moveTo(v.start + static_cast<int>(v.text.size()) - 1);
        return;
    }
    case Qt::Key_PageUp: movePage(-1, shift); return;
    case Qt::Key_PageDown: movePage(1, shift); return;
    case Qt::Key_Backspace: deleteAround(-1); return;
    case Qt::Key_Delete: deleteAround(1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: QApplication::beep(); return;  // no new paragraphs
    default: break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text[0].isPrint()) {
        typeText(text);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void DocumentView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) typeText(event->commitString());
    m_preedit = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant DocumentView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle: return caretRect();
    case Qt::ImEnabled: return true;
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace wordlayer
