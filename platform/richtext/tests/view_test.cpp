// The box on screen: shared selection, the clipboard as RTF and text, typing and undo.
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/tests/heapbytes.h"
#include "platform/richtext/view/clipboard.h"
#include "platform/richtext/view/linewrap.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace richtext;

namespace {

void typeKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(View, TheUsersSelectionIsTheBoxsSelectionInBoxPositions)
{
    RichTextBox box;
    box.setText(u"ab\r\ncd"_qs);
    RichTextBoxView view(box);
    QTextCursor c = view.textCursor();
    c.setPosition(1);
    c.setPosition(4, QTextCursor::KeepAnchor);  // document positions: b, the line end, c
    view.setTextCursor(c);
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 4);
    EXPECT_EQ(box.SelText(), u"b\r\nc"_qs);
}

TEST(View, TheBoxsSelectionIsShownWhenControlReturnsToTheEventLoop)
{
    RichTextBox box;
    box.setText(u"0123456789"_qs);
    RichTextBoxView view(box);
    for (int i = 0; i < 100; ++i) box.select(i % 8, 2);
    box.select(3, 4);
    QApplication::processEvents();
    EXPECT_EQ(view.textCursor().selectionStart(), 3);
    EXPECT_EQ(view.textCursor().selectionEnd(), 7);
}

TEST(View, CopyPutsRtfAndTextOnTheClipboardAndPasteTakesTheRtf)
{
    RichTextBox source;
    source.setText(u"訳語 word\r\nnext"_qs);
    source.select(0, 2);
    source.setSelColor(QColor(255, 0, 255));
    source.setSelBold(true);
    source.select(0, 9);
    copySelectionToClipboard(source);

    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->data(u"text/rtf"_qs).startsWith("{\\rtf1"));
    EXPECT_EQ(data->text(), u"訳語 word\n"_qs);

    RichTextBox target;
    target.setText(u"<>"_qs);
    RichTextBoxView view(target);
    QTextCursor c = view.textCursor();
    c.setPosition(1);
    view.setTextCursor(c);
    view.paste();
    EXPECT_EQ(target.Text(), u"<訳語 word\r\n>"_qs);
    target.select(1, 2);
    EXPECT_EQ(target.SelBold(), true);
    EXPECT_EQ(target.SelColor(), QColor(255, 0, 255));
    EXPECT_EQ(target.SelStart(), 1);
}

TEST(View, PlainTextFromTheClipboardIsInsertedWithItsLineEnds)
{
    auto *data = new QMimeData;
    data->setText(u"one\ntwo"_qs);
    QApplication::clipboard()->setMimeData(data);
    RichTextBox box;
    RichTextBoxView view(box);
    view.paste();
    EXPECT_EQ(box.Text(), u"one\r\ntwo"_qs);
    EXPECT_EQ(box.TextLength(), 8);
}

TEST(View, CopyFromTheViewCarriesTheSelectedFormats)
{
    RichTextBox box;
    box.setText(u"abc"_qs);
    box.select(1, 1);
    box.setSelItalic(true);
    RichTextBoxView view(box);
    view.selectAll();
    view.copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    RichTextBox check;
    check.setTextRTF(data->data(u"text/rtf"_qs));
    EXPECT_EQ(check.Text(), u"abc"_qs);
    check.select(1, 1);
    EXPECT_EQ(check.SelItalic(), true);
}

TEST(View, EnterAndShiftEnterBothEndTheLine)
{
    RichTextBox box;
    box.setText(u"ab"_qs);
    RichTextBoxView view(box);
    QTextCursor c = view.textCursor();
    c.setPosition(1);
    view.setTextCursor(c);
    typeKey(&view, Qt::Key_Return, Qt::ShiftModifier, u"\r"_qs);
    typeKey(&view, Qt::Key_Return, Qt::NoModifier, u"\r"_qs);
    EXPECT_EQ(box.Text(), u"a\r\n\r\nb"_qs);
    EXPECT_EQ(box.SelStart(), 5);
}

TEST(View, TypingCanBeUndoneUntilTheProgramChangesTheText)
{
    RichTextBox box;
    box.setText(u"ab"_qs);
    RichTextBoxView view(box);
    typeKey(&view, Qt::Key_X, Qt::NoModifier, u"x"_qs);
    EXPECT_EQ(box.Text(), u"xab"_qs);
    view.undo();
    EXPECT_EQ(box.Text(), u"ab"_qs);
    typeKey(&view, Qt::Key_Y, Qt::NoModifier, u"y"_qs);
    box.select(0, 1);
    box.setSelBold(true);  // a program edit
    EXPECT_FALSE(box.document()->isUndoAvailable());
    view.undo();
    EXPECT_EQ(box.Text(), u"yab"_qs);
}

TEST(View, TextTypedIntoTextDrawnSmallerThanItIsTakesItsOwnSize)
{
    RichTextBox box;
    box.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs400\\b ab}");  // 200 points, drawn smaller
    RichTextBoxView view(box);
    QTextCursor c = view.textCursor();
    c.setPosition(1);
    view.setTextCursor(c);
    typeKey(&view, Qt::Key_X, Qt::NoModifier, u"x"_qs);
    ASSERT_EQ(box.Text(), u"axb"_qs);
    box.select(1, 1);
    EXPECT_EQ(box.SelFontSize(), 200.0);
    EXPECT_EQ(box.SelFontName(), u"Arial"_qs);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_LT(box.document()->begin().begin().fragment().charFormat().fontPointSize(), 200.0);
    EXPECT_TRUE(box.TextRTF().contains("\\fs400\\b axb")) << box.TextRTF().toStdString();
}

TEST(View, TheDocumentIsDrawn)
{
    // The box keeps a layout that draws nothing while no view shows it; the view must get Qt's.
    RichTextBox box;
    box.setText(u"用語の確認 TERM CHECK"_qs);
    RichTextBoxView view(box);
    view.resize(400, 120);
    view.show();
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 50);
}

TEST(View, TheBoxWorksOnAfterItsViewIsGone)
{
    RichTextBox box;
    box.setText(u"ab\r\ncd"_qs);
    {
        RichTextBoxView view(box);
        view.show();
        QApplication::processEvents();
        typeKey(&view, Qt::Key_Z, Qt::NoModifier, u"z"_qs);
    }
    EXPECT_EQ(box.Text(), u"zab\r\ncd"_qs);
    box.select(5, 2);
    box.setSelText(u"X"_qs);
    EXPECT_EQ(box.Text(), u"zab\r\nX"_qs);
    EXPECT_EQ(box.TextLength(), 6);
    EXPECT_FALSE(box.document()->isUndoRedoEnabled());
}

// A long stretch is one of kLongStretch characters between two break opportunities of the line-break
// rules; a space and two ideographs or kana side by side are found without the rules.
TEST(LineWrap, ALongStretchIsOneWithoutABreakOpportunity)
{
    const int n = kLongStretch;
    struct Case {
        const char *name;
        QString text;
        bool longStretch;
    };
    const Case cases[] = {
        {"letters", QString(n, u'a'), true},
        {"letters, one short", QString(n - 1, u'a'), false},
        {"words", u"pump motor "_qs.repeated(n), false},
        {"kanji and kana", u"電子計算機の記憶装置はデータを保持する。"_qs.repeated(n / 10), false},
        {"letters with hyphens, which break", u"ab-"_qs.repeated(n), false},
        {"kanji held together by no-break spaces", u"漢\u00A0"_qs.repeated(n), true},
        {"letters after three slices with hyphens", u"ab-"_qs.repeated(8 * n) + QString(n, u'a'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasLongStretch(c.text), c.longStretch);
    }
}

// Qt's wrap at word boundaries searches the rest of a stretch without a break opportunity for every
// screen line it makes: a 1 MB line without spaces took a minute to show. A document with a stretch of
// kLongStretch characters is wrapped anywhere; everything else at word boundaries.
TEST(View, ALongStretchWithoutBreaksWrapsTheDocumentAnywhere)
{
    const QString words = u"pump motor "_qs.repeated(200);
    struct Case {
        const char *name;
        QString text;
        QTextOption::WrapMode wrap;
    };
    const Case cases[] = {
        {"English words", words, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"Japanese in one line", u"電子計算機の記憶装置。"_qs.repeated(200), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a stretch one character short", words + QString(kLongStretch - 1, u'a'),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a stretch of kLongStretch", words + QString(kLongStretch, u'a'), QTextOption::WrapAnywhere},
        {"the stretch in a later line", u"pump\r\n"_qs + QString(kLongStretch, u'a'), QTextOption::WrapAnywhere},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox shown;
        shown.setText(c.text);
        RichTextBoxView madeOverIt(shown);
        EXPECT_EQ(madeOverIt.wordWrapMode(), c.wrap);
        RichTextBox loaded;
        RichTextBoxView before(loaded);
        loaded.setTextRTF(shown.TextRTF());
        EXPECT_EQ(before.wordWrapMode(), c.wrap);
    }
}

// The wrap follows the edits: joining two stretches into a long one or pasting one wraps anywhere, an
// edit elsewhere leaves it so, and a document loaded without one wraps at word boundaries again.
TEST(View, TheWrapFollowsEditsThatMakeOrEndALongStretch)
{
    RichTextBox box;
    RichTextBoxView view(box);
    const QString half(kLongStretch / 2, u'a');
    box.setText(u"pump "_qs + half + u" "_qs + half + u" motor"_qs);
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    box.select(5 + static_cast<int>(half.size()), 1);
    box.setSelText(u"b"_qs);
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAnywhere);
    box.select(0, 4);
    box.setSelBold(true);
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAnywhere);
    box.setText(u"pump motor"_qs);
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QApplication::clipboard()->setText(QString(kLongStretch, u'x'));
    view.paste();
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAnywhere);
}

// The wrap follows the user's edits both ways: deleting the long stretch, or making it one character
// short or cutting it in two with a space, wraps at word boundaries again, and undoing that wraps anywhere.
TEST(View, TheWrapReturnsToWordsWhenTheUserEndsTheLongStretch)
{
    struct Case {
        const char *name;
        QString text;
        std::function<void(QWidget *)> keys;  // from the end of the text
    };
    // Words before the stretch, so that the look at a change does not take in the whole document.
    const QString words = u"pump motor "_qs.repeated(200);
    const QString half(kLongStretch / 2 + 100, u'a');
    const Case cases[] = {
        {"the stretch selected and deleted", words + u"\r\n"_qs + QString(2 * kLongStretch, u'a'),
         [](QWidget *view) {
             QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
             QTest::keyClick(view, Qt::Key_Delete);
         }},
        {"one character of it rubbed out", words + QString(kLongStretch, u'a'),
         [](QWidget *view) { QTest::keyClick(view, Qt::Key_Backspace); }},
        {"a space typed in its middle", words + half + half,
         [&](QWidget *view) {
             for (qsizetype i = 0; i < half.size(); ++i) QTest::keyClick(view, Qt::Key_Left);
             QTest::keyClick(view, Qt::Key_Space, Qt::NoModifier);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(c.text);
        RichTextBoxView view(box);
        ASSERT_EQ(view.wordWrapMode(), QTextOption::WrapAnywhere);
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        c.keys(&view);
        EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAnywhere);
    }
}

namespace {

// The bytes Qt takes from the heap for each blink of the cursor of a shown view, over ticks blinks, with
// the cursor at position.
int64_t bytesABlink(const QString &text, int position, int ticks)
{
    RichTextBox box;
    box.setText(text);
    RichTextBoxView view(box);
    view.resize(600, 400);
    view.show();
    view.activateWindow();
    view.setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    box.select(position, 0);
    QApplication::processEvents();
    // The blink is a timer of the control inside the view, which has no other running timer.
    QObject *control = nullptr;
    for (QObject *child : view.children())
        if (child->inherits("QWidgetTextControl")) control = child;
    EXPECT_TRUE(control);
    if (!control) return 0;
    struct Blinks : QObject {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Timer) ++seen;
            return false;
        }
    } blinks;
    control->installEventFilter(&blinks);
    // The first blink settles what a first look makes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return blinks.seen >= 1; }, 5000));
    QApplication::processEvents();
    const richtext_test::HeapBytes heap;
    const int first = blinks.seen;
    while (blinks.seen < first + ticks) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    control->removeEventFilter(&blinks);
    return heap.taken() / ticks;
}

}  // namespace

// An idle view blinks its cursor: each blink looks up where the cursor stands and draws it. Qt laid the
// whole paragraph out anew for that (some 0.2 s a megabyte: a quarter to half of a core for a 1 MB
// line), and so for the paragraph next to the cursor's, which the cursor's line touches. With the cursor in
// a paragraph of 200,000 characters a blink costs what it costs in a short one, and in the short one just
// before the long one what it costs elsewhere.
TEST(View, ABlinkOfTheCursorInALongParagraphCostsWhatItCostsInAShortOne)
{
    const int ticks = 4;
    const int64_t shortText = bytesABlink(u"pump motor\r\nmotor"_qs, 4, ticks);
    const QString longLine = u"pump motor\r\n"_qs + QString(200'000, u'a');
    struct Case {
        const char *name;
        int position;
    };
    for (const Case &c : {Case{"in the long paragraph", 100'000}, Case{"in the short one before it", 4}}) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(bytesABlink(longLine, c.position, ticks), 2 * shortText + 16 * 1024)
            << "a text of two short lines: " << shortText << " bytes a blink";
    }
}
