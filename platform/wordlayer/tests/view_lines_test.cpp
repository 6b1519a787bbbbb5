// The document view's lines: Up and Down go from line to line through paragraphs, table cells and a
// nested table, stretch the selection with shift and keep their column; a long paragraph's lines break
// only where the width ends.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/view/documentview.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace wordlayer;

namespace {

using test::cell;
using test::row;
using test::table;

// A paragraph of one run of text.
QString para(const QString &text) { return test::para(test::textRun(text)); }

// Where the caret stands: its paragraph (0-based) and the top of its line in document coordinates.
struct Place {
    int paragraph;
    int top;
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &p, std::ostream *out) { *out << "paragraph " << p.paragraph << " at " << p.top; }

// A document shown in a view that has the focus.
class ShownDocument : public ::testing::Test {
protected:
    void show(const QString &body, QSize size)
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("lines.docx");
        test::writeDocx(path, body);
        ASSERT_EQ(doc.open(path), OpenStatus::Ok);
        view = new DocumentView(&doc, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->setFocus();
    }
    int scroll() const { return view->verticalScrollBar()->value(); }
    // The caret's rectangle in document coordinates.
    QRect caretAt(int pos)
    {
        doc.range(pos, pos).select();
        return view->caretRect().translated(0, scroll());
    }
    // Clicked where the caret of pos stands.
    void clickOn(int pos)
    {
        doc.range(pos, pos).select();
        QApplication::processEvents();  // scrolled into view
        const QPoint p = view->caretRect().center();
        doc.range(0, 0).select();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
        ASSERT_EQ(doc.selection().start(), pos);
    }
    int caret() { return doc.selection().start(); }  // after a move without shift
    Place placeOf(int pos)
    {
        const int top = caretAt(pos).top();
        return {doc.paragraphAt(pos), top};
    }
    // Read from the view alone: selecting it again would lose the column Up and Down keep.
    Place here() { return {doc.paragraphAt(caret()), view->caretRect().top() + scroll()}; }
    // The lines of a paragraph: the tops of its positions' carets, in order.
    std::vector<Place> linesOf(int paragraph)
    {
        const int start = doc.paragraphStart(paragraph);
        std::vector<Place> lines;
        for (int pos = start; pos < start + doc.paragraphLength(paragraph); ++pos) {
            const Place p = placeOf(pos);
            if (lines.empty() || lines.back() != p) lines.push_back(p);
        }
        return lines;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view, key, modifiers); }

    QTemporaryDir dir;
    Document doc;
    QWidget window;
    DocumentView *view = nullptr;
};

const QString kLongA1 = QStringLiteral("一行目から何行も続くセルの文章で、表の列の幅では折り返されて何行にもなる。"
                                       "同じセルの同じ段落に二つ目の文が続き、その行も折り返される。");
const QString kLongB2 = QStringLiteral("右の列の二行目のセルも長い文章で、この幅では何行かに折り返される。"
                                       "その後にもう一つの文が続いて、さらに行が増える。");

// A paragraph, a table of three rows of two cells, a paragraph. A1 and B2 run over several lines, A2
// holds two paragraphs, A3 a paragraph, a table of one row of two cells and a paragraph after it.
class UpDown : public ShownDocument {
protected:
    void SetUp() override
    {
        const QString nested = table(row(cell(para("N1")) + cell(para("N2"))));
        show(para("前の段落です。") +
                 table(row(cell(para(kLongA1)) + cell(para("B1"))) +
                       row(cell(para("A2の一") + para("A2の二")) + cell(para(kLongB2))) +
                       row(cell(para("A3") + nested + para("A3の後")) + cell(para("B3")))) +
                 para("後の段落です。"),
             QSize(600, 700));
        ASSERT_EQ(doc.paragraphCount(), 16);
    }
    // Paragraphs (0-based) in the order the document holds them.
    enum : int {
        Before = 0,
        A1 = 1,
        B1 = 2,
        A2a = 4,
        A2b = 5,
        B2 = 6,
        A3 = 8,
        N1 = 9,
        N2 = 10,
        A3b = 12,
        B3 = 13,
        After = 15
    };
    std::vector<Place> linesThrough(std::initializer_list<int> paragraphs)
    {
        std::vector<Place> lines;
        for (int n : paragraphs)
            for (const Place &p : linesOf(n)) lines.push_back(p);
        return lines;
    }
    // The places Down (Up) reaches, one a press, until it stops moving.
    std::vector<Place> walk(Qt::Key key)
    {
        std::vector<Place> seen{here()};
        for (int presses = 0; presses < 40; ++presses) {
            const int before = caret();
            press(key);
            if (caret() == before) break;
            seen.push_back(here());
        }
        return seen;
    }
};

}  // namespace

TEST_F(UpDown, DownAndUpGoThroughEveryLineOfAColumnOfTheTable)
{
    const struct {
        const char *name;
        int clickedParagraph;  // a click at its start begins the walk
        std::initializer_list<int> column;
    } cases[] = {
        {"left column: a cell of several lines, of two paragraphs, a nested table",
         Before,
         {Before, A1, A2a, A2b, A3, N1, N2, A3b, After}},
        {"right column: a short cell, a cell of several lines", B1, {B1, B2, B3, After}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Place> lines = linesThrough(c.column);
        ASSERT_GT(linesOf(A1).size(), 2u);
        ASSERT_GT(linesOf(B2).size(), 2u);
        std::vector<Place> back(lines.rbegin(), lines.rend());
        if (c.clickedParagraph == B1) back.push_back(placeOf(doc.paragraphStart(Before)));  // out of the table
        clickOn(doc.paragraphStart(c.clickedParagraph));
        EXPECT_EQ(walk(Qt::Key_Down), lines);
        EXPECT_EQ(walk(Qt::Key_Up), back);
    }
}

TEST_F(UpDown, TheCaretKeepsItsColumnOverShorterLines)
{
    // From the middle of B2's first line up over the short B1 and the paragraph above, and back down.
    const int start = doc.paragraphStart(B2) + 8;
    clickOn(start);
    const int x = view->caretRect().left();
    press(Qt::Key_Up);
    EXPECT_EQ(caret(), doc.paragraphStart(B1) + 2);  // the end of "B1"
    press(Qt::Key_Up);
    EXPECT_EQ(doc.paragraphAt(caret()), Before);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(caret(), start);
    EXPECT_EQ(view->caretRect().left(), x);
    // Down through A1's lines keeps the column of the first press too.
    clickOn(doc.paragraphStart(A1) + 5);
    const int column = view->caretRect().left();
    press(Qt::Key_Down);
    EXPECT_NEAR(view->caretRect().left(), column, 20);
    EXPECT_EQ(doc.paragraphAt(caret()), A1);
}

TEST_F(UpDown, ShiftStretchesTheSelectionOverRowsAndBack)
{
    const int anchor = doc.paragraphStart(A1) + 3;
    clickOn(anchor);
    // The places plain Down reaches from there, down to A3.
    std::vector<int> reached;
    while (reached.size() < 20 && (reached.empty() || doc.paragraphAt(reached.back()) != A3)) {
        press(Qt::Key_Down);
        reached.push_back(caret());
    }
    ASSERT_EQ(doc.paragraphAt(reached.back()), A3);
    const int presses = static_cast<int>(reached.size());
    clickOn(anchor);
    for (int n = 0; n < presses; ++n) {
        SCOPED_TRACE(n);
        press(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), anchor);
        EXPECT_EQ(doc.selection().end(), reached[static_cast<size_t>(n)]);
    }
    for (int n = presses - 2; n >= -1; --n) {
        SCOPED_TRACE(n);
        press(Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), anchor);
        EXPECT_EQ(doc.selection().end(), n >= 0 ? reached[static_cast<size_t>(n)] : anchor);
    }
    // Above the anchor the selection runs from the caret to the anchor.
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(doc.paragraphAt(doc.selection().start()), Before);
    EXPECT_EQ(doc.selection().end(), anchor);
}

TEST_F(UpDown, OnTheFirstAndLastLineTheCaretStaysAndShiftReachesTheEnd)
{
    const struct {
        const char *name;
        int clicked;
        Qt::Key key;
        int selectionStart, selectionEnd;  // after the same key with shift
    } cases[] = {
        {"up on the first line", 3, Qt::Key_Up, 0, 3},
        {"down on the last line", doc.characterCount() - 3, Qt::Key_Down, doc.characterCount() - 3,
         doc.characterCount() - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(c.clicked);
        press(c.key);
        EXPECT_EQ(doc.selection().start(), c.clicked);
        EXPECT_EQ(doc.selection().end(), c.clicked);
        press(c.key, Qt::ShiftModifier);
        EXPECT_EQ(doc.selection().start(), c.selectionStart);
        EXPECT_EQ(doc.selection().end(), c.selectionEnd);
        // Without shift the selection goes and the caret stays where it was.
        press(c.key);
        EXPECT_EQ(doc.selection().start(), doc.selection().end());
    }
}

namespace {

// 10,000 characters of sentences in one paragraph, between two short ones, outside tables or in the
// first cell of a row of two.
class LongParagraphLines : public ShownDocument {
protected:
    void showLong(bool inCell)
    {
        const QString sentence = QStringLiteral("用語の確認のための文です。");
        longText = sentence.repeated(10000 / sentence.size() + 1).left(10000);
        const QString body = inCell ? table(row(cell(para(longText)) + cell(para("隣のセル")))) : para(longText);
        show(para("前の段落") + body + para("後の段落"), QSize(500, 400));
    }
    // Per line of the paragraph, the right end of its last character (document coordinates).
    std::vector<int> lineEnds(int paragraph, int &em)
    {
        const int start = doc.paragraphStart(paragraph);
        std::map<int, int> lastLeft;  // line top -> the left of its last character's caret
        std::map<int, int> lastPos;
        em = 0;
        int previousTop = -1, previousLeft = 0;
        for (int pos = start; pos < start + doc.paragraphLength(paragraph) - 1; ++pos) {
            const QRect r = caretAt(pos);
            if (r.top() == previousTop) em = std::max(em, r.left() - previousLeft);
            lastLeft[r.top()] = r.left();
            lastPos[r.top()] = pos;
            previousTop = r.top();
            previousLeft = r.left();
        }
        std::vector<int> ends;
        for (const auto &[top, left] : lastLeft) ends.push_back(left + em);  // every character is one em wide
        return ends;
    }
    void expectLinesEndAtTheWidth(int paragraph)
    {
        int em = 0;
        const std::vector<int> ends = lineEnds(paragraph, em);
        ASSERT_GT(ends.size(), 50u);
        ASSERT_GT(em, 5);
        const int widest = *std::max_element(ends.begin(), ends.end());
        // A line may end a character early: a full stop does not begin a line.
        for (size_t n = 0; n + 1 < ends.size(); ++n) EXPECT_GE(ends[n], widest - 2 * em) << "line " << n;
    }

    QString longText;
};

}  // namespace

TEST_F(LongParagraphLines, EveryLineButTheLastEndsAtTheWidth)
{
    showLong(false);
    expectLinesEndAtTheWidth(1);
}

TEST_F(LongParagraphLines, EveryLineButTheLastEndsAtTheCellsWidth)
{
    showLong(true);
    expectLinesEndAtTheWidth(1);
}

TEST_F(LongParagraphLines, TypingInTheMiddleKeepsTheLinesFull)
{
    showLong(false);
    expectLinesEndAtTheWidth(1);
    clickOn(doc.paragraphStart(1) + 5003);
    QTest::keyClicks(view, QStringLiteral("abcdefg"));
    ASSERT_EQ(doc.paragraphLength(1), 10000 + 7 + 1);
    // The paragraph is taken again from its start, as scrolling down through it would.
    expectLinesEndAtTheWidth(1);
}

TEST_F(LongParagraphLines, AfterManyChangesTheLinesStayFullAndClicksLand)
{
    showLong(false);
    std::mt19937 rng(3);
    const auto anywhere = [&] {
        return doc.paragraphStart(1) + static_cast<int>(rng() % static_cast<unsigned>(doc.paragraphLength(1) - 20));
    };
    // Typing, deleting, and formats that change the width of text (bold) or not (colour), with the
    // view drawing now and then where the change was made.
    for (int n = 0; n < 300; ++n) {
        const int at = anywhere();
        switch (rng() % 4) {
        case 0: ASSERT_EQ(doc.typeText(at, at, QStringLiteral("挿入")), PasteStatus::Ok); break;
        case 1: ASSERT_EQ(doc.typeText(at, at + 1 + static_cast<int>(rng() % 5), QString()), PasteStatus::Ok); break;
        case 2: doc.range(at, at + 10).font().setBold(true); break;
        case 3: doc.range(at, at + 10).font().setColorIndex(6); break;
        }
        if (n % 10 == 0) {
            doc.range(at, at).select();
            QApplication::processEvents();
        }
    }
    for (int n = 0; n < 20; ++n) {
        const int pos = anywhere();
        SCOPED_TRACE(pos);
        clickOn(pos);
    }
    // Bold characters are wider than one em: the check allows for them in its tolerance.
    expectLinesEndAtTheWidth(1);
}
