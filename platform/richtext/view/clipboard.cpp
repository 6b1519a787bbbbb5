/*
 * Moves formatted text between a RichTextBox document and the system clipboard. Copying turns the
 * selection into a fragment and writes it as RTF under two MIME types, plus plain text with LF
 * line ends. Pasting reads the first format that holds RTF and falls back to plain text. Either
 * way the caller's accept sees the insertion's drawn height and tally before the document changes.
 */
#include "platform/richtext/view/clipboard.h"

#include "platform/richtext/docformat.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

namespace richtext {

namespace {

// Order matters: insertMimeData takes the first entry that looks like RTF. canInsertMimeData
// accepts all three, though mimeDataOf writes only the first two.
const char *const kRtfFormats[] = {"text/rtf", "application/rtf", "text/richtext"};

}  // namespace

QMimeData *mimeDataOf(const RichFragment &fragment, const QString &defaultFontName)
{
    auto *data = new QMimeData;
    const QByteArray rtf = writeRtf(fragment, defaultFontName);
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    // Line ends become LF, so "訳語 word\r\n" in the box goes out as "訳語 word\n".
    data->setText(fragment.plainText(QStringLiteral("\n")));
    return data;
}

bool canInsertMimeData(const QMimeData *data)
{
    if (!data) return false;
    for (const char *format : kRtfFormats) {
        if (data->hasFormat(QLatin1String(format))) return true;
    }
    return data->hasText();
}

MimeInsert insertMimeData(QTextCursor &cursor, const QMimeData *data, const QString &defaultFontName,
                          const std::function<bool(const MimeInsertion &)> &accept)
{
    if (!data) return MimeInsert::NothingToInsert;
    QTextDocument &doc = *cursor.document();
    const double defaultPoints = doc.defaultFont().pointSizeF();
    for (const char *format : kRtfFormats) {
        const QByteArray rtf = data->data(QLatin1String(format));
        const std::string_view bytes(rtf.constData(), static_cast<std::size_t>(rtf.size()));
        // An empty or non-RTF entry is skipped, so a later format or the plain text can still be
        // used.
        if (!rtf.isEmpty() && looksLikeRtf(bytes)) {
            const RichFragment fragment = readRtf(bytes, defaultFontName).fragment;
            const MimeInsertion insertion{drawnHeightOf(fragment, defaultPoints, kMaxDrawnSize),
                                          [&fragment](SavedCost &cost) { tallyFragment(cost, fragment); }};
            if (!accept(insertion)) return MimeInsert::Refused;
            insertFragment(cursor, fragment, false);
            return MimeInsert::Inserted;
        }
    }
    if (!data->hasText()) return MimeInsert::NothingToInsert;
    QString text = data->text();
    // A cursor format with no point size reads as 0; the document's default size is used then.
    const double points = cursor.charFormat().fontPointSize();
    const MimeInsertion insertion{drawnHeightOf(text, points > 0 ? points : defaultPoints),
                                  [&text](SavedCost &cost) { tallyText(cost, text); }};
    if (!accept(insertion)) return MimeInsert::Refused;
    insertPlainText(cursor, std::move(text), cursor.charFormat());
    return MimeInsert::Inserted;
}

void copySelectionToClipboard(const RichTextBox &box)
{
    const QTextCursor &c = box.textCursor();
    // selectionStart is never past selectionEnd, whichever way the selection was made.
    const RichFragment fragment = fragmentOf(*box.document(), c.selectionStart(), c.selectionEnd(),
                                             DefaultFont{box.defaultFontName(), box.defaultFontSize()});
    // The clipboard takes ownership of the new QMimeData.
    QGuiApplication::clipboard()->setMimeData(mimeDataOf(fragment, box.defaultFontName()));
}

}  // namespace richtext
