// The translation statistics window: the count by 訳語確認, the split count over part lists, and its
// printout read back from a PDF.

#include "main/dialogs/frmToke2.h"
#include "main/dialogs/tests/windows_fixture.h"

#include "platform/host/prompter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>
#include <memory>
#include <vector>

namespace {

// An occurrence list with the given 訳語確認 texts, the column placed after others as in the windows.
std::unique_ptr<grid::GridModel> listOf(const QStringList &states, const QString &caption = u"訳語確認"_qs)
{
    // Builds a three-column list with 1-based rows. Column 1 holds the same term in every row,
    // column 2 stays empty, and column 3 gets states[row - 1]. For example, {採用済, 未確認} gives two
    // rows with those texts in column 3.
    auto list = std::make_unique<grid::GridModel>();
    list->setMaxCols(3);
    list->setCaption(1, u"ﾋｯﾄ用語"_qs);
    list->setCaption(2, u"訳語"_qs);
    // The caption parameter lets a test rename the state column, so a list can lack 訳語確認.
    list->setCaption(3, caption);
    // The row count is set before filling. An empty list gives zero rows and the loop body never
    // runs.
    list->setMaxRows(static_cast<int32_t>(states.size()));
    for (int32_t row = 1; row <= list->maxRows(); ++row) {
        list->setText(1, row, u"電圧"_qs);
        list->setText(3, row, states[row - 1]);
    }
    return list;
}

// Stands in for the text window: its occurrence list on screen and its part lists on disk.
class RecordingSource final : public YakugoListSource {
public:
    // Hands frmToke2 the list this object owns, so a test can check afterwards that the list on
    // screen kept its rows.
    grid::GridModel &occurrenceList() override { return *onScreen; }
    int partCount() const override { return parts; }
    int shownPart() const override { return shown; }
    bool writeBackShownPart() override
    {
        // Every call is appended in order, so a test can see that the write-back comes before the
        // loads and which parts were loaded.
        calls.push_back(u"write back"_qs);
        return writeBackSucceeds;
    }
    PartLoad loadPartOccurrences(int part, grid::GridModel &into) override
    {
        calls.push_back(u"load %1"_qs.arg(part));
        // Fails the test if frmToke2 ever passes the list on screen as the target for a part.
        EXPECT_NE(&into, onScreen.get()) << "a part never replaces the list on screen";
        const auto file = files.find(part);
        // A part with no entry in files reads as Missing, and an entry holding nullopt reads as
        // Unreadable. Otherwise the texts are built with listOf and copied into the caller's
        // model.
        if (file == files.end()) return PartLoad::Missing;
        if (!file->second) return PartLoad::Unreadable;
        auto copy = listOf(*file->second);
        into.replaceContent(*copy);
        return PartLoad::Loaded;
    }

    std::unique_ptr<grid::GridModel> onScreen = listOf({});
    int parts = 0;
    int shown = 0;
    bool writeBackSucceeds = true;
    std::map<int, std::optional<QStringList>> files;  // nullopt: a file that cannot be loaded
    std::vector<QString> calls;
};

// Reads Label2 entries 2 to 5, which hold the four figures in the order total, adopted, not
// adopted, unconfirmed.
QStringList shown(const frmToke2 &form)
{
    QStringList texts;
    for (int i = 2; i < 6; ++i) texts << form.Label2[i]->text();
    return texts;
}

// Removes every blank, so the checks do not depend on the spacing pdftotext chooses.
QString squeezed(QString text)
{
    text.removeIf([](QChar ch) { return ch.isSpace(); });
    return text;
}

TEST(CountYakugo, CountsEachRowByItsReviewState)
{
    struct Case {
        const char *name;
        QStringList states;
        QString caption;
        YakugoCounts counts;
    };
    // Each row counts once in total and once in one class. For example, 採用済, 未確認, 不採用, 採用済, 採用
    // gives 2 adopted and 1 unconfirmed, and 不採用 and 採用 both fall under not adopted: {5, 2, 2, 1}.
    // A trailing space makes 採用済 not adopted, and a list without the 訳語確認 caption counts every row
    // as not adopted.
    const Case cases[] = {
        {"an empty list gives four zeros", {}, u"訳語確認"_qs, {0, 0, 0, 0}},
        {"a term check's rows are all not adopted", {QString(), QString(), QString()}, u"訳語確認"_qs, {3, 0, 3, 0}},
        {"a run without adoption leaves all unconfirmed", {u"未確認"_qs, u"未確認"_qs}, u"訳語確認"_qs, {2, 0, 0, 2}},
        {"adopted, unconfirmed and other marks",
         {u"採用済"_qs, u"未確認"_qs, u"不採用"_qs, u"採用済"_qs, u"採用"_qs},
         u"訳語確認"_qs,
         {5, 2, 2, 1}},
        {"the comparison is exact", {u"採用済 "_qs, u"未確認"_qs}, u"訳語確認"_qs, {2, 0, 1, 1}},
        {"a list without the column counts every row as not adopted",
         {u"採用済"_qs, u"未確認"_qs},
         u"訳語"_qs,
         {2, 0, 2, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto list = listOf(c.states, c.caption);
        const YakugoCounts counts = CountYakugo(*list);
        EXPECT_EQ(counts, c.counts);
        // The rule every case must keep: total equals adopted plus not adopted plus unconfirmed.
        EXPECT_EQ(counts.total, counts.adopted + counts.notAdopted + counts.unconfirmed);
    }
}

// Adds a prompter and a recording source to the shell windows. startWith writes the ini before the
// program starts, so the window reads those settings.
class TranslationStatistics : public ShellWindows {
protected:
    // The program with the document kind and split size given, read as a document window opens.
    void startWith(const QString &docFlg, const QString &devStrLen)
    {
        // DOCFLG chooses the text or Word window, and DEVSTRLEN is the split size. The value 1 is
        // the one the tests use for splitting off.
        setIni("FLG", "DOCFLG", docFlg);
        setIni("BUNKATU", "DEVSTRLEN", devStrLen);
        setIni("DIC", "DICNAME", u"/辞書/医薬.qv5"_qs);
        startProgram();
    }

    host::ScriptedPrompter prompter;
    RecordingSource source;
};

TEST_F(TranslationStatistics, CountsTheListOnScreenWithoutSplitting)
{
    struct Case {
        const char *name;
        QString docFlg, devStrLen;
    };
    const Case cases[] = {
        {"text window, splitting off", u"表がない"_qs, u"1"_qs},
        {"Word window, even with the split option on", u"表がある"_qs, u"6000"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The ini is removed and a fresh MainConfig is started for each case, so the previous
        // case's DOCFLG and DEVSTRLEN cannot carry over.
        QFile::remove(ini());
        MainConfig fresh;
        setIni("FLG", "DOCFLG", c.docFlg);
        setIni("BUNKATU", "DEVSTRLEN", c.devStrLen);
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        RecordingSource screen;
        // Three rows on screen (one adopted, one unconfirmed, one empty) give 3, 1, 1, 1. A part
        // count and a part file are set too, so any load would show in calls.
        screen.onScreen = listOf({u"採用済"_qs, u"未確認"_qs, QString()});
        screen.parts = 3;
        screen.files[1] = QStringList{u"採用済"_qs};
        frmToke2 form(fresh, u"/文書/添付文書.rtf"_qs, screen, prompter);
        EXPECT_EQ(shown(form), (QStringList{u"3"_qs, u"1"_qs, u"1"_qs, u"1"_qs}));
        EXPECT_TRUE(screen.calls.empty()) << "no part file is touched";
        EXPECT_EQ(form.Text1[0]->toPlainText(), u"/文書/添付文書.rtf"_qs);
    }
}

TEST_F(TranslationStatistics, SumsEveryPartAfterWritingTheShownPartBack)
{
    struct Case {
        const char *name;
        int parts, shownPart;
        bool writeBack;
        std::map<int, std::optional<QStringList>> files;
        QStringList screen;
        YakugoCounts counts;
        std::vector<QString> calls;
        bool warned;
    };
    // Traces: in "three parts add up", parts 1, 2 and 3 hold 2, 1 and 1 rows, giving {4, 1, 1, 2}.
    // In "missing third part", loading stops at part 3, so part 4's 採用済 is never read: {3, 1, 0,
    // 2}. A part count of 0 still loads part 1. An unreadable part 2 is skipped and reported. When
    // the write-back fails, the shown part 2 is counted from the screen (two 採用済) instead of its
    // file, with part 1 adding one more: {3, 3, 0, 0}.
    const Case cases[] = {
        {"three parts add up",
         3,
         2,
         true,
         {{1, QStringList{u"採用済"_qs, u"未確認"_qs}}, {2, QStringList{u"未確認"_qs}}, {3, QStringList{QString()}}},
         {},
         {4, 1, 1, 2},
         {u"write back"_qs, u"load 1"_qs, u"load 2"_qs, u"load 3"_qs},
         false},
        {"a missing third part ends the count",
         4,
         1,
         true,
         {{1, QStringList{u"採用済"_qs}}, {2, QStringList{u"未確認"_qs, u"未確認"_qs}}, {4, QStringList{u"採用済"_qs}}},
         {},
         {3, 1, 0, 2},
         {u"write back"_qs, u"load 1"_qs, u"load 2"_qs, u"load 3"_qs},
         false},
        {"one part: an empty part list counts part 1",
         0,
         0,
         true,
         {{1, QStringList{u"未確認"_qs, u"採用済"_qs}}},
         {},
         {2, 1, 0, 1},
         {u"write back"_qs, u"load 1"_qs},
         false},
        {"an unreadable part counts nothing in its place and is reported",
         3,
         1,
         true,
         {{1, QStringList{u"採用済"_qs}}, {2, std::nullopt}, {3, QStringList{u"未確認"_qs}}},
         {},
         {2, 1, 0, 1},
         {u"write back"_qs, u"load 1"_qs, u"load 2"_qs, u"load 3"_qs},
         true},
        {"a failed write-back counts the shown part from the screen",
         2,
         2,
         false,
         {{1, QStringList{u"採用済"_qs}}, {2, QStringList{u"未確認"_qs}}},
         {u"採用済"_qs, u"採用済"_qs},
         {3, 3, 0, 0},
         {u"write back"_qs, u"load 1"_qs, u"load 2"_qs},
         false},
    };
    // A text window with a split size of 6000, so counting goes through the part lists.
    startWith(u"表がない"_qs, u"6000"_qs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSource split;
        split.parts = c.parts;
        split.shown = c.shownPart;
        split.writeBackSucceeds = c.writeBack;
        split.files = c.files;
        split.onScreen = listOf(c.screen);
        // A new prompter for each case, so a warning can be counted case by case.
        host::ScriptedPrompter messages;
        frmToke2 form(config, u"/a.rtf"_qs, split, messages);
        EXPECT_EQ(form.counts(), c.counts);
        EXPECT_EQ(shown(form),
                  (QStringList{QString::number(c.counts.total), QString::number(c.counts.adopted),
                               QString::number(c.counts.notAdopted), QString::number(c.counts.unconfirmed)}));
        EXPECT_EQ(split.calls, c.calls);
        // Only the unreadable case expects a message, and it names part 2.
        ASSERT_EQ(messages.asked.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(messages.asked[0],
                      (host::Message{u"分割した部分 2 の一覧を読み込めなかったため、その部分は数えていません。"_qs,
                                     u"メッセージ"_qs, host::Icon::Warning, host::Buttons::Ok}));
        }
        // Each case checks that its list on screen still has the rows it was built with.
        EXPECT_EQ(split.onScreen->maxRows(), c.screen.size()) << "the list on screen is left as it was";
    }
}

TEST_F(TranslationStatistics, CaptionsAndButtons)
{
    // Splitting is off here, so the source's empty list on screen gives four zeros.
    startWith(u"表がない"_qs, u"1"_qs);
    frmToke2 form(config, QString(), source, prompter);
    EXPECT_EQ(form.windowTitle(), u"翻訳支援統計表示"_qs);
    const QString captions[4] = {u"総訳語数　："_qs, u"採用語数　："_qs, u"不採用語数："_qs, u"未確認語数："_qs};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form.Label1[i + 2]->text(), captions[i]);
    EXPECT_EQ(form.Label1[0]->text(), u"文書ﾌｧｲﾙ："_qs);
    // The dictionary box shows the DICNAME written to the ini.
    EXPECT_EQ(form.Text1[1]->toPlainText(), u"/辞書/医薬.qv5"_qs);
    EXPECT_EQ(shown(form), (QStringList{u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
}

TEST_F(TranslationStatistics, PrintsTheTranslatedWordModeAndTheCounts)
{
    // The printout can only be read back through pdftotext, so the test is skipped without it.
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char *name;
        QString je;
        QString title;
    };
    const Case cases[] = {
        {"Japanese to English", u"日本語"_qs, u"QV5日英翻訳専門用語使用結果"_qs},
        {"English to Japanese", u"英語"_qs, u"QV5英日翻訳専門用語使用結果"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        setIni("FLG", "JE", c.je);
        // The use mode printed is the one set by YAKUGOFLG, checked below against the half-width
        // Japanese mode.
        setIni("FLG", "YAKUGOFLG", u"文中表示"_qs);
        setIni("BUNKATU", "DEVSTRLEN", u"1"_qs);
        setIni("DIC", "DICNAME", u"/辞書/医薬?.qv5"_qs);
        MainConfig fresh;
        fresh.startUp(install);
        fresh.openWindow(DocWindow::Text, {});
        source.onScreen = listOf({u"採用済"_qs, u"未確認"_qs, u"未確認"_qs, u"不採用"_qs, QString()});
        frmToke2 form(fresh, u"/文書/添付//文書.rtf"_qs, source, prompter);
        const QString pdf = root.filePath(c.je + u".pdf"_qs);
        // A fixed clock, so the date line is known: 21:30 prints as 9:30PM. choosePrinter sends
        // the print into the PDF file.
        form.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(21, 30)); };
        form.choosePrinter = pdfChoice(pdf);
        form.show();
        // Answers Yes to the question asked before printing.
        prompter.answers = {host::Answer::Yes};
        form.cmdPrint->click();
        EXPECT_FALSE(form.isVisible());

        const QString text = squeezed(pdfText(pdf));
        // The double slash in the file name and the "?" in the dictionary name must print exactly
        // as given.
        for (const QString &line :
             {c.title, u"チェック日時：2024年03月05日9:30PM"_qs, u"使用モード：文中表示"_qs,
              u"ファイル名：/文書/添付//文書.rtf"_qs, u"使用辞書：/辞書/医薬?.qv5"_qs, u"Ａ総訳語数5"_qs,
              u"Ｂ採用語数1"_qs, u"Ｃ不採用語数2"_qs, u"Ｄ未確認語数2"_qs, u"注）Ａ＝Ｂ＋Ｃ＋Ｄ"_qs, u"検収印１"_qs}) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " missing from:\n" << text.toStdString();
        }
        EXPECT_FALSE(text.contains(u"日本語半角"_qs)) << "the use mode is the translated-word mode";
    }
}

}  // namespace
