/*
 * Tests MainConfig against a real INI file in a temporary folder. SetUp points the configuration
 * and data folders at that folder through environment variables. Each test then drives startUp,
 * openWindow, the load and set methods, and compares the file's whole text with a text built from
 * sections. The expected files show which keys each step adds and in what order: startUp writes
 * the FLG start-up keys; a window opening appends the window keys and a DIC section; the text
 * window adds BUNKATU; the options' loading adds a Path section. A menu of five actions stands for
 * the list-height menu whose ticked item the tests read back. Failure cases shrink the file size
 * limit or put a file where the configuration folder belongs, and record what a scripted prompter
 * is asked.
 */
#include "main/config/config.h"
#include "platform/host/prompter.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

namespace {

// The text of an INI file made of sections in order, as the writer lays them out.
struct Section {
    QString name;
    QStringList lines;
};
// Each section becomes its bracketed name line, its lines joined by newlines and one closing
// newline, and sections are joined by one more newline, so a blank line parts them. For example
// {FLG: A=1}, {DIC: B=} gives "[FLG]\nA=1\n\n[DIC]\nB=\n".
QString iniOf(const QList<Section> &sections)
{
    QStringList blocks;
    for (const Section &s : sections) blocks << u'[' + s.name + u"]\n"_qs + s.lines.join(u'\n') + u'\n';
    return blocks.join(u'\n');
}

// The keys in the order startUp writes them into a missing file. The first-start test fixes the
// numbers the names stand for: 水色, 黄緑, 明るい紫, 赤 and 青 read as 11, 10, 13, 12 and 9; 一重下線, 点下線, 波下線
// and 二重下線 read as 1, 7, 11 and 3.
const QStringList kStartUpKeys = {
    u"DOCFLG=表がない"_qs,       u"JE=日本語"_qs,
    u"HITWITHFONT=TRUE"_qs,      u"FONT_NAME=ＭＳ 明朝"_qs,
    u"FONT_SIZE=10.5"_qs,        u"CLR_IROWAKE0=水色"_qs,
    u"CLR_IROWAKE1=黄緑"_qs,     u"CLR_IROWAKE2=明るい紫"_qs,
    u"CLR_IROWAKE3=赤"_qs,       u"CLR_OKIKAE=青"_qs,
    u"UDL_IROWAKE0=一重下線"_qs, u"UDL_IROWAKE1=点下線"_qs,
    u"UDL_IROWAKE2=波下線"_qs,   u"UDL_IROWAKE3=二重下線"_qs,
    u"UDL_OKIKAE=一重下線"_qs,   u"BLD_IROWAKE0=1"_qs,
    u"BLD_IROWAKE1=1"_qs,        u"BLD_IROWAKE2=1"_qs,
    u"BLD_IROWAKE3=1"_qs,        u"ITC_IROWAKE0=1"_qs,
    u"ITC_IROWAKE1=1"_qs,        u"ITC_IROWAKE2=1"_qs,
    u"ITC_IROWAKE3=1"_qs,
};
// What a window opening appends to FLG after the start-up keys. SCREENRATE=50 is the rate that
// ticks menu item 2.
const QStringList kWindowFlgKeys = {u"SCREENRATE=50"_qs, u"ZENHAN=半角"_qs, u"HITMODEE=Ａ方式"_qs, u"HITMODEEBJ=1"_qs,
                                    u"YAKUGOFLG=段落表示"_qs};

// A file that already holds every start-up key, one of them replaced by line: the start-up then
// writes nothing.
QString startUpIniWith(const QString &line)
{
    // Starting from the full list leaves startUp nothing to add, so the file text after start-up
    // can be compared with the text written.
    QStringList keys = kStartUpKeys;
    const QString key = line.section(u'=', 0, 0);
    // Only the key that matches is replaced, in its place, so the key order stays that of
    // kStartUpKeys.
    for (QString &k : keys)
        if (k.section(u'=', 0, 0) == key) k = line;
    return iniOf({{u"FLG"_qs, keys}});
}

class Config : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Both variables lead into the temporary root, so ini() and data() name the very file and
        // folder MainConfig uses, and every test starts with neither present.
        setenv("TERMAQV5_CONFIG_DIR", root.filePath(u"config"_qs).toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", root.filePath(u"data"_qs).toUtf8().constData(), 1);
        install = root.filePath(u"install"_qs);
        QDir().mkpath(install);
        // The unique_ptrs own the five actions, while menu holds the raw pointers that openWindow
        // and setScreenRate tick.
        for (int i = 0; i < 5; ++i) {
            actions.push_back(std::make_unique<QAction>());
            menu.append(actions.back().get());
        }
    }
    void TearDown() override
    {
        // Removed so that later tests in the same process do not see this test's folders.
        unsetenv("TERMAQV5_CONFIG_DIR");
        unsetenv("XDG_DATA_HOME");
    }
    QString ini() const { return root.filePath(u"config/TERMAQV5.INI"_qs); }
    QString data() const { return root.filePath(u"data/termaqv5"_qs); }
    QString iniText() const { return testsupport::fileText(ini()); }
    void writeIni(const QString &text) const
    {
        // The folder is made first because a test may write before any startUp. Truncate drops
        // earlier text, and the text is written as UTF-8.
        QDir().mkpath(QFileInfo(ini()).absolutePath());
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // Replaces one line of the file, as another window or program would change it.
    void changeIni(const QString &from, const QString &to) const { writeIni(iniText().replace(from, to)); }
    // The index of the first checked action, or -1 when none is checked. For example, rate 50
    // ticks 2, 25 ticks 1, and 75 ticks 3.
    int tickedItem() const
    {
        for (int i = 0; i < 5; ++i)
            if (menu[i]->isChecked()) return i;
        return -1;
    }

    QTemporaryDir root;
    QString install;
    std::vector<std::unique_ptr<QAction>> actions;
    QList<QAction *> menu;
    MainConfig config;
};

TEST_F(Config, FirstStartWritesExactlyTheStartUpKeysInTheirOrder)
{
    // With no file present, startUp both writes the defaults and reads them back.
    config.startUp(install);
    EXPECT_EQ(iniText(), iniOf({{u"FLG"_qs, kStartUpKeys}}));

    EXPECT_EQ(config.gstrIniFile(), u"TERMAQV5.INI"_qs);
    // The install folder gains a closing slash, and Kd4Result lies directly in it.
    EXPECT_EQ(config.gstrInstDir(), install + u'/');
    EXPECT_EQ(config.gstrResultExe(), install + u"/Kd4Result"_qs);
    EXPECT_EQ(config.gstrDocFlg(), u"表がない"_qs);
    EXPECT_EQ(config.gstrJE(), u"日本語"_qs);
    EXPECT_EQ(config.gstrHitWithFont(), u"TRUE"_qs);
    // Only the exact text TRUE turns the switch off; the cases below show that "true" and "FALSE"
    // both leave it on.
    EXPECT_FALSE(config.gblnUseBoldItalic());
    EXPECT_EQ(config.gstrFontName(), u"ＭＳ 明朝"_qs);
    EXPECT_EQ(config.gstrFontSize(), u"10.5"_qs);
    // 10.5 becomes 10 because a half goes to the even neighbour.
    EXPECT_EQ(config.wholeFontSize(), 10);
    // The file names four of the five slots, so the fifth stays 0.
    EXPECT_EQ(config.gintClrIrowake(), (std::array<int16_t, 5>{11, 10, 13, 12, 0}));
    EXPECT_EQ(config.gintUdlIrowake(), (std::array<int16_t, 5>{1, 7, 11, 3, 0}));
    EXPECT_EQ(config.gintBldIrowake(), (std::array<int16_t, 5>{1, 1, 1, 1, 0}));
    EXPECT_EQ(config.gintItcIrowake(), (std::array<int16_t, 5>{1, 1, 1, 1, 0}));
    EXPECT_EQ(config.gintClrOkikae(), 9);
    EXPECT_EQ(config.gintUdlOkikae(), 1);
    EXPECT_EQ(config.gdicColor().count(), 8);
    EXPECT_EQ(config.gdicUnderline().count(), 5);
    EXPECT_TRUE(config.gstrZenHan().isEmpty()) << "the start-up does not read the window keys";
    EXPECT_TRUE(QFileInfo(data()).isDir()) << "the data folder is prepared";
}

TEST_F(Config, WindowOpeningsAddTheirKeys)
{
    config.startUp(install);
    // Opening the Word window appends the window keys and an empty DICNAME, and reads them.
    config.openWindow(DocWindow::Word, menu);
    const QString afterWord = iniOf({{u"FLG"_qs, kStartUpKeys + kWindowFlgKeys}, {u"DIC"_qs, {u"DICNAME="_qs}}});
    EXPECT_EQ(iniText(), afterWord) << "no BUNKATU and no Path section from the Word window";
    EXPECT_EQ(config.gintScreenRate(), 50);
    EXPECT_EQ(tickedItem(), 2);
    EXPECT_EQ(config.gstrZenHan(), u"半角"_qs);
    EXPECT_EQ(config.gstrHitModeE(), u"Ａ方式"_qs);
    EXPECT_EQ(config.gstrHitModeEBJ(), u"1"_qs);
    EXPECT_EQ(config.gstrYakugoFlg(), u"段落表示"_qs);
    EXPECT_EQ(config.gstrDicName(), QString());

    // The text window adds a BUNKATU section with DEVSTRLEN 6000, and that size turns splitting
    // on.
    config.openWindow(DocWindow::Text, menu);
    EXPECT_EQ(config.gintDevStrLen(), 6000);
    EXPECT_TRUE(config.gblnBunkatu());
    const PathKeys paths = config.loadOptionKeys();  // the options dialog the text window creates
    EXPECT_EQ(iniText(), iniOf({{u"FLG"_qs, kStartUpKeys + kWindowFlgKeys},
                                {u"DIC"_qs, {u"DICNAME="_qs}},
                                {u"BUNKATU"_qs, {u"DEVSTRLEN=6000"_qs}},
                                {u"Path"_qs,
                                 {u"INSTPATH="_qs + data(), u"KD4DICPATH="_qs + data() + u"/DIC"_qs,
                                  u"KD4IMGPATH="_qs + data() + u"/IMG"_qs, u"TMPPATH="_qs + data() + u"/TMP"_qs}}}));
    // INSTPATH is the data folder without a closing slash; the DIC, IMG and TMP folders lie
    // directly below it.
    EXPECT_EQ(paths.INSTPATH, data());
    EXPECT_EQ(paths.KD4DICPATH, data() + u"/DIC"_qs);
    EXPECT_EQ(paths.TMPPATH, data() + u"/TMP"_qs);
    EXPECT_EQ(config.dataFolder(), data());
}

TEST_F(Config, EveryOpeningReadsTheWindowKeysAgain)
{
    config.startUp(install);
    config.openWindow(DocWindow::Text, menu);
    // Another window (or program) changes the file meanwhile.
    changeIni(u"JE=日本語"_qs, u"JE=英語"_qs);
    changeIni(u"HITMODEE=Ａ方式"_qs, u"HITMODEE=Ｂ方式"_qs);
    changeIni(u"DICNAME="_qs, u"DICNAME=/辞書/電気.qv5"_qs);
    changeIni(u"SCREENRATE=50"_qs, u"SCREENRATE=25"_qs);
    changeIni(u"DEVSTRLEN=6000"_qs, u"DEVSTRLEN=1"_qs);
    // The second opening reads every changed key again, even JE of the start-up keys and DEVSTRLEN
    // of BUNKATU, rather than keeping what the first opening read.
    config.openWindow(DocWindow::Text, menu);
    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
    EXPECT_EQ(config.gstrHitModeE(), u"Ｂ方式"_qs);
    EXPECT_EQ(config.gstrDicName(), u"/辞書/電気.qv5"_qs);
    EXPECT_EQ(config.gintScreenRate(), 25);
    EXPECT_EQ(tickedItem(), 1);
    // A split size of 1 turns splitting off.
    EXPECT_EQ(config.gintDevStrLen(), 1);
    EXPECT_FALSE(config.gblnBunkatu());
}

TEST_F(Config, StartUpValuesOutsideTheListedOnes)
{
    struct Case {
        const char *name;
        QString line;
        std::function<void(const MainConfig &)> check;
    };
    const Case cases[] = {
        {"unknown document kind stays as text", u"DOCFLG=表"_qs,
         [](const MainConfig &c) { EXPECT_EQ(c.gstrDocFlg(), u"表"_qs); }},
        {"attribute switch compared with case", u"HITWITHFONT=true"_qs,
         [](const MainConfig &c) { EXPECT_TRUE(c.gblnUseBoldItalic()); }},
        {"attribute switch off", u"HITWITHFONT=FALSE"_qs,
         [](const MainConfig &c) { EXPECT_TRUE(c.gblnUseBoldItalic()); }},
        {"unknown colour is black", u"CLR_IROWAKE2=ピンク"_qs,
         [](const MainConfig &c) { EXPECT_EQ(c.gintClrIrowake()[2], 0); }},
        {"unknown underline is none", u"UDL_OKIKAE=太線"_qs,
         [](const MainConfig &c) { EXPECT_EQ(c.gintUdlOkikae(), 0); }},
        {"bold flag that is no number is off", u"BLD_IROWAKE1=abc"_qs,
         [](const MainConfig &c) { EXPECT_EQ(c.gintBldIrowake()[1], 0); }},
        {"italic flag 2 is on", u"ITC_IROWAKE3=2"_qs, [](const MainConfig &c) { EXPECT_EQ(c.gintItcIrowake()[3], 2); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes a full start-up file, so nothing is added, and reads it with a fresh
        // MainConfig, so no value of an earlier case carries over.
        writeIni(startUpIniWith(c.line));
        MainConfig fresh;
        fresh.startUp(install);
        c.check(fresh);
        EXPECT_EQ(iniText(), startUpIniWith(c.line)) << "a value found is never rewritten";
    }
}

TEST_F(Config, WholeFontSize)
{
    struct Case {
        const char *name;
        QString stored;
        int16_t size;
    };
    // gstrFontSize keeps the stored text trimmed, while the whole size rounds a half to even
    // (10.5→10, 11.5→12). Text that is no number, zero, a negative value or a value past any font
    // size gives 10.
    const Case cases[] = {
        {"half to the even neighbour, down", u"10.5"_qs, 10},
        {"half to the even neighbour, up", u"11.5"_qs, 12},
        {"whole number", u"14"_qs, 14},
        {"blanks", u" 9 "_qs, 9},
        {"not a number", u"大きい"_qs, 10},
        {"zero", u"0"_qs, 10},
        {"negative", u"-3"_qs, 10},
        {"beyond any font", u"2000"_qs, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(startUpIniWith(u"FONT_SIZE="_qs + c.stored));
        MainConfig fresh;
        fresh.startUp(install);
        EXPECT_EQ(fresh.gstrFontSize(), c.stored.trimmed());
        EXPECT_EQ(fresh.wholeFontSize(), c.size);
    }
}

TEST_F(Config, SplitSizeReadsInOrder)
{
    // Each row is read after the one before, so a row that changes nothing shows what the earlier left.
    struct Case {
        const char *name;
        QString stored;
        int16_t devStrLen;
        bool bunkatu;
    };
    // The rows build on each other because the fixture's one config reads them all. 3000 is taken
    // as the size but leaves splitting as the previous row set it. 0, negatives, non-numbers and
    // 40000, which is past the int16_t maximum of 32767, leave both values as they were.
    const Case cases[] = {
        {"coarse", u"12000"_qs, 12000, true},
        {"3000: kept, splitting unchanged", u"3000"_qs, 3000, true},
        {"none", u"1"_qs, 1, false},
        {"3000 again: still off", u"3000"_qs, 3000, false},
        {"fine", u"6000"_qs, 6000, true},
        {"0 would divide by nothing: ignored", u"0"_qs, 6000, true},
        {"negative: ignored", u"-5"_qs, 6000, true},
        {"not a number: ignored", u"abc"_qs, 6000, true},
        {"beyond 16 bits: ignored", u"40000"_qs, 6000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A file with only the BUNKATU section is enough for loadDevStrLen.
        writeIni(u"[BUNKATU]\nDEVSTRLEN="_qs + c.stored + u'\n');
        config.loadDevStrLen();
        EXPECT_EQ(config.gintDevStrLen(), c.devStrLen);
        EXPECT_EQ(config.gblnBunkatu(), c.bunkatu);
    }
}

TEST_F(Config, ListHeightOutsideTheRatesIsHeldWithinTheWindow)
{
    struct Case {
        const char *name;
        QString stored;
        int16_t rate;
        int ticked;
    };
    // Each row opens the Word window on a file that holds only SCREENRATE. The rate is held within
    // 0..100, for example 300 gives 100. Text that is no number gives rate 0 with item 0 ticked.
    const Case cases[] = {
        {"30 is used, nothing ticked", u"30"_qs, 30, -1},
        {"300 is held at 100", u"300"_qs, 100, -1},
        {"-20 is held at 0", u"-20"_qs, 0, -1},
        {"not a number is 0", u"x"_qs, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(u"[FLG]\nSCREENRATE="_qs + c.stored + u'\n');
        config.openWindow(DocWindow::Word, menu);
        EXPECT_EQ(config.gintScreenRate(), c.rate);
        EXPECT_EQ(tickedItem(), c.ticked);
    }
}

TEST_F(Config, SettersStoreAndWriteAtOnce)
{
    config.startUp(install);
    config.setJE(u"英語"_qs);
    config.setHitWithFont(u"FALSE"_qs);
    // A colour name the program does not know reads as 0, yet, as checked below, the name is
    // stored as typed.
    config.setClrIrowake(2, u"ピンク"_qs);
    config.setUdlIrowake(0, u"波下線"_qs);
    config.setClrOkikae(u"緑"_qs);
    config.setFontSize(u"11.5"_qs);
    // 75 ticks item 3.
    config.setScreenRate(75, menu);
    config.setDevStrLen(12000);
    config.setDicName(u"/辞書/電気.qv5"_qs);
    config.setKd4DicPath(u"/辞書"_qs);

    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
    EXPECT_TRUE(config.gblnUseBoldItalic());
    EXPECT_EQ(config.gintClrIrowake()[2], 0);
    EXPECT_EQ(config.gintUdlIrowake()[0], 11);
    EXPECT_EQ(config.gintClrOkikae(), 2);
    EXPECT_EQ(config.wholeFontSize(), 12);
    EXPECT_EQ(config.gintScreenRate(), 75);
    EXPECT_EQ(tickedItem(), 3);
    EXPECT_EQ(config.gintDevStrLen(), 12000);
    EXPECT_TRUE(config.gblnBunkatu());

    // A fresh program reads what was written.
    MainConfig next;
    next.startUp(install);
    next.openWindow(DocWindow::Text, menu);
    EXPECT_EQ(next.gstrJE(), u"英語"_qs);
    EXPECT_EQ(next.gstrHitWithFont(), u"FALSE"_qs);
    EXPECT_EQ(next.gintClrIrowake()[2], 0);
    EXPECT_EQ(next.gintUdlIrowake()[0], 11);
    EXPECT_EQ(next.gintClrOkikae(), 2);
    EXPECT_EQ(next.gstrFontSize(), u"11.5"_qs);
    EXPECT_EQ(next.gintScreenRate(), 75);
    EXPECT_EQ(next.gintDevStrLen(), 12000);
    EXPECT_EQ(next.gstrDicName(), u"/辞書/電気.qv5"_qs);
    EXPECT_TRUE(iniText().contains(u"CLR_IROWAKE2=ピンク\n"_qs)) << "a name is stored as typed";
    EXPECT_EQ(next.loadOptionKeys().KD4DICPATH, u"/辞書"_qs);
}

TEST_F(Config, PathSectionFollowsTheFilesOwnCaseAndInstPath)
{
    const QString own = root.filePath(u"作業"_qs);
    // The section name is in upper case, and INSTPATH carries a closing slash.
    writeIni(u"[PATH]\nINSTPATH="_qs + own + u"/\nKD4IMGPATH=/図\n"_qs);
    const PathKeys keys = config.loadOptionKeys();
    EXPECT_EQ(keys.INSTPATH, own) << "the data folder the file names, written without its closing slash";
    EXPECT_EQ(keys.KD4DICPATH, own + u"/DIC"_qs);
    EXPECT_EQ(keys.KD4IMGPATH, u"/図"_qs);
    // The PATH section keeps the file's case and is not doubled as Path. Present keys stay in
    // place with INSTPATH's slash dropped, missing ones are appended below INSTPATH, and
    // loadOptionKeys adds BUNKATU with 6000 as well.
    EXPECT_EQ(iniText(), iniOf({{u"PATH"_qs,
                                 {u"INSTPATH="_qs + own, u"KD4IMGPATH=/図"_qs, u"KD4DICPATH="_qs + own + u"/DIC"_qs,
                                  u"TMPPATH="_qs + own + u"/TMP"_qs}},
                                {u"BUNKATU"_qs, {u"DEVSTRLEN=6000"_qs}}}));
}

TEST_F(Config, DictionaryAndDocumentFolders)
{
    config.loadDicPath();
    config.loadDocPath();
    // Each load adds its empty key in a section of its own.
    EXPECT_EQ(iniText(), iniOf({{u"DIC"_qs, {u"DICPATH="_qs}}, {u"DOC"_qs, {u"DOCPATH="_qs}}}));
    config.setDicPath(u"/辞書/"_qs);
    config.setDocPath(u"/文書/"_qs);
    MainConfig next;
    next.loadDicPath();
    next.loadDocPath();
    // The paths come back with their closing slash, as they were set.
    EXPECT_EQ(next.gstrDicPath(), u"/辞書/"_qs);
    EXPECT_EQ(next.gstrDocPath(), u"/文書/"_qs);
}

// Every choice of the user that is not saved is told with the file and the system's reason, and the
// value holds for the run; the keys the program writes by itself are told once a run.
TEST_F(Config, ASettingThatCannotBeSavedIsTold)
{
    // The scripted prompter records each message in asked.
    host::ScriptedPrompter prompter;
    config.tellFailuresTo(&prompter);
    config.startUp(install);
    config.openWindow(DocWindow::Text, menu);
    // A start and an opening that succeed tell nothing.
    ASSERT_TRUE(prompter.asked.empty());
    const QString before = iniText();
    // The expected message is made from the file name and the text of EFBIG, the error a write
    // past the size limit gets.
    const host::Message unsaved = Api_IniFailureMessage(u"TERMAQV5.INI"_qs, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(unsaved.text, u"設定を保存できませんでした。\n"_qs + ini());
    {
        // With the file limited to 16 bytes, any write of the INI, which is already longer, fails.
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        // The size holds for the run even though the file did not take it.
        config.setDevStrLen(12000);
        EXPECT_EQ(config.gintDevStrLen(), 12000);
        config.setJE(u"英語"_qs);
        {
            // While the Batch lives, failures are held back; as it ends they become one message.
            const MainConfig::Batch oneMessage(config);
            config.setZenHan(u"全角"_qs);
            config.setFontName(u"IPAexMincho"_qs);
            config.loadOptionKeys();  // INSTPATH and TMPPATH fail as well: the program's own, told already
            EXPECT_EQ(prompter.asked.size(), 2u) << "nothing told before the batch ends";
        }
    }
    // Three messages are told: one each for setDevStrLen and setJE, and one for the batch.
    EXPECT_EQ(prompter.asked, std::vector<host::Message>(3, unsaved));
    // Every failed write left the file as it was.
    EXPECT_EQ(iniText(), before);
    EXPECT_EQ(config.gintDevStrLen(), 12000) << "the options' loading gives the split size in effect";
    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
    EXPECT_EQ(config.gstrFontName(), u"IPAexMincho"_qs);
}

// A choice the file did not take is what every later read of its key gives (a window opening again, the
// options' loading), until a write of the key succeeds; from then on the key is read from the file again.
TEST_F(Config, AnUnsavedChoiceHoldsUntilItsKeyIsSaved)
{
    config.startUp(install);
    config.openWindow(DocWindow::Text, menu);
    {
        const testsupport::ScopedFileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        // Both writes fail under the limit, so their values are held.
        config.setDevStrLen(1);
        config.setJE(u"英語"_qs);
    }
    ASSERT_TRUE(iniText().contains(u"DEVSTRLEN=6000"_qs));
    // The opening and the options' loading both read DEVSTRLEN and JE, and get the held values,
    // not the file's.
    config.openWindow(DocWindow::Text, menu);
    config.loadOptionKeys();
    EXPECT_EQ(config.gintDevStrLen(), 1);
    EXPECT_FALSE(config.gblnBunkatu());
    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
    EXPECT_TRUE(iniText().contains(u"DEVSTRLEN=6000"_qs)) << "a read of a held key writes nothing";

    // This write succeeds, so DEVSTRLEN is no longer held, and the next read takes whatever the
    // file then says.
    config.setDevStrLen(12000);
    changeIni(u"DEVSTRLEN=12000"_qs, u"DEVSTRLEN=6000"_qs);  // another window of the suite changed it
    config.loadOptionKeys();
    EXPECT_EQ(config.gintDevStrLen(), 6000);
    EXPECT_TRUE(config.gblnBunkatu());
    EXPECT_EQ(config.gstrJE(), u"英語"_qs) << "a key not written since still holds";
}

TEST_F(Config, AStartUpThatCannotWriteItsDefaultsTellsOnce)
{
    // With a file in its place the configuration folder cannot be made, so every write of the INI
    // fails.
    QFile blocker(root.filePath(u"config"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // the configuration folder is a file
    blocker.close();
    host::ScriptedPrompter prompter;
    config.tellFailuresTo(&prompter);
    config.startUp(install);
    config.openWindow(DocWindow::Text, menu);
    config.loadOptionKeys();
    // The keys the program writes itself in startUp, openWindow and loadOptionKeys all fail, yet
    // only one message is told. Its detail carries the system's reason.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(prompter.asked[0].text.startsWith(u"設定を保存できませんでした。\n"_qs + ini()));
    EXPECT_FALSE(prompter.asked[0].detail.isEmpty());

    // A choice of the user that fails is told, and it still takes effect in memory.
    config.setJE(u"英語"_qs);
    EXPECT_EQ(prompter.asked.size(), 2u) << "a choice of the user is told every time";
    EXPECT_EQ(config.gstrJE(), u"英語"_qs);
}

TEST_F(Config, StartUpWithAnUnwritableFileUsesTheDefaults)
{
    QFile blocker(root.filePath(u"config"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // the configuration folder is a file
    blocker.close();
    // startUp still holds the defaults in memory when it cannot write them.
    config.startUp(install);
    EXPECT_EQ(config.gstrJE(), u"日本語"_qs);
    EXPECT_EQ(config.gintClrIrowake(), (std::array<int16_t, 5>{11, 10, 13, 12, 0}));
}

}  // namespace
