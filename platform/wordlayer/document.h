#pragma once
// A Word document (.docx) as the document window drives it: the main story as flat character
// positions counted from 0, ranges over them, paragraphs, the selection, fonts, formatted fragments in
// place of the clipboard, and save.
//
// Positions: one per UTF-16 code unit of text. A tab, a manual line break, a picture or other object
// is one position. Every paragraph ends in one mark position: "\r" for a paragraph mark, "\a" for the
// cell mark that ends a table cell's last paragraph, and "\a" for the row-end mark that each table row
// adds as a paragraph of its own (Range text gives these characters; see story.h for the rest: "\t"
// tab, "\v" line break, "\f" page break, "\x01" object). Field results count, field codes do not; the
// base text of a ruby counts as text, its reading does not.
// Paragraphs are numbered from 1 in document order; no edit of the layer adds or removes one, so the
// numbers stay valid.
//
// Ranges are live, as in the word processor: an edit before or inside a range moves its ends. Text
// inserted at a range's start falls inside the range, text inserted at its end outside; a paragraph
// range kept during a run of insertions in that paragraph so still ends after its mark.

#include "platform/wordlayer/charformat.h"
#include "platform/wordlayer/converter.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace wordlayer {

class Document;
class DocumentOpening;
struct DocumentData;

// The two ends of a live range, shared by every copy of one Range and moved by the document's edits.
struct RangeEnds {
    int start = 0;
    int end = 0;
};

enum class OpenStatus {
    Ok,
    NotFound,           // no such file
    NotAWordDocument,   // not a zip package, or a package without a Word main document
    Damaged,            // a broken archive, broken XML, or a structure nested beyond reason
    TooLarge,           // more parts or bytes than the limits allow, or more memory to open and check (sizeFailure)
    NoConverter,        // a .doc file, and no converter is installed
    ConversionFailed,   // a .doc file the converter could not turn into .docx
    ConversionStopped,  // the user stopped the conversion of a .doc file
    Encrypted,          // a package protected by a password (an encrypted container, not a zip)
    Stopped,            // the caller stopped a read in steps (opening.h)
};

enum class SaveStatus {
    Ok,
    NoDocument,   // nothing open
    WriteFailed,  // the file could not be written; an existing file is unchanged
    NoConverter,  // saving as .doc needs the converter
    ConversionFailed,
    ConversionStopped,  // the user stopped the conversion; an existing file is unchanged
};

enum class PasteStatus {
    Ok,
    CrossesMark,    // the range or the fragment holds a paragraph, cell or row-end mark
    CrossesObject,  // the range or the fragment holds a picture or other object
    BadText,        // the fragment holds characters a document cannot store
    NoDocument,
};

enum class Tri { False, True, Mixed };

// Formatted text in memory, in place of the clipboard: what a copy gives and a paste inserts.
struct FragmentRun {
    QString text;
    CharFormat format;
};

struct Fragment {
    std::vector<FragmentRun> runs;

    QString text() const;
    int length() const;
    // Appends text with one format, joining it to the last run when the format is the same.
    void append(const QString &text, const CharFormat &format);
    // The format of character i (0-based); the default format when i is out of range.
    CharFormat formatAt(int i) const;
};

class Range;

class Paragraphs {
public:
    int count() const { return m_last - m_first + 1; }
    // Paragraph n (1-based, within this collection) as a range from its first character to just after
    // its mark; an empty range at 0 when n is out of range.
    Range item(int n) const;
    // Number of item 1 in the whole document (1-based).
    int firstNumber() const { return m_first + 1; }

private:
    friend class Range;
    Paragraphs(Document *doc, int first, int last) : m_doc(doc), m_first(first), m_last(last) {}
    Document *m_doc;
    int m_first;  // 0-based
    int m_last;
};

class Font {
public:
    void setColorIndex(int index);  // 0 automatic, 1..16; another index changes nothing
    void setColor(QRgb color);
    void setUnderline(int code);  // a Word underline code; an unknown code changes nothing
    void setBold(bool on);
    void setItalic(bool on);
    Tri bold() const;
    Tri italic() const;
    std::optional<int> underline() const;  // empty when the range mixes kinds

private:
    friend class Range;
    explicit Font(const Range &range);
    Document *m_doc;
    int m_start;
    int m_end;
};

class Range {
public:
    Range() = default;

    int start() const;
    int end() const;
    QString text() const;  // text().size() == end() - start()
    // The text as other programs expect it from the clipboard: a tab between the cells of a row; LF
    // after a row, a paragraph and a line, page or column break; a non-breaking hyphen as "-";
    // objects, soft hyphens and every other control character left out. A range that stops after a
    // cell's mark but before its row's end gives no tab after that cell.
    QString plainText() const;
    int characterCount() const { return end() - start(); }
    Document *document() const { return m_doc; }

    // Both ends clamped into the document; an end before the start is moved to the start.
    void setRange(int start, int end);
    enum class Direction { Start, End };
    void collapse(Direction direction = Direction::Start);
    // Move one end by count characters (negative: back), clamped; the other end follows when they
    // would cross. Returns how far the end moved.
    int moveStart(int count);
    int moveEnd(int count);

    // Every paragraph the range overlaps; an empty range gives the paragraph that holds it.
    Paragraphs paragraphs() const;
    Font font() const { return Font(*this); }

    void select() const;  // makes this range the document's selection
    Fragment copy() const;
    // Replaces the range by the fragment's characters with exactly its formats. Refused (nothing
    // changes) when the range crosses a mark or an object, or the fragment holds one. Afterwards the
    // range spans the inserted text.
    PasteStatus paste(const Fragment &fragment);

private:
    friend class Document;
    friend class Font;
    Range(Document *doc, std::shared_ptr<RangeEnds> ends) : m_doc(doc), m_ends(std::move(ends)) {}
    Document *m_doc = nullptr;
    std::shared_ptr<RangeEnds> m_ends;
};

// What the view needs of one paragraph to draw it.
struct ParagraphView {
    enum class MarkKind { Paragraph, Cell, RowEnd };
    int start = 0;
    QString text;  // with its mark
    MarkKind mark = MarkKind::Paragraph;
    int table = -1, row = -1, column = -1;  // top-level table cell, -1 outside tables
    struct Span {
        int offset = 0;  // from the paragraph's start
        int length = 0;
        CharFormat format;
        bool object = false;
    };
    std::vector<Span> spans;  // the characters before the mark, in order
    CharFormat markFormat;
};

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // Replaces converter for .doc files (the office suite's when installed, by default).
    void setConverter(std::shared_ptr<DocConverter> converter);

    // Opens a .docx, or a .doc through the converter. A refused file leaves the open document as it was.
    // wait is called while the converter works (converter.h). A window that shows the document opens it
    // in steps instead (opening.h).
    OpenStatus open(const QString &path, const ConversionWait &wait = {});
    // Saves under path (.doc through the converter, anything else as .docx), atomically.
    SaveStatus saveAs(const QString &path, const ConversionWait &wait = {});
    // After an open or save that ended in ConversionFailed: why, in the converter's words (converter.h);
    // else empty.
    QString conversionFailure() const;
    // After an open that ended in TooLarge: the document's size and the limit it passes, in the
    // program's words; else empty.
    QString sizeFailure() const;
    // After a save that ended in WriteFailed: why, in the system's words (for the converter's work
    // folder, naming that folder); else empty.
    QString writeFailure() const;
    bool isOpen() const;
    QString path() const;     // the file opened or last saved
    bool isModified() const;  // set by every edit, cleared by open and save

    Range range();  // the whole main story, its final mark included
    Range range(int start, int end);
    Range selection();  // the live selection; setRange on it moves the selection
    int characterCount() const;

    // Number of paragraphs of the whole document, and one of them (0-based) for the view.
    int paragraphCount() const;
    ParagraphView paragraphView(int index) const;
    // The part offset..offset+length of a paragraph's characters before its mark, for a view that lays
    // out a long paragraph in parts: text is the part and then the mark (also for a part that ends
    // before it), spans count from the part's start; its cost follows the part, not the paragraph.
    ParagraphView paragraphView(int index, int offset, int length) const;
    int paragraphLength(int index) const;    // its characters, the mark included
    QString paragraphText(int index) const;  // the same as the view's text, without building spans
    int paragraphAt(int pos) const;          // 0-based
    int paragraphStart(int index) const;

    // Typing: replaces start..end by plain text that takes the format of the character before start
    // (or of the first character when start begins its paragraph). The same refusals as paste.
    PasteStatus typeText(int start, int end, const QString &text);

    // What a view keeps to show this document (a place for every paragraph), in bytes, counted with the
    // document's memory against its limit; it changes nothing of the document itself.
    void setShownBytes(qint64 bytes) const;

    // Limits of the package reader (unpacked bytes, parts) and of the memory that one open and the check
    // of the document may take (checkcost.h); for tests of oversized files.
    void setMaxPackageBytes(qint64 bytes);
    void setMaxPackageParts(int parts);
    void setMaxMemoryBytes(qint64 bytes);

signals:
    void documentReset();                         // a document was opened
    void paragraphsChanged(int first, int last);  // 0-based, inclusive: text or formats changed
    // typeText replaced removed characters from offset of paragraph (0-based) by added characters.
    void textTyped(int paragraph, int offset, int removed, int added);
    void selectionChanged();
    void modifiedChanged(bool modified);

private:
    friend class Range;
    friend class Font;
    friend class Paragraphs;
    friend class RunBound;
    friend struct DocumentData;
    friend class DocumentOpening;

    // A document over what an opening read, before its target takes it.
    explicit Document(std::unique_ptr<DocumentData> data);

    Range makeRange(int start, int end);
    void setModified(bool modified);

    std::unique_ptr<DocumentData> d;
};

}  // namespace wordlayer
