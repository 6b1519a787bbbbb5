// RTF of the selection and of the whole text, and the files of the box.
#include "platform/richtext/richtextbox.h"

#include "platform/host/save_file.h"
#include "platform/richtext/docformat.h"
#include "platform/richtext/drawnheight.h"
#include "platform/richtext/internal/documentrtf.h"
#include "platform/richtext/internal/programedit.h"
#include "platform/richtext/internal/stepfill.h"
#include "platform/richtext/loadcost.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <optional>

using namespace Qt::StringLiterals;

namespace richtext {

namespace {

// The reasons a load gives, in the words of the program, after the file's path.
QString reasonOf(const QString &path, const QString &reason) { return path + u": "_s + reason; }

// Why a file cannot be opened for reading, as far as the file system tells.
QString unopenedReason(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) return reasonOf(path, u"ファイルが見つかりません。"_s);
    if (info.isDir()) return reasonOf(path, u"ファイルではなくフォルダーです。"_s);
    if (!info.isReadable()) return reasonOf(path, u"ファイルを読み取る権限がありません。"_s);
    return reasonOf(path, u"ファイルを読み取れません。"_s);
}

// The refusal of a document that would take more memory than a document may: what it holds, as far as
// it counts, and the memory that would take.
std::optional<FileResult> refusedAsTooLarge(const QString &path, const LoadCost &cost, bool displayed,
                                            int64_t maxMemory)
{
    const int64_t memory = cost.memoryBytes(displayed);
    if (memory <= maxMemory) return std::nullopt;
    QStringList holds{u"%1MB"_s.arg(QString::number(static_cast<double>(cost.bytes) / (1 << 20), 'f', 1)),
                      u"%1行"_s.arg(cost.textLines), u"書式の切り替え%1か所"_s.arg(cost.runs)};
    if (cost.formats > 0) holds << u"書式%1種類"_s.arg(cost.formats);
    if (cost.fonts > 0) holds << u"フォント表%1項目"_s.arg(cost.fonts);
    if (cost.colors > 0) holds << u"色の表%1項目"_s.arg(cost.colors);
    return FileResult{
        false, reasonOf(path, u"文書が大きすぎるため開けません。この文書（%1）を開くには約%2MBの"
                              u"メモリーが必要ですが、1つの文書に使えるのは%3MBまでです。"_s.arg(holds.join(u"、"_s))
                                  .arg(memory >> 20)
                                  .arg(maxMemory >> 20))};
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

void RichTextBox::setSelContentOf(const RichTextBox &source)
{
    ProgramEdit edit(m_doc.get());
    insertDocument(m_cursor, *source.m_doc, DefaultFont{source.m_defaultFont, source.m_defaultSize});
    notifySelection();
}

QByteArray RichTextBox::TextRTF() const
{
    QByteArray rtf;
    writeTextRTF([&rtf](QByteArrayView piece) {
        rtf.append(piece);
        return true;
    });
    return rtf;
}

bool RichTextBox::writeTextRTF(const std::function<bool(QByteArrayView piece)> &piece,
                               const std::function<bool()> &turn) const
{
    return writeDocumentRtf(*m_doc, DefaultFont{m_defaultFont, m_defaultSize}, m_defaultFont, piece, turn);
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

FileResult RichTextBox::LoadFile(const QString &path, FileType type, const std::function<void()> &takeInput,
                                 const std::function<bool()> &stopRequested, FileOrigin origin)
{
    const bool bounded = origin == FileOrigin::Outside;
    // True when the load is to go on.
    const auto betweenSteps = [&] {
        if (takeInput) takeInput();
        return !(stopRequested && stopRequested());
    };
    FileResult stopped{false, QString()};
    stopped.stopped = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {false, unopenedReason(path)};
    if (bounded && file.size() > kMaxFileBytes) {
        return {false, reasonOf(path, u"ファイルが大きすぎるため開けません（%1MB）。開けるファイルは%2MBまでです。"_s
                                          .arg(file.size() >> 20)
                                          .arg(kMaxFileBytes >> 20))};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, reasonOf(path, u"ファイルを最後まで読み取れませんでした。"_s)};
    const bool displayed = m_shownAfterLoad || !isModelDocument(*m_doc);
    if (bounded) {
        if (std::optional<FileResult> refused =
                refusedAsTooLarge(path, loadCostOf(bytes, type), displayed, m_maxLoadMemory))
            return *refused;
    }
    if (!betweenSteps()) return stopped;
    if (bytes.isEmpty()) {
        // An empty file is an empty document, whatever its name says it holds.
        setText(QString());
        m_textForm = {};
        return {};
    }
    // The file's bytes are let go once read or decoded, before the document takes the text. The box's
    // document stays as it is until the new one is filled (and, for a stoppable load of a document to be
    // shown, laid out): a stop at any step leaves it untouched.
    std::unique_ptr<QTextDocument> doc = newDocument();
    TextFileForm form;
    if (type == FileType::RTF) {
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (!looksLikeRtf(view)) return {false, reasonOf(path, u"RTFファイルではありません。"_s)};
        if (bounded) {
            // A file from outside is counted again, exactly, from the reader's whole result before the
            // document takes any of it.
            std::optional<RtfReadResult> read = readRtf(view, m_defaultFont, betweenSteps);
            if (!read) return stopped;
            if (std::optional<FileResult> refused =
                    refusedAsTooLarge(path, loadCostOf(*read, bytes.size()), displayed, m_maxLoadMemory))
                return *refused;
            bytes.clear();
            if (!betweenSteps()) return stopped;
            if (!fillFragment(*doc, std::move(read->fragment), betweenSteps)) return stopped;
        } else {
            // The program's own file is not counted: the document takes what is read as it is read, so
            // that the reader's result of millions of runs (twice the document they make) is never whole.
            FragmentFill fill(*doc);
            const auto take = [&](RichFragment piece, bool last) {
                return fill.add(std::move(piece), last, betweenSteps);
            };
            if (!readRtfInPieces(view, m_defaultFont, take)) return stopped;
            if (fill.fitsQtsLayout()) {
                keepHeight(*doc, KeptHeight{fill.height(), true});
            } else {
                // Too tall for Qt's layout in its own sizes: read whole, so that the sizes it is drawn in
                // are chosen before it is filled again.
                doc = newDocument();
                std::optional<RtfReadResult> read = readRtf(view, m_defaultFont, betweenSteps);
                if (!read) return stopped;
                if (!fillFragment(*doc, std::move(read->fragment), betweenSteps)) return stopped;
            }
            bytes.clear();
        }
    } else {
        std::optional<DecodedText> decoded = decodePlainText(bytes, betweenSteps);
        if (!decoded) return stopped;
        bytes.clear();
        if (!betweenSteps()) return stopped;
        if (!fillText(*doc, std::move(decoded->text), betweenSteps)) return stopped;
        form = std::move(decoded->form);
    }
    if (!takeDocument(std::move(doc), takeInput, stopRequested)) return stopped;
    m_textForm = std::move(form);
    return {};
}

FileResult RichTextBox::SaveFile(const QString &path, FileType type, const std::function<void()> &between) const
{
    if (type == FileType::RTF) return saveRtf(path, between);
    EncodedText encoded = encodePlainText(Text(), m_textForm);
    if (encoded.unwritable)
        return {false,
                QStringLiteral("%1: line %2 holds %3, which the file's encoding cannot write")
                    .arg(path)
                    .arg(encoded.unwritable->line)
                    .arg(encoded.unwritable->character),
                encoded.unwritable};
    if (const std::optional<QString> reason = host::saveWhole(path, encoded.bytes))
        return {false, QStringLiteral("%1: %2").arg(path, *reason)};
    return {};
}

FileResult RichTextBox::saveRtf(const QString &path, const std::function<void()> &between) const
{
    host::WholeFileWriter file(host::fileSystemPath(path));
    const uint64_t changes = m_changes;
    bool changed = false;
    const auto turn = [&] {
        if (between) between();
        // The walk over the document would go on over a document that is no more what it was.
        changed = m_changes != changes;
        return !changed;
    };
    writeTextRTF(
        [&](QByteArrayView piece) {
            return file.write(std::string_view(piece.data(), std::size_t(piece.size()))) && turn();
        },
        turn);
    // Without a commit the new file goes and the old one stays.
    if (changed) return {false, reasonOf(path, u"保存している間に文書が変わったため、保存しませんでした。"_s)};
    if (const int error = file.commit())  // the first failed write's error, if one failed
        return {false, reasonOf(path, host::failureReason(error))};
    return {};
}

}  // namespace richtext
