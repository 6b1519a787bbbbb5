// Kd4Update's start: the patch check, its message and record, and the daily error log.

#include "tools/companions/tests/kd4update_fixture.h"

#include "tools/companions/frmMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <optional>

namespace {

using namespace kd4test;

struct PatchCase {
    const char *name;
    bool withExeFolder;
    std::vector<std::string> exeFiles;
    // An empty name here means the patch is complete.
    std::optional<QString> missing;  // the name the record gives; none when the patch is complete
};

// When files are missing, the record names the first one in the order AboutQV5, DictBuild,
// TermaQV5, libdllqv5.so. A trailing "/" makes the entry a folder instead of a file.
const PatchCase kPatches[] = {
    {"complete", true, {"AboutQV5", "DictBuild", "TermaQV5", "libdllqv5.so"}, std::nullopt},
    {"letter case aside: the library in upper case passes",
     true,
     {"AboutQV5", "DictBuild", "TermaQV5", "LIBDLLQV5.SO"},
     std::nullopt},
    {"no folder EXE names the first file", false, {}, u"AboutQV5"_qs},
    {"the main program missing", true, {"AboutQV5", "DictBuild", "libdllqv5.so"}, u"TermaQV5"_qs},
    {"two missing: only the first in list order is named", true, {"AboutQV5", "libdllqv5.so"}, u"DictBuild"_qs},
    {"a folder by the name is no file", true, {"AboutQV5", "DictBuild", "TermaQV5/", "libdllqv5.so"}, u"TermaQV5"_qs},
    {"a hidden copy does not count", true, {"AboutQV5", ".DictBuild", "TermaQV5", "libdllqv5.so"}, u"DictBuild"_qs},
};

class Kd4UpdateStart : public Kd4UpdateTest {};

// Each case rebuilds the patch folder and clears the log and messages, since all cases share one
// fixture.
TEST_F(Kd4UpdateStart, PatchCheck)
{
    for (const PatchCase &c : kPatches) {
        SCOPED_TRACE(c.name);
        fs::remove_all(own / "EXE");
        fs::remove_all(data);
        prompter.asked.clear();
        if (c.withExeFolder) fs::create_directories(own / "EXE");
        for (const std::string &file : c.exeFiles) {
            // The name without its "/" becomes a folder holding a subfolder.
            if (file.ends_with('/'))
                fs::create_directories(own / "EXE" / file.substr(0, file.size() - 1) / "inner");
            else
                writeFile(own / "EXE" / file, "new " + file);
        }

        // A complete patch asks nothing and writes no log.
        if (!c.missing) {
            EXPECT_TRUE(module->Sub_CheckPatch());
            EXPECT_TRUE(prompter.asked.empty());
            EXPECT_FALSE(fs::exists(data / "Err"));
            continue;
        }
        // The whole program, with no disk to search: had its window come up, its work would have
        // ended with a second message.
        EXPECT_EQ(Main(*module), 0);
        EXPECT_EQ(prompter.asked, std::vector<host::Message>{startUpError()});
        // The record is "Sub Main", a carriage return, the fixed text, and the missing file's
        // name, in one quoted line.
        EXPECT_EQ(logText(), u"\"2026/03/05 9:07:03\tSub Main\rバージョンアップパッチ処理のファイルデータ" +
                                 c.missing->toStdU16String() + u"が不足\"\r\n");
    }
}

// With TermaQV5 missing, the log is compared as raw bytes, so the file's encoding is checked as
// well as its text.
TEST_F(Kd4UpdateStart, LogLineIsCp932ByteForByte)
{
    writeFile(own / "EXE" / "AboutQV5", "x");
    writeFile(own / "EXE" / "DictBuild", "x");
    writeFile(own / "EXE" / "libdllqv5.so", "x");
    EXPECT_FALSE(module->Sub_CheckPatch());
    const std::string expected =
        "\"2026/03/05 9:07:03\tSub Main\r"
        "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x83\x41\x83\x62\x83\x76\x83\x70\x83\x62\x83\x60\x8f\x88\x97\x9d\x82\xcc"
        "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x66\x81\x5b\x83\x5e"
        "TermaQV5\x82\xaa\x95\x73\x91\xab\"\r\n";
    EXPECT_EQ(logBytes(), expected);
    // The message text is cleared once it has been written.
    EXPECT_TRUE(module->gstrErrMsg.isEmpty());
}

// Two writes on the same day append to one file, and a write after midnight starts the new day's
// file. Quotes and carriage returns in the text are written unchanged.
TEST_F(Kd4UpdateStart, OneLogFileADayLinesAppended)
{
    module->gstrErrMsg = u"first\r"_qs;
    module->Sub_WriteErrLog();
    now = QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59));
    module->gstrErrMsg = u"second \"quoted\"\rrecord\r"_qs;
    module->Sub_WriteErrLog();
    now = QDateTime(QDate(2026, 3, 6), QTime(0, 0, 1));
    module->gstrErrMsg = u"next day"_qs;
    module->Sub_WriteErrLog();

    EXPECT_EQ(logText(), u"\"2026/03/05 9:07:03\tfirst\r\"\r\n"
                         u"\"2026/03/05 23:59:59\tsecond \"quoted\"\rrecord\r\"\r\n");
    EXPECT_EQ(testsupport::readBytes(data / "Err" / "ErrDate20260306.txt"), "\"2026/03/06 0:00:01\tnext day\"\r\n");
}

// A file stands where the Err folder must go, so the write fails and gstrErrMsg keeps its text
// instead of being cleared.
TEST_F(Kd4UpdateStart, ALogThatCannotBeWrittenKeepsTheText)
{
    writeFile(data / "Err", "a file where the folder should be");
    module->gstrErrMsg = u"kept"_qs;
    module->Sub_WriteErrLog();
    EXPECT_EQ(module->gstrErrMsg, u"kept"_qs);
}

TEST_F(Kd4UpdateStart, WindowLayout)
{
    frmMain window(*module);
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->geometry();
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    // The picture is 441 wide and centred, with its top at a tenth of the screen height. On a
    // screen 1920 wide, 960 − 220.5 = 739.5 rounds to 740.
    EXPECT_EQ(window.picQV5->geometry(),
              QRect(qRound(area.width() / 2.0 - 220.5), qRound(area.height() / 10.0), 441, 313));
    EXPECT_EQ(window.lblMsg[0]->text(), u"Terma-QV5 技術用語集エディション（第５版対応）"_qs);
    EXPECT_EQ(window.lblMsg[1]->text(), u"アップグレードパッチ　処理中"_qs);
    EXPECT_EQ(window.lblMsg[2]->text(), u"しばらくお待ちください・・・"_qs);
    const int lefts[3] = {0, 0, 8};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The labels sit at 6, 7 and 8 tenths of the height, so 648, 756 and 864 on a screen 1080
        // tall. The third label starts 8 to the right.
        EXPECT_EQ(window.lblMsg[i]->geometry(),
                  QRect(lefts[i], qRound(area.height() / 10.0 * (6 + i)), area.width(), 45));
        EXPECT_EQ(window.lblMsg[i]->alignment(), Qt::AlignCenter);
        EXPECT_EQ(window.lblMsg[i]->font().pointSize(), 24);
    }
    EXPECT_TRUE(window.tmrDsp->isActive());
    // A 1 ms interval makes the work start as soon as events are taken in. The 500 ms timer makes
    // the waiting line blink.
    EXPECT_EQ(window.tmrDsp->interval(), 1);
    EXPECT_TRUE(window.tmrRight->isActive());
    EXPECT_EQ(window.tmrRight->interval(), 500);
    EXPECT_TRUE(module->gstrErrMsg.isEmpty());

    // Stopped so the work does not start while the blink is checked.
    window.tmrDsp->stop();
    const bool shownBefore = !window.lblMsg[2]->isHidden();
    window.tmrRight_Timer();
    EXPECT_EQ(!window.lblMsg[2]->isHidden(), !shownBefore) << "one tick turns the waiting line over";
    window.tmrRight_Timer();
    EXPECT_EQ(!window.lblMsg[2]->isHidden(), shownBefore);
}

TEST_F(Kd4UpdateStart, NoScreenIsRecordedAndTheWorkStartsAnyway)
{
    frmMain window(*module);
    window.tmrDsp->stop();
    // Called with no screen: the load records error 5 under frmMain_Load and must still leave the
    // work's timer running.
    window.Form_Load(nullptr);
    EXPECT_EQ(module->gstrErrMsg, u"5プロシージャの呼び出し、または引数が不正です。frmMain_Load\r"_qs);
    EXPECT_TRUE(window.tmrDsp->isActive()) << "a window without work would stay up for good";
    window.tmrDsp->stop();
}

}  // namespace
