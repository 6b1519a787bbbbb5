/*
 * Tests the INI helpers: Api_GetIni reads a value by section and key and writes the default back
 * when the entry is missing or blank, Api_WriteIni and Api_SaveIni store values, and Api_ToInt16
 * converts setting text to a number. The ApiFolders tests work on the fixture's ini() file. They
 * seed it with writeIni and compare its whole text afterwards through iniText(), so each test
 * checks both the value returned and exactly what reached the disk. Table cases rewrite or remove
 * the file and label themselves with SCOPED_TRACE. Failed writes are forced by making the
 * configuration folder a file, or by running under runUnderFileSizeLimit with a small byte count.
 */
#include "common/tests/api_fixture.h"
#include "platform/host/prompter.h"
#include "testsupport/file_size_limit.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

using ApiGetIni = ApiFolders;

// Gives the system's text for an errno, decoded from the local 8-bit encoding; this is the text
// the tests expect in Api_SaveIni's message and in Api_GetIni's unwritten reason.
QString systemText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

// Every case asks for FLG/SCREENRATE. The default must come back, and the file must read exactly
// as after. For example, "no section" adds a blank line and a new [FLG] section after [DIC], while
// "empty value" fills the existing line in place and keeps JE after it.
TEST_F(ApiGetIni, AMissingOrEmptyValueGetsItsDefaultWrittenBack)
{
    struct Case {
        const char *name;
        QString before;
        QString defaultValue;
        QString after;
    };
    const Case cases[] = {
        {"no file", QString(), u"50"_qs, u"[FLG]\nSCREENRATE=50\n"_qs},
        {"no section", u"[DIC]\nDICNAME=/d/a.qv5\n"_qs, u"50"_qs,
         u"[DIC]\nDICNAME=/d/a.qv5\n\n[FLG]\nSCREENRATE=50\n"_qs},
        {"no key", u"[FLG]\nJE=英語\n"_qs, u"50"_qs, u"[FLG]\nJE=英語\nSCREENRATE=50\n"_qs},
        {"empty value", u"[FLG]\nSCREENRATE=\nJE=英語\n"_qs, u"50"_qs, u"[FLG]\nSCREENRATE=50\nJE=英語\n"_qs},
        {"blanks only", u"[FLG]\nSCREENRATE=   \n"_qs, u"50"_qs, u"[FLG]\nSCREENRATE=50\n"_qs},
        {"Japanese default", QString(), u"ＭＳ 明朝"_qs, u"[FLG]\nSCREENRATE=ＭＳ 明朝\n"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file; a null before leaves it absent, and the other cases write
        // their own text.
        QFile::remove(ini());
        if (!c.before.isNull()) writeIni(c.before);
        EXPECT_EQ(Api_GetIni(u"FLG"_qs, u"SCREENRATE"_qs, c.defaultValue, u"TERMAQV5.INI"_qs), c.defaultValue);
        EXPECT_EQ(iniText(), c.after);
    }
}

// An empty default still creates the section and a key with nothing after '='. The second read
// must leave that text byte for byte, so no second DICNAME line may appear.
TEST_F(ApiGetIni, AnEmptyDefaultWritesAnEmptyEntry)
{
    EXPECT_EQ(Api_GetIni(u"DIC"_qs, u"DICNAME"_qs, QString(), u"TERMAQV5.INI"_qs), QString());
    EXPECT_EQ(iniText(), u"[DIC]\nDICNAME=\n"_qs);
    // Read again: still empty, and the file stays as it is.
    EXPECT_EQ(Api_GetIni(u"DIC"_qs, u"DICNAME"_qs, QString(), u"TERMAQV5.INI"_qs), QString());
    EXPECT_EQ(iniText(), u"[DIC]\nDICNAME=\n"_qs);
}

// Section and key names match in either case, blanks around the value are trimmed, and the first
// matching section wins. The default "default" never comes back, and the file text must stay as
// written.
TEST_F(ApiGetIni, AValueFoundIsReturnedAndNeverWritten)
{
    struct Case {
        const char *name;
        QString file;
        QString section;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {"same case", u"[FLG]\nJE=英語\n"_qs, u"FLG"_qs, u"JE"_qs, u"英語"_qs},
        {"section in other case", u"[Path]\nINSTPATH=/home/u/データ\n"_qs, u"PATH"_qs, u"INSTPATH"_qs,
         u"/home/u/データ"_qs},
        {"key in other case", u"[flg]\nje=英語\n"_qs, u"FLG"_qs, u"JE"_qs, u"英語"_qs},
        {"blanks around the value", u"[FLG]\nFONT_NAME =  ＭＳ 明朝  \n"_qs, u"FLG"_qs, u"FONT_NAME"_qs,
         u"ＭＳ 明朝"_qs},
        {"first of two sections wins", u"[FLG]\nJE=英語\n[FLG]\nJE=日本語\n"_qs, u"FLG"_qs, u"JE"_qs, u"英語"_qs},
        {"value other than the default", u"[FLG]\nSCREENRATE=30\n"_qs, u"FLG"_qs, u"SCREENRATE"_qs, u"30"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.file);
        EXPECT_EQ(Api_GetIni(c.section, c.key, u"default"_qs, u"TERMAQV5.INI"_qs), c.value);
        EXPECT_EQ(iniText(), c.file);
    }
}

// The stored value is measured in CP932 bytes and cut at 255 without splitting a double-byte
// character. For example, 200 kanji are 400 bytes: 127 of them make 254 bytes and a 128th would
// make 256, so 127 stay, and "a" plus 127 kanji is 1 + 254 = 255. A character CP932 cannot encode
// counts as one byte, so 254 ASCII characters plus the emoji make exactly 255 and the trailing "b"
// is dropped.
TEST_F(ApiGetIni, ALongValueIsCutTo255BytesOfItsCodePage932Form)
{
    const QString kanji(200, QChar(u'漢'));
    const QString ascii(300, QChar(u'a'));
    const QString halfKana(300, QChar(u'ｱ'));
    struct Case {
        const char *name;
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {"300 ASCII bytes", ascii, ascii.left(255)},
        {"exactly 255 bytes stay whole", ascii.left(255), ascii.left(255)},
        {"double-byte characters: no half character", kanji, kanji.left(127)},
        {"odd start: 1 + 127 x 2 = 255", u"a"_qs + kanji, u"a"_qs + kanji.left(127)},
        {"half-width katakana take one byte", halfKana, halfKana.left(255)},
        {"a character CP932 lacks counts as its one \"?\"", ascii.left(254) + u"😀b"_qs, ascii.left(254) + u"😀"_qs},
        {"a double-byte character that would end past 255", ascii.left(254) + u"漢"_qs, ascii.left(254)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(u"[DIC]\nDICNAME="_qs + c.stored + u'\n');
        EXPECT_EQ(Api_GetIni(u"DIC"_qs, u"DICNAME"_qs, QString(), u"TERMAQV5.INI"_qs), c.expected);
        // The file keeps the full long value; the cut applies only to what is returned.
        EXPECT_EQ(iniText(), u"[DIC]\nDICNAME="_qs + c.stored + u'\n') << "a cut value is not written back";
    }
}

// Api_IniPath maps the bare suite name to the fixture's ini() and returns an absolute path
// unchanged. Reading a missing key from own, with an empty default, creates that file, and the
// suite's file is not created.
TEST_F(ApiGetIni, NamesTheSuitesFileOrAnAbsolutePath)
{
    EXPECT_EQ(Api_IniPath(u"TERMAQV5.INI"_qs), ini());
    const QString own = root.filePath(u"own/other.ini"_qs);
    EXPECT_EQ(Api_IniPath(own), own);
    EXPECT_EQ(Api_GetIni(u"CRTDIC"_qs, u"SS_FILEPATH"_qs, QString(), own), QString());
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

// With the configuration folder replaced by a file, nothing can be written. Api_GetIni still
// returns its default, and Api_WriteIni reports false.
TEST_F(ApiGetIni, ADefaultThatCannotBeWrittenIsReturnedAllTheSame)
{
    // The configuration folder is a file: nothing can be written under it.
    writeFile(config, "not a folder");
    EXPECT_EQ(Api_GetIni(u"FLG"_qs, u"JE"_qs, u"日本語"_qs, u"TERMAQV5.INI"_qs), u"日本語"_qs);
    EXPECT_FALSE(Api_WriteIni(u"FLG"_qs, u"JE"_qs, u"英語"_qs, u"TERMAQV5.INI"_qs));
}

// A choice that cannot be stored is told with the file and the system's reason, once per write; a
// default that cannot be written back hands its reason to the caller, who decides whether to tell.
TEST_F(ApiGetIni, ASettingThatCannotBeSavedIsTold)
{
    writeIni(u"[FLG]\nJE=日本語\n"_qs);
    host::ScriptedPrompter prompter;
    EXPECT_TRUE(Api_SaveIni(prompter, u"FLG"_qs, u"JE"_qs, u"英語"_qs, u"TERMAQV5.INI"_qs));
    // A value that can be stored shows no message.
    EXPECT_TRUE(prompter.asked.empty());

    struct Case {
        const char *name;
        QString value;
        int reason;  // the errno whose text the message shows
    };
    // Both cases run under a 1024-byte file limit. The value holding a line break is refused with
    // EINVAL, and 5000 x's would grow the file past the limit, giving EFBIG.
    const Case cases[] = {
        {"a value the file cannot hold", u"英語\n[PATH]"_qs, EINVAL},
        {"a file the disk takes no more of", QString(5000, u'x'), EFBIG},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The save runs inside runUnderFileSizeLimit and reports through an int. 1 means the save
        // succeeded when it should not have, 2 means the messages differed, and 0 means exactly
        // one error message appeared, naming the file and the errno's text.
        const int code = testsupport::runUnderFileSizeLimit(1024, [&] {
            host::ScriptedPrompter told;
            if (Api_SaveIni(told, u"FLG"_qs, u"JE"_qs, c.value, u"TERMAQV5.INI"_qs)) return 1;
            const host::Message expected{u"設定を保存できませんでした。\n"_qs + ini(), u"メッセージ"_qs,
                                         host::Icon::Error, host::Buttons::Ok, systemText(c.reason)};
            return told.asked == std::vector<host::Message>{expected} ? 0 : 2;
        });
        EXPECT_EQ(code, 0);
        // After either failure, the file still holds the value saved at the start.
        EXPECT_EQ(iniText(), u"[FLG]\nJE=英語\n"_qs);
    }

    QString unwritten;
    // A 16-byte limit leaves no room to add the FONT_NAME line. The default is still returned, but
    // its write-back fails and the reason comes back through unwritten.
    const int code = testsupport::runUnderFileSizeLimit(16, [&] {
        const QString value = Api_GetIni(u"FLG"_qs, u"FONT_NAME"_qs, u"ＭＳ 明朝"_qs, u"TERMAQV5.INI"_qs, &unwritten);
        return value == u"ＭＳ 明朝" && unwritten == systemText(EFBIG) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    // Outside the limit, a value that is found resets unwritten, which still held the EFBIG text
    // from the previous call.
    EXPECT_EQ(Api_GetIni(u"FLG"_qs, u"JE"_qs, u"日本語"_qs, u"TERMAQV5.INI"_qs, &unwritten), u"英語"_qs);
    EXPECT_TRUE(unwritten.isEmpty()) << "a value found writes nothing";
}

// A line break in the value would put a [PATH] line into the file, so the whole write is refused
// and the old text stays. A plain value then replaces JE in place.
TEST_F(ApiGetIni, WriteRefusesALineBreakAndKeepsTheFile)
{
    writeIni(u"[FLG]\nJE=日本語\n"_qs);
    EXPECT_FALSE(Api_WriteIni(u"FLG"_qs, u"JE"_qs, u"英語\n[PATH]"_qs, u"TERMAQV5.INI"_qs));
    EXPECT_EQ(iniText(), u"[FLG]\nJE=日本語\n"_qs);
    EXPECT_TRUE(Api_WriteIni(u"FLG"_qs, u"JE"_qs, u"英語"_qs, u"TERMAQV5.INI"_qs));
    EXPECT_EQ(iniText(), u"[FLG]\nJE=英語\n"_qs);
}

// Api_ToInt16 trims blanks and rounds a half to the even neighbour (10.5 to 10, 11.5 to 12). It
// gives nullopt for values beyond int16_t, text that is not a number or only starts with one,
// empty text and infinity.
TEST(ApiToInt16, ConvertsSettingsAsTheProgramsDo)
{
    struct Case {
        const char *name;
        QString text;
        std::optional<int16_t> value;
    };
    const Case cases[] = {
        {"whole number", u"50"_qs, 50},
        {"blanks around", u" 12 "_qs, 12},
        {"a half goes to the even neighbour (down)", u"10.5"_qs, 10},
        {"a half goes to the even neighbour (up)", u"11.5"_qs, 12},
        {"below a half", u"9.49"_qs, 9},
        {"negative", u"-3"_qs, -3},
        {"largest", u"32767"_qs, 32767},
        {"too large", u"32768"_qs, std::nullopt},
        {"not a number", u"abc"_qs, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"number with trailing text", u"10pt"_qs, std::nullopt},
        {"infinity", u"inf"_qs, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Api_ToInt16(c.text), c.value);
    }
}

}  // namespace
