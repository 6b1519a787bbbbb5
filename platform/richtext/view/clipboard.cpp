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

const char *const kRtfFormats[] = {"text/rtf", "application/rtf", "text/richtext"};

}  // namespace

QMimeData *mimeDataOf(const RichFragment &fragment, const QString &defaultFontName)
{
    auto *data = new QMimeData;
    const QByteArray rtf = writeRtf(fragment, defaultFontName);
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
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

bool insertMimeData(QTextCursor &cursor, const QMimeData *data, const QString &defaultFontName)
{
    if (!data) return false;
    for (const char *format : kRtfFormats) {
        const QByteArray rtf = data->data(QLatin1String(format));
        const std::string_view bytes(rtf.constData(), static_cast<std::size_t>(rtf.size()));
        if (!rtf.isEmpty() && looksLikeRtf(bytes)) {
            insertFragment(cursor, readRtf(bytes, defaultFontName).fragment, false);
            return true;
        }
    }
    if (!data->hasText()) return false;
    insertPlainText(cursor, data->text(), cursor.charFormat());
    return true;
}

void copySelectionToClipboard(const RichTextBox &box)
{
    const QTextCursor &c = box.textCursor();
    const RichFragment fragment = fragmentOf(*box.document(), c.selectionStart(), c.selectionEnd(),
                                             DefaultFont{box.defaultFontName(), box.defaultFontSize()});
    QGuiApplication::clipboard()->setMimeData(mimeDataOf(fragment, box.defaultFontName()));
}

}  // namespace richtext
