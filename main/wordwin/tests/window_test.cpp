// The Word window's frame: its loading and the settings it reads, the layout rule, the status labels,
// the dictionary dialog, the explanation of the selection, and the term check through the window with
// its stop.
#include "main/wordwin/tests/wordwin_window_fixture.h"

#include "main/dialogs/statusLabel.h"
#include "main/dialogs/tests/seldic_answer.h"
#include "main/engine/listRows.h"
#include "main/engine/qbColor.h"
#include "platform/grid/gridview.h"
#include "platform/wordlayer/view/documentview.h"
#include "testsupport/realBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

namespace {

using namespace wordwin_test;
using L = ListColumn;

TEST(FrmWordModeLoad, ShowsTheDocumentAndTheStoredSettings)
{
    Program p;
    p.setIni("DIC", "DICNAME", u"/data/dic/用語.qv5"_s);
    p.setIni("FLG", "JE", u"英語"_s);
    p.setIni("FLG", "HITMODEE", u"Ｂ方式"_s);
    p.setIni("FLG", "YAKUGOFLG", u"abc"_s);
    p.setIni("FLG", "SCREENRATE", u"25"_s);
    p.services.gintSortOrder = 2;
    p.engine.glngHitCount = 7;
    frmWordMode w(p.services);

    EXPECT_EQ(w.windowTitle(), u"テルマＱＶ５("_s + p.document + u')');
    EXPECT_TRUE(w.gobjWordDoc.isOpen());
    EXPECT_EQ(w.gobjWordDoc.paragraphCount(), 9);
    EXPECT_EQ(w.Label1->text(), u"/data/dic/用語.qv5"_s);
    EXPECT_EQ(w.Label2->text(), u"英語"_s);
    EXPECT_EQ(w.Label3->text(), u"Ｂ方式"_s);
    EXPECT_EQ(w.Label4->text(), u"abc"_s);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.mnuSetRate[i]->isChecked(), i == 1) << i;
    EXPECT_EQ(p.services.gintSortOrder, 1);
    EXPECT_EQ(p.engine.glngHitCount, 0);
    // The Word window's columns: the occurrence list has 段落番号.
    EXPECT_EQ(w.vaSpread1.maxCols(), 18);
    EXPECT_GT(ListCols(w.vaSpread1)[L::DanrakuNo], 0);
    EXPECT_EQ(w.vaSpread2.maxCols(), 11);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    EXPECT_EQ(w.vaSpread2.maxRows(), 0);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.vaSpread1View->isHidden());
    EXPECT_FALSE(w.vaSpread2View->isHidden());
    EXPECT_TRUE(w.Frame1->isHidden());
    // Missing keys got their defaults; the text window's split key is not the Word window's.
    EXPECT_EQ(p.ini("FLG", "ZENHAN"), u"全角"_s);
    EXPECT_EQ(p.ini("FLG", "HITMODEEBJ"), u"1"_s);
    EXPECT_EQ(p.ini("BUNKATU", "DEVSTRLEN"), u"<missing>"_s);

    // The attach finds the document: no message, the focus goes into the pane.
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(p.prompter.asked.empty());
}

TEST(FrmWordModeLoad, ADocumentThatCannotBeOpenedIsReportedOnceAndAgainBeforeACheck)
{
    Program p;
    p.services.gstrWordDoc = p.file(u"none.docx"_s);
    frmWordMode w(p.services);
    w.pump = [] {};
    EXPECT_FALSE(w.gobjWordDoc.isOpen());
    QApplication::processEvents();
    ASSERT_EQ(p.prompter.asked.size(), 1u);
    EXPECT_EQ(p.prompter.asked[0].text, u"Wordの起動に失敗しました。"_s);
    EXPECT_EQ(p.prompter.asked[0].icon, host::Icon::Error);
    EXPECT_EQ(p.prompter.asked[0].title, u"メッセージ"_s);

    // The check tries again and ends: nothing to check.
    w.cmdIroWake->click();
    ASSERT_EQ(p.prompter.asked.size(), 2u);
    EXPECT_EQ(p.prompter.asked[1].text, u"Wordの起動に失敗しました。"_s);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);

    // Once the file is there, the next check opens it.
    QFile::copy(fixturePath(), p.services.gstrWordDoc);
    w.cmdIroWake->click();
    EXPECT_EQ(p.prompter.asked.size(), 2u);
    EXPECT_GT(w.vaSpread1.maxRows(), 0);
}

TEST(FrmWordModeLayout, TheListHeightSplitsTheRoom)
{
    const struct {
        const char *name;
        int menuIndex;  // -1: the stored value below
        const char16_t *stored;
        bool listsMove;
    } cases[] = {
        {"0% keeps the lists", 0, nullptr, false},         {"25%", 1, nullptr, true},        {"50%", 2, nullptr, true},
        {"100% gives the pane nothing", 4, nullptr, true}, {"a stored 30", -1, u"30", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        if (c.stored) {
            f.setIni("FLG", "SCREENRATE", QString::fromUtf16(c.stored));
            f.window = std::make_unique<frmWordMode>(f.services);
        }
        frmWordMode &w = f.w();
        w.resize(800, 600);
        w.show();
        const QRect before = w.vaSpread2View->geometry();
        if (c.menuIndex >= 0) w.mnuSetRate[c.menuIndex]->trigger();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(w.mnuSetRate[i]->isChecked(), i == c.menuIndex);
        const int rate = f.config.gintScreenRate();
        const int top = w.Toolbar1->height();
        const int room = w.Picture2->y() - top;
        const int pane = w.WebBrowser1->height();
        EXPECT_EQ(w.WebBrowser1->y(), top);
        EXPECT_NEAR(pane, (100 - rate) * room / 100.0, 0.5);
        if (c.listsMove) {
            EXPECT_EQ(w.vaSpread2View->geometry(), QRect(0, top + pane, w.centralWidget()->width(),
                                                         static_cast<int>(std::nearbyint(rate * 0.01 * room))));
            EXPECT_EQ(w.vaSpread1View->geometry(), w.vaSpread2View->geometry());
        } else {
            EXPECT_EQ(pane, room);
            EXPECT_EQ(w.vaSpread2View->geometry(), before);
        }
    }
}

TEST(FrmWordModeLabels, SingleClicksCycleAndStoreAtOnce)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();

    QTest::mouseClick(w.Label4, Qt::LeftButton);
    EXPECT_EQ(w.Label4->text(), u"文中表示"_s);  // from the default 段落表示
    QStringList seen{w.Label4->text()};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(w.Label4, Qt::LeftButton);
        seen << w.Label4->text();
        EXPECT_EQ(f.ini("FLG", "YAKUGOFLG"), w.Label4->text());
    }
    EXPECT_EQ(seen, (QStringList{u"文中表示"_s, u"置換表示"_s, u"訳語非表示"_s, u"段落表示"_s}));
    EXPECT_EQ(f.config.gstrYakugoFlg(), u"段落表示"_s);

    QTest::mouseClick(w.Label3, Qt::LeftButton);
    EXPECT_EQ(w.Label3->text(), u"半角"_s);
    EXPECT_EQ(f.ini("FLG", "ZENHAN"), u"半角"_s);

    QTest::mouseClick(w.Label2, Qt::LeftButton);
    EXPECT_EQ(w.Label2->text(), u"英語"_s);
    EXPECT_EQ(f.ini("FLG", "JE"), u"英語"_s);
    EXPECT_EQ(w.Label3->text(), u"Ａ方式"_s);  // the English mode shows
    QTest::mouseClick(w.Label3, Qt::LeftButton);
    EXPECT_EQ(f.ini("FLG", "HITMODEE"), u"Ｂ方式"_s);
    EXPECT_EQ(f.ini("FLG", "ZENHAN"), u"半角"_s);
}

TEST(FrmWordModeDictionary, TheButtonAndASingleClickOnTheLabelOpenTheDialog)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();
    const QString other = f.file(u"other.qv5"_s);
    QFile(other).open(QIODevice::WriteOnly);

    answerDictionaryDialog(other, true);
    w.cmdSelDic->click();
    EXPECT_EQ(w.Label1->text(), other);
    EXPECT_EQ(f.ini("DIC", "DICNAME"), other);

    answerDictionaryDialog(fixtureDictionary().path(), false);
    QTest::mouseClick(w.Label1, Qt::LeftButton);
    EXPECT_EQ(w.Label1->text(), other);

    answerDictionaryDialog(fixtureDictionary().path(), true);
    QTest::mouseClick(w.Label1, Qt::LeftButton);
    EXPECT_EQ(w.Label1->text(), fixtureDictionary().path());
}

TEST(FrmWordModeKaisetu, LooksTheDocumentSelectionUp)
{
    WindowFixture f;
    f.w().gobjWordDoc.range(37, 40).select();  // 最後に: no headword
    f.w().cmdKaisetu->click();
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text, u"辞書に該当用語が見つかりませんでした。"_s);

    f.w().gobjWordDoc.range(31, 34).select();  // 揚水機
    f.w().cmdKaisetu->click();
    EXPECT_EQ(f.prompter.asked.size(), 1u);
    ASSERT_EQ(f.launcher.requests.size(), 1u);
    EXPECT_TRUE(f.launcher.requests[0].arguments.contains(fixtureDictionary().path()));
}

// --- the term check through the window ---

struct RowKey {
    int paragraph, start;
    QString hit, irowakeId;
    bool operator<(const RowKey &o) const
    {
        return std::tie(paragraph, start, hit, irowakeId) < std::tie(o.paragraph, o.start, o.hit, o.irowakeId);
    }
    bool operator==(const RowKey &) const = default;
};

std::set<RowKey> rowsOf(grid::GridModel &grid)
{
    const ListCols c(grid);
    std::set<RowKey> out;
    for (int32_t r = 1; r <= grid.maxRows(); ++r)
        out.insert({grid.value(c[L::DanrakuNo], r).toInt(), grid.value(c[L::KaishiIchi], r).toInt(),
                    grid.value(c[L::HitYougo], r), grid.value(c[L::IrowakeId], r)});
    return out;
}

TEST(FrmWordModeCheck, ChecksTheWholeDocumentAndListsTheTerms)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    bool stopEnabledDuringRun = false;
    w.pump = [&] { stopEnabledDuringRun = stopEnabledDuringRun || w.Command1->isEnabled(); };
    w.vaSpread1View->show();
    w.vaSpread2View->hide();
    w.cmdIroWake->click();

    const std::set<RowKey> rows = rowsOf(w.vaSpread1);
    for (const RowKey &expected :
         {RowKey{1, 0, u"電動機"_s, u"0"_s}, RowKey{1, 4, u"ダイオード"_s, u"0"_s}, RowKey{2, 0, u"軸受"_s, u"0"_s},
          RowKey{4, 0, u"ダイオード"_s, u"1"_s}, RowKey{6, 0, u"揚水機"_s, u"0"_s}, RowKey{9, 3, u"モータ"_s, u"2"_s}})
        EXPECT_TRUE(rows.count(expected)) << expected.paragraph << ":" << expected.start;
    // The context cells and the locks of two rows: a variant in the last paragraph and a standard
    // notation written exactly (no unification target).
    const ListCols c(w.vaSpread1);
    for (int32_t r = 1; r <= w.vaSpread1.maxRows(); ++r) {
        const QString place = w.vaSpread1.value(c[L::DanrakuNo], r) + u':' + w.vaSpread1.value(c[L::KaishiIchi], r);
        if (place == u"9:3") {
            EXPECT_EQ(w.vaSpread1.value(c[L::Mae], r), u"最後に"_s);
            EXPECT_EQ(w.vaSpread1.value(c[L::Ato], r), u"とポンプ"_s);
            EXPECT_EQ(w.vaSpread1.value(c[L::SagyouTaishou], r), u"1"_s);
            EXPECT_FALSE(w.vaSpread1.isLocked(c[L::SagyouTaishou], r));
        } else if (place == u"2:0") {
            EXPECT_EQ(w.vaSpread1.value(c[L::Ato], r), u""_s);
            EXPECT_TRUE(w.vaSpread1.value(c[L::SagyouTaishou], r).isEmpty());
            EXPECT_TRUE(w.vaSpread1.isLocked(c[L::SagyouTaishou], r));
            EXPECT_TRUE(w.vaSpread1.isLocked(c[L::KouhoSentaku], r));
        }
    }
    EXPECT_EQ(f.engine.glngHitCount, w.vaSpread1.maxRows());
    EXPECT_GT(w.vaSpread2.maxRows(), 0);
    EXPECT_EQ(w.glngTextChars, w.gobjWordDoc.characterCount());
    // Coloured by class.
    const auto colourAt = [&w](int p) { return w.gobjWordDoc.range(p, p + 1).copy().formatAt(0).color; };
    EXPECT_EQ(colourAt(24), wordlayer::colorOfIndex(Comm_WordColorIndex(f.config.gintClrIrowake()[1])));
    EXPECT_EQ(colourAt(40), wordlayer::colorOfIndex(Comm_WordColorIndex(f.config.gintClrIrowake()[2])));
    // The used-term list in front, the stop button and the progress back at rest.
    EXPECT_TRUE(stopEnabledDuringRun);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.vaSpread1View->isHidden());
    EXPECT_FALSE(w.vaSpread2View->isHidden());
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum());
    EXPECT_EQ(w.ProgressBar1->maximum(), 9);
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_FALSE(w.isRunning());

    // A second check replaces the lists (the dictionary was closed and opens again).
    w.cmdIroWake->click();
    EXPECT_EQ(rowsOf(w.vaSpread1), rows);
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(FrmWordModeCheck, ChecksTheSelectionOnly)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.gobjWordDoc.range(31, 34).select();  // 揚水機 in the table, paragraph 6
    w.cmdIroWake->click();
    EXPECT_EQ(rowsOf(w.vaSpread1), (std::set<RowKey>{{6, 0, u"揚水機"_s, u"0"_s}}));
    EXPECT_EQ(w.glngTextChars, 3);
    EXPECT_EQ(w.pos.glngParaFirst, 6);
    EXPECT_EQ(w.pos.glngParaLast, 6);
    EXPECT_EQ(w.gobjWordDoc.selection().start(), 31);  // the caret at the range's start
}

TEST(FrmWordModeCheck, RefusesABadDictionaryAndChangesNothing)
{
    const struct {
        const char *name;
        const char16_t *file;  // made empty in the test's folder
        const char16_t *message;
    } cases[] = {
        {"no dictionary extension", u"terms.txt", u"辞書の選択が不正です。"},
        {"no such file", nullptr, u"辞書の選択が不正です。"},
        {"not a dictionary", u"broken.qv5", u"辞書DBエラーが発生しました。[CODE="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        const QString path = f.file(c.file ? QString::fromUtf16(c.file) : u"none.qv5"_s);
        if (c.file) QFile(path).open(QIODevice::WriteOnly);
        f.setIni("DIC", "DICNAME", path);
        f.window = std::make_unique<frmWordMode>(f.services);
        frmWordMode &v = f.w();
        v.gobjWordDoc.range(0, 3).font().setColorIndex(6);
        v.cmdIroWake->click();
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_TRUE(f.prompter.asked[0].text.startsWith(QString::fromUtf16(c.message)))
            << f.prompter.asked[0].text.toStdString();
        EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
        EXPECT_EQ(v.vaSpread1.maxRows(), 0);
        EXPECT_EQ(v.gobjWordDoc.range(0, 1).copy().formatAt(0).color, wordlayer::colorOfIndex(6));
        EXPECT_FALSE(v.isRunning());
    }
}

// The message of a refused check opens under the run's lock: it hears the first real key or click.
TEST(FrmWordModeCheck, TheMessageOfARunHearsARealKeyAndARealClick)
{
    using testsupport::BoxInput;
    const BoxInput inputs[] = {BoxInput::press(Qt::Key_Return), BoxInput::press(Qt::Key_Space),
                               BoxInput::press(Qt::Key_Escape), BoxInput::click(QMessageBox::Ok)};
    for (const BoxInput &input : inputs) {
        SCOPED_TRACE(input.button == QMessageBox::NoButton ? QTest::toString(input.key) : "a click on OK");
        RealBoxWindow shown([](Program &p) { p.setIni("DIC", "DICNAME", p.file(u"none.qv5"_s)); });
        testsupport::RealBoxes &boxes = shown.boxes;
        frmWordMode &w = shown.w;
        ASSERT_TRUE(shown.showActive());

        testsupport::BoxAnswerer answerer(input);
        QTest::mouseClick(w.cmdIroWake, Qt::LeftButton);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(boxes.asked, QStringList{u"辞書の選択が不正です。"_s});
        EXPECT_FALSE(w.isRunning());
    }
}

// Text copied across a paragraph or cell end was refused with only a beep: a paste that did nothing.
// A real ctrl+v on the pane now brings the program's message, answered in the real box, and changes
// nothing; the text of one paragraph still goes in without a word.
TEST(FrmWordModePane, APasteAcrossParagraphsSaysWhyAndChangesNothing)
{
    RealBoxWindow shown;
    ASSERT_TRUE(shown.showActive());
    testsupport::RealBoxes &boxes = shown.boxes;
    wordlayer::Document &doc = shown.w.gobjWordDoc;
    wordlayer::DocumentView *pane = shown.w.WebBrowser1;
    pane->setFocus();
    const QString text = doc.range().text();

    doc.range(10, 18).select();  // "接地する。" and its mark, then the cell "軸受"
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    doc.range(2, 2).select();
    {
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, QStringList{u"複数の段落や表のセルにまたがる文字列は貼り付けられません。"_s});
        EXPECT_EQ(answerer.details,
                  QStringList{u"この画面では新しい段落を作れません。1つの段落の中の文字列を貼り付けてください。"_s});
    }
    EXPECT_EQ(doc.range().text(), text);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.selection().start(), 2);

    doc.range(0, 3).select();  // 電動機
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    doc.range(15, 15).select();
    QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), u"電動機のダイオードを接地する。電動機\r"_s);
    EXPECT_EQ(boxes.asked.size(), 1);
}

// A cut across a paragraph or cell end copied the text and left it in place with a beep: the text
// was then in two places. A real ctrl+x on the pane now brings the program's message, answered in the
// real box, and neither removes nor copies anything; a cut inside one paragraph moves its text.
TEST(FrmWordModePane, ACutAcrossParagraphsSaysWhyAndNeitherRemovesNorCopies)
{
    RealBoxWindow shown;
    ASSERT_TRUE(shown.showActive());
    testsupport::RealBoxes &boxes = shown.boxes;
    wordlayer::Document &doc = shown.w.gobjWordDoc;
    wordlayer::DocumentView *pane = shown.w.WebBrowser1;
    pane->setFocus();
    const QString text = doc.range().text();
    QGuiApplication::clipboard()->setText(u"前からの内容"_s);

    doc.range(10, 18).select();  // "接地する。" and its mark, then the cell "軸受"
    {
        testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
        QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(answerer.deaf, 0);
        EXPECT_EQ(answerer.answered, QStringList{u"複数の段落や表のセルにまたがる範囲は切り取れません。"_s});
        EXPECT_EQ(answerer.details,
                  QStringList{u"この画面では段落をつなげられません。1つの段落の中で範囲を選んでください。"
                              u"文字列はクリップボードにコピーしていません。"_s});
    }
    EXPECT_EQ(doc.range().text(), text);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"前からの内容"_s);

    doc.range(0, 3).select();  // 電動機
    QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), u"のダイオードを接地する。\r"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"電動機"_s);
    EXPECT_EQ(boxes.asked.size(), 1);
}

// Delete, Backspace or typing over a selection across a paragraph or cell end did nothing but beep,
// silent on most desktops, and Backspace at a paragraph's start or Delete at its end did nothing at
// all. A real key on the pane now brings the program's message, answered in the real box, and changes
// nothing; inside one paragraph the same keys edit without a word, and at the document's start or end
// Backspace or Delete has nothing to refuse.
TEST(FrmWordModePane, ADeletionOrTypingAcrossParagraphsSaysWhyAndChangesNothing)
{
    RealBoxWindow shown;
    ASSERT_TRUE(shown.showActive());
    testsupport::RealBoxes &boxes = shown.boxes;
    wordlayer::Document &doc = shown.w.gobjWordDoc;
    wordlayer::DocumentView *pane = shown.w.WebBrowser1;
    pane->setFocus();
    const QString text = doc.range().text();
    const QString noJoins = u"この画面では段落をつなげられません。"_s;
    const QString joins = noJoins + u"1つの段落の中で範囲を選んでください。"_s;
    const QString paragraphEnd = u"段落や表のセルの区切りは削除できません。"_s;
    const int cellStart = doc.paragraphStart(1);  // the cell "軸受", after "…接地する。" and its mark
    ASSERT_EQ(cellStart, 16);
    const int end = doc.characterCount() - 1;
    const struct {
        const char *name;
        int start, end;
        std::function<void()> keys;
        QString said, detail;  // none said: nothing to refuse
    } cases[] = {
        {"Delete", 10, 18, [&] { QTest::keyClick(pane, Qt::Key_Delete); },
         u"複数の段落や表のセルにまたがる範囲は削除できません。"_s, joins},
        {"Backspace", 10, 18, [&] { QTest::keyClick(pane, Qt::Key_Backspace); },
         u"複数の段落や表のセルにまたがる範囲は削除できません。"_s, joins},
        {"typing", 10, 18, [&] { QTest::keyClicks(pane, u"x"_s); },
         u"複数の段落や表のセルにまたがる範囲には入力できません。"_s, joins},
        {"Backspace at a cell's start", cellStart, cellStart, [&] { QTest::keyClick(pane, Qt::Key_Backspace); },
         paragraphEnd, noJoins},
        {"Delete at a paragraph's end", cellStart - 1, cellStart - 1, [&] { QTest::keyClick(pane, Qt::Key_Delete); },
         paragraphEnd, noJoins},
        {"Backspace at the document's start", 0, 0, [&] { QTest::keyClick(pane, Qt::Key_Backspace); }, {}, {}},
        {"Delete at the document's end", end, end, [&] { QTest::keyClick(pane, Qt::Key_Delete); }, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        doc.range(c.start, c.end).select();
        const qsizetype asked = boxes.asked.size();
        {
            testsupport::BoxAnswerer answerer(testsupport::BoxInput::press(Qt::Key_Return));
            c.keys();
            EXPECT_EQ(answerer.deaf, 0);
            EXPECT_EQ(answerer.answered, c.said.isEmpty() ? QStringList() : QStringList{c.said});
            EXPECT_EQ(answerer.details, c.said.isEmpty() ? QStringList() : QStringList{c.detail});
        }
        EXPECT_EQ(boxes.asked.size(), asked + (c.said.isEmpty() ? 0 : 1));
        EXPECT_EQ(doc.range().text(), text);
        EXPECT_FALSE(doc.isModified());
        EXPECT_EQ(doc.selection().start(), c.start);
        EXPECT_EQ(doc.selection().end(), c.end);
    }

    doc.range(0, 3).select();  // 電動機
    const qsizetype asked = boxes.asked.size();
    QTest::keyClick(pane, Qt::Key_Delete);
    QTest::keyClicks(pane, u"x"_s);
    QTest::keyClick(pane, Qt::Key_Backspace);
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), u"のダイオードを接地する。\r"_s);
    EXPECT_EQ(boxes.asked.size(), asked);
}

TEST(FrmWordModeCheck, TheStopButtonAndEscEndTheRunWithTheRowsFoundSoFar)
{
    const struct {
        const char *name;
        bool escape;
    } cases[] = {{"中止", false}, {"Esc in the document pane", true}};
    WindowFixture all;
    all.w().cmdIroWake->click();
    const int32_t allRows = all.w().vaSpread1.maxRows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture f;
        frmWordMode &w = f.w();
        w.show();
        int pumps = 0;
        w.pump = [&] {
            if (++pumps != 12) return;
            if (c.escape) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w.WebBrowser1, &esc);
            } else {
                w.Command1->click();
            }
        };
        w.cmdIroWake->click();
        EXPECT_EQ(pumps, 12);
        EXPECT_GT(w.vaSpread1.maxRows(), 0);
        EXPECT_LT(w.vaSpread1.maxRows(), allRows);
        EXPECT_GT(w.vaSpread2.maxRows(), 0);  // the used-term list of what was found
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_FALSE(w.isRunning());
        // The dictionary was closed: a new check runs to the end.
        w.pump = [] {};
        w.cmdIroWake->click();
        EXPECT_EQ(w.vaSpread1.maxRows(), allRows);
    }
}

TEST(FrmWordModeCheck, InputOtherThanStopIsLockedOutDuringARun)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();
    int pumps = 0;
    w.pump = [&] {
        if (++pumps != 3) return;
        QTest::mouseClick(w.Label2, Qt::LeftButton);  // locked: the language stays
        w.cmdIroWake_Click();                         // a second run does not start
    };
    w.cmdIroWake->click();
    EXPECT_EQ(w.Label2->text(), u"日本語"_s);
    EXPECT_EQ(f.ini("FLG", "JE"), u"日本語"_s);
    EXPECT_EQ(rowsOf(w.vaSpread1).size(), static_cast<std::size_t>(w.vaSpread1.maxRows()));
}

TEST(FrmWordModeCheck, ClosingDuringARunStopsItAndClosesWhenItEnds)
{
    WindowFixture f;
    frmWordMode &w = f.w();
    w.show();
    int pumps = 0;
    w.pump = [&] {
        if (++pumps == 5) {
            EXPECT_FALSE(w.close());
        }
    };
    f.prompter.answers.push_back(host::Answer::No);  // the colours changed the document
    w.cmdIroWake->click();
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
