#pragma once
// The rich-text box on screen: a QTextEdit over the box's own document. The user's selection is the
// box's selection and the box's selection is shown (the view follows the box's changes when control
// returns to the event loop, so a run that moves the selection thousands of times draws once). Copy,
// cut, paste and drag and drop carry RTF and plain text; typing and pasting can be undone until the
// program next changes the text. Lines wrap at word boundaries, in a document with a long stretch
// without break opportunities anywhere (linewrap.h). Qt lays the document out in pages (pagedlayout.h)
// as wide as the view, or wider where the document would be too tall for Qt's layout (heightguard.h).

#include "platform/richtext/drawnheight.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/savedcost.h"

#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace richtext {

class HeightGuard;
class LongStretches;

// Why a paste or a drop was refused: the document with it would be too tall for Qt's layout at any width
// (view/heightguard.h), or larger than an open of its saved file admits (savedcost.h).
enum class PasteRefusal { TooTall, TooLarge };

// How the document shown is saved, for a view that shows a part of it: what it holds besides the text
// shown (none when the view shows it whole), and the encoding of its text file, which a box loaded from
// a part's RTF does not keep.
struct SavedWhole {
    std::optional<SavedCost> besides;
    TextEncoding encoding;
};

class RichTextBoxView : public QTextEdit, public DocumentViewer {
    Q_OBJECT
public:
    // The box must outlive the view.
    explicit RichTextBoxView(RichTextBox &box, QWidget *parent = nullptr);
    ~RichTextBoxView() override;

    RichTextBox &box() const { return m_box; }

    // Shows the box's selection now rather than at the next turn of the event loop.
    void showBoxSelection();

    // What the box asks of its view (richtextbox.h). The view shows the box's new document from its top;
    // the box's selection stays as the box holds it.
    void showBoxDocument() override;
    bool layOutInSteps(const std::function<bool()> &between, int through) override;

    // Asked at each paste and drop: a paste or a drop is priced as the whole document would be saved.
    // Without it the box's document is the whole, saved in the box's own encoding.
    void setSavedWhole(std::function<SavedWhole()> whole) { m_savedWhole = std::move(whole); }

signals:
    // A paste or a drop was refused, and why; memoryBytes: what the open of the document with it saved
    // would count (0 when it was too tall). A drop's, once the drop has ended: the text moved stays where
    // it was, and the drop is not taken. When nothing listens, the view beeps.
    void pasteRefused(richtext::PasteRefusal why, qint64 memoryBytes);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Refusal {
        PasteRefusal why;
        int64_t memoryBytes;
    };
    // Tells that a paste or a drop was refused (pasteRefused), or beeps.
    void announce(const Refusal &refusal);
    // Shows doc, the box's document, in pages (pagedlayout.h), its wrap chosen first, and follows its
    // changes; display: with Qt's layout, which a document that has it keeps.
    void takeDocument(QTextDocument &doc, bool display);
    // Lays the document out anew in pages as wide as the view, or as the document with `more` added
    // wants at the least (view/heightguard.h).
    void layOutPages(const DrawnHeight &more = {});
    // Whether the document with `more` added wants wider lines than it has (view/heightguard.h).
    bool wantsWiderPages(const DrawnHeight &more = {});
    double pixelsPerPoint() const;
    // Follows the changes of the document shown.
    void connectDocument();
    void takeUserSelection();
    // Wraps anywhere while the document holds a long stretch, at word boundaries otherwise.
    void followStretches();
    // Qt drops the layout data of a paragraph (its scripts, glyphs and break opportunities) once it has
    // laid it out or drawn it, and makes them again for each look at a position in it: every blink of
    // the cursor, every cursor move, every repaint took some 0.2 s a megabyte of the paragraph. The
    // paragraph that holds the cursor and the two beside it keep them, and let go of them when the
    // cursor leaves. newLayouts: the document made new layouts of its paragraphs.
    void keepCursorParagraphLayout(bool newLayouts);
    void forgetKeptLayouts();

    RichTextBox &m_box;
    std::unique_ptr<LongStretches> m_stretches;
    std::unique_ptr<HeightGuard> m_height;
    std::vector<QTextCursor> m_keptLayouts;  // at the paragraphs whose layouts keep their data, the cursor's first
    bool m_showing = false;
    bool m_showPending = false;
    bool m_wrapAnywhere = false;
    bool m_dropping = false;               // within dropEvent: a refusal is told after the drop
    std::optional<Refusal> m_dropRefusal;  // the refusal of the drop under way
    std::function<SavedWhole()> m_savedWhole;
};

}  // namespace richtext
