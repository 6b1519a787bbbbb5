// The view and a document opened in steps: the view lays out what the opening read, in steps, before
// the document takes it; a stop at any of them leaves the view on the document it showed. What the view
// keeps for every paragraph is counted with the document it shows, once.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/opening.h"
#include "platform/wordlayer/runbound.h"
#include "platform/wordlayer/view/documentview.h"
#include "testsupport/heavy_docx.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace wordlayer;
using namespace Qt::StringLiterals;

namespace {

struct Pane {
    Document doc;
    DocumentView view{&doc};

    explicit Pane(const QString &path)
    {
        EXPECT_EQ(doc.open(path), OpenStatus::Ok);
        view.resize(700, 500);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QImage picture() { return view.grab().toImage(); }
};

TEST(ViewOpening, AStopAtAnyStepOfTheLayoutKeepsTheViewAndADocumentTakenShowsAsOpened)
{
    QTemporaryDir dir;
    const QString manual = dir.filePath(u"manual.docx"_s);
    ASSERT_TRUE(testsupport::writeManualDocx(manual, 1));

    Pane pane(test::samplePath());
    pane.doc.range(12, 15).select();
    QApplication::processEvents();
    const QImage before = pane.picture();
    const QString text = pane.doc.range().text();
    const int64_t held = RunBound(pane.doc).heldBefore();

    // The steps of the layout of the manual (5,150 paragraphs).
    int steps = 0;
    {
        Document other;
        DocumentView counting(&other);
        counting.resize(700, 500);
        DocumentOpening opening(other);
        ASSERT_EQ(opening.convert(manual), OpenStatus::Ok);
        ASSERT_EQ(opening.read(), OpenStatus::Ok);
        ASSERT_TRUE(counting.showOpened(opening, [&] {
            ++steps;
            return true;
        }));
    }
    ASSERT_GE(steps, 10);

    for (const int stopAt : {1, steps / 2, steps}) {
        SCOPED_TRACE(stopAt);
        DocumentOpening opening(pane.doc);
        ASSERT_EQ(opening.convert(manual), OpenStatus::Ok);
        ASSERT_EQ(opening.read(), OpenStatus::Ok);
        int calls = 0;
        EXPECT_FALSE(pane.view.showOpened(opening, [&] { return ++calls < stopAt; }));
        EXPECT_EQ(calls, stopAt);
        EXPECT_EQ(pane.doc.range().text(), text);
        EXPECT_EQ(pane.doc.selection().start(), 12);
        pane.view.update();
        QApplication::processEvents();
        EXPECT_EQ(pane.picture(), before);
        EXPECT_EQ(RunBound(pane.doc).heldBefore(), held);
    }

    DocumentOpening opening(pane.doc);
    ASSERT_EQ(opening.convert(manual), OpenStatus::Ok);
    ASSERT_EQ(opening.read(), OpenStatus::Ok);
    EXPECT_TRUE(pane.view.showOpened(opening, [] { return true; }));
    QApplication::processEvents();
    Pane opened(manual);
    QApplication::processEvents();
    EXPECT_EQ(pane.doc.range().text(), opened.doc.range().text());
    EXPECT_EQ(pane.view.verticalScrollBar()->maximum(), opened.view.verticalScrollBar()->maximum());
    EXPECT_EQ(pane.picture(), opened.picture());
    EXPECT_EQ(RunBound(pane.doc).heldBefore(), RunBound(opened.doc).heldBefore());
    // Its positions are the new document's: a click lands where its caret is drawn.
    const int pos = opened.doc.paragraphStart(3) + 5;
    pane.doc.range(pos, pos).select();
    QApplication::processEvents();
    const QPoint caret = pane.view.caretRect().center();
    pane.doc.range(0, 0).select();
    QTest::mouseClick(pane.view.viewport(), Qt::LeftButton, {}, caret);
    EXPECT_EQ(pane.doc.selection().start(), pos);
}

}  // namespace
