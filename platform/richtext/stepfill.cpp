#include "platform/richtext/internal/stepfill.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/drawnheight.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// The end of the step that starts at start: kFillStepChars on, moved on past the LF of a CR LF (which
// two steps would take for two line ends) and past the second half of a surrogate pair.
qsizetype stepEnd(const QString &text, qsizetype start)
{
    qsizetype end = std::min(start + kFillStepChars, text.size());
    while (end < text.size() && (text[end - 1] == u'\r' || text[end].isLowSurrogate())) ++end;
    return end;
}

// The cursor at the start of an empty document, its formats as a whole-document load starts from.
QTextCursor startOf(QTextDocument &doc)
{
    QTextCursor c(&doc);
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    c.setCharFormat(QTextCharFormat());
    return c;
}

}  // namespace

bool fillText(QTextDocument &doc, QString text, const std::function<bool()> &between)
{
    keepHeight(doc, KeptHeight{drawnHeightOf(text, doc.defaultFont().pointSizeF()), true});
    QTextCursor c = startOf(doc);
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = stepEnd(text, start);
        insertPlainText(c, text.mid(start, end - start), QTextCharFormat());
        start = end;
        if (start < text.size() && between && !between()) return false;
    }
    return true;
}

FragmentFill::FragmentFill(QTextDocument &doc, double largestDrawn)
    : m_cursor(startOf(doc)), m_height(doc.defaultFont().pointSizeF(), largestDrawn)
{
}

bool FragmentFill::fitsQtsLayout() const { return m_height.result().fits(kNarrowestWrap, screenPixelsPerPoint()); }

bool FragmentFill::add(RichFragment fragment, bool last, const std::function<bool()> &between)
{
    // Each step is a fragment of its own. A step that ends inside a paragraph leaves it open for the next
    // one (its last paragraph has no break after it); the paragraph's alignment is set by the step that
    // holds its break, as a whole insertion sets it, and the last paragraph's by the last step. A run
    // longer than a step goes in over several steps, in its one format. A fragment that is not the last
    // ends the same way: its last paragraph goes on in the next.
    std::vector<Paragraph> &paragraphs = fragment.paragraphs;
    RichFragment step;
    step.paragraphs.front().alignment = paragraphs.front().alignment;
    int chars = 0, runs = 0;
    const auto flush = [&](bool end) {
        insertFragment(m_cursor, step, end && last);
        const Alignment open = step.paragraphs.back().alignment;
        step.paragraphs.assign(1, Paragraph{open, {}});
        chars = runs = 0;
        return (end && last) || !between || between();
    };
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        for (TextRun &run : paragraphs[i].runs) {
            QString text = std::move(run.text);
            m_height.add(text, run.format);
            for (qsizetype start = 0; start < text.size();) {
                const qsizetype end = stepEnd(text, start);
                step.paragraphs.back().runs.push_back(
                    TextRun{end - start == text.size() ? std::move(text) : text.mid(start, end - start), run.format});
                chars += int(end - start);
                ++runs;
                start = end;
                if ((chars >= kFillStepChars || runs >= kFillStepRuns) && !flush(false)) return false;
            }
        }
        paragraphs[i].runs = {};
        if (i + 1 == paragraphs.size()) break;
        m_height.endParagraph();
        step.breakParagraph(paragraphs[i].alignment);
        step.paragraphs.back().alignment = paragraphs[i + 1].alignment;
    }
    if (last) m_height.endParagraph();
    return flush(true);
}

bool fillFragment(QTextDocument &doc, RichFragment fragment, const std::function<bool()> &between)
{
    // Sizes too tall for Qt's layout in the fragment's lines are drawn smaller.
    const FittingSize fitting =
        largestSizeFitting(fragment, doc.defaultFont().pointSizeF(), kMaxDrawnSize, screenPixelsPerPoint());
    limitDrawnSize(doc, fitting.largest);
    keepHeight(doc, KeptHeight{fitting.height, true});
    return FragmentFill(doc, fitting.largest).add(std::move(fragment), true, between);
}

}  // namespace richtext
