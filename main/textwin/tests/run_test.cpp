/*
 * Drives the text window's term check (cmdIroWake) over a three-line document and checks what it
 * leaves behind. It checks occurrence rows in vaSpread1, used-term counts in vaSpread2, colour and
 * underline in the document box, the selection and counters, and the part files in the work
 * folder. Rows are read back sorted by start and hit, so the grid's row order does not matter. The
 * stop tests hook the window's pump, which runs while the check lets messages through, to click
 * 中止, press Esc or close the window once a chosen number of rows is in. The dictionary tests set
 * the configured path and Label1 together.
 */
#include "main/textwin/tests/textwin_fixture.h"

#include "common/mdlBtr.h"
#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "platform/grid/gridview.h"
#include "platform/richtext/view/richtextboxview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <set>
#include <tuple>

namespace {

using namespace textwin_test;
using L = ListColumn;

// Three lines: 電圧 0, 電流 3 | 抵抗 8, 電圧 11 | レジスタンス 19 (a variant in full width: class 3 in 半角).
const QString kDocument = u"電圧と電流。\r\n抵抗の電圧を測る。\r\nレジスタンス\r\n"_s;

// One occurrence row as compared; ordering by start, then hit, gives rows read from the grid a
// fixed order.
struct Row {
    QString hit;
    int start;
    int length;
    QString irowakeId;
    QString before;
    QString after;
    bool operator<(const Row &o) const { return std::tie(start, hit) < std::tie(o.start, o.hit); }
    bool operator==(const Row &o) const = default;
};

// gtest calls PrintTo to show a Row in a failure message, as hit@start+length, its class and its
// 前|後 context.
void PrintTo(const Row &r, std::ostream *out)
{
    *out << r.hit.toStdString() << "@" << r.start << "+" << r.length << " class " << r.irowakeId.toStdString() << " ["
         << r.before.toStdString() << "|" << r.after.toStdString() << "]";
}

std::vector<Row> rowsOf(grid::GridModel &grid)
{
    const ListCols c(grid);
    std::vector<Row> rows;
    // Grid rows count from 1, so the loop runs to maxRows inclusive; an empty grid gives no rows.
    for (int32_t r = 1; r <= grid.maxRows(); ++r)
        rows.push_back({grid.value(c[L::HitYougo], r), grid.value(c[L::KaishiIchi], r).toInt(),
                        grid.value(c[L::YougoNagasa], r).toInt(), grid.value(c[L::IrowakeId], r),
                        grid.value(c[L::Mae], r), grid.value(c[L::Ato], r)});
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A set of (term, count) pairs, so the used-term list compares without regard to row order.
std::set<std::pair<QString, QString>> termsOf(grid::GridModel &grid)
{
    const ListCols c(grid);
    std::set<std::pair<QString, QString>> terms;
    for (int32_t r = 1; r <= grid.maxRows(); ++r)
        terms.insert({grid.text(c[L::HitYougo], r), grid.value(c[L::HitKaisuu], r)});
    return terms;
}

// Selects the range and reads its colour; a missing colour becomes an invalid QColor, which equals
// none of the colours below.
QColor colourAt(richtext::RichTextBox &box, int position, int length = 1)
{
    box.select(position, length);
    return box.SelColor().value_or(QColor());
}

// Expected colours of class 0 and class 3 hits; text outside any hit is black.
const QColor kClass0(0, 255, 255);  // 水色
const QColor kClass3(255, 0, 0);    // 赤
const QColor kBlack(0, 0, 0);

struct RunFixture : WindowFixture {
    RunFixture() { w().RichTextBox1.setText(kDocument); }
};

TEST(Irowake1, ChecksTheWholeTextWithoutASelection)
{
    RunFixture f;
    // A caret with nothing selected still means a check of the whole text.
    f.w().RichTextBox1.setSelStart(5);
    f.w().cmdIroWake->click();

    const std::vector<Row> expected = {
        // 前 and 後 show the text only: a line end inside as one blank, none at either end.
        {u"電圧"_s, 0, 2, u"0"_s, u""_s, u"と電流。 抵抗の電圧を測る。 レジス"_s},
        {u"電流"_s, 3, 2, u"0"_s, u"電圧と"_s, u"。 抵抗の電圧を測る。 レジスタンス"_s},
        {u"抵抗"_s, 8, 2, u"0"_s, u"電圧と電流。"_s, u"の電圧を測る。 レジスタンス"_s},
        {u"電圧"_s, 11, 2, u"0"_s, u"電圧と電流。 抵抗の"_s, u"を測る。 レジスタンス"_s},
        {u"レジスタンス"_s, 19, 6, u"3"_s, u"電圧と電流。 抵抗の電圧を測る。"_s, u""_s},
    };
    EXPECT_EQ(rowsOf(f.w().vaSpread1), expected);
    EXPECT_EQ(termsOf(f.w().vaSpread2),
              (std::set<std::pair<QString, QString>>{
                  {u"電圧"_s, u"2"_s}, {u"電流"_s, u"1"_s}, {u"抵抗"_s, u"1"_s}, {u"レジスタンス"_s, u"1"_s}}));

    richtext::RichTextBox &box = f.w().RichTextBox1;
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
    // glngTextChars counts every character, the CR LF pairs included: 6+2+9+2+6+2 = 27.
    EXPECT_EQ(f.w().glngTextChars, kDocument.size());
    // Five hits in all, and one of them (レジスタンス) is class 3.
    EXPECT_EQ(f.engine.glngHitCount, 5);
    EXPECT_EQ(f.engine.glngIroCount3, 1);

    EXPECT_EQ(colourAt(box, 0, 2), kClass0);
    EXPECT_EQ(box.SelUnderline(), true);
    // Position 2 (と) lies between hits, so it stays black.
    EXPECT_EQ(colourAt(box, 2), kBlack);
    EXPECT_EQ(colourAt(box, 11, 2), kClass0);
    EXPECT_EQ(colourAt(box, 19, 6), kClass3);
    EXPECT_TRUE(f.w().isDocumentChanged());

    // The used-term list is in front, the occurrence list behind it; 中止 is off again.
    EXPECT_FALSE(f.w().vaSpread2View->isHidden());
    EXPECT_FALSE(f.w().vaSpread1View->isHidden());
    EXPECT_FALSE(f.w().Command1->isEnabled());
    EXPECT_EQ(f.w().ProgressBar1->value(), f.w().ProgressBar1->minimum());
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(Irowake1, ChecksASelectionStartingOnLineTwoAndClearsEveryMark)
{
    RunFixture f;
    f.w().cmdIroWake->click();
    // Offset 8 with length 9 covers line two without its line end.
    f.w().RichTextBox1.select(8, 9);  // 抵抗の電圧を測る。
    f.w().cmdIroWake->click();

    const std::vector<Row> expected = {
        {u"抵抗"_s, 8, 2, u"0"_s, u""_s, u"の電圧を測る。"_s},
        {u"電圧"_s, 11, 2, u"0"_s, u"抵抗の"_s, u"を測る。"_s},
    };
    EXPECT_EQ(rowsOf(f.w().vaSpread1), expected);
    richtext::RichTextBox &box = f.w().RichTextBox1;
    EXPECT_EQ(colourAt(box, 0, 2), kBlack);  // the marks of the whole text went first
    EXPECT_EQ(box.SelUnderline(), false);
    EXPECT_EQ(colourAt(box, 19, 6), kBlack);
    // The hit inside the selection is marked again, and its row keeps its whole-text position, 11.
    EXPECT_EQ(colourAt(box, 11, 2), kClass0);
    box.select(0, 0);
    f.w().cmdIroWake->click();  // nothing selected now: the whole text again
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 5);

    box.select(8, 9);
    f.w().cmdIroWake->click();
    EXPECT_EQ(box.SelStart(), 8);
    EXPECT_EQ(box.SelLength(), 0);
    // After a selection check the caret is at the selection's start, and the run records the
    // offset 8 and the 9 characters it checked.
    EXPECT_EQ(f.w().glngSelOffset, 8);
    EXPECT_EQ(f.w().glngTextChars, 9);
}

TEST(Irowake1, AnEmptyDocumentGivesEmptyLists)
{
    WindowFixture f;
    f.w().cmdIroWake->click();
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 0);
    EXPECT_EQ(f.w().vaSpread2.maxRows(), 0);
    EXPECT_TRUE(f.prompter.asked.empty());
}

void sendClick(QWidget *widget)
{
    // Sends a real press and release at the widget's centre, so the click goes through the
    // window's event handling during the run, where only 中止 gets through.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST(Irowake1, StopsAtTheStopButtonWithTheHitsSoFar)
{
    RunFixture f;
    f.w().resize(800, 600);
    f.w().show();
    int pumps = 0;
    // The pump runs each time the check lets messages through; both clicks go in once the first
    // row exists.
    f.w().pump = [&] {
        ++pumps;
        if (f.w().vaSpread1.maxRows() == 1) {
            // A click anywhere else is swallowed while the run works; 中止 gets through.
            sendClick(f.w().cmdIkatu);
            sendClick(f.w().Command1);
        }
    };
    f.w().cmdIroWake->click();
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(rowsOf(f.w().vaSpread1).size(), 1u);
    EXPECT_EQ(f.w().vaSpread2.maxRows(), 1);
    EXPECT_FALSE(f.w().Command1->isEnabled());
    // The run ended with one row, so 電流 at 3 was never reached and stays black.
    EXPECT_EQ(colourAt(f.w().RichTextBox1, 3, 2), kBlack);

    // The dictionary was closed: the next run opens it again and finds everything.
    f.w().pump = [] {};
    f.w().RichTextBox1.select(0, 0);
    f.w().cmdIroWake->click();
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 5);
    // A positive pump count shows that the stop really came from inside the run.
    EXPECT_GT(pumps, 0);
}

TEST(Irowake1, EscStopsTheRun)
{
    RunFixture f;
    f.w().pump = [&] {
        // Esc goes to the document view once two rows exist; gblnAbort is still set when the run
        // returns.
        if (f.w().vaSpread1.maxRows() == 2) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(f.w().RichTextBox1View, &esc);
        }
    };
    f.w().cmdIroWake->click();
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 2);
    EXPECT_TRUE(f.w().gblnAbort);
}

TEST(Irowake1, ClosingTheWindowStopsTheRunFirst)
{
    RunFixture f;
    int unloaded = 0;
    QObject::connect(f.window.get(), &frmRichMode::unloaded, [&] { ++unloaded; });
    f.w().pump = [&] {
        // The gblnAbort test keeps a later pump at one row from closing again.
        if (f.w().vaSpread1.maxRows() == 1 && !f.w().gblnAbort) {
            f.w().close();
            // Unloading waits for the run to stop, so nothing has unloaded while the run is still
            // inside the pump.
            EXPECT_EQ(unloaded, 0);
        }
    };
    // No answers the save question, so the close goes on without saving and the window unloads
    // once.
    f.prompter.answers = {host::Answer::No};
    f.w().cmdIroWake->click();
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 1);
    EXPECT_EQ(unloaded, 1);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"文書を保存しますか？"_s);
}

TEST(Irowake1, RemovesThePartsButNotTheWorkingCopy)
{
    RunFixture f;
    f.makeWorkFiles({u"s1.sp1"_s, u"s1.sp2"_s, u"d1.rtf"_s, u"t1.rtf"_s, u"Work.rtf"_s, u"Merge.rtf"_s});
    f.w().cmdIroWake->click();
    // Every part file goes; only Work.rtf and Merge.rtf remain.
    EXPECT_EQ(f.workFiles(), (QStringList{u"Merge.rtf"_s, u"Work.rtf"_s}));
}

struct PathCase {
    const char *name;
    QString path;
    bool runs;
};

TEST(Irowake1, RefusesADictionaryPathThatIsNoDictionary)
{
    Program p;
    const QString upper = p.file(u"UPPER.QV5"_s);
    QFile::copy(glossary().path(), upper);
    const QString text = p.file(u"words.txt"_s);
    QFile::copy(glossary().path(), text);
    const PathCase cases[] = {
        {"blank", u" "_s, false},
        {"another extension", text, false},
        {"missing", p.file(u"missing.qv5"_s), false},
        {"upper-case extension", upper, true},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        f.config.setDicName(c.path);
        f.w().Label1->setText(c.path);
        f.makeWorkFiles({u"d1.rtf"_s});
        f.w().cmdIroWake->click();
        // The part files go in every case, whether the path is refused or runs.
        EXPECT_TRUE(f.workFiles().isEmpty());
        if (c.runs) {
            EXPECT_EQ(f.w().vaSpread1.maxRows(), 5);
            EXPECT_TRUE(f.prompter.asked.empty());
        } else {
            ASSERT_EQ(f.prompter.asked.size(), 1u);
            EXPECT_EQ(f.prompter.asked[0], (host::Message{u"辞書の選択が不正です。"_s, u"メッセージ"_s,
                                                          host::Icon::Error, host::Buttons::Ok}));
            EXPECT_EQ(f.w().vaSpread1.maxRows(), 0);
        }
    }
}

TEST(Irowake1, ADictionaryThatDoesNotOpenChangesNothing)
{
    RunFixture f;
    // A first good run fills the lists and marks, which the failed run must leave as they were.
    f.w().cmdIroWake->click();
    const QString broken = f.file(u"broken.qv5"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a dictionary at all");
    file.close();
    f.config.setDicName(broken);
    f.w().Label1->setText(broken);
    f.w().RichTextBox1.select(0, 0);
    f.w().cmdIroWake->click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    // The message ends in an error code, so only its start is compared.
    EXPECT_TRUE(f.prompter.asked[0].text.startsWith(u"辞書DBエラーが発生しました。[CODE="_s));
    EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
    EXPECT_EQ(f.w().vaSpread1.maxRows(), 5);
    EXPECT_EQ(colourAt(f.w().RichTextBox1, 0, 2), kClass0);
}

}  // namespace
