/*
 * Opens a Word package into DocumentData and serves the opened story through Document as
 * paragraphs, views, live ranges, typing and save. Opening unpacks the package, finds the main
 * part through the root relationships, parses it in steps, loads any styles part, then builds the
 * paragraphs and an index of their lengths, with every allocation charged to one MemoryBudget.
 * Ranges are held as weak pointers; after an edit, moveLiveRanges shifts each one still alive, and
 * the selection. Document::open runs DocumentOpening's convert, read and finish in that order.
 * saveAs writes a copy of the package, with the main part re-serialized when it was edited.
 */
#include "platform/wordlayer/document.h"

#include "platform/host/save_file.h"
#include "platform/wordlayer/checkcost.h"
#include "platform/wordlayer/internal/docconversion.h"
#include "platform/wordlayer/internal/document_p.h"
#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/sizefailure.h"
#include "platform/wordlayer/internal/stepparse.h"
#include "platform/wordlayer/opening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <cstdio>
#include <sstream>

namespace wordlayer {

namespace {

// A leading slash makes target relative to the package root, with the slash dropped; otherwise it
// is relative to baseFolder. For example, baseFolder "word" and target "../media/a.png" join to
// "word/../media/a.png", which cleans to "media/a.png".
QString resolvePart(const QString &baseFolder, QString target)
{
    if (target.startsWith('/')) return QDir::cleanPath(target.mid(1));
    const QString joined = baseFolder.isEmpty() ? target : baseFolder + '/' + target;
    return QDir::cleanPath(joined);
}

// Whether part, parsed at its price (checkcost.h), fits what is left of budget; where it does not, the
// budget is passed. Either way the budget's stage is now the part's reading, which the parser's charges
// then name too.
bool admitPart(const PackagePart &part, MemoryBudget &budget, int64_t price)
{
    budget.setStage(part.name + QStringLiteral(" を読むところ"));
    if (budget.fits(price)) return true;
    budget.pass();
    return false;
}

// Parses part into xml, refused at once when its price does not fit the budget, else charged as the
// parser allocates; false when the budget was passed or the part is not well-formed.
bool parseCharged(pugi::xml_document &xml, const PackagePart &part, MemoryBudget &budget, int64_t price,
                  unsigned options = pugi::parse_default, pugi::xml_encoding encoding = pugi::encoding_auto)
{
    // Short-circuit order: nothing is parsed when the price does not fit, and a parse that
    // succeeds still counts as failed when the budget was passed while it allocated.
    return admitPart(part, budget, price) &&
           xml.load_buffer(part.bytes.constData(), static_cast<size_t>(part.bytes.size()), options, encoding) &&
           !budget.passed();
}

// The target of the first relationship of the rels part whose type ends in typeSuffix; parsed within
// budget, which says when it was passed.
QString relationshipTarget(const Package &package, const QString &relsPart, const char *typeSuffix,
                           MemoryBudget &budget)
{
    const PackagePart *rels = package.find(relsPart);
    if (!rels) return {};
    pugi::xml_document xml;
    // A failed parse returns empty like a missing relationship, so callers check budget.passed()
    // to tell the two apart.
    if (!parseCharged(xml, *rels, budget, checkCostOf(rels->bytes).treeBytes())) return {};
    const std::string suffix = typeSuffix;
    for (pugi::xml_node r = xml.document_element().first_child(); r; r = r.next_sibling()) {
        const std::string type = r.attribute("Type").value();
        // The size check stops compare from being called with a start past the end of a Type
        // shorter than the suffix.
        if (type.size() >= suffix.size() && type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0)
            return QString::fromUtf8(r.attribute("Target").value());
    }
    return {};
}

// A package saved with a password is not a zip but a compound file holding an "EncryptedPackage"
// stream; its name stands in the file's directory in UTF-16.
bool isEncryptedPackage(const QString &path)
{
    static const QByteArray kCompoundMagic = QByteArray::fromHex("d0cf11e0a1b11ae1");
    static const QByteArray kStreamName = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    QFile file(path);
    // A file that cannot be opened, or whose first bytes are not the compound-file signature, is
    // not taken as encrypted.
    if (!file.open(QIODevice::ReadOnly) || !file.read(kCompoundMagic.size()).startsWith(kCompoundMagic)) return false;
    // Bounded: an ordinary protected document is a few megabytes; a larger one reads as not a document.
    constexpr qint64 kMaxScan = 64 * 1024 * 1024;
    // The stream name is searched for anywhere in the bytes read, not by walking the compound
    // file's directory.
    return file.read(kMaxScan).contains(kStreamName);
}

}  // namespace

// Steps run in a fixed order: unpack, main part, size check, cost estimate, parse, styles,
// paragraphs, index. open is set only at the end of the Ok path, so every early return leaves it
// unset.
OpenStatus DocumentData::load(const QString &docxPath, const PackageLimits &packageLimits, int64_t memoryLimit,
                              ReadSteps *steps)
{
    // A fresh budget, so nothing charged before this load counts against it.
    budget = MemoryBudget(memoryLimit);
    // cost is null for failures that come before the main part's estimate exists.
    const auto tooLarge = [&](const CheckCost *cost) {
        sizeFailure = memoryPassedText(budget, cost);
        return OpenStatus::TooLarge;
    };
    // between may let a window take input in the middle of the parse: what the parser allocates
    // meanwhile is charged to this open, and only the layer parses (the window is locked meanwhile).
    const std::function<bool()> between = steps ? steps->call() : std::function<bool()>();
    // Without steps the load always goes on; with them, the stage is entered and steps->next()
    // decides, false meaning the caller stopped.
    const auto stepped = [&](OpenStage next) {
        if (!steps) return true;
        steps->enter(next);
        return steps->next();
    };
    if (steps) steps->enter(OpenStage::Unpacking);
    switch (package.read(docxPath, packageLimits, &budget, between)) {
    case PackageStatus::Ok: break;
    case PackageStatus::Stopped: return OpenStatus::Stopped;
    case PackageStatus::NotFound: return OpenStatus::NotFound;
    case PackageStatus::NotAZip:
        // A file that is not a zip is checked for the password-protected compound form before
        // being called not a document.
        return isEncryptedPackage(docxPath) ? OpenStatus::Encrypted : OpenStatus::NotAWordDocument;
    case PackageStatus::TooLarge:
        // TooLarge comes either from the memory budget or from the package limits; whether the
        // budget was passed decides which text sizeFailure gets.
        if (budget.passed()) return tooLarge(nullptr);
        sizeFailure = packageTooLargeText(package, packageLimits);
        return OpenStatus::TooLarge;
    default: return OpenStatus::Damaged;
    }
    // Every allocation of the parser from here to the end of the load is charged to the budget.
    const ChargedParsing charged(budget);
    const QString target = relationshipTarget(package, QStringLiteral("_rels/.rels"), "/officeDocument", budget);
    // Checked before the empty target, because a rels part that passed the budget also yields an
    // empty target.
    if (budget.passed()) return tooLarge(nullptr);
    if (target.isEmpty()) return OpenStatus::NotAWordDocument;
    mainPart = resolvePart({}, target);
    const PackagePart *main = package.find(mainPart);
    if (!main) return OpenStatus::Damaged;
    // The limit is the smaller of the main-part cap and the package's total-byte limit, so a
    // lowered package limit also lowers this one.
    if (const int64_t limit = std::min(kMaxMainPartBytes, packageLimits.maxTotalBytes); main->bytes.size() > limit) {
        sizeFailure = mainPartTooLargeText(main->bytes.size(), limit);
        return OpenStatus::TooLarge;
    }
    // Stepping before and after the estimate lets a stop land on either side of checkCostOf.
    if (!stepped(OpenStage::Parsing)) return OpenStatus::Stopped;
    const CheckCost cost = checkCostOf(main->bytes);
    if (!stepped(OpenStage::Parsing)) return OpenStatus::Stopped;
    // The main part is admitted at its estimated tree size here because parseInSteps does not go
    // through parseCharged.
    if (!admitPart(*main, budget, cost.treeBytes())) return tooLarge(&cost);
    const StepParse parsed = parseInSteps(xml, main->bytes, kMainPartParseOptions, between);
    if (parsed == StepParse::Stopped) return OpenStatus::Stopped;
    // When the budget was passed, TooLarge wins over Damaged, even if the parse also failed.
    if (parsed == StepParse::Failed || budget.passed()) return budget.passed() ? tooLarge(&cost) : OpenStatus::Damaged;
    // An empty prefix is taken to mean the root is not a Word document element; the prefix then
    // gives w the element names used below and in serializing.
    const std::string prefix = WordNames::prefixOf(xml.document_element(), "document");
    if (prefix.empty()) return OpenStatus::NotAWordDocument;
    w = std::make_unique<WordNames>(prefix);
    const pugi::xml_node body = xml.document_element().child(w->body.c_str());
    if (!body) return OpenStatus::Damaged;

    // QFileInfo gives "." for a part at the package root. For "word/document.xml", folder is
    // "word" and mainRels is "word/_rels/document.xml.rels".
    const QString folder = QFileInfo(mainPart).path() == "." ? QString() : QFileInfo(mainPart).path();
    const QString mainRels =
        (folder.isEmpty() ? QString() : folder + '/') + "_rels/" + QFileInfo(mainPart).fileName() + ".rels";
    const QString stylesTarget = relationshipTarget(package, mainRels, "/styles", budget);
    // Styles are optional: a missing relationship, target or part leaves styles unloaded, and the
    // load goes on.
    if (!stylesTarget.isEmpty()) {
        const PackagePart *stylesPart = package.find(resolvePart(folder, stylesTarget));
        if (stylesPart && admitPart(*stylesPart, budget, checkCostOf(stylesPart->bytes).treeBytes())) {
            styles.load(stylesPart->bytes, &budget);
            if (!budget.fits(0)) budget.pass();  // its list of styles, counted as it was made
        }
    }
    // Catches a styles rels part or a styles load that passed the budget.
    if (budget.passed()) return tooLarge(&cost);

    // The paragraphs' places are reserved at once from the count, the most the story can make: one for
    // every paragraph and row end, for every cell (its mark, where no paragraph of its own ends it), and
    // for the last mark. Each paragraph's text and pieces are charged as it is made.
    if (!stepped(OpenStage::Paragraphs)) return OpenStatus::Stopped;
    budget.setStage(QStringLiteral("本文の段落を組むところ"));
    // For 40 paragraph or row ends and 12 cells, places is 53, and 53 * sizeof(Paragraph) is
    // charged before the reserve.
    const int64_t places = cost.paragraphs + cost.cells + 1;
    if (!budget.charge(places * static_cast<int64_t>(sizeof(Paragraph)))) return tooLarge(&cost);
    // With the whole count reserved, the vector does not reallocate while the reader stays within
    // places, so the charge matches what it holds.
    paras.reserve(static_cast<size_t>(places));
    StoryReader reader(*w, styles);
    reader.setBudget(&budget);
    if (steps) reader.setBetween(&between);
    // A stop is reported first, then a passed budget; any other failure is damage.
    if (!reader.read(body, paras)) {
        if (reader.stopped()) return OpenStatus::Stopped;
        return budget.passed() ? tooLarge(&cost) : OpenStatus::Damaged;
    }
    paragraphBytes = reader.paragraphBytes();
    std::vector<int> lengths;
    lengths.reserve(paras.size());
    for (const Paragraph &p : paras) lengths.push_back(p.length());
    // The index holds each paragraph's length, mark included, and from it gives flat positions,
    // paragraph starts and lookups.
    index.assign(lengths);
    open = true;
    return OpenStatus::Ok;
}

// An unchunked tree is saved as it stands: raw, without declaration, in UTF-8. A chunked one is
// joined on a copy first, so the held tree keeps its chunks for the open document.
QByteArray DocumentData::serializedMainPart() const
{
    struct Writer : pugi::xml_writer {
        QByteArray out;
        void write(const void *data, size_t size) override
        {
            out.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
        }
    } writer;
    if (!chunked) {
        xml.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        return writer.out;
    }
    // The chunks of a long text are saved as the one w:t they stand for.
    pugi::xml_document copy;
    copy.reset(xml);
    struct Chunks : pugi::xml_tree_walker {
        std::vector<pugi::xml_node> found;
        bool for_each(pugi::xml_node &node) override
        {
            if (node.type() != pugi::node_element) return true;
            // Every element loses its kJoinedText attribute, whether or not it is part of a
            // chunked text.
            node.remove_attribute(kJoinedText);
            if (node.attribute(kContinuesText)) found.push_back(node);
            return true;
        }
    } chunks;
    copy.traverse(chunks);
    const std::string t = w->t;
    for (size_t n = 0; n < chunks.found.size();) {
        // The head is the nearest element sibling before the first chunk. When there is none or it
        // is not a text element, the chunk stays in place and only loses its marker.
        pugi::xml_node head = chunks.found[n].previous_sibling();
        while (head && head.type() != pugi::node_element) head = head.previous_sibling();
        if (!head || t != head.name()) {
            chunks.found[n++].remove_attribute(kContinuesText);
            continue;
        }
        // head and the chunks that follow it, in document order, make one text.
        std::string text = head.text().get();
        bool preserve = static_cast<bool>(head.attribute("xml:space"));
        std::vector<pugi::xml_node> joined;
        pugi::xml_node next = chunks.found[n];
        // found[n] is taken only while it is the next element sibling of the last chunk joined. A
        // chunk elsewhere starts a new round of the outer loop. Example: head "ab" followed
        // directly by chunks "cd" and "ef" becomes "abcdef", and both chunks go.
        while (n < chunks.found.size() && next == chunks.found[n]) {
            text += next.text().get();
            // The joined text keeps xml:space when any of its pieces had it, so spaces at the
            // chunk borders are not lost.
            preserve = preserve || next.attribute("xml:space");
            joined.push_back(next);
            ++n;
            do next = next.next_sibling();
            while (next && next.type() != pugi::node_element);
        }
        head.text().set(text.c_str());
        if (preserve && !head.attribute("xml:space")) head.append_attribute("xml:space") = "preserve";
        // Chunks are removed only after the sibling walk, so next_sibling never starts from a
        // removed node.
        for (pugi::xml_node &chunk : joined) chunk.parent().remove_child(chunk);
    }
    copy.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.out;
}

// Both ends are clamped, and the end is never before the start. When live reaches pruneAt, expired
// entries are dropped and the threshold becomes twice the survivors, at least 256. With 300
// entries of which 200 are alive, the next prune comes at 400.
std::shared_ptr<RangeEnds> DocumentData::track(int start, int end)
{
    auto ends = std::make_shared<RangeEnds>();
    ends->start = clamp(start);
    ends->end = std::max(ends->start, clamp(end));
    if (live.size() >= pruneAt) {
        std::erase_if(live, [](const std::weak_ptr<RangeEnds> &p) { return p.expired(); });
        pruneAt = std::max<size_t>(256, live.size() * 2);
    }
    live.push_back(ends);
    return ends;
}

// Replacing start..end by inserted characters moves every later point by delta. A point inside the
// replaced span goes to the edit's start, or for an end to the end of the inserted text. A point
// at start stays, which puts text inserted at a range's start inside it and text inserted at its
// end outside. Example: replacing 10..14 by 2 characters gives delta -2, moves 20 to 18, and moves
// an end at 12 to 12. Returns whether the selection moved.
bool DocumentData::moveLiveRanges(int start, int end, int inserted)
{
    const int delta = inserted - (end - start);
    auto move = [&](int p, bool isEnd) {
        if (p <= start) return p;
        if (p >= end) return p + delta;
        return isEnd ? start + inserted : start;
    };
    auto moveEnds = [&](RangeEnds &r) {
        r.start = move(r.start, false);
        r.end = std::max(r.start, move(r.end, true));
    };
    for (const std::weak_ptr<RangeEnds> &weak : live)
        if (const auto ends = weak.lock()) moveEnds(*ends);
    const RangeEnds before = *selection;
    moveEnds(*selection);
    return before.start != selection->start || before.end != selection->end;
}

Document::Document(QObject *parent) : QObject(parent), d(std::make_unique<DocumentData>())
{
    d->converter = defaultConverter();
}

// Used by an opening, without a parent; the converter is whatever data already holds.
Document::Document(std::unique_ptr<DocumentData> data) : d(std::move(data)) {}

Document::~Document() = default;

void Document::setConverter(std::shared_ptr<DocConverter> converter) { d->converter = std::move(converter); }

void Document::setMaxPackageBytes(qint64 bytes) { d->limits.maxTotalBytes = bytes; }

void Document::setMaxPackageParts(int parts) { d->limits.maxParts = parts; }

void Document::setMaxMemoryBytes(qint64 bytes) { d->budget.setLimit(bytes); }

// Only the change from the last value is accounted: after 1000, a call with 1500 accounts 500
// more, and a call with 0 gives back all of it.
void Document::setShownBytes(qint64 bytes) const
{
    d->budget.account(bytes - d->shownBytes);
    d->shownBytes = bytes;
}

// Each stage runs only when the one before it returned Ok, and only finish makes the read the open
// document.
OpenStatus Document::open(const QString &path, const ConversionWait &wait)
{
    DocumentOpening opening(*this);
    OpenStatus status = opening.convert(path, wait);
    if (status == OpenStatus::Ok) status = opening.read();
    if (status == OpenStatus::Ok) opening.finish();
    return status;
}

SaveStatus Document::saveAs(const QString &path, const ConversionWait &wait)
{
    // Both failure texts are cleared first so that none from an earlier save survives this one.
    d->conversionFailure.clear();
    d->writeFailure.clear();
    if (!d->open) return SaveStatus::NoDocument;
    Package out = d->package;  // parts share their bytes: only the edited main part is new
    // A main part that was not edited keeps the bytes it was read with.
    if (d->xmlDirty) out.replace(d->mainPart, d->serializedMainPart());

    // A .doc is written as .docx into a scratch folder under the target's base name, converted
    // into its "out" subfolder, and the result is copied whole to path.
    if (isDocFile(path)) {
        if (!d->converter || !d->converter->available()) return SaveStatus::NoConverter;
        ConversionFolder scratch;
        if (!scratch.isValid()) {
            d->writeFailure = scratch.failure();
            return SaveStatus::WriteFailed;
        }
        const QString docx = QDir(scratch.path()).filePath(QFileInfo(path).completeBaseName() + ".docx");
        QString reason;
        if (out.write(docx, &reason) != PackageStatus::Ok) {
            d->writeFailure = QStringLiteral("%1: %2").arg(docx, reason);
            return SaveStatus::WriteFailed;
        }
        QDir(scratch.path()).mkdir(QStringLiteral("out"));
        WatchedWait watched{wait};
        const Conversion conversion =
            d->converter->convert(docx, QStringLiteral("doc"), QDir(scratch.path()).filePath("out"), watched());
        // A stop is checked before the result, so a stopped conversion never reports a failure
        // text.
        if (watched.stopped) return SaveStatus::ConversionStopped;
        if (conversion.path.isEmpty()) {
            d->conversionFailure = conversion.failure;
            return SaveStatus::ConversionFailed;
        }
        if (const std::optional<QString> reason = host::copyWhole(conversion.path, path)) {
            d->writeFailure = *reason;
            return SaveStatus::WriteFailed;
        }
    } else if (out.write(path, &d->writeFailure) != PackageStatus::Ok) {
        return SaveStatus::WriteFailed;
    }
    // The saved main part takes the place of the one read: the document holds its bytes now.
    if (const PackagePart *held = d->package.find(d->mainPart), *saved = out.find(d->mainPart); held && saved)
        d->budget.account(saved->bytes.size() - held->bytes.size());
    // The package, the dirty flag and the path change only after a successful write, so a failed
    // save leaves them as they were.
    d->package = std::move(out);
    d->xmlDirty = false;
    d->path = QFileInfo(path).absoluteFilePath();
    setModified(false);
    return SaveStatus::Ok;
}

bool Document::isOpen() const { return d->open; }

QString Document::conversionFailure() const { return d->conversionFailure; }

QString Document::sizeFailure() const { return d->sizeFailure; }

QString Document::writeFailure() const { return d->writeFailure; }

QString Document::path() const { return d->path; }

bool Document::isModified() const { return d->modified; }

void Document::setModified(bool modified)
{
    // modifiedChanged is emitted only on a real change.
    if (d->modified == modified) return;
    d->modified = modified;
    emit modifiedChanged(modified);
}

Range Document::makeRange(int start, int end) { return Range(this, d->track(start, end)); }

// From 0 to the total, so the whole story's final mark is included.
Range Document::range() { return makeRange(0, d->index.total()); }

Range Document::range(int start, int end) { return makeRange(start, end); }

Range Document::selection() { return Range(this, d->selection); }

int Document::characterCount() const { return d->index.total(); }

int Document::paragraphCount() const { return d->index.count(); }

// pos is clamped first, so a position outside the story gives the first or last paragraph.
int Document::paragraphAt(int pos) const { return d->index.find(d->clamp(pos)); }

int Document::paragraphStart(int index) const
{
    if (index < 0 || index >= paragraphCount()) return 0;
    return d->index.start(index);
}

ParagraphView Document::paragraphView(int index) const
{
    if (index < 0 || index >= paragraphCount()) return {};
    // The whole paragraph is its content length, the characters before the mark.
    return paragraphView(index, 0, d->paras[static_cast<size_t>(index)].contentLength());
}

ParagraphView Document::paragraphView(int index, int offset, int length) const
{
    ParagraphView view;
    if (index < 0 || index >= paragraphCount()) return view;
    const Paragraph &p = d->paras[static_cast<size_t>(index)];
    // With a content length of 10, offset 8 and length 5 clamp to offset 8 and length 2.
    offset = std::clamp(offset, 0, p.contentLength());
    length = std::clamp(length, 0, p.contentLength() - offset);
    view.start = d->index.start(index) + offset;
    // text.back() is the paragraph's mark, appended even when the part stops before it.
    view.text = p.text.mid(offset, length) + p.text.back();
    // Any mark other than a paragraph or cell mark is drawn as a row end.
    view.mark = p.mark == Mark::Paragraph ? ParagraphView::MarkKind::Paragraph
                : p.mark == Mark::Cell    ? ParagraphView::MarkKind::Cell
                                          : ParagraphView::MarkKind::RowEnd;
    view.table = p.table;
    view.row = p.row;
    view.column = p.column;
    view.markFormat = p.markFormat;
    if (p.pieces.empty()) return view;
    const int end = offset + length;
    // pieceAt gives the piece to start from at offset; the loop ends at the first piece that
    // starts at or after the part's end.
    for (size_t n = d->pieceAt(index, offset); n < p.pieces.size() && p.pieces[n].start < end; ++n) {
        const Piece &piece = p.pieces[n];
        // Each piece is clipped to the part, and a piece that does not overlap it is skipped.
        const int from = std::max(piece.start, offset), to = std::min(piece.start + piece.length, end);
        if (from >= to) continue;
        // Adjacent non-object pieces with the same format merge into one span; an object always
        // gets a span of its own. Span offsets count from the part's start.
        if (!view.spans.empty() && !(piece.kind == PieceKind::Object) && !view.spans.back().object &&
            view.spans.back().format == piece.format) {
            view.spans.back().length += to - from;
            continue;
        }
        view.spans.push_back({from - offset, to - from, piece.format, piece.kind == PieceKind::Object});
    }
    return view;
}

QString Document::paragraphText(int index) const
{
    if (index < 0 || index >= paragraphCount()) return {};
    return d->paras[static_cast<size_t>(index)].text;
}

int Document::paragraphLength(int index) const
{
    if (index < 0 || index >= paragraphCount()) return 0;
    return d->paras[static_cast<size_t>(index)].length();
}

// The format is that of the character before start, or of start itself when start begins its
// paragraph. Example: with the paragraph at 100, typing "abc" over 105..107 takes the format at
// 104 and, when the paste succeeds, emits textTyped(para, 5, 2, 3).
PasteStatus Document::typeText(int start, int end, const QString &text)
{
    if (!d->open) return PasteStatus::NoDocument;
    start = d->clamp(start);
    end = std::max(start, d->clamp(end));
    const int para = d->index.find(start);
    const int paraStart = d->index.start(para);
    const CharFormat format = d->formatAt(start > paraStart ? start - 1 : start);
    Fragment fragment;
    fragment.append(text, format);
    Range target = makeRange(start, end);
    const PasteStatus status = target.paste(fragment);
    if (status == PasteStatus::Ok) emit textTyped(para, start - paraStart, end - start, static_cast<int>(text.size()));
    return status;
}

}  // namespace wordlayer
