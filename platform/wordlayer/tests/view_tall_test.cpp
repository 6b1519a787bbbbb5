// The document view over tall documents (32,000 short paragraphs, a table of 4,000 rows, a paragraph
// of 10,000 characters): the scroll bar, the wheel and the keys reach the last line, which stands at
// the foot of the pane whenever the bar is at its bottom; ctrl+Home and ctrl+End go to the document's
// start and end; PageUp and PageDown move the caret a page, keeping its column, and shift extends;
// Backspace at a paragraph's start and Delete at its end are refused and announced.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/view/documentview.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

using namespace wordlayer;

namespace {

QString para(const QString &text) { return test::para(test::textRun(text)); }

enum class Tall { Paragraphs, TableRows, LongParagraph };

struct TallCase {
    const char *name;
    Tall kind;
};

const TallCase kTall[] = {
    {"32,000 short paragraphs", Tall::Paragraphs},
    {"a table of 4,000 rows, then a paragraph", Tall::TableRows},
    {"a paragraph of 10,000 characters between two short ones", Tall::LongParagraph},
};

QString bodyOf(Tall kind)
{
    QString body;
    switch (kind) {
    case Tall::Paragraphs:
        for (int n = 0; n < 32000; ++n) body += para(QStringLiteral("第%1段落の文です。").arg(n));
        break;
    case Tall::TableRows: {
        QString rows;
        for (int n = 0; n < 4000; ++n)
            rows += test::row(test::cell(para(QStringLiteral("第%1行の左").arg(n))) +
                              test::cell(para(QStringLiteral("第%1行の右のセル").arg(n))));
        body = para(QStringLiteral("表の前の段落")) + test::table(rows) + para(QStringLiteral("表の後の段落"));
        break;
    }
    case Tall::LongParagraph: {
        const QString sentence = QStringLiteral("用語の確認のための文です。");
        body = para(QStringLiteral("前の段落")) + para(sentence.repeated(10000 / sentence.size() + 1).left(10000)) +
               para(QStringLiteral("後の段落"));
        break;
    }
    }
    return body;
}

class TallView : public ::testing::Test {
protected:
    void show(Tall kind)
    {
        ASSERT_TRUE(dir.isValid());
        window.reset();
        const QString path = dir.filePath(QStringLiteral("tall%1.docx").arg(static_cast<int>(kind)));
        test::writeDocx(path, bodyOf(kind));
        ASSERT_EQ(doc.open(path), OpenStatus::Ok);
        window = std::make_unique<QWidget>();
        view = new DocumentView(&doc, window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(view);
        window->resize(500, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view->setFocus();
        deletes.clear();
        QObject::connect(view, &DocumentView::deleteRefused, [this](DeleteRefusal why) { deletes.push_back(why); });
    }
    QScrollBar *bar() const { return view->verticalScrollBar(); }
    int foot() const { return view->viewport()->height(); }
    int end() const { return doc.characterCount() - 1; }  // before the last paragraph's mark
    int caret() { return doc.selection().end(); }
    int lastParagraph() const { return doc.paragraphCount() - 1; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(view, key, modifiers);
        QApplication::processEvents();  // painted as the user sees it
    }
    // Clicked where the caret of pos stands, scrolled into view first.
    void clickOn(int pos)
    {
        doc.range(pos, pos).select();
        QApplication::processEvents();
        const QPoint p = view->caretRect().center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
        ASSERT_EQ(doc.selection().start(), pos);
    }
    void wheel(int notches)
    {
        const QPointF at(view->viewport()->width() / 2.0, foot() / 2.0);
        for (int n = 0; n < std::abs(notches); ++n) {
            QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &event);
            QApplication::processEvents();
        }
    }
    // The bar's handle dragged with the mouse to below the bar's foot.
    void dragBarToTheBottom()
    {
        QStyleOptionSlider option;
        option.initFrom(bar());
        option.orientation = Qt::Vertical;
        option.minimum = bar()->minimum();
        option.maximum = bar()->maximum();
        option.sliderPosition = bar()->sliderPosition();
        option.sliderValue = bar()->value();
        option.singleStep = bar()->singleStep();
        option.pageStep = bar()->pageStep();
        const QRect handle =
            bar()->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar());
        ASSERT_FALSE(handle.isEmpty());
        QPoint at = handle.center();
        QTest::mousePress(bar(), Qt::LeftButton, {}, at);
        while (at.y() < bar()->height() + 40) {
            at.ry() += 25;
            QTest::mouseMove(bar(), at);
            QApplication::processEvents();
        }
        QTest::mouseRelease(bar(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // The last line stands at the foot of the pane and the bar at its bottom: the caret put there by the
    // program needs no scrolling and stands less than a line above the pane's foot.
    void expectTheLastLineAtTheFoot()
    {
        QApplication::processEvents();
        EXPECT_EQ(bar()->value(), bar()->maximum());
        const int value = bar()->value();
        if (caret() != end()) {
            doc.range(end(), end()).select();
            QApplication::processEvents();
        }
        EXPECT_EQ(bar()->value(), value);
        const QRect r = view->caretRect();
        EXPECT_LE(r.bottom(), foot());
        EXPECT_GT(r.bottom(), foot() - r.height());
    }

    QTemporaryDir dir;
    Document doc;
    std::unique_ptr<QWidget> window;
    DocumentView *view = nullptr;
    std::vector<DeleteRefusal> deletes;
};

}  // namespace

TEST_F(TallView, CtrlEndGoesToTheLastLineAtTheFootAndCtrlHomeToTheStart)
{
    for (const TallCase &c : kTall) {
        SCOPED_TRACE(c.name);
        show(c.kind);
        clickOn(3);
        press(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(doc.selection().start(), end());
        EXPECT_EQ(caret(), end());
        expectTheLastLineAtTheFoot();

        press(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), 0);
        EXPECT_EQ(doc.selection().end(), end());
        EXPECT_EQ(bar()->value(), 0);
        press(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(doc.selection().start(), 0);
        EXPECT_EQ(caret(), 0);
        press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), 0);
        EXPECT_EQ(doc.selection().end(), end());
        expectTheLastLineAtTheFoot();
    }
}

TEST_F(TallView, TheBarAndTheWheelReachTheLastLine)
{
    for (const TallCase &c : kTall) {
        SCOPED_TRACE(c.name);
        show(c.kind);
        dragBarToTheBottom();
        expectTheLastLineAtTheFoot();

        // From some pages above the end, the wheel turned down until the bar stands still.
        show(c.kind);
        bar()->setValue(bar()->maximum() - 3000);
        QApplication::processEvents();
        for (int turns = 0; turns < 200; ++turns) {
            const int before = bar()->value();
            wheel(-1);
            if (bar()->value() == before) break;
        }
        expectTheLastLineAtTheFoot();
        // Up again and back down past the end.
        wheel(3);
        EXPECT_LT(bar()->value(), bar()->maximum());
        wheel(-6);
        expectTheLastLineAtTheFoot();
    }
}

TEST_F(TallView, PageDownPastTheEndShowsTheLastLineAtTheFoot)
{
    for (const TallCase &c : kTall) {
        SCOPED_TRACE(c.name);
        show(c.kind);
        press(Qt::Key_End, Qt::ControlModifier);
        for (int n = 0; n < 3; ++n) press(Qt::Key_PageUp);
        EXPECT_LT(bar()->value(), bar()->maximum());
        EXPECT_NE(doc.paragraphAt(caret()), lastParagraph());
        for (int n = 0; n < 5; ++n) press(Qt::Key_PageDown);
        EXPECT_EQ(doc.paragraphAt(caret()), lastParagraph());
        expectTheLastLineAtTheFoot();
    }
    // Paged down from the top through the whole long paragraph.
    show(Tall::LongParagraph);
    clickOn(1);
    int pages = 0;
    for (int before = -1; caret() != before && pages < 100; ++pages) {
        before = caret();
        press(Qt::Key_PageDown);
    }
    EXPECT_GT(pages, 10);
    press(Qt::Key_PageDown);
    EXPECT_EQ(doc.paragraphAt(caret()), lastParagraph());
    expectTheLastLineAtTheFoot();
}

TEST_F(TallView, PageDownAndPageUpMoveTheCaretAPageKeepingItsColumnAndShiftExtends)
{
    for (const TallCase &c : kTall) {
        SCOPED_TRACE(c.name);
        show(c.kind);
        // In the right cell of the table's third row; in the text elsewhere.
        const int start = c.kind == Tall::TableRows ? doc.paragraphStart(8) + 4 : doc.paragraphStart(1) + 4;
        clickOn(start);
        const QRect before = view->caretRect();
        const int scrolled = bar()->value();
        press(Qt::Key_PageDown);
        const int paged = caret();
        const QRect after = view->caretRect();
        EXPECT_GT(paged, start);
        EXPECT_EQ(doc.selection().start(), paged);
        // A page further down, in the same place of the pane and the same column.
        EXPECT_GT(bar()->value() - scrolled, foot() / 2);
        EXPECT_LT(std::abs(after.top() - before.top()), before.height());
        EXPECT_LT(std::abs(after.left() - before.left()), before.height());
        if (c.kind == Tall::TableRows) {
            EXPECT_EQ(doc.paragraphView(doc.paragraphAt(paged)).column, 1);
        }

        // The next Down goes on from there, a line lower.
        press(Qt::Key_Down);
        EXPECT_GT(caret(), paged);
        EXPECT_GT(view->caretRect().top(), after.top());
        EXPECT_LT(view->caretRect().top(), after.top() + 2 * after.height());

        // PageUp comes back up a page, to the same column.
        press(Qt::Key_PageUp);
        EXPECT_LT(caret(), paged);
        EXPECT_LT(std::abs(view->caretRect().left() - before.left()), before.height());
        EXPECT_LE(bar()->value(), scrolled + before.height());

        // Shift stretches the selection from the anchor to where PageDown goes, and on.
        clickOn(start);
        press(Qt::Key_PageDown, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), start);
        EXPECT_EQ(doc.selection().end(), paged);
        press(Qt::Key_PageDown, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), start);
        EXPECT_GT(doc.selection().end(), paged);
        press(Qt::Key_PageUp, Qt::ShiftModifier);
        press(Qt::Key_PageUp, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), start);
        EXPECT_EQ(doc.selection().end(), start);
    }
}

TEST_F(TallView, BackspaceAtAParagraphsStartAndDeleteAtItsEndAreRefusedAndAnnounced)
{
    for (const TallCase &c : kTall) {
        SCOPED_TRACE(c.name);
        show(c.kind);
        const QString text = doc.range().text();
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Home);
        const int lastStart = doc.paragraphStart(lastParagraph());
        ASSERT_EQ(caret(), lastStart);
        press(Qt::Key_Backspace);
        EXPECT_EQ(deletes, std::vector<DeleteRefusal>{DeleteRefusal::JoinsParagraphs});
        EXPECT_EQ(caret(), lastStart);
        // The end of the paragraph above, or of the table's last cell.
        press(Qt::Key_Up);
        press(Qt::Key_End);
        const int above = doc.paragraphAt(caret());
        ASSERT_NE(above, lastParagraph());
        ASSERT_EQ(caret(), doc.paragraphStart(above) + doc.paragraphLength(above) - 1);
        press(Qt::Key_Delete);
        EXPECT_EQ(deletes,
                  (std::vector<DeleteRefusal>{DeleteRefusal::JoinsParagraphs, DeleteRefusal::JoinsParagraphs}));
        // Nothing before the document's start and nothing after its end: no reason to give.
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Delete);
        EXPECT_EQ(deletes.size(), 2u);
        EXPECT_EQ(doc.range().text(), text);
        EXPECT_FALSE(doc.isModified());
    }
}
