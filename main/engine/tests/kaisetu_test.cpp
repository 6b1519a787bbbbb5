/*
 * Tests Comm_KaisetuOfSel, which looks the selected text up in the dictionary, against a
 * three-entry glossary; a scripted prompter records each message and a recording launcher records
 * each program start. Further tests cover Comm_SameText matching, Comm_AdoptYakugo writing the
 * adopted word to MedDRA.txt and the clipboard, and the mapping of colours to palette and Word
 * indexes. Each lookup case builds its own KaisetuFixture, so no case sees another case's prompts
 * or launches.
 */
#include "main/engine/tests/engine_fixture.h"

#include "common/mdlApi.h"
#include "main/engine/mdlComm.h"
#include "main/engine/mdlCommKaisetu.h"
#include "main/engine/qbColor.h"
#include "platform/cp932/cp932.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "testsupport/base/files.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/qt_print.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

namespace {

using engine_test::Dictionary;
using engine_test::Entry;

const QString kNotFound = u"辞書に該当用語が見つかりませんでした。"_s;
const QString kTooLong = u"文字長が200バイトを超えています。範囲を指定し直してください。"_s;

struct KaisetuFixture : engine_test::ConfigFixture {
    // The configuration starts on the fixture's own folder, so INI and data files stay inside it.
    KaisetuFixture() { config.startUp(folder.path()); }
    host::ScriptedPrompter prompter;
    host::RecordingLauncher launcher;
};

Dictionary &glossary()
{
    // Built once and shared by every test; the entry numbers 0000001 to 0000003 follow this order.
    static Dictionary dictionary({
        /* 1 */ Entry(u"ＡＢＣ"_s, u"abc"_s),
        /* 2 */ Entry(u"データ"_s, u"Data"_s),
        /* 3 */ Entry(u"計算機"_s, u"computer"_s),
    });
    return dictionary;
}

struct KaisetuCase {
    const char *name;
    const char16_t *je;
    QString selected;
    QString number;   // the entry whose pages start; empty: none
    QString message;  // the message shown; empty: none
    host::Icon icon = host::Icon::None;
};

// Trimming comes before the length check: 100 characters are still looked up, 101 give kTooLong
// with an error icon, and blanks only give neither a message nor a launch.
const KaisetuCase kCases[] = {
    {"a full-width selection finds its half-width headword", u"日本語", u"ＡＢＣ"_s, u"0000001"_s, {}},
    {"the headword itself", u"日本語", u"ABC"_s, u"0000001"_s, {}},
    {"katakana of either width is one headword", u"日本語", u"データ"_s, u"0000002"_s, {}},
    {"a shorter selection is not the headword", u"日本語", u"AB"_s, {}, kNotFound, host::Icon::Warning},
    {"a trailing blank is not found", u"日本語", u"ABC "_s, {}, kNotFound, host::Icon::Warning},
    {"a longer selection is not found", u"日本語", u"計算機能"_s, {}, kNotFound, host::Icon::Warning},
    {"English: letter case is ignored", u"英語", u"DATA"_s, u"0000002"_s, {}},
    {"English: full width and case", u"英語", u"ｃｏｍｐｕｔｅｒ"_s, u"0000003"_s, {}},
    {"English: a Japanese headword is not an English one", u"英語", u"計算機"_s, {}, kNotFound, host::Icon::Warning},
    {"blanks only do nothing", u"日本語", u" 　 \r\n"_s, {}, {}},
    {"100 characters are looked up", u"日本語", QString(100, u'字'), {}, kNotFound, host::Icon::Warning},
    {"101 characters are too long", u"日本語", QString(101, u'字'), {}, kTooLong, host::Icon::Error},
    {"the length counts after trimming",
     u"日本語",
     u"  "_s + QString(100, u'字') + u"  "_s,
     {},
     kNotFound,
     host::Icon::Warning},
};

TEST(CommKaisetuOfSel, LooksTheSelectionUp)
{
    for (const KaisetuCase &c : kCases) {
        SCOPED_TRACE(c.name);
        KaisetuFixture f;
        f.config.setJE(QString::fromUtf16(c.je));
        f.config.setDicName(glossary().path());
        Comm_KaisetuOfSel(f.config, f.prompter, f.launcher, c.selected);

        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.prompter.asked.empty());
        } else {
            ASSERT_EQ(f.prompter.asked.size(), 1u);
            // Every message is expected with the title メッセージ and only an Ok button.
            EXPECT_EQ(f.prompter.asked[0], (host::Message{c.message, u"メッセージ"_s, c.icon, host::Buttons::Ok}));
        }
        if (c.number.isEmpty()) {
            EXPECT_TRUE(f.launcher.requests.empty());
        } else {
            ASSERT_EQ(f.launcher.requests.size(), 1u);
            const auto &r = f.launcher.requests[0];
            EXPECT_EQ(r.kind, host::RecordingLauncher::Kind::Watched);
            // A headword that is found starts Kd4Result from the install folder with the
            // dictionary path, the entry number and the language flag.
            EXPECT_EQ(r.program, f.config.gstrInstDir() + u"Kd4Result"_s);
            EXPECT_EQ(r.arguments, (QStringList{glossary().path(), c.number, Comm_LangFlag(f.config)}));
        }
    }
}

TEST(CommKaisetuOfSel, ADictionaryThatDoesNotOpenShowsItsStatus)
{
    KaisetuFixture f;
    // The dictionary path points to a file that does not exist, so the open fails before any
    // lookup.
    f.config.setDicName(f.folder.filePath(u"missing.qv5"_s));
    Comm_KaisetuOfSel(f.config, f.prompter, f.launcher, u"ABC"_s);
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_TRUE(f.prompter.asked[0].text.startsWith(u"辞書DBエラーが発生しました。[CODE="_s));
    EXPECT_EQ(f.prompter.asked[0].icon, host::Icon::Error);
    EXPECT_EQ(f.prompter.asked[0].title, u"メッセージ"_s);
    EXPECT_TRUE(f.launcher.requests.empty());
}

TEST(CommSameText, IgnoresCaseWidthAndKanaKind)
{
    // Width, letter case, and hiragana against katakana are ignored; a trailing blank or a
    // different length still makes the texts differ.
    EXPECT_TRUE(Comm_SameText(u"ﾃﾞｰﾀ"_s, u"データ"_s));
    EXPECT_TRUE(Comm_SameText(u"でーた"_s, u"データ"_s));
    EXPECT_TRUE(Comm_SameText(u"Ａｂｃ"_s, u"aBC"_s));
    EXPECT_TRUE(Comm_SameText(u"A~B"_s, u"Ａ～Ｂ"_s));
    EXPECT_FALSE(Comm_SameText(u"データ"_s, u"デー"_s));
    EXPECT_FALSE(Comm_SameText(u"ABC"_s, u"ABC "_s));
    EXPECT_FALSE(Comm_SameText(u"計算"_s, u"計測"_s));
}

QByteArray meddra(const MainConfig &config)
{
    const QString path = QDir(config.dataFolder()).filePath(u"MedDRA.txt"_s);
    // "<missing>" stands in for an unreadable file, so a failed read shows up as a mismatch with a
    // readable value.
    return QByteArray::fromStdString(testsupport::readBytes(path.toStdString()).value_or("<missing>"));
}

TEST(CommAdoptYakugo, RecordsTheLastWordAndPutsItOnTheClipboard)
{
    engine_test::ConfigFixture f;
    HitEngine engine(f.config);
    Comm_AdoptYakugo(f.config, engine.hitBuff(), u"<b>first</b> word"_s);
    // The markup is dropped and \r\n is added.
    EXPECT_EQ(meddra(f.config), QByteArray("first word\r\n"));

    Comm_AdoptYakugo(f.config, engine.hitBuff(), u"電<sup>2</sup>圧"_s);
    // The second call replaces the first word, which is what "last word" means here; the file is
    // in CP932.
    EXPECT_EQ(meddra(f.config), QByteArray(cp932::fromUtf8("電2圧\r\n").c_str()));

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(u"text/rtf"_s));
    // The clipboard carries both RTF and plain text, and the plain text has the markup removed.
    EXPECT_EQ(data->text(), u"電2圧"_s);
}

// A disk that takes only part of the word: the adoption says so, and the last word stays whole.
TEST(CommAdoptYakugo, AWordTheDiskTakesOnlyInPartKeepsTheLastWord)
{
    engine_test::ConfigFixture f;
    HitEngine engine(f.config);
    ASSERT_TRUE(Comm_AdoptYakugo(f.config, engine.hitBuff(), u"first word"_s));
    // Under an 8-byte file size limit the write cannot finish, so the call must return false
    // (counted as 0 here).
    EXPECT_EQ(
        testsupport::runUnderFileSizeLimit(
            8,
            [&] { return Comm_AdoptYakugo(f.config, engine.hitBuff(), u"a much longer translated word"_s) ? 1 : 0; }),
        0)
        << "a cut-off word was reported as recorded";
    EXPECT_EQ(meddra(f.config), QByteArray("first word\r\n"));
}

TEST(CommAdoptYakugo, StylesTheWordByTheAttributeSwitch)
{
    for (const bool boldItalic : {false, true}) {
        SCOPED_TRACE(boldItalic ? "attributes on" : "attributes off");
        engine_test::ConfigFixture f;
        // "FALSE" turns HitWithFont off; colour and underline are expected either way, and bold
        // and italic only then.
        f.config.setHitWithFont(boldItalic ? u"FALSE"_s : u"TRUE"_s);
        HitEngine engine(f.config);
        Comm_AdoptYakugo(f.config, engine.hitBuff(), u"voltage"_s);
        richtext::RichTextBox &box = engine.hitBuff().rtbNewRTF;
        box.select(0, box.TextLength());
        EXPECT_EQ(box.SelColor(), QColor(255, 0, 255));
        EXPECT_EQ(box.SelUnderline(), true);
        EXPECT_EQ(box.SelBold(), boldItalic);
        EXPECT_EQ(box.SelItalic(), boldItalic);
    }
}

TEST(CommColourIndex, MapsThePaletteBothWays)
{
    // Colours that are not in the 16-colour palette, including an invalid QColor, map to 0;
    // indexes 1 to 15 map back to themselves.
    EXPECT_EQ(Comm_QbColorIndex(QColor(255, 0, 0)), 12);
    EXPECT_EQ(Comm_QbColorIndex(QColor(0, 0, 0)), 0);
    EXPECT_EQ(Comm_QbColorIndex(QColor(1, 2, 3)), 0);
    EXPECT_EQ(Comm_QbColorIndex(QColor()), 0);
    for (int16_t i = 1; i < 16; ++i) EXPECT_EQ(Comm_QbColorIndex(Comm_QbColor(i)), i) << i;

    // The Word index of each palette index 0 to 15 follows this table; indexes outside 0 to 15
    // give 1.
    const int32_t word[16] = {1, 9, 11, 10, 13, 12, 14, 16, 15, 2, 4, 3, 6, 5, 7, 8};
    for (int16_t i = 0; i < 16; ++i) EXPECT_EQ(Comm_WordColorIndex(i), word[i]) << i;
    EXPECT_EQ(Comm_WordColorIndex(16), 1);
    EXPECT_EQ(Comm_WordColorIndex(-1), 1);
}

}  // namespace
