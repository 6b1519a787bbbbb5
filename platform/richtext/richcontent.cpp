/*
 * Builds a RichFragment paragraph by paragraph: append adds text to the last paragraph,
 * breakParagraph sets the alignment of the ended paragraph and opens an empty one, and plainText
 * joins the paragraphs with a line end.
 */
#include "platform/richtext/richcontent.h"

namespace richtext {

void RichFragment::append(const QString &text, const CharFormat &format)
{
    if (text.isEmpty()) return;
    std::vector<TextRun> &runs = paragraphs.back().runs;
    // Equal formats extend the last run, so adjacent runs never share a format; empty text returns
    // early and adds no run.
    if (!runs.empty() && runs.back().format == format) {
        runs.back().text += text;
    } else {
        runs.push_back(TextRun{text, format});
    }
}

void RichFragment::breakParagraph(Alignment alignmentOfEndedParagraph)
{
    paragraphs.back().alignment = alignmentOfEndedParagraph;
    paragraphs.emplace_back();
}

QString RichFragment::plainText(const QString &lineEnd) const
{
    QString out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // A line end goes only between paragraphs, so two paragraphs give one line end.
        if (i > 0) out += lineEnd;
        for (const TextRun &r : paragraphs[i].runs) out += r.text;
    }
    return out;
}

}  // namespace richtext
