#include "platform/richtext/richtextbox.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/drawnheight.h"
#include "platform/richtext/internal/blockindex.h"
#include "platform/richtext/internal/modellayout.h"
#include "platform/richtext/internal/programedit.h"
#include "platform/richtext/loadcost.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace richtext {

struct RichTextBox::Held {
    std::unique_ptr<QTextDocument> doc;
    std::unique_ptr<BlockIndex> index;
    QTextCursor cursor;
    QString textCache;
    bool textCacheValid = false;
};

RichTextBox::RichTextBox(const QString &defaultFontName, double defaultFontSize)
    : m_defaultFont(defaultFontName), m_defaultSize(defaultFontSize > 0 ? defaultFontSize : 10.5), m_doc(newDocument()),
      m_index(std::make_unique<BlockIndex>()), m_maxLoadMemory(kMaxLoadMemoryBytes)
{
    m_cursor = QTextCursor(m_doc.get());
    connectDocument();
    rebuildIndex();
}

RichTextBox::~RichTextBox()
{
    QObject::disconnect(m_connection);
    QObject::disconnect(m_changedConnection);
}

std::unique_ptr<QTextDocument> RichTextBox::newDocument() const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentLayout(new ModelLayout(doc.get()));
    QFont font(m_defaultFont);
    font.setPointSizeF(m_defaultSize);
    doc->setDefaultFont(font);
    return doc;
}

void RichTextBox::connectDocument()
{
    QObject::disconnect(m_connection);
    QObject::disconnect(m_changedConnection);
    m_connection =
        QObject::connect(m_doc.get(), &QTextDocument::contentsChange, m_doc.get(),
                         [this](int from, int removed, int added) { onContentsChange(from, removed, added); });
    m_changedConnection = QObject::connect(m_doc.get(), &QTextDocument::contentsChanged, m_doc.get(), [this] {
        if (m_changeListener) m_changeListener();
    });
}

void RichTextBox::swapHeld(Held &other)
{
    std::swap(m_doc, other.doc);
    std::swap(m_index, other.index);
    std::swap(m_cursor, other.cursor);
    std::swap(m_textCache, other.textCache);
    std::swap(m_textCacheValid, other.textCacheValid);
    ++m_changes;
    connectDocument();
}

bool RichTextBox::takeDocument(std::unique_ptr<QTextDocument> doc, const std::function<void()> &takeInput,
                               const std::function<bool()> &stopRequested)
{
    const bool shown = m_viewer && (m_shownAfterLoad || !isModelDocument(*m_doc));
    Held other{std::move(doc), std::make_unique<BlockIndex>(), QTextCursor(), QString(), false};
    other.cursor = QTextCursor(other.doc.get());
    swapHeld(other);
    rebuildIndex();
    if (m_viewer) m_viewer->showBoxDocument();
    const auto goOn = [&] {
        if (takeInput) takeInput();
        return !stopRequested();
    };
    bool laidOut = true;
    if (shown && stopRequested) {
        // Giving the document Qt's layout is a pass over every paragraph, a step of its own.
        laidOut = goOn();
        if (laidOut) {
            setDisplayed(true);
            laidOut = m_viewer->layOutInSteps(goOn, INT_MAX);
        }
    } else if (shown) {
        setDisplayed(true);  // Qt lays it out as the view asks
    }
    if (!laidOut) {
        // The document the box held goes back as it was; the one loaded goes once the view let go of it.
        swapHeld(other);
        m_viewer->showBoxDocument();
        if (shown) {
            // Given to the view anew, the document is laid out anew: as far as its selection, which the
            // view shows next, in steps too, so that the window keeps drawing.
            setDisplayed(true);
            m_viewer->layOutInSteps(
                [&] {
                    if (takeInput) takeInput();
                    return true;
                },
                m_cursor.position());
        }
        notifySelection();
        return false;
    }
    notifySelection();
    return true;
}

void RichTextBox::setDisplayed(bool displayed)
{
    // A document keeps the layout it has: one laid out by a load while its view was frozen is shown as
    // it is when the view shows again.
    if (displayed == !isModelDocument(*m_doc)) return;
    if (displayed) {
        // Qt's own layout, made at once so that no change goes unreported. Dropping the box's layout is
        // kept quiet: a view hearing of it would ask for Qt's layout at once, which the document lays
        // out as it is made and, once the drop returns, lays out again.
        {
            const QSignalBlocker quiet(m_doc.get());
            m_doc->setDocumentLayout(nullptr);
        }
        m_doc->documentLayout();
    } else {
        m_doc->setDocumentLayout(new ModelLayout(m_doc.get()));
    }
}

// --- position index ---

void RichTextBox::rebuildIndex()
{
    std::vector<int> lengths;
    lengths.reserve(static_cast<std::size_t>(m_doc->blockCount()));
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) lengths.push_back(b.length());
    m_index->assign(lengths);
    m_textCacheValid = false;
}

void RichTextBox::onContentsChange(int from, int removed, int added)
{
    const int oldTotal = m_index->docLength();
    const int newTotal = m_doc->characterCount();
    // A new layout of the document reports all of it as added; its text has not changed.
    if (from == 0 && removed == 0 && added == newTotal && oldTotal == newTotal) return;
    ++m_changes;
    if (from < 0 || from >= oldTotal || removed < 0 || added < 0 || oldTotal - removed + added != newTotal) {
        rebuildIndex();
        return;
    }
    // A change of formats only (same length, same text) keeps the cached text.
    QString oldText;
    const bool checkText = m_textCacheValid && removed == added;
    int boxFrom = 0;
    if (checkText) {
        boxFrom = toBoxPosition(from);
        const int boxTo = toBoxPosition(std::min(from + removed, oldTotal - 1));
        oldText = m_textCache.mid(boxFrom, boxTo - boxFrom);
    }
    m_textCacheValid = false;

    const BlockIndex::Hit first = m_index->findByDoc(from);
    const BlockIndex::Hit oldLast = m_index->findByDoc(std::min(from + removed, oldTotal - 1));
    const QTextBlock firstBlock = m_doc->findBlock(from);
    if (!firstBlock.isValid() || firstBlock.blockNumber() != first.block || firstBlock.position() != first.docStart) {
        rebuildIndex();
        return;
    }
    const QTextBlock lastBlock = m_doc->findBlock(std::min(from + added, newTotal - 1));
    std::vector<int> lengths;
    for (QTextBlock b = firstBlock;; b = b.next()) {
        if (!b.isValid()) {
            rebuildIndex();
            return;
        }
        lengths.push_back(b.length());
        if (b == lastBlock) break;
    }
    // A change of formats leaves the paragraphs as they were: the index needs no work then.
    const bool sameParagraphs =
        static_cast<int>(lengths.size()) == oldLast.block - first.block + 1 && lengths.front() == first.length &&
        lengths.back() == oldLast.length &&
        (lengths.size() <= 2 ||
         std::equal(lengths.begin() + 1, lengths.end() - 1, lengthsOf(first.block + 1, oldLast.block - 1).begin()));
    if (!sameParagraphs) m_index->replace(first.block, oldLast.block, lengths);
    if (m_index->blockCount() != m_doc->blockCount() || m_index->docLength() != newTotal) {
        rebuildIndex();
        return;
    }
    if (checkText && boxTextOf(from, from + added) == oldText) m_textCacheValid = true;
}

std::vector<int> RichTextBox::lengthsOf(int firstBlock, int lastBlock) const
{
    std::vector<int> lengths;
    for (int b = firstBlock; b <= lastBlock; ++b) lengths.push_back(m_index->length(b));
    return lengths;
}

int RichTextBox::toBoxPosition(int documentPosition) const
{
    const int pos = std::clamp(documentPosition, 0, m_index->docLength() - 1);
    return pos + m_index->findByDoc(pos).block;
}

int RichTextBox::toDocumentStart(int boxPosition) const
{
    const int p = std::clamp(boxPosition, 0, TextLength());
    return BlockIndex::docStartIn(m_index->findByBox(p), p);
}

int RichTextBox::toDocumentEnd(int boxPosition) const
{
    const int p = std::clamp(boxPosition, 0, TextLength());
    return BlockIndex::docEndIn(m_index->findByBox(p), p);
}

// --- text ---

QString RichTextBox::boxTextOf(int docFrom, int docTo) const { return textWithCrLf(*m_doc, docFrom, docTo); }

QString RichTextBox::Text() const
{
    if (!m_textCacheValid) {
        m_textCache = boxTextOf(0, m_doc->characterCount() - 1);
        m_textCacheValid = true;
    }
    return m_textCache;
}

int RichTextBox::TextLength() const { return m_index->docLength() - 1 + m_index->blockCount() - 1; }

void RichTextBox::replaceAll(const std::function<void(QTextCursor &)> &fill)
{
    // A shown document is filled without a layout and then laid out once, from its start as Qt's layout
    // lays out a new document: Qt's layout would lay the whole of the new content out at the end of the
    // edit, and again for the view's cursor, which the insertion carries to the end of the text.
    const bool displayed = !isModelDocument(*m_doc);
    if (displayed) setDisplayed(false);
    ProgramEdit edit(m_doc.get());
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    c.setCharFormat(QTextCharFormat());
    forgetShownFonts(*m_doc);
    keepHeight(*m_doc, std::nullopt);
    fill(c);
    c.endEditBlock();
    m_cursor = QTextCursor(m_doc.get());
    if (displayed)
        setDisplayed(true);
    else
        rebuildIndex();
    notifySelection();
}

void RichTextBox::setText(QString text)
{
    replaceAll([&](QTextCursor &c) {
        keepHeight(*m_doc, KeptHeight{drawnHeightOf(text, m_defaultSize), true});
        insertPlainText(c, std::move(text), QTextCharFormat());
    });
}

// --- selection ---

void RichTextBox::notifySelection()
{
    if (m_listener) m_listener();
}

int RichTextBox::SelStart() const { return toBoxPosition(m_cursor.selectionStart()); }

int RichTextBox::SelLength() const
{
    if (!m_cursor.hasSelection()) return 0;
    return toBoxPosition(m_cursor.selectionEnd()) - toBoxPosition(m_cursor.selectionStart());
}

bool RichTextBox::setSelStart(int start)
{
    if (start < 0) return false;
    const int pos = toDocumentStart(start);
    placeCursor(m_cursor, pos, pos);
    notifySelection();
    return true;
}

bool RichTextBox::setSelLength(int length)
{
    if (length < 0) return false;
    const int start = m_cursor.selectionStart();
    const int end = length > 0 ? toDocumentEnd(toBoxPosition(start) + length) : start;
    placeCursor(m_cursor, start, std::max(start, end));
    notifySelection();
    return true;
}

void RichTextBox::select(int start, int length)
{
    if (start < 0 || length < 0) return;
    const int docStart = toDocumentStart(start);
    const int docEnd = length > 0 ? toDocumentEnd(start + length) : docStart;
    placeCursor(m_cursor, docStart, std::max(docStart, docEnd));
    notifySelection();
}

void RichTextBox::setDocumentSelection(int anchor, int position)
{
    const int last = m_doc->characterCount() - 1;
    placeCursor(m_cursor, std::clamp(anchor, 0, last), std::clamp(position, 0, last));
}

QString RichTextBox::SelText() const { return boxTextOf(m_cursor.selectionStart(), m_cursor.selectionEnd()); }

QTextCharFormat RichTextBox::formatForReplacement() const
{
    if (!m_cursor.hasSelection()) return m_cursor.charFormat();
    const int start = m_cursor.selectionStart();
    const QTextBlock block = m_doc->findBlock(start);
    if (start < block.position() + block.length() - 1) {
        QTextCursor probe(m_doc.get());
        placeCursor(probe, start + 1, start + 1);
        return probe.charFormat();
    }
    return m_cursor.charFormat();
}

void RichTextBox::setSelText(const QString &text)
{
    ProgramEdit edit(m_doc.get());
    insertPlainText(m_cursor, text, formatForReplacement());
    notifySelection();
}

}  // namespace richtext
