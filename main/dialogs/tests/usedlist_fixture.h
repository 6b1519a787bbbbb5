#pragma once
// Fixtures of the occurrence-list tests: a program of its own (configuration file and data folder in a
// temporary folder, the engine, scripted message boxes, a recording launcher), a small dictionary the
// term check matches against, and the text window as the list sees it (its box, both lists, its split
// totals), which records what the list asked of it.

#include "common/mdlApi.h"
#include "common/mdlBtr.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/dialogs/usedListRun.h"
#include "main/engine/irowakeRun.h"
#include "main/engine/listRows.h"
#include "main/engine/listText.h"
#include "main/engine/mdlCommUsedList.h"
#include "main/engine/mdlHit.h"
#include "main/engine/tests/engine_fixture.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/program.h"
#include "testsupport/qt_print.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace usedlist_test {

using namespace Qt::StringLiterals;
using engine_test::Dictionary;
using engine_test::Entry;
using L = ListColumn;

// ポンプ has two entries (a combo of candidates), アース and ﾓｰﾀ one each, 軸受 and 電動機 are standard.
inline const Dictionary &glossary()
{
    static const Dictionary dictionary({
        /* 1 */ Entry(u"電動機"_s, u"motor"_s).jaSynonyms(u"モータ\\"_s).field(u"C4034"_s),
        /* 2 */ Entry(u"接地"_s, u"grounding"_s).jaPos(u"12"_s).jaSynonyms(u"アース\\"_s).field(u"C8201-1-30"_s),
        /* 3 */ Entry(u"軸受"_s, u"bearing"_s).field(u"B1506"_s),
        /* 4 */ Entry(u"ポンプ"_s, u"pump"_s).field(u"JIS"_s),
        /* 5 */ Entry(u"揚水機"_s, u"water pump"_s).jaSynonyms(u"ポンプ\\"_s).field(u"機械"_s),
    });
    return dictionary;
}

// The program with the glossary in use and the text window's matching modes read.
struct Program : testsupport::Program {
    Program()
    {
        config.startUp(installFolder());
        config.setDicName(glossary().path());
        // The text window's opening reads the matching modes (their defaults); splitting off.
        config.openWindow(DocWindow::Text, {});
        config.setDevStrLen(1);
        engine.Hit_LoadParticles();
    }
};

// The text window as the list sees it.
class TestDocument : public UsedListDocument {
public:
    TestDocument()
    {
        HitListRow_SetUp(vaSpread1, DocWindow::Text);
        TermListRow_SetUp(vaSpread2);
    }

    grid::GridModel &occurrenceList() override { return vaSpread1; }
    grid::GridModel &termList() override { return vaSpread2; }
    DocWindow window() const override { return DocWindow::Text; }
    void showPlace(int32_t paragraph, int32_t start, int32_t length) override
    {
        EXPECT_EQ(paragraph, 0) << "the text window has no paragraphs";
        box.select(start, length);
    }
    // The replacement is the document window's; tests of the walk lend the text window's.
    bool replaceOccurrence(HitEngine &engine, int32_t row) override
    {
        if (!replacer) {
            ADD_FAILURE() << "the test lent the list no replacement";
            return false;
        }
        return replacer(engine, row);
    }
    SplitClassSums splitClassSums() override
    {
        if (!keepsSums) return {};
        return {&sums[0], &sums[1], &sums[2], &sums[3]};
    }
    bool beginWalk() override
    {
        ++begins;
        return lockFree;
    }
    void endWalk(const UsedListWalkResult &result) override
    {
        ended.push_back(result);
        if (onEndWalk) onEndWalk();
    }
    void pump() override
    {
        ++pumps;
        if (pumps == stopAtPump) abort = true;
        if (onPump) onPump();
    }
    bool abortRequested() const override { return abort; }
    void clearAbort() override { abort = false; }
    void setProgressMaximum(int32_t maximum) override { progressMaximum = maximum; }
    void setProgressValue(int32_t value) override { progress.push_back(value); }

    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    bool keepsSums = false;
    std::optional<int64_t> sums[4];
    bool lockFree = true;
    int begins = 0;
    std::vector<UsedListWalkResult> ended;
    int pumps = 0;
    int stopAtPump = -1;
    bool abort = false;
    std::function<bool(HitEngine &, int32_t)> replacer;
    std::function<void()> onPump;
    std::function<void()> onEndWalk;
    int32_t progressMaximum = -1;
    std::vector<int32_t> progress;
};

class UsedListTest : public ::testing::Test, public Program {
protected:
    // The term check of the text window over text: both lists filled, the counters set.
    void checkTerms(const QString &text)
    {
        ASSERT_EQ(Btr_Open(glossary().path(), engine.gbytPosBlock), 0);
        doc.vaSpread1.setMaxRows(0);
        doc.vaSpread2.setMaxRows(0);
        doc.box.setText(text);
        IrowakeWindow window;
        IrowakeRun(engine, doc.box, doc.vaSpread1, doc.vaSpread2, window).run();
        ASSERT_EQ(Btr_Close(engine.gbytPosBlock), 0);
    }

    // An occurrence row made by hand: the text box must hold term at pos. candidate: an edit cell's
    // notation ("" for none, the row then locked as a class-0 row is).
    void addHit(const QString &term, int32_t pos, const QString &irowakeId, const QString &candidate,
                const QString &ticked = u"1"_s)
    {
        grid::GridModel &g = doc.vaSpread1;
        const ListCols o(g);
        const int32_t r = g.maxRows() + 1;
        g.setMaxRows(r);
        g.setValue(o[L::HitYougo], r, term);
        g.setValue(o[L::KaishiIchi], r, QString::number(pos));
        g.setValue(o[L::YougoNagasa], r, QString::number(term.size()));
        g.setValue(o[L::IrowakeId], r, irowakeId);
        g.setCellType(o[L::KouhoSentaku], r, grid::CellType::Edit);
        g.setText(o[L::KouhoSentaku], r, candidate);
        g.setValue(o[L::SagyouTaishou], r, candidate.isEmpty() ? QString() : ticked);
        g.setValue(o[L::KikakuNo], r, QString());
    }
    // A text of length characters of filler with each term at its place.
    static QString textWith(int32_t length, const std::vector<std::pair<int32_t, QString>> &places)
    {
        QString text(length, u'・');
        for (const auto &[pos, term] : places) text.replace(pos, term.size(), term);
        return text;
    }
    void buildUsedList()
    {
        UsedListWindow window{doc.vaSpread1, doc.vaSpread2, DocWindow::Text};
        Comm_BuildUsedList(config, window);
    }
    // Makes the used-term row of term (and of its class, when given) the current one, as the text
    // window's 使用箇所 button does; false when there is none.
    bool chooseTerm(const QString &term, const QString &irowakeId = {})
    {
        grid::GridModel &t = doc.vaSpread2;
        const ListCols c(t);
        for (int32_t r = 1; r <= t.maxRows(); ++r) {
            const QString kind = t.value(c[L::KouhoShubetu], r);
            if (t.value(c[L::HitYougo], r) == term && (irowakeId.isEmpty() || kind.endsWith(irowakeId))) {
                t.setCurrentCell(c[L::Shiyou], r);
                return true;
            }
        }
        return false;
    }
    // A column of a grid, row by row.
    static QStringList column(grid::GridModel &grid, L column, bool text = true)
    {
        const int32_t col = ListCols(grid)[column];
        QStringList values;
        for (int32_t r = 1; r <= grid.maxRows(); ++r) values << (text ? grid.text(col, r) : grid.value(col, r));
        return values;
    }
    void tick(int32_t row, bool on = true)
    {
        list.setValue(ListCols(list)[L::SagyouTaishou], row, on ? u"1"_s : u"0"_s);
    }
    UsedListWalkResult replace() { return UsedList_Replace(engine, prompter, list, doc); }

    TestDocument doc;
    grid::GridModel list;

    void SetUp() override { UsedList_SetUp(list, DocWindow::Text); }
};

}  // namespace usedlist_test
