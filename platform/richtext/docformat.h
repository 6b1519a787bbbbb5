#pragma once
// The meeting point of formatted fragments and QTextDocument: formats in both directions, the fragment
// of a document range, and the insertion of a fragment or of plain text at a cursor.

#include "platform/richtext/richcontent.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include <functional>

class QTextDocument;

namespace richtext {

// Property of QTextCharFormat that holds the character offset in twips (RTF's \up and \dn).
constexpr int kCharOffsetProperty = QTextFormat::UserProperty + 0x5201;

// At most this many pairs of family and size are drawn in a document, each in up to four styles. A
// document of the installed fonts in 64 sizes and four styles was shown in 0.3 s drawn in 128 pairs, in
// 1.7 s in 512 and in 11 s in 1,024: every font Qt adds costs more than the last.
constexpr int kMaxDrawnFonts = 128;
// The largest size drawn: the largest that word processors offer in their lists of sizes. Text drawn in
// sizes up to 1,500 points made a document of 12,000 short runs about 17 million pixels tall, half of
// what Qt's layout holds (drawnheight.h).
constexpr double kMaxDrawnSize = 72.0;

// Gives the format the font `name` in `points`. The name and the size that the box reports and saves
// are kept as properties of the format: the name always (which also makes formats of different fonts
// hash apart: Qt hashes a list of families by its type alone, so that a document's table of formats
// held every font in one bucket and compared each new format with all the earlier ones), the size where
// it is not the size drawn. Qt draws the text in the family and size that the document draws that font
// and size in (internal/drawnfonts.h), which a merge of the name or the size alone cannot work out.
void setFont(QTextCharFormat &f, const QString &name, double points, QTextDocument &doc);
// The size the text of the format has (not necessarily the size drawn), or 0 when the format sets none.
double fontSizeOf(const QTextCharFormat &f);
// The document is filled anew: the fonts and sizes it drew before count no more.
void forgetShownFonts(QTextDocument &doc);
// No text of the document is drawn in a size above points, until it forgets what it drew: set before
// it is filled.
void limitDrawnSize(QTextDocument &doc, double points);
// The largest size the document's text is drawn in: of the sizes it drew since it was filled and its
// default font's.
double largestDrawnSize(QTextDocument &doc);

struct DefaultFont {
    QString family;
    double pointSize = 10.5;
};

CharFormat charFormatOf(const QTextCharFormat &f, const DefaultFont &defaults);
QTextCharFormat textCharFormatOf(const CharFormat &f, QTextDocument &doc);

// Raised or lowered text is drawn with Qt's baseline offset, a percentage of the font size; the twips
// stay in kCharOffsetProperty, which is what the box reports.
void setCharOffsetDrawing(QTextCharFormat &f, int twips, double pointSize);

// The signed offset a character shows: the explicit one, else a third of the size for \super and \sub.
int effectiveCharOffset(const QTextCharFormat &f, const DefaultFont &defaults);

Alignment alignmentOf(const QTextBlockFormat &f);
Qt::Alignment qtAlignmentOf(Alignment a);

// Walks document positions from..to (to excluded) in order: stretch(start, end, format) for each stretch
// of text in one format, paragraphEnd(position) for each paragraph end. Either returns false to stop.
// Short ranges are probed character by character, so that a few characters inside a long paragraph do
// not cost a walk over all of that paragraph's fragments.
using StretchVisitor = std::function<bool(int start, int end, const QTextCharFormat &format)>;
using ParagraphEndVisitor = std::function<bool(int position)>;
void walkRange(const QTextDocument &doc, int from, int to, const StretchVisitor &stretch,
               const ParagraphEndVisitor &paragraphEnd);

// walkRange with the text of each stretch, which is read a paragraph at a time.
using TextStretchVisitor = std::function<bool(QStringView text, const QTextCharFormat &format)>;
void walkText(const QTextDocument &doc, int from, int to, const TextStretchVisitor &stretch,
              const ParagraphEndVisitor &paragraphEnd);

// The text of document positions from..to with every paragraph end inside as CR LF.
QString textWithCrLf(const QTextDocument &doc, int from, int to);

// True for the document of a box that no view shows (it has the box's own do-nothing layout).
bool isModelDocument(const QTextDocument &doc);

// Puts the cursor's anchor and position. QTextCursor::setPosition also works out the caret's x for
// moves between lines, which itemizes the paragraph's text on every call in a document without a real
// layout; inside an edit block Qt skips that, and nothing here moves between lines.
void placeCursor(QTextCursor &cursor, int anchor, int position);

// Document positions from..to (to excluded); every paragraph end inside the range is a break.
RichFragment fragmentOf(const QTextDocument &doc, int from, int to, const DefaultFont &defaults);

// Replaces the cursor's selection by the fragment; the cursor ends after it. Each paragraph that a break
// of the fragment ends takes the fragment's alignment; the paragraph the insertion started in keeps its
// own alignment for the text after the insertion, unless setLastAlignment (whole-document loads).
void insertFragment(QTextCursor &cursor, const RichFragment &fragment, bool setLastAlignment);

// Replaces the cursor's selection by the whole of source, as insertFragment(cursor, fragmentOf(source, 0,
// its end, defaults), false) does, a stretch at a time: a document of millions of runs is never held as
// runs on its way.
void insertDocument(QTextCursor &cursor, const QTextDocument &source, const DefaultFont &defaults);

// Replaces the cursor's selection by text in one format; CR LF, CR, LF and U+2029 become paragraph ends.
// Text handed over whole (moved in) is rewritten in place rather than copied.
void insertPlainText(QTextCursor &cursor, QString text, const QTextCharFormat &format);

}  // namespace richtext
