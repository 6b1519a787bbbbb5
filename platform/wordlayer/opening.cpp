#include "platform/wordlayer/opening.h"

#include "platform/wordlayer/internal/docconversion.h"
#include "platform/wordlayer/internal/document_p.h"

#include <QFileInfo>

namespace wordlayer {

DocumentOpening::DocumentOpening(Document &target) : m_target(target) {}

DocumentOpening::~DocumentOpening() = default;

OpenStatus DocumentOpening::convert(const QString &path, const ConversionWait &wait)
{
    DocumentData &target = *m_target.d;
    target.conversionFailure.clear();
    target.sizeFailure.clear();
    m_read.reset();
    m_scratch.reset();
    m_path = path;
    m_docxPath.clear();
    if (!QFileInfo(path).isFile()) return OpenStatus::NotFound;
    if (!isDocFile(path)) {
        m_docxPath = path;
        return OpenStatus::Ok;
    }
    if (!target.converter || !target.converter->available()) return OpenStatus::NoConverter;
    // The converted copy of the user's document lies in a marked folder: a killed program's is removed
    // by its guard or at the next start.
    if (!m_scratch.emplace().isValid()) {
        target.conversionFailure = m_scratch->failure();
        m_scratch.reset();
        return OpenStatus::ConversionFailed;
    }
    WatchedWait watched{wait};
    const Conversion conversion = target.converter->convert(path, QStringLiteral("docx"), m_scratch->path(), watched());
    if (watched.stopped) return OpenStatus::ConversionStopped;
    if (conversion.path.isEmpty()) {
        target.conversionFailure = conversion.failure;
        return OpenStatus::ConversionFailed;
    }
    m_docxPath = conversion.path;
    return OpenStatus::Ok;
}

OpenStatus DocumentOpening::read(const std::function<bool()> &between)
{
    m_read.reset();
    if (m_docxPath.isEmpty()) return OpenStatus::NotFound;
    DocumentData &target = *m_target.d;
    auto fresh = std::make_unique<DocumentData>();
    ReadSteps steps(between, m_stage);
    const OpenStatus status = fresh->load(m_docxPath, target.limits, target.budget.limit(), &steps);
    // The package holds every part's bytes: the converted copy is not read again.
    m_scratch.reset();
    m_docxPath.clear();
    if (status != OpenStatus::Ok) {
        target.sizeFailure = fresh->sizeFailure;
        return status;
    }
    fresh->converter = target.converter;
    fresh->limits = target.limits;
    fresh->path = QFileInfo(m_path).absoluteFilePath();
    m_read.reset(new Document(std::move(fresh)));
    return OpenStatus::Ok;
}

void DocumentOpening::finish()
{
    if (!m_read) return;
    std::unique_ptr<DocumentData> fresh = std::move(m_read->d);
    m_read.reset();
    DocumentData &old = *m_target.d;
    // Ranges of the old document stay valid objects; they are clamped into the new one when used.
    fresh->live = std::move(old.live);
    const bool wasModified = old.modified;
    m_target.d = std::move(fresh);
    emit m_target.documentReset();
    emit m_target.selectionChanged();
    if (wasModified) emit m_target.modifiedChanged(false);
}

}  // namespace wordlayer
