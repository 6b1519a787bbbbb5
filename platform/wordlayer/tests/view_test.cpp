// The document view: selection in step with the document both ways, typing and deleting within a
// paragraph only, changes made through the document shown, the selection visible without focus.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/view/documentview.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace wordlayer;

namespace {

// Fixture that opens the sample document and puts a DocumentView and a QLineEdit in one shown
// window, so that tests can take focus away from the view.
class View : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
        view = new DocumentView(&doc, &window);
        other = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(other);
        window.resize(500, 400);
        window.show();
        // Waiting for exposure means the viewport has a size and has been laid out before any
        // caret rect, click or grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Selecting an empty range moves the caret there, and the centre of its rect is a point that
    // should hit-test back to pos. The selection is changed as a side effect.
    QPoint pointOf(int pos)
    {
        doc.range(pos, pos).select();
        return view->caretRect().center();
    }
    // Counted from 1: item(1) is the first paragraph (0..9, mark at 9) and item(10) is the last of
    // the sample's 10.
    QString paragraph(int n) { return doc.range().paragraphs().item(n).text(); }

    Document doc;
    QWidget window;
    DocumentView *view = nullptr;
    QLineEdit *other = nullptr;
};

}  // namespace

TEST_F(View, ClickLandsOnThePositionWhoseCaretWasClicked)
{
    // Positions in running text, after the tab, after the picture, inside table cells (A2's two
    // paragraphs, the empty B2) and after the table.
    for (int pos : {0, 3, 7, 12, 14, 17, 19, 21, 25, 27, 29, 31, 33, 34}) {
        SCOPED_TRACE(pos);
        const QPoint p = pointOf(pos);
        // The selection is moved away first, so the click has to set the position itself rather
        // than leave it where pointOf put it.
        doc.range(0, 0).select();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        EXPECT_EQ(doc.selection().start(), pos);
        EXPECT_EQ(doc.selection().end(), pos);
    }
}

TEST_F(View, SelectionFollowsTheDocumentAndTheKeys)
{
    view->setFocus();
    // Shift+Right moves only the end, 15 to 16. Plain Left then drops the selection and steps left
    // from that end, 16 to 15.
    doc.range(12, 15).select();  // as a run selects a hit
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(doc.selection().start(), 12);
    EXPECT_EQ(doc.selection().end(), 16);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(doc.selection().start(), 15);
    EXPECT_EQ(doc.selection().end(), 15);
    // Home goes to the start of the second paragraph at 10. Shift+End from there stops at 16,
    // before the mark, so the selection is the picture's \x01 and the text around it.
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(doc.selection().start(), 10);
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(doc.selection().text(), QStringLiteral("図\x01と12頁"));
    // Mouse drag from 0 to 5 selects 0..5 in the document.
    const QPoint from = pointOf(0), to = pointOf(5);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // The move is sent by hand with the left button in its held buttons, which is what makes it a
    // drag between the press and the release.
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(doc.selection().start(), 0);
    EXPECT_EQ(doc.selection().end(), 5);
}

TEST_F(View, TypingAndDeletingStayInsideTheParagraph)
{
    view->setFocus();
    struct Case {
        const char *name;
        int start, end;
        std::function<void()> keys;
        int paragraph;
        QString text;
    };
    // Sample positions used below: the first paragraph runs 0..9 with its mark at 9, so 8..12
    // crosses a mark. The picture is at 11, A1's cell mark is at 19, and B2 is the empty cell at
    // 29.
    const Case cases[] = {
        {"typing inserts at the caret", 2, 2, [&] { QTest::keyClicks(view, "ab"); }, 1,
         QStringLiteral("電子ab計算機の\t設計\r")},
        {"typing replaces the selection", 2, 5, [&] { QTest::keyClicks(view, "X"); }, 1,
         QStringLiteral("電子Xの\t設計\r")},
        {"backspace deletes the character before", 2, 2, [&] { QTest::keyClick(view, Qt::Key_Backspace); }, 1,
         QStringLiteral("電計算機の\t設計\r")},
        {"backspace at a paragraph's start changes nothing", 10, 10, [&] { QTest::keyClick(view, Qt::Key_Backspace); },
         1, QStringLiteral("電子計算機の\t設計\r")},
        {"delete before a cell mark changes nothing", 19, 19, [&] { QTest::keyClick(view, Qt::Key_Delete); }, 3,
         QStringLiteral("A1\a")},
        {"delete across a mark is refused", 8, 12, [&] { QTest::keyClick(view, Qt::Key_Delete); }, 1,
         QStringLiteral("電子計算機の\t設計\r")},
        {"enter makes no paragraph", 3, 3, [&] { QTest::keyClick(view, Qt::Key_Return); }, 1,
         QStringLiteral("電子計算機の\t設計\r")},
        {"typing in an empty cell", 29, 29, [&] { QTest::keyClicks(view, "q"); }, 8, QStringLiteral("q\a")},
        {"cut takes the selection out", 2, 5, [&] { QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier); }, 1,
         QStringLiteral("電子の\t設計\r")},
        {"cut, then paste puts it back", 2, 5,
         [&] {
             // Cut 2..5 leaves the caret at 2, so the paste puts the same three characters back
             // where they came from.
             QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         },
         1, QStringLiteral("電子計算機の\t設計\r")},
        {"copy, then paste after the selection", 2, 5,
         [&] {
             QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
             // End moves the caret to 9, just before the mark, so the copied 計算機 is appended to
             // the line.
             QTest::keyClick(view, Qt::Key_End);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         },
         1, QStringLiteral("電子計算機の\t設計計算機\r")},
        {"cut across a mark only copies", 8, 12, [&] { QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier); }, 1,
         QStringLiteral("電子計算機の\t設計\r")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening the file gives every case the untouched sample, because each case edits it.
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
        doc.range(c.start, c.end).select();
        c.keys();
        EXPECT_EQ(paragraph(c.paragraph), c.text);
        // Every case keeps 10 paragraphs and an unchanged last one, so no key made, split or
        // joined a paragraph.
        EXPECT_EQ(doc.range().paragraphs().count(), 10);
        EXPECT_EQ(paragraph(10), QStringLiteral("終わり\r"));
    }
}

TEST_F(View, CopiedTextReachesOtherProgramsAsTabsAndLines)
{
    view->setFocus();
    // Ctrl+A selects the whole document before the copy.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The picture leaves no character; A2's two paragraphs and the empty B2 keep the row's shape.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("電子計算機の\t設計\n図と12頁\nA1\tB1\nA2\nx\t\n終わり\n"));
}

TEST_F(View, CopyAndPasteWithinTheDocumentKeepALineBreak)
{
    view->setFocus();
    // The inserted \v shifts the text, so 1..4 becomes 子, the line break and 計.
    ASSERT_EQ(doc.typeText(2, 2, QStringLiteral("\v")), PasteStatus::Ok);
    doc.range(1, 4).select();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // Other programs see the line break as \n.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("子\n計"));
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    // A paste inside the document brings back \v rather than a new paragraph, so paragraph 1 keeps
    // its single mark.
    EXPECT_EQ(paragraph(1), QStringLiteral("電子\v計算機の\t設計子\v計\r"));
}

// A paste the document refuses (it would make or join paragraphs, or take in or replace a picture)
// changes nothing and is announced with its reason, so that the window can tell the user; the text of
// one paragraph goes in.
TEST_F(View, ARefusedPasteChangesNothingAndIsAnnounced)
{
    // heard gathers every pasteRefused signal, so each case can check there was exactly one
    // announcement with the expected reason.
    std::vector<PasteRefusal> heard;
    QObject::connect(view, &DocumentView::pasteRefused, [&heard](PasteRefusal why) { heard.push_back(why); });
    const struct {
        const char *name;
        int copyStart, copyEnd;  // copied in the view with ctrl+c, when not empty
        QString otherProgram;    // else this text on the clipboard
        int start, end;          // the selection the paste replaces
        std::optional<PasteRefusal> why;
    } cases[] = {
        {"a copy across a paragraph mark", 6, 12, {}, 2, 2, PasteRefusal::TextSpansParagraphs},
        {"a copy of two table cells", 17, 21, {}, 2, 2, PasteRefusal::TextSpansParagraphs},
        {"lines of another program", 0, 0, QStringLiteral("一行目\n二行目"), 2, 2, PasteRefusal::TextSpansParagraphs},
        {"over a selection across a mark", 0, 0, QStringLiteral("x"), 8, 12, PasteRefusal::SelectionSpansParagraphs},
        {"a copy holding the picture", 10, 12, {}, 2, 2, PasteRefusal::TextHoldsObject},
        {"over the picture", 0, 0, QStringLiteral("x"), 10, 12, PasteRefusal::SelectionHoldsObject},
        {"a control character", 0, 0, QStringLiteral("a\x02"), 2, 2, PasteRefusal::BadText},
        {"the text of one paragraph goes in", 2, 5, {}, 9, 9, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
        view->setFocus();
        // A case with a non-empty copy range copies from the view. Cases with 0, 0 put
        // otherProgram's text on the clipboard instead.
        if (c.copyEnd > c.copyStart) {
            doc.range(c.copyStart, c.copyEnd).select();
            QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        } else {
            QGuiApplication::clipboard()->setText(c.otherProgram);
        }
        // The whole text is kept so a refused paste can be shown to change nothing at all.
        const QString before = doc.range().text();
        heard.clear();
        doc.range(c.start, c.end).select();
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        if (c.why) {
            EXPECT_EQ(heard, std::vector<PasteRefusal>{*c.why});
            EXPECT_EQ(doc.range().text(), before);
            EXPECT_FALSE(doc.isModified());
        } else {
            EXPECT_TRUE(heard.empty());
            // The accepted case copies 2..5 and pastes at 9, the end of the first paragraph's
            // text.
            EXPECT_EQ(paragraph(1), QStringLiteral("電子計算機の\t設計計算機\r"));
        }
    }
}

// A cut removes what it copies, or does neither: one the document cannot remove (it would join
// paragraphs or take a picture) leaves the clipboard and the text as they were and is announced, so
// that the window can say why.
TEST_F(View, ACutThatCannotRemoveItsTextCopiesNothingAndIsAnnounced)
{
    std::vector<CutRefusal> heard;
    QObject::connect(view, &DocumentView::cutRefused, [&heard](CutRefusal why) { heard.push_back(why); });
    const QString earlier = QStringLiteral("前からの内容");
    const struct {
        const char *name;
        int start, end;
        std::optional<CutRefusal> why;
    } cases[] = {
        {"across a paragraph mark", 8, 12, CutRefusal::SpansParagraphs},
        {"over two table cells", 17, 21, CutRefusal::SpansParagraphs},
        {"over the picture", 10, 12, CutRefusal::HoldsObject},
        {"inside one paragraph", 2, 5, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
        view->setFocus();
        // Text already on the clipboard shows whether a refused cut copied anything.
        QGuiApplication::clipboard()->setText(earlier);
        const QString before = doc.range().text();
        heard.clear();
        doc.range(c.start, c.end).select();
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        if (c.why) {
            EXPECT_EQ(heard, std::vector<CutRefusal>{*c.why});
            EXPECT_EQ(QGuiApplication::clipboard()->text(), earlier);
            EXPECT_EQ(doc.range().text(), before);
            EXPECT_FALSE(doc.isModified());
            // A refused cut also leaves the selection where it was.
            EXPECT_EQ(doc.selection().start(), c.start);
            EXPECT_EQ(doc.selection().end(), c.end);
        } else {
            EXPECT_TRUE(heard.empty());
            // The accepted cut of 2..5 copies 計算機 and collapses the selection to 2.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("計算機"));
            EXPECT_EQ(paragraph(1), QStringLiteral("電子の\t設計\r"));
            EXPECT_EQ(doc.selection().start(), 2);
            EXPECT_EQ(doc.selection().end(), 2);
        }
    }
}

// Delete, Backspace and typing the document refuses (they would join paragraphs or take a picture)
// changed nothing with only a beep, and Backspace at a paragraph's start or Delete at its end changed
// nothing without a sound; they are announced with their reason, so that the window can say why, and
// still change nothing.
TEST_F(View, ARefusedDeletionOrTypingChangesNothingAndIsAnnounced)
{
    std::vector<DeleteRefusal> deletes;
    std::vector<TypingRefusal> typings;
    QObject::connect(view, &DocumentView::deleteRefused, [&deletes](DeleteRefusal why) { deletes.push_back(why); });
    QObject::connect(view, &DocumentView::typingRefused, [&typings](TypingRefusal why) { typings.push_back(why); });
    // Sends a QInputMethodEvent carrying only a commit string, as an input method does when it
    // finishes a word, so typing refusals are checked on that path too.
    const auto commit = [this](const QString &text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(view, &event);
    };
    const struct {
        const char *name;
        int start, end;
        std::function<void()> keys;
        std::vector<DeleteRefusal> deleteHeard;
        std::vector<TypingRefusal> typingHeard;
    } cases[] = {
        {"delete across a paragraph mark", 8, 12, [&] { QTest::keyClick(view, Qt::Key_Delete); },
         {DeleteRefusal::SpansParagraphs}, {}},
        {"backspace over two table cells", 17, 21, [&] { QTest::keyClick(view, Qt::Key_Backspace); },
         {DeleteRefusal::SpansParagraphs}, {}},
        {"delete over the picture", 10, 12, [&] { QTest::keyClick(view, Qt::Key_Delete); },
         {DeleteRefusal::HoldsObject}, {}},
        {"backspace right after the picture", 12, 12, [&] { QTest::keyClick(view, Qt::Key_Backspace); },
         {DeleteRefusal::HoldsObject}, {}},
        {"backspace at a paragraph's start", 10, 10, [&] { QTest::keyClick(view, Qt::Key_Backspace); },
         {DeleteRefusal::JoinsParagraphs}, {}},
        {"delete before a cell mark", 19, 19, [&] { QTest::keyClick(view, Qt::Key_Delete); },
         {DeleteRefusal::JoinsParagraphs}, {}},
        {"typing over a selection across a paragraph mark", 8, 12, [&] { QTest::keyClicks(view, "x"); }, {},
         {TypingRefusal::SelectionSpansParagraphs}},
        {"typing over the picture", 10, 12, [&] { QTest::keyClicks(view, "x"); }, {},
         {TypingRefusal::SelectionHoldsObject}},
        {"an input method's text over two table cells", 17, 21, [&] { commit(QStringLiteral("計算")); }, {},
         {TypingRefusal::SelectionSpansParagraphs}},
        {"delete inside one paragraph", 2, 5, [&] { QTest::keyClick(view, Qt::Key_Delete); }, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
        view->setFocus();
        const QString before = doc.range().text();
        deletes.clear();
        typings.clear();
        doc.range(c.start, c.end).select();
        // Each case runs its keys on a freshly opened sample with the case's selection.
        c.keys();
        EXPECT_EQ(deletes, c.deleteHeard);
        EXPECT_EQ(typings, c.typingHeard);
        // The only accepted case is Delete over 2..5, which takes out 計算機.
        if (c.deleteHeard.empty() && c.typingHeard.empty()) {
            EXPECT_EQ(paragraph(1), QStringLiteral("電子の\t設計\r"));
            continue;
        }
        EXPECT_EQ(doc.range().text(), before);
        EXPECT_FALSE(doc.isModified());
        EXPECT_EQ(doc.selection().start(), c.start);
        EXPECT_EQ(doc.selection().end(), c.end);
    }
}

TEST_F(View, TypedTextKeepsLaterPositionsRight)
{
    view->setFocus();
    // Typing abc at 2 moves the caret to 5 and every later position up by 3.
    doc.range(2, 2).select();
    QTest::keyClicks(view, "abc");
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.selection().start(), 5);
    // The last paragraph started at 31 before the edit and starts at 34 after it.
    EXPECT_EQ(doc.range().paragraphs().item(10).start(), 34);
    // The view laid the changed paragraph out again: clicks still find positions after the edit.
    const QPoint p = pointOf(36);
    doc.range(0, 0).select();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(doc.selection().start(), 36);
}

TEST_F(View, ChangesThroughTheDocumentAreShown)
{
    // The grab before the changes is the baseline the repainted view must differ from.
    const QImage before = view->viewport()->grab().toImage();
    doc.range().font().setColorIndex(6);
    doc.range(0, 5).font().setUnderline(3);
    doc.range(31, 34).font().setUnderline(11);
    // Changes made through the document repaint only once events are processed.
    QApplication::processEvents();
    const QImage after = view->viewport()->grab().toImage();
    EXPECT_NE(before, after);
    int red = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QColor c = after.pixelColor(x, y);
            // Counts strongly red pixels: colour index 6 over the whole range must show up as at
            // least 21 of them.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
        }
    EXPECT_GT(red, 20);
}

TEST_F(View, SelectionShowsWithoutFocus)
{
    other->setFocus();
    QApplication::processEvents();
    doc.range(0, 9).select();
    const QImage image = view->viewport()->grab().toImage();
    // The Active group's highlight is expected even though the view has no focus, so the selection
    // is painted in the same colour either way.
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight) ++lit;
    // The nine selected characters should fill more than 100 pixels with exactly that colour.
    EXPECT_GT(lit, 100);
}

TEST_F(View, UnderlineKindsAreDrawnApart)
{
    // The same characters under each kind: every kind paints something of its own.
    std::vector<QImage> images;
    // By underlineStyle these are none, the default single line, code 3 (a single line plus the
    // second line drawParagraph paints), dashes and a wave.
    for (int code : {0, 1, 3, 7, 11}) {
        doc.range(0, 9).font().setUnderline(code);
        QApplication::processEvents();
        images.push_back(view->viewport()->grab().toImage());
    }
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b) EXPECT_NE(images[a], images[b]) << a << " " << b;
}

TEST_F(View, InputMethodTextIsInsertedOnceWhenCommitted)
{
    view->setFocus();
    doc.range(2, 2).select();
    // Preedit text only: the document must stay unmodified while composing.
    QInputMethodEvent composing(QStringLiteral("けいさん"), {});
    QApplication::sendEvent(view, &composing);
    EXPECT_EQ(paragraph(1), QStringLiteral("電子計算機の\t設計\r"));  // nothing in the document yet
    EXPECT_FALSE(doc.isModified());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("計算"));
    // Only the commit string goes in, not the preedit けいさん, and the caret ends after it at 4.
    QApplication::sendEvent(view, &commit);
    EXPECT_EQ(paragraph(1), QStringLiteral("電子計算計算機の\t設計\r"));
    EXPECT_EQ(doc.selection().start(), 4);
}

TEST_F(View, ASelectionSetByTheProgramIsScrolledIntoView)
{
    // The small window leaves the end of the document below the viewport, so selecting 32..34 has
    // to scroll.
    window.resize(300, 90);
    QApplication::processEvents();
    doc.range(32, 34).select();
    QApplication::processEvents();
    // The caret stands at the selection's end, 34, and must now lie inside the viewport.
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view->viewport()->rect().contains(view->caretRect().center()));
    // Clicks still land right on paragraphs first laid out after the scroll.
    const QPoint p = view->caretRect().center();
    // Clicking that point after resetting the selection checks hit testing on paragraphs laid out
    // only after the scroll.
    doc.range(0, 0).select();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(doc.selection().start(), 34);
}

// A run freezes the view and selects every hit: the view follows none of them, and shows the
// selection standing when it paints again.
TEST_F(View, AFrozenViewShowsTheSelectionWhenItPaintsAgain)
{
    window.resize(300, 90);
    QApplication::processEvents();
    // With updates disabled, a selection by the program does not scroll the view; the scroll
    // happens once updates are enabled again.
    view->setUpdatesEnabled(false);
    doc.range(32, 34).select();
    QApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    view->setUpdatesEnabled(true);
    QApplication::processEvents();
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view->viewport()->rect().contains(view->caretRect().center()));
}

TEST_F(View, TheCaretStepsOverSurrogatePairs)
{
    view->setFocus();
    // This code point lies outside the Basic Multilingual Plane, so it takes two UTF-16 units and
    // Right moves from 0 to 2.
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");
    ASSERT_EQ(doc.typeText(0, 0, yoshi), PasteStatus::Ok);
    doc.range(0, 0).select();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(doc.selection().start(), 2);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(doc.selection().start(), 0);
    doc.range(2, 2).select();
    // Backspace at 2 removes both units, giving back the paragraph's original text.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(paragraph(1), QStringLiteral("電子計算機の\t設計\r"));
}

namespace {

// A short paragraph, a long one of sentences and a short one after it.
class LongParagraphView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString sentences;
        // Appends numbered sentences until at least 9000 characters. That is well over the
        // layout's one-and-a-half-block limit, so blockCuts splits the paragraph into several
        // blocks.
        for (int n = 0; sentences.size() < 9000; ++n)
            sentences += QStringLiteral("第%1文は用語の確認のための文です。").arg(n);
        longText = sentences;
        const QString path = dir.filePath("long.docx");
        // The body holds three paragraphs: 前の段落, the long text and 後の段落.
        test::writeDocx(path, "<w:p><w:r><w:t>前の段落</w:t></w:r></w:p><w:p><w:r><w:t>" + longText +
                                  "</w:t></w:r></w:p><w:p><w:r><w:t>後の段落</w:t></w:r></w:p>");
        ASSERT_EQ(doc.open(path), OpenStatus::Ok);
        view = new DocumentView(&doc, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(500, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Selected by the program (which scrolls it into view), then clicked where its caret stands.
    int clickedAt(int pos)
    {
        doc.range(pos, pos).select();
        QApplication::processEvents();
        const QPoint p = view->caretRect().center();
        // The program's selection must have scrolled the caret into the viewport, or the click
        // below would miss it.
        EXPECT_TRUE(view->viewport()->rect().contains(p)) << pos;
        // Reset before the click, so the returned start comes from the hit test alone.
        doc.range(0, 0).select();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        return doc.selection().start();
    }

    QTemporaryDir dir;
    QString longText;
    Document doc;
    QWidget window;
    DocumentView *view = nullptr;
};

}  // namespace

TEST_F(LongParagraphView, ClicksLandOnTheirPositionsAllThroughTheParagraph)
{
    // 前の段落 is four characters plus its mark, so the long paragraph starts at 5.
    const int first = 5;  // the long paragraph's start
    // end is the long paragraph's mark; end + 1 and end + 3 fall in the paragraph after it.
    const int end = first + static_cast<int>(longText.size());
    std::vector<int> positions{first, first + 1, end - 1, end, end + 1, end + 3};
    for (int at : {2000, 4000, 6000, 8000})
        for (int d = -10; d <= 240; d += 10) positions.push_back(first + at + d);
    for (int pos : positions) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(clickedAt(pos), pos);
    }
}

TEST_F(LongParagraphView, MarksAndTypingDeepInTheParagraphAreShownInPlace)
{
    // 7001 characters into the long paragraph, in one of its later blocks.
    const int pos = 5 + 7001;
    doc.range(pos, pos + 40).font().setColorIndex(6);
    // Putting the caret after the coloured range scrolls that range into view before the grab.
    doc.range(pos + 40, pos + 40).select();
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
        }
    EXPECT_GT(red, 20);

    // Typed text changes the paragraph's length: later positions still take their clicks.
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("abc"));
    // The typed text sits right after the coloured range, at pos + 40.
    EXPECT_EQ(doc.range(pos + 40, pos + 43).text(), QStringLiteral("abc"));
    // Just after the typed text, further on in the long paragraph, and inside the following
    // paragraph, whose start moved by 3.
    for (int later : {pos + 43, pos + 1200, 5 + static_cast<int>(longText.size()) + 3}) {
        SCOPED_TRACE(later);
        EXPECT_EQ(clickedAt(later), later);
    }
}
