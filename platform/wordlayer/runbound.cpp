// A run's memory measured against the document's limit, and the undo of a run that passed it.

#include "platform/wordlayer/runbound.h"

#include "platform/wordlayer/internal/document_p.h"
#include "platform/wordlayer/internal/memorybudget.h"

#include <algorithm>

namespace wordlayer {

namespace {

constexpr int kMeasureEvery = 8;
// The resident memory costs more to read (the process's status).
constexpr int kResidentEvery = 64;
constexpr int64_t kResidentAfterBytes = int64_t(4) << 20;
// Between two measures, the document's own count may grow this much before the heap is measured again:
// one step that copies a run of enormous properties is seen at once.
constexpr int64_t kMeasureAfterBytes = int64_t(1) << 20;

}  // namespace

int64_t DocumentData::pieceRoomGrowth(int paragraph) const
{
    // A mark cuts the runs at both ends of a hit once for each of its settings: a few pieces at most.
    constexpr std::size_t kPiecesOfAMark = 8;
    const std::vector<Piece> &pieces = paras[static_cast<size_t>(paragraph)].pieces;
    if (pieces.size() + kPiecesOfAMark <= pieces.capacity()) return 0;
    return static_cast<int64_t>(std::max(pieces.capacity() * 2, pieces.size() + kPiecesOfAMark) * sizeof(Piece));
}

DocumentData::RestorePoint DocumentData::restorePoint() const
{
    RestorePoint point;
    point.xmlDirty = xmlDirty;
    point.chunked = chunked;
    point.modified = modified;
    point.selection = *selection;
    // An unedited tree is the package's main part, which is held anyway.
    if (const PackagePart *part = package.find(mainPart); part && !xmlDirty) {
        point.mainPart = part->bytes;
        return point;
    }
    // The tree as it stands, the layer's own marks of chunked and joined texts included: it is read back
    // into this very state, never saved.
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void *data, size_t size) override
        {
            out.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
        }
    } writer;
    if (const PackagePart *part = package.find(mainPart))
        writer.out.reserve(part->bytes.size() + part->bytes.size() / 4);
    xml.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    point.mainPart = std::move(writer.out);
    return point;
}

bool DocumentData::restore(const RestorePoint &point)
{
    // The old tree and paragraphs go first, so that the two are never held at once.
    const ChargedParsing charged(budget, ChargedParsing::Past::Count);
    paras.clear();  // their places stay reserved
    budget.account(-paragraphBytes);
    paragraphBytes = 0;
    xml.reset();
    if (!xml.load_buffer(point.mainPart.constData(), static_cast<size_t>(point.mainPart.size()), kMainPartParseOptions,
                         pugi::encoding_utf8))
        return false;
    const pugi::xml_node body = xml.document_element().child(w->body.c_str());
    if (!body) return false;
    StoryReader reader(*w, styles);
    reader.setBudget(&budget, false);
    if (!reader.read(body, paras)) return false;
    paragraphBytes = reader.paragraphBytes();
    std::vector<int> lengths;
    lengths.reserve(paras.size());
    for (const Paragraph &p : paras) lengths.push_back(p.length());
    index.assign(lengths);
    xmlDirty = point.xmlDirty;
    chunked = point.chunked;
    *selection = point.selection;
    return true;
}

struct RunBound::Kept {
    DocumentData::RestorePoint point;
};

RunBound::RunBound(Document &doc)
    : m_doc(doc), m_heldBefore(doc.d->budget.charged()), m_inUseBefore(0), m_residentBefore(0), m_inUseAtResident(0),
      m_heldAtMeasure(m_heldBefore), m_peak(m_heldBefore), m_kept(std::make_unique<Kept>())
{
    m_inUseBefore = m_inUseAtResident = heapBytesInUse();
    m_residentBefore = residentBytes();
    if (doc.d->open) m_kept->point = doc.d->restorePoint();
}

RunBound::~RunBound() = default;

bool RunBound::measure(bool now, int64_t next)
{
    if (m_passed) return false;
    const int64_t held = m_doc.d->budget.charged();
    if (now || ++m_asked % kMeasureEvery == 0 || held - m_heldAtMeasure > kMeasureAfterBytes) {
        const int64_t inUse = heapBytesInUse();
        if (m_residentBefore >= 0 &&
            (now || m_asked % kResidentEvery == 0 || inUse - m_inUseAtResident > kResidentAfterBytes)) {
            m_residentGain = residentBytes() - m_residentBefore;
            m_inUseAtResident = inUse;
        }
        m_heapGain = std::max(inUse - m_inUseBefore, m_residentGain);
        m_heldAtMeasure = held;
    }
    // The heap's gain holds the document's: what it held before, and all that came since.
    const int64_t total = m_heldBefore + m_heapGain + std::max<int64_t>(0, held - m_heldAtMeasure);
    m_peak = std::max(m_peak, total);
    m_passed = total + next > limit();
    return !m_passed;
}

bool RunBound::fits(int64_t next, int paragraph)
{
    const DocumentData &d = *m_doc.d;
    if (paragraph >= 0 && paragraph < d.index.count()) next += d.pieceRoomGrowth(paragraph);
    return measure(false, next);
}

bool RunBound::fitsNow(int64_t next) { return measure(true, next); }

int64_t RunBound::limit() const { return m_doc.d->budget.limit(); }

bool RunBound::compact()
{
    DocumentData &d = *m_doc.d;
    if (!d.open || !m_kept || !m_kept->point.xmlDirty) return true;
    if (d.restore(d.restorePoint())) return true;
    close();
    return false;
}

void RunBound::close()
{
    DocumentData &d = *m_doc.d;
    d.open = false;
    d.paras.clear();
    d.index.assign({});
    emit m_doc.documentReset();
}

bool RunBound::undo()
{
    DocumentData &d = *m_doc.d;
    if (!d.open || !m_kept) return false;
    const DocumentData::RestorePoint &point = m_kept->point;
    const RangeEnds selection = *d.selection;
    const bool modified = point.modified;
    // The point was written from this tree, or is the part it was read from: it reads back unless
    // memory runs out. A document that cannot be read back is closed rather than left half-read.
    const bool restored = d.restore(point);
    m_kept.reset();
    if (!restored) {
        close();
        return false;
    }
    if (d.index.count() > 0) emit m_doc.paragraphsChanged(0, d.index.count() - 1);
    if (selection.start != d.selection->start || selection.end != d.selection->end) emit m_doc.selectionChanged();
    m_doc.setModified(modified);
    return true;
}

}  // namespace wordlayer
