#pragma once
// Inside of Document: the package, the parsed main part, the paragraphs and the edits on runs.

#include "platform/wordlayer/checkcost.h"
#include "platform/wordlayer/document.h"
#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/package.h"
#include "platform/wordlayer/internal/paraindex.h"
#include "platform/wordlayer/internal/readsteps.h"
#include "platform/wordlayer/internal/story.h"
#include "platform/wordlayer/internal/stylesheet.h"
#include "platform/wordlayer/internal/wordnames.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace wordlayer {

// A long text that edits cut again and again is kept as chunks, w:t elements that carry this
// attribute: each continues the text of the w:t before it. The saved part joins them again.
constexpr const char *kContinuesText = "wordlayer-continues";
// The first w:t of a run whose every later w:t continues it carries this attribute, so that joins that
// append to the run again and again need not look at its other w:t elements. The saved part drops it.
constexpr const char *kJoinedText = "wordlayer-joined";
constexpr size_t kChunkBytes = 16384;
// Whitespace-only text must survive (a w:t of one blank is a character); the declaration is kept so
// that the part is written back with it.
constexpr unsigned kMainPartParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;
// Texts longer than twice this are chunked before they are cut; no chunk is (one unit a byte at most).
constexpr int kChunkUnits = static_cast<int>(kChunkBytes) / 2;

struct DocumentData {
    // Reads a .docx within memoryLimit (memorybudget.h), in steps when steps are given (Stopped when
    // they were stopped); on failure the object is left half-filled and must be dropped.
    OpenStatus load(const QString &docxPath, const PackageLimits &limits, int64_t memoryLimit,
                    ReadSteps *steps = nullptr);
    QByteArray serializedMainPart() const;

    int clamp(int pos) const { return pos < 0 ? 0 : pos > index.total() ? index.total() : pos; }

    // Edits. Both return the paragraphs they changed (first > last: none). A place inside a surrogate
    // pair moves to the pair's start; replace reports where the new text went in insertedAt.
    std::pair<int, int> format(int start, int end, const std::function<void(pugi::xml_node rPr)> &set);
    PasteStatus replace(int start, int end, const Fragment &fragment, std::pair<int, int> &changed,
                        bool &selectionMoved, int &insertedAt);

    CharFormat formatAt(int pos) const;  // of the character at pos, or before it for an empty place
    // Calls visit(format) for every character of start..end but the marks; false when there was none.
    bool eachFormat(int start, int end, const std::function<void(const CharFormat &)> &visit) const;

    // Calls visit(paragraph, a, b) for every paragraph that start..end overlaps, in order; a..b is the
    // overlapped part of the paragraph's text, counted from its start. Nothing for an empty range.
    void eachParagraphPart(int start, int end, const std::function<void(int, int, int)> &visit) const;

    // Index of the piece that holds local (or the last one before it); pieces are in text order.
    size_t pieceAt(int paragraph, int local) const;
    // The pieces that start in a..b, as [first, last).
    std::pair<size_t, size_t> piecesWithin(int paragraph, int a, int b) const;

    // A restore point of the main part before a run that may be undone, and the undo (runbound.h).
    struct RestorePoint {
        QByteArray mainPart;  // the tree as it stood, internal marks included
        bool xmlDirty = false;
        bool chunked = false;
        bool modified = false;
        RangeEnds selection;
    };
    RestorePoint restorePoint() const;
    // The tree, the paragraphs and the selection as point holds them; the text is the same, so every
    // place stays where it was. False when the main part could not be read again.
    bool restore(const RestorePoint &point);

    // Bytes an edit of paragraph (0-based) may take at once for its pieces: its list of pieces moving
    // into a larger block when a mark's few new pieces do not fit the room it has.
    int64_t pieceRoomGrowth(int paragraph) const;

    std::shared_ptr<RangeEnds> track(int start, int end);
    // Returns whether the selection moved.
    bool moveLiveRanges(int start, int end, int inserted);

    Package package;
    QString mainPart;
    pugi::xml_document xml;
    std::unique_ptr<WordNames> w;
    StyleSheet styles;
    std::vector<Paragraph> paras;
    ParagraphIndex index;
    bool xmlDirty = false;
    bool chunked = false;  // some text is held in chunks (kContinuesText)

    std::vector<std::weak_ptr<RangeEnds>> live;
    size_t pruneAt = 256;
    std::shared_ptr<RangeEnds> selection = std::make_shared<RangeEnds>();

    bool open = false;
    bool modified = false;
    QString path;
    std::shared_ptr<DocConverter> converter;
    QString conversionFailure;  // why the last open or save failed in the converter
    QString sizeFailure;        // why the last open found the document too large
    QString writeFailure;       // why the last save could not write its file
    PackageLimits limits;
    // What the document holds against its limit (the budget's, which the next open reads within):
    // charged by the open, then counted by every edit.
    MemoryBudget budget{kMaxCheckMemoryBytes};
    int64_t paragraphBytes = 0;  // of it, the paragraphs' texts and pieces beside their places
    int64_t shownBytes = 0;      // of it, what a view keeps to show the document

private:
    // The room a paragraph's pieces and text take beside its place, and a change of it counted.
    static int64_t roomOf(const Paragraph &para);
    void accountRoom(int64_t bytes);
    int alignToCodePoint(int paragraph, int local) const;
    // Cuts the run at local and keeps the pieces in step; returns whether it cut.
    bool boundary(int paragraph, int local);
    // Moves the first cut units of text's text into head; text keeps the rest.
    void splitText(pugi::xml_node text, pugi::xml_node head, int cut);
    std::vector<pugi::xml_node> isolate(int paragraph, int a, int b);
    pugi::xml_node splitRunBefore(pugi::xml_node run, pugi::xml_node item);
    // Whether fewer children of run stand before item than from it on.
    bool headSmaller(const pugi::xml_node &run, const pugi::xml_node &item) const;
    // Whether moveHead writes the same XML as splitRunBefore at item.
    bool headMovable(const pugi::xml_node &run, const pugi::xml_node &item) const;
    // Moves what comes before item into a new run before run, which it returns.
    pugi::xml_node moveHead(pugi::xml_node run, pugi::xml_node item);
    // Merges the touched runs of paragraph with like neighbours. first..last holds the touched runs'
    // pieces; it widens to the pieces that the merge changed, which follow it. Returns whether it
    // merged any.
    bool join(int paragraph, const std::vector<pugi::xml_node> &touched, size_t &first, size_t &last);
    // Splits the long w:t of piece k into chunks of about kChunkBytes, w:t siblings marked as
    // continuing the one before, so that later cuts copy one chunk, not the rest of the text; false
    // (nothing changed) when its text is not well-formed UTF-8 or too short.
    bool chunkText(int paragraph, size_t k);
    // After a format change: the pieces first..last take their runs' formats as they now stand.
    void refreshFormats(int paragraph, size_t first, size_t last);
    // Whether two neighbouring runs can be one: text alone, and the same properties, or, inside one ruby
    // base, the same look.
    bool joinable(const pugi::xml_node &a, const pugi::xml_node &b, const StoryReader &reader,
                  std::string_view paraStyle) const;
    // The new runs go inside the ruby base inside (its reading stays over them), or at the paragraph's
    // level when inside is empty.
    void insertRuns(int paragraph, int local, const Fragment &fragment, pugi::xml_node inside);
    // a..b widened to whole ruby bases: a ruby's base keeps one format, since LibreOffice reads only
    // the first run of a base as the text under its reading.
    std::pair<int, int> wholeRubyBases(int paragraph, int a, int b) const;
    // The innermost ruby base that holds every character of a..b, or both characters beside an empty
    // a..b; an empty node when there is none.
    pugi::xml_node rubyBaseAround(int paragraph, int a, int b) const;
    // Removes the rubies of bases, readings included, whose text an edit has wholly removed and that
    // take no new text (kept holds the new text); the pieces are as the edit left them, at removedAt.
    void dropEmptiedRubies(int paragraph, size_t removedAt, std::vector<pugi::xml_node> bases, pugi::xml_node kept);
    void fillRun(pugi::xml_node run, const FragmentRun &part);
    // After a cut that left the pieces before and from at side by side: where both stand in one ruby
    // base, their runs are joined, so that the base stays one run.
    void joinAcrossCut(int paragraph, size_t at);
};

}  // namespace wordlayer
