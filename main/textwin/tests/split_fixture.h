#pragma once
// Fixtures of the split tests: a program of its own (configuration file and data folder in a temporary
// folder, the engine, scripted message boxes), a window stand-in that records what the split workflow
// does to the window's controls, and the split workflow over a document box and two lists.

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/engine/tests/engine_fixture.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

namespace split_test {

using namespace Qt::StringLiterals;
using engine_test::Dictionary;
using engine_test::Entry;

inline const Dictionary &glossary()
{
    static const Dictionary dictionary({
        Entry(u"電圧"_s, u"voltage"_s).field(u"電気"_s),
        Entry(u"電流"_s, u"current"_s).field(u"電気"_s),
        Entry(u"抵抗"_s, u"resistance"_s),
    });
    return dictionary;
}

// What the split workflow did to the window.
struct FakeWindow : SplitWindow {
    QString label;                 // Label1
    int16_t kind = 0;              // gintRunKind
    bool abort = false;            // gblnAbort
    std::function<void()> onPump;  // the user acting while the run lets messages through
    int32_t progressMaximum = 0, progressValue = -1;
    int chooserEntries = 0, chooserChosen = -1;
    bool chooserShown = false;
    bool hitsShown = false, termsShown = true;
    std::vector<int32_t> confirmations;  // the part counts frmStartMes was shown with
    std::deque<int16_t> confirmAnswers;  // StartOk when none is left
    int splitWindows = 0, mergeWindows = 0;

    void pump() override
    {
        if (onPump) onPump();
    }
    bool abortRequested() const override { return abort; }
    void clearAbort() override { abort = false; }
    void setProgressMaximum(int32_t maximum) override { progressMaximum = maximum; }
    void setProgressValue(int32_t value) override { progressValue = value; }
    QString dictionaryLabel() const override { return label; }
    int16_t runKind() const override { return kind; }
    int chooserCount() const override { return chooserEntries; }
    void setChooserParts(int parts) override
    {
        chooserEntries = parts;
        chooserChosen = -1;
    }
    int chooserIndex() const override { return chooserChosen; }
    void setChooserIndex(int index) override { chooserChosen = index; }
    void setChooserVisible(bool visible) override { chooserShown = visible; }
    bool chooserVisible() const override { return chooserShown; }
    void setListVisible(List list, bool visible) override
    {
        (list == List::Occurrences ? hitsShown : termsShown) = visible;
    }
    void showCheckLists() override { hitsShown = termsShown = true; }
    std::unique_ptr<ParaProgress> showSplitProgress() override
    {
        ++splitWindows;
        return std::make_unique<ParaProgress>();
    }
    std::unique_ptr<ParaProgress> showMergeProgress() override
    {
        ++mergeWindows;
        return std::make_unique<ParaProgress>();
    }
    int16_t confirmSplit(int32_t parts) override
    {
        confirmations.push_back(parts);
        if (confirmAnswers.empty()) return StartOk;
        const int16_t answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
};

struct SplitFixture {
    QTemporaryDir folder;
    MainConfig config{folder.filePath(u"TERMAQV5.INI"_s)};
    HitEngine engine{config};
    host::ScriptedPrompter prompter;
    richtext::RichTextBox box;
    grid::GridModel vaSpread1, vaSpread2;
    FakeWindow window;
    std::unique_ptr<SplitDocument> split;

    // devStrLen: the split size in characters per part.
    explicit SplitFixture(int devStrLen = 20)
    {
        Api_WriteIni(u"Path"_s, u"INSTPATH"_s, folder.filePath(u"data"_s), config.gstrIniFile());
        Api_WriteIni(u"DIC"_s, u"DICNAME"_s, glossary().path(), config.gstrIniFile());
        config.startUp(folder.filePath(u"install"_s));
        config.openWindow(DocWindow::Text, {});
        // 6000 turns splitting on; any other size is then taken without turning it off again.
        config.setDevStrLen(6000);
        Api_WriteIni(u"BUNKATU"_s, u"DEVSTRLEN"_s, QString::number(devStrLen), config.gstrIniFile());
        config.loadDevStrLen();
        engine.Hit_LoadParticles();
        HitListRow_SetUp(vaSpread1, DocWindow::Text);
        TermListRow_SetUp(vaSpread2);
        window.label = config.gstrDicName();
        split = std::make_unique<SplitDocument>(engine, prompter, box, vaSpread1, vaSpread2, window);
    }

    SplitDocument &s() { return *split; }
    QString work() const { return folder.filePath(u"data/devide"_s); }
    QStringList workFiles() const { return QDir(work()).entryList(QDir::Files, QDir::Name); }
    // The text of a part file.
    QString fileText(const QString &path) const
    {
        richtext::RichTextBox part;
        EXPECT_TRUE(part.LoadFile(path, richtext::FileType::RTF)) << path.toStdString();
        return part.Text();
    }
    std::vector<QString> messages() const
    {
        std::vector<QString> texts;
        for (const host::Message &m : prompter.asked) texts.push_back(m.text);
        return texts;
    }
};

// Hit positions (開始位置) of an occurrence list, in row order sorted by position.
inline std::vector<int> startsOf(grid::GridModel &grid)
{
    const ListCols c(grid);
    std::vector<int> starts;
    for (int32_t r = 1; r <= grid.maxRows(); ++r) starts.push_back(grid.value(c[ListColumn::KaishiIchi], r).toInt());
    std::sort(starts.begin(), starts.end());
    return starts;
}

}  // namespace split_test
