// RTF of the selection and of the whole text, and the files of the box.
#include "platform/richtext/richtextbox.h"

#include "platform/host/save_file.h"
#include "platform/richtext/docformat.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/internal/programedit.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <optional>

namespace richtext {

namespace {

// The refusal of a document that would take more memory than a document may.
std::optional<FileResult> refusedAsTooLarge(const QString &path, const LoadCost &cost, bool displayed)
{
    const int64_t memory = cost.memoryBytes(displayed);
    if (memory <= kMaxLoadMemoryBytes) return std::nullopt;
    return FileResult{false, QStringLiteral("%1: the document is too large to open: its %2 lines, %3 changes of "
                                            "format and %4 MB would take about %5 MB of memory, more than the %6 "
                                            "MB a document may take")
                                 .arg(path)
                                 .arg(cost.lines)
                                 .arg(cost.runs)
                                 .arg(cost.bytes >> 20)
                                 .arg(memory >> 20)
                                 .arg(kMaxLoadMemoryBytes >> 20)};
}

}  // namespace

QByteArray RichTextBox::SelRTF() const
{
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    return writeRtf(fragmentOf(*m_doc, m_cursor.selectionStart(), m_cursor.selectionEnd(), defaults), m_defaultFont);
}

void RichTextBox::setSelRTF(const QByteArray &rtf)
{
    const std::string_view bytes(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    if (!looksLikeRtf(bytes)) {
        setSelText(QString::fromUtf8(rtf));
        return;
    }
    const RtfReadResult read = readRtf(bytes, m_defaultFont);
    ProgramEdit edit(m_doc.get());
    insertFragment(m_cursor, read.fragment, false);
    notifySelection();
}

QByteArray RichTextBox::TextRTF() const
{
    const DefaultFont defaults{m_defaultFont, m_defaultSize};
    return writeRtf(fragmentOf(*m_doc, 0, m_doc->characterCount() - 1, defaults), m_defaultFont);
}

void RichTextBox::setTextRTF(const QByteArray &rtf)
{
    const std::string_view bytes(rtf.constData(), static_cast<std::size_t>(rtf.size()));
    if (!looksLikeRtf(bytes)) {
        setText(QString::fromUtf8(rtf));
        return;
    }
    const RtfReadResult read = readRtf(bytes, m_defaultFont);
    replaceAll([&](QTextCursor &c) { insertFragment(c, read.fragment, true); });
}

FileResult RichTextBox::LoadFile(const QString &path, FileType type, const std::function<void()> &takeInput)
{
    const auto betweenSteps = [&takeInput] {
        if (takeInput) takeInput();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {false, QStringLiteral("%1: %2").arg(path, file.errorString())};
    }
    if (file.size() > kMaxFileBytes) {
        return {false, QStringLiteral("%1: the file is larger than %2 MB").arg(path).arg(kMaxFileBytes >> 20)};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {false, QStringLiteral("%1: %2").arg(path, file.errorString())};
    }
    const bool displayed = !isModelDocument(*m_doc);
    if (std::optional<FileResult> refused = refusedAsTooLarge(path, loadCostOf(bytes, type), displayed))
        return *refused;
    betweenSteps();
    if (bytes.isEmpty()) {
        // An empty file is an empty document, whatever its name says it holds.
        setText(QString());
        m_textForm = {};
        return {};
    }
    // The file's bytes are let go once read or decoded, before the document takes the text.
    if (type == FileType::RTF) {
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (!looksLikeRtf(view)) return {false, QStringLiteral("%1: not an RTF file").arg(path)};
        const RtfReadResult read = readRtf(view, m_defaultFont);
        if (std::optional<FileResult> refused =
                refusedAsTooLarge(path, loadCostOf(read.fragment, bytes.size()), displayed))
            return *refused;
        bytes.clear();
        betweenSteps();
        replaceAll([&](QTextCursor &c) { insertFragment(c, read.fragment, true); });
        m_textForm = {};
        return {};
    }
    DecodedText decoded = decodePlainText(bytes);
    bytes.clear();
    betweenSteps();
    setText(std::move(decoded.text));
    m_textForm = decoded.form;
    return {};
}

FileResult RichTextBox::SaveFile(const QString &path, FileType type) const
{
    QByteArray bytes;
    if (type == FileType::RTF) {
        bytes = TextRTF();
    } else {
        EncodedText encoded = encodePlainText(Text(), m_textForm);
        if (encoded.unwritable)
            return {false,
                    QStringLiteral("%1: line %2 holds %3, which the file's encoding cannot write")
                        .arg(path)
                        .arg(encoded.unwritable->line)
                        .arg(encoded.unwritable->character),
                    encoded.unwritable};
        bytes = std::move(encoded.bytes);
    }
    if (const std::optional<QString> reason = host::saveWhole(path, bytes))
        return {false, QStringLiteral("%1: %2").arg(path, *reason)};
    return {};
}

}  // namespace richtext
