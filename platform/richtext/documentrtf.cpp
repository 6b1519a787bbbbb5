#include "platform/richtext/internal/documentrtf.h"

#include "platform/richtext/internal/recentformats.h"
#include "platform/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextDocument>

namespace richtext {

namespace {

// Characters of a run written at a time: at most 8 bytes of RTF each.
constexpr int kSliceChars = 4096;

}  // namespace

bool writeDocumentRtf(const QTextDocument &doc, const DefaultFont &defaults, const QString &defaultFontName,
                      const RtfPiece &piece, const std::function<bool()> &turn)
{
    const int end = doc.characterCount() - 1;
    RecentFormats<CharFormat> formats([&](const QTextCharFormat &f) { return charFormatOf(f, defaults); });
    RtfTables tables(defaultFontName);
    bool goOn = true;
    int stretches = 0;
    walkRange(
        doc, 0, end,
        [&](int, int, const QTextCharFormat &f) {
            tables.add(formats.of(f));
            if (turn && ++stretches % kRtfTurnStretches == 0) goOn = turn();
            return goOn;
        },
        [](int) { return true; });
    if (!goOn) return false;

    QByteArray out;
    out.reserve(kRtfPieceBytes + 4096);
    const auto handOn = [&](qsizetype atLeast) {
        if (out.size() >= atLeast) {
            goOn = piece(QByteArrayView(out));
            out.resize(0);  // keeps its capacity
        }
        return goOn;
    };
    RtfStreamWriter writer(tables, out);
    // An empty document is one paragraph of its own, whatever its block says.
    writer.startParagraph(end > 0 ? alignmentOf(doc.begin().blockFormat()) : Alignment::Left);
    walkText(
        doc, 0, end,
        [&](QStringView text, const QTextCharFormat &f) {
            // A long run goes in slices, each handed on when the piece is full: a paragraph of one format
            // is as long as a document. Each character is written on its own, so a slice may end anywhere.
            const CharFormat &format = formats.of(f);
            for (qsizetype from = 0; from < text.size(); from += kSliceChars) {
                writer.text(text.mid(from, kSliceChars), format);
                if (!handOn(kRtfPieceBytes)) return false;
            }
            return true;
        },
        [&](int separator) {
            writer.breakParagraph();
            writer.startParagraph(alignmentOf(doc.findBlock(separator + 1).blockFormat()));
            return handOn(kRtfPieceBytes);
        });
    if (!goOn) return false;
    writer.finish();
    return handOn(1);
}

}  // namespace richtext
