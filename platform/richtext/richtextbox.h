#pragma once
// The rich-text box: formatted text with one selection, over a QTextDocument (QtGui only, no widgets,
// so that a program can hold boxes nobody sees). Members carry the names the programs use.
//
// Positions are box positions: UTF-16 code units of the text as Text() returns it, in which every line
// end is CR LF and counts two positions. The box maps them to document positions (one per line end)
// exactly and in O(log n). A position between the CR and the LF of a line end is never part of a
// selection: a selection that starts or ends there takes the whole line end, a caret put there goes
// before it.
//
// Format getters answer for the selection, or for the insertion point when nothing is selected (which
// the setters then change, for the text inserted next there); std::nullopt means the selection mixes
// values. Line ends themselves carry no format the getters look at.
//
// Setters that get an impossible value (a negative position or length, a size of 0 or less) change
// nothing and return false, as a refused property would.

#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/richcontent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QObject>
#include <QString>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QTextDocument;

namespace richtext {

enum class FileType { RTF = 0, Text = 1 };
// Where a file that a box loads comes from (see LoadFile).
enum class FileOrigin { Outside, Own };

struct FileResult {
    FileResult() = default;
    FileResult(bool ok, QString message, std::optional<UnwritableChar> unwritable = std::nullopt)
        : ok(ok), message(std::move(message)), unwritable(std::move(unwritable))
    {
    }

    bool ok = true;
    QString message;  // why it failed, for the user
    // A plain-text save refused because the encoding of the file cannot write a character of the text:
    // the first such character. The text saves once the caller gives the form another encoding.
    std::optional<UnwritableChar> unwritable;
    // A load that ended because the caller asked it to stop (not ok, no message, the box unchanged).
    bool stopped = false;
    explicit operator bool() const { return ok; }
};

class BlockIndex;

// What the box asks of the view that shows it. A load fills a document of its own and puts it in the
// place of the box's only at its end: the view is told whenever the box holds another document (also
// when a stopped load gives the earlier one back).
class DocumentViewer {
public:
    // The box holds another document: the view shows that one from now on. The document it showed lives
    // until this returns.
    virtual void showBoxDocument() = 0;
    // Lays the document shown out from its start through the paragraph that holds document position
    // through (to its end for INT_MAX), in steps, calling between after each; false when between
    // answered false, the layout ending there.
    virtual bool layOutInSteps(const std::function<bool()> &between, int through) = 0;

protected:
    ~DocumentViewer() = default;
};

// A change of character format for mergeStyles: what is set is merged, what is not stays.
struct CharStyle {
    std::optional<QColor> color;
    std::optional<bool> underline, bold, italic;
};
// A range of box positions and the style (an index into mergeStyles' styles) it takes.
struct StyledRange {
    int start = 0;
    int length = 0;
    int style = 0;
};

class RichTextBox {
public:
    // Text for which nothing else is given: "ＭＳ 明朝" 10.5 points unless the caller says otherwise.
    explicit RichTextBox(const QString &defaultFontName = QStringLiteral(u"ＭＳ 明朝"), double defaultFontSize = 10.5);
    ~RichTextBox();
    RichTextBox(const RichTextBox &) = delete;
    RichTextBox &operator=(const RichTextBox &) = delete;

    // --- text ---
    QString Text() const;        // line ends as CR LF
    void setText(QString text);  // plain text in the default format; caret to 0
    int TextLength() const;      // Text().size(), in O(1)

    // --- selection ---
    int SelStart() const;
    bool setSelStart(int start);  // caret at start (clamped to the end), nothing selected
    int SelLength() const;
    bool setSelLength(int length);       // from SelStart, clamped to the end
    void select(int start, int length);  // setSelStart then setSelLength, as the programs do
    QString SelText() const;
    void setSelText(const QString &text);  // replaces the selection; the text takes the format of the
                                           // selection's first character (of the caret when none)

    // --- formats of the selection ---
    std::optional<QColor> SelColor() const;  // the automatic colour reads as black
    bool setSelColor(const QColor &color);
    std::optional<bool> SelBold() const;
    bool setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    bool setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    bool setSelUnderline(bool on);
    std::optional<QString> SelFontName() const;
    bool setSelFontName(const QString &name);
    std::optional<double> SelFontSize() const;  // points, fractions kept
    bool setSelFontSize(double points);
    // Twips, positive raised, negative lowered. Superscript and subscript read from RTF (\super, \sub)
    // count as raised or lowered by a third of their size; setting an offset makes them normal text.
    std::optional<int> SelCharOffset() const;
    bool setSelCharOffset(int twips);
    // The formats of many ranges changed at once (the marks of a whole run): each range gets its style
    // merged as the Sel* setters would merge it after selecting the range, in edits of a few thousand
    // ranges each, so that a view lays the document out once an edit. A range is cut at the end of the
    // text; an empty one, one outside the text or one with a style index outside styles is skipped. The
    // selection stays where it was. between, when given, runs after each edit (a window's pump, so that
    // the window answers while a long run's marks go in); it must not change the box.
    void mergeStyles(std::span<const CharStyle> styles, std::span<const StyledRange> ranges,
                     const std::function<void()> &between = {});
    // What mergeStyles has done since the box was made, for the tests of its cost: the document's
    // fragments it read for the formats the ranges meet, and the entries of its table of merged formats
    // (one a pair of a document format and a style).
    struct MergeWork {
        int64_t fragmentsRead = 0;
        int64_t formatEntries = 0;
    };
    const MergeWork &mergeWork() const { return m_mergeWork; }
    std::optional<Alignment> SelAlignment() const;  // of the paragraphs the selection touches
    bool setSelAlignment(Alignment alignment);

    // --- RTF ---
    QByteArray SelRTF() const;
    // Replaces the selection by an RTF fragment; bytes that are not RTF are inserted as UTF-8 text.
    void setSelRTF(const QByteArray &rtf);
    // Replaces the selection by the whole content of source (another box), as
    // setSelRTF(source.TextRTF()) would, without the RTF on the way: a part of millions of runs is never
    // held as runs or as RTF.
    void setSelContentOf(const RichTextBox &source);
    QByteArray TextRTF() const;
    // The same RTF handed over in pieces of some tens of kilobytes as it is made, so that the RTF of a
    // large document is never held whole: piece takes each in order and answers whether to go on. Before
    // the first piece the fonts and colours of the whole text are gathered, calling turn (when given) now
    // and then, which answers likewise. False when either answered false.
    bool writeTextRTF(const std::function<bool(QByteArrayView piece)> &piece,
                      const std::function<bool()> &turn = {}) const;
    void setTextRTF(const QByteArray &rtf);  // the whole content; non-RTF bytes as UTF-8 text

    // --- files (saves go to a temporary file renamed over the target) ---
    // A load reads the file, fills a document of its own in steps and only then puts it in the place of
    // the box's document. takeInput, when given, is called between the steps (the file read, its text or
    // RTF read, each piece of the fill and, see below, of the layout), so that a window can take pending
    // input while a long document loads. It must not touch the box. stopRequested, when given, is asked
    // after each such call: when it answers true the load ends there, stopped, and the box keeps what it
    // held as it held it (document, selection, formats, the view's undo steps). With stopRequested given,
    // a document that a view is to show (the box is displayed, or setShownAfterLoad says so) is laid out
    // by the view, in steps too, before the load ends: a stop reaches the layout as well.
    //
    // A file from outside is refused when it is larger than kMaxFileBytes or its document would cost more
    // memory than kMaxLoadMemoryBytes (loadcost.h). A file the program wrote itself from a document it
    // held (FileOrigin::Own: the parts of a split document, the document saved for a run, the joined
    // parts) is never refused for its size: it costs what holding that document cost, and a refusal
    // would leave the user's work unreadable.
    FileResult LoadFile(const QString &path, FileType type = FileType::RTF, const std::function<void()> &takeInput = {},
                        const std::function<bool()> &stopRequested = {}, FileOrigin origin = FileOrigin::Outside);
    // An RTF save writes the file as its RTF is made, never holding it whole. between, when given, is
    // called after each piece written (a run's pump, so that the window answers while a large document is
    // written); a change of the box meanwhile fails the save, the file left as it was.
    FileResult SaveFile(const QString &path, FileType type = FileType::RTF,
                        const std::function<void()> &between = {}) const;
    // How a save as plain text writes the text: as the plain-text file last loaded (plaintext.h: its
    // encoding, and the bytes and line end of every line left alone); after any other load, and for
    // text that came from no file, code page 932 and CR LF. Whoever reloads the box with the same
    // document in another form (parts of it as RTF) gives the document's form back before it saves.
    const TextFileForm &plainTextForm() const { return m_textForm; }
    void setPlainTextForm(const TextFileForm &form) { m_textForm = form; }

    // --- for the view and for tests ---
    QTextDocument *document() const { return m_doc.get(); }
    const QTextCursor &textCursor() const { return m_cursor; }
    // Document position of a box position: the start of a range (a split line end counts from before it).
    int toDocumentStart(int boxPosition) const;
    // Document position of the end of a range (a split line end counts from after it).
    int toDocumentEnd(int boxPosition) const;
    int toBoxPosition(int documentPosition) const;
    // The selection as the view shows it, in document positions.
    void setDocumentSelection(int anchor, int position);
    // A view shows the document: it gets Qt's text layout. Not displayed, the box keeps a layout that
    // lays nothing out, so that its cursor moves cost no line breaking.
    void setDisplayed(bool displayed);
    // A load counts the memory of Qt's layout when the box is displayed, or when its view, frozen for the
    // load, is to show the document once the load is over: its window says so for the load's time.
    void setShownAfterLoad(bool shown) { m_shownAfterLoad = shown; }
    // The most a document from outside may cost, kMaxLoadMemoryBytes unless a test makes it smaller to
    // see a refusal without a document of hundreds of megabytes.
    void setMaxLoadMemory(int64_t bytes) { m_maxLoadMemory = bytes; }
    int64_t maxLoadMemory() const { return m_maxLoadMemory; }
    // Called after the box changed its selection or its whole content (not for the view's own changes).
    void setSelectionListener(std::function<void()> listener) { m_listener = std::move(listener); }
    // Called after each change of the text or the formats of the box's document, the program's or the
    // user's, whichever document the box holds.
    void setChangeListener(std::function<void()> listener) { m_changeListener = std::move(listener); }
    // The view that shows the box (nullptr: none).
    void setViewer(DocumentViewer *viewer) { m_viewer = viewer; }
    const QString &defaultFontName() const { return m_defaultFont; }
    double defaultFontSize() const { return m_defaultSize; }

private:
    class ProgramEdit;
    // What the box holds of one document: the document, its position index, the selection, the text.
    struct Held;

    // An empty document as the box keeps one: no undo steps, no layout, the default font.
    std::unique_ptr<QTextDocument> newDocument() const;
    void connectDocument();
    void swapHeld(Held &other);
    // The box holds doc from now on, its view shows it. With stopRequested given, a document that is to
    // be shown is first laid out by the view in steps, takeInput and stopRequested after each; when a stop
    // is asked for, the box and its view go back to the document they held, as it was, and the answer
    // is false.
    bool takeDocument(std::unique_ptr<QTextDocument> doc, const std::function<void()> &takeInput,
                      const std::function<bool()> &stopRequested);

    FileResult saveRtf(const QString &path, const std::function<void()> &between) const;
    void onContentsChange(int from, int removed, int added);
    void rebuildIndex();
    std::vector<int> lengthsOf(int firstBlock, int lastBlock) const;
    void notifySelection();
    void replaceAll(const std::function<void(QTextCursor &)> &fill);
    QString boxTextOf(int docFrom, int docTo) const;
    QTextCharFormat formatForReplacement() const;
    // Calls visit for the format of every stretch of text in the selection (the insertion format when
    // nothing is selected) until it returns false.
    void visitFormats(const std::function<bool(const QTextCharFormat &)> &visit) const;
    template <typename T, typename Get>
    std::optional<T> uniform(Get get) const;
    bool mergeFormat(const QTextCharFormat &format);
    void setSelFont(const std::optional<QString> &name, std::optional<double> points);
    // Each stretch of the selection (the caret's format when nothing is selected) takes the format that
    // restyled makes of its own; nothing: the stretch stays as it is. paragraphEnds: the paragraph ends
    // inside the selection too, each restyled from the format of the paragraph after it.
    void restyleSelection(const std::function<std::optional<QTextCharFormat>(QTextCharFormat)> &restyled,
                          bool paragraphEnds);
    void refreshOffsetDrawing();

    QString m_defaultFont;
    double m_defaultSize;
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<BlockIndex> m_index;
    QTextCursor m_cursor;
    TextFileForm m_textForm;
    std::function<void()> m_listener;
    std::function<void()> m_changeListener;
    DocumentViewer *m_viewer = nullptr;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_changedConnection;
    mutable QString m_textCache;
    mutable bool m_textCacheValid = false;
    MergeWork m_mergeWork;
    bool m_shownAfterLoad = false;
    int64_t m_maxLoadMemory;
    uint64_t m_changes = 0;  // changes of the text or formats, and documents taken: a save watches it
};

}  // namespace richtext
