// Plain-text files that hold what a text file should not: damaged bytes, NUL, UTF-16, line ends of every
// kind. They open in their own encoding with a mark for each damaged byte, and a save keeps every byte
// of every line the user did not edit.
#include "platform/richtext/internal/plaintext.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/qt_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace richtext;

namespace {

// Fifty numbered lines of UTF-8 with LF, line 25 holding the byte 0xFF.
QByteArray utf8WithDamageInLine25()
{
    QByteArray bytes;
    for (int line = 1; line <= 50; ++line) {
        bytes += QStringLiteral(u"第%1行 電圧").arg(line).toUtf8();
        if (line == 25) bytes += '\xFF';
        bytes += '\n';
    }
    return bytes;
}

QString textOfUtf8WithDamageInLine25()
{
    QString text;
    for (int line = 1; line <= 50; ++line)
        text += QStringLiteral(u"第%1行 電圧").arg(line) + (line == 25 ? u"\uFFFD"_qs : QString()) + u"\r\n"_qs;
    return text;
}

// Writes a byte-order mark, then every QChar as two bytes in the chosen order. A character above
// U+FFFF already comes as two surrogate QChars, so it takes four bytes, and a lone surrogate
// passes through as it is, which lets cases build broken UTF-16.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (QChar c : text) {
        // Example: a unit 0x96FB gives high 0x96 and low 0xFB, written as 96 FB big-endian and FB
        // 96 little-endian.
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// 電圧 and 電流 in code page 932.
const QByteArray kDenatsu = "\x93\x64\x88\xb3";
const QByteArray kDenryu = "\x93\x64\x97\xac";

// Each Files owns its own temporary directory, so every case loads and saves under fresh paths
// that are removed when the Files goes out of scope.
struct Files {
    QTemporaryDir dir;
    QString path(const char16_t *name) const { return dir.filePath(QString::fromUtf16(name)); }
    // The box that opened bytes as a plain-text file.
    void load(RichTextBox &box, const QByteArray &bytes) const
    {
        // An ASSERT inside this void helper returns only from load, not from the test, so a failed
        // load still lets the caller's later checks run and fail on their own.
        ASSERT_TRUE(testsupport::writeFile(path(u"doc.txt"), bytes));
        ASSERT_TRUE(box.LoadFile(path(u"doc.txt"), FileType::Text));
    }
    // What the box saves as plain text.
    QByteArray saved(const RichTextBox &box) const
    {
        // A failed save returns a marker that none of the expected byte strings here equals, so
        // the comparison fails and prints it instead of comparing against an old or empty file.
        if (!box.SaveFile(path(u"saved.txt"), FileType::Text)) return "<not saved>";
        return testsupport::fileBytes(path(u"saved.txt"));
    }
};

// Replaces the first `from` of the box's text by `to`, as a user's edit.
void replace(RichTextBox &box, const QString &from, const QString &to)
{
    // The search runs on the box's own text, so `from` has to be written as Text() shows it: CR LF
    // for each line end and U+FFFD for each mark.
    const int at = static_cast<int>(box.Text().indexOf(from));
    ASSERT_GE(at, 0) << from.toStdString();
    // Selecting and then replacing the selection is an edit of the box's text, not a fresh
    // setText, so the save has to keep the untouched lines as they were.
    box.select(at, static_cast<int>(from.size()));
    box.setSelText(to);
}

TEST(PlainTextDamage, ATextShowsInItsOwnEncodingWithAMarkForEachDamagedByte)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    // One mark per damaged byte. A cut-off three-byte UTF-8 character leaves two bytes and so two
    // marks, and an undefined code page 932 pair also gives two. In the UTF-16 case, the lone
    // surrogate's two bytes and the odd trailing byte give three marks after "a". Every line end,
    // including CR CR LF, shows as one CR LF.
    const Case cases[] = {
        {"UTF-8 with one bad byte in line 25 of 50", utf8WithDamageInLine25(), textOfUtf8WithDamageInLine25()},
        {"UTF-8, a bad byte among four characters", "\xE9\x9B\xBB\xE5\x9C\xA7\xFF\xE9\x9B\xBB\xE6\xB5\x81",
         u"電圧\uFFFD電流"_qs},
        {"a short code page 932 text that looks like UTF-8 by chance",
         "\x9E\x5D\xE3\xB2\x93\x7A\xE5\xBA\x92\xDF\x8A\x78", u"枉羇奴蠎鶴岳"_qs},
        {"UTF-8, a character cut off inside the text", "\xE9\x9B\xBB\xE5\x9C\xA7\xE5\x9C\n\xE9\x9B\xBB\xE6\xB5\x81",
         u"電圧\uFFFD\uFFFD\r\n電流"_qs},
        {"code page 932 with a byte it does not use", kDenatsu + "\xA0" + kDenryu, u"電圧\uFFFD電流"_qs},
        {"code page 932 cut off before a line end", kDenatsu + "\x93\r\n" + kDenryu, u"電圧\uFFFD\r\n電流"_qs},
        {"code page 932, a pair it does not define", "\x85\x40" + kDenatsu, u"\uFFFD\uFFFD電圧"_qs},
        {"code page 932 stays code page 932", "\x93\x64\x88\xb3\x82\xcc\x91\xaa\x92\xe8", u"電圧の測定"_qs},
        {"half-width katakana stays code page 932", "\xC3\xDE\xB0\xC0 \xC3\xBD\xC4\r\n\xBE\xDD\xBB",
         u"ﾃﾞｰﾀ ﾃｽﾄ\r\nｾﾝｻ"_qs},
        {"UTF-16 with its mark, little-endian", utf16(u"電圧\r\n電流"_qs, false), u"電圧\r\n電流"_qs},
        {"UTF-16 with its mark, big-endian", utf16(u"電圧\n\U0001F600"_qs, true), u"電圧\r\n\U0001F600"_qs},
        {"UTF-16 with a lone surrogate and an odd byte", utf16(u"a\xD800"_qs, false) + "b", u"a\uFFFD\uFFFD\uFFFD"_qs},
        {"NUL is a mark", QByteArray("a\0b", 3), u"a\uFFFDb"_qs},
        {"CR CR LF is one line end", "a\r\r\nb", u"a\r\nb"_qs},
        {"a character the box keeps for itself is a mark",
         "\xEF\xBF\xBC\xE2\x80\xA9"
         "a",
         u"\uFFFD\uFFFDa"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Files and box for each case keep one case's file and load state out of the next.
        Files files;
        RichTextBox box;
        files.load(box, c.bytes);
        EXPECT_EQ(box.Text(), c.text);
    }
}

TEST(PlainTextDamage, AnUnchangedTextSavesByteForByteWhateverItHolds)
{
    // All 256 byte values in order, so this case holds NUL, lone CR and LF and every high byte in
    // one file.
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) everyByte += char(b);
    // The cases put damage right next to line ends, use runs of CR and CR CR LF, put NUL inside
    // multibyte text, and include UTF-16 with a lone low surrogate plus an odd trailing byte, a
    // UTF-8 mark before a bad byte, and characters the box keeps for itself. Loading and saving
    // with no edit must give back the same bytes.
    const QByteArray cases[] = {
        utf8WithDamageInLine25(),
        kDenatsu + "\xA0\r\n" + kDenryu + "\r\n",
        kDenatsu + "\x93\r\n" + kDenryu + "\x93",
        "a\nb\r\nc\nd\re\r\n",
        "a\r\r\nb\r\r\n\r\r\n",
        "\r",
        "\r\r\r\n\n\r\n\r",
        QByteArray("a\0b\r\n\0", 6),
        QByteArray("\x93\x64\0\x88\xb3\n", 6),
        QByteArray("\xE9\x9B\xBB\0\xE5\x9C\xA7\r\n", 9),
        utf16(u"電圧\r\n電流\n\r\U0001F600\u0000x"_qs, false),
        utf16(u"電圧\r\r\n\xDC00\r"_qs, true) + "!",
        "\xEF\xBB\xBF\xE9\x9B\xBB\xFF\xE5\x9C\xA7\r\n",
        "\xEF\xBF\xBC\xE2\x80\xA9\xE2\x80\xA8\xEF\xB7\x90\r\n",
        everyByte,
    };
    int i = 0;
    for (const QByteArray &bytes : cases) {
        // The cases have no names, so the trace shows the case's 1-based index.
        SCOPED_TRACE(++i);
        Files files;
        RichTextBox box;
        files.load(box, bytes);
        EXPECT_EQ(files.saved(box), bytes);
    }
}

TEST(PlainTextDamage, AnEditKeepsTheBytesOfEveryOtherLineAndOfTheLineAroundIt)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        std::function<void(RichTextBox &)> edit;
        QByteArray want;
    };
    const QByteArray damaged = utf8WithDamageInLine25();
    // Worked case "marks kept in an edited middle": a b FF 01 00 c d shows as a b U+FFFD 01 U+FFFD
    // c d. The replacement keeps both marks but drops the 01, and the marks save back as FF and 00
    // in their order, giving aB FF 00 Cd. A new line typed after a line takes that line's own end:
    // LF after "a", CR CR LF after "a".
    const Case cases[] = {
        {"UTF-8 damaged in line 25, line 3 edited", damaged,
         [](RichTextBox &b) { replace(b, u"第3行 電圧"_qs, u"第3行 電流"_qs); },
         QByteArray(damaged).replace(QStringLiteral(u"第3行 電圧").toUtf8(), QStringLiteral(u"第3行 電流").toUtf8())},
        {"code page 932 damaged in line 2, line 1 edited", kDenatsu + "\r\n\xA0" + kDenryu + "\r\n",
         [](RichTextBox &b) { replace(b, u"電圧"_qs, u"電流"_qs); }, kDenryu + "\r\n\xA0" + kDenryu + "\r\n"},
        {"an edit beside a damaged byte keeps it", "\xE9\x9B\xBB\xE5\x9C\xA7\xFF\xE3\x81\xA8\xE9\x9B\xBB\xE6\xB5\x81\n",
         [](RichTextBox &b) { replace(b, u"電流"_qs, u"抵抗"_qs); },
         "\xE9\x9B\xBB\xE5\x9C\xA7\xFF\xE3\x81\xA8\xE6\x8A\xB5\xE6\x8A\x97\n"},
        {"marks kept in an edited middle keep their bytes", QByteArray("ab\xFF\x01\0cd", 7),
         [](RichTextBox &b) { replace(b, u"b\uFFFD\x01\uFFFDc"_qs, u"B\uFFFD\uFFFDC"_qs); },
         QByteArray("aB\xFF\0Cd", 6)},
        {"mixed line ends, one line edited", "a\nb\r\nc\rd\r\r\ne",
         [](RichTextBox &b) { replace(b, u"c"_qs, u"C"_qs); }, "a\nb\r\nC\rd\r\r\ne"},
        {"a line typed after an LF line ends in LF", "a\nb\r\nc",
         [](RichTextBox &b) { replace(b, u"a"_qs, u"a\r\nnew"_qs); }, "a\nnew\nb\r\nc"},
        {"a deleted line takes nothing else with it", "x\n\xFF\ny\r\nz",
         [](RichTextBox &b) { replace(b, u"y\r\n"_qs, QString()); }, "x\n\xFF\nz"},
        {"a line with a damaged byte moved keeps it", "電圧\n抵抗\xFF\n電流\n",
         [](RichTextBox &b) {
             // Deleting the line together with its CR LF leaves no empty line. The second replace
             // puts the line back after 電流 with its mark, and the expected save shows that mark as
             // 0xFF again on a line ending in LF.
             replace(b, u"抵抗\uFFFD\r\n"_qs, QString());
             replace(b, u"電流\r\n"_qs, u"電流\r\n抵抗\uFFFD\r\n"_qs);
         },
         "電圧\n電流\n抵抗\xFF\n"},
        {"UTF-16 stays UTF-16", utf16(u"電圧\r\n電流"_qs, false),
         [](RichTextBox &b) { replace(b, u"電流"_qs, u"抵抗"_qs); }, utf16(u"電圧\r\n抵抗"_qs, false)},
        {"the last line, now followed by one, takes the line end before it", "a\r\r\nb",
         [](RichTextBox &b) { replace(b, u"b"_qs, u"b\r\nc"_qs); }, "a\r\r\nb\r\r\nc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Files files;
        RichTextBox box;
        files.load(box, c.bytes);
        c.edit(box);
        EXPECT_EQ(files.saved(box), c.want);
    }
}

TEST(PlainTextDamage, ReadingTellsTheEncodingAndWhatItCouldNotRead)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        TextEncoding encoding;
        Unreadable unreadable;
    };
    const Case cases[] = {
        {"UTF-8 with one bad byte in line 25", utf8WithDamageInLine25(), TextEncoding::Utf8, {1, 25}},
        {"UTF-8 with a mark and a bad byte",
         "\xEF\xBB\xBF\xE9\x9B\xBB\xE5\x9C\xA7\xE9\x9B\xBB\xFF",
         TextEncoding::Utf8WithBom,
         {1, 1}},
        {"code page 932, a byte it does not use in line 2", kDenatsu + "\r\n\xA0\r\n", TextEncoding::Cp932, {1, 2}},
        {"code page 932 cut off at the end", kDenatsu + "\n" + kDenryu.left(3), TextEncoding::Cp932, {1, 2}},
        {"NUL in line 3", QByteArray("a\nb\n\0\0", 6), TextEncoding::Cp932, {2, 3}},
        {"UTF-16, its mark and a lone surrogate", utf16(u"a\r\n\xD800"_qs, false), TextEncoding::Utf16Le, {2, 2}},
        {"UTF-16 big-endian, clean", utf16(u"電圧"_qs, true), TextEncoding::Utf16Be, {0, 0}},
        {"clean code page 932", kDenatsu, TextEncoding::Cp932, {0, 0}},
        {"ASCII", "plain", TextEncoding::Cp932, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // decodePlainText needs no box or file, so the reported encoding and damage are checked
        // apart from loading.
        const DecodedText d = decodePlainText(c.bytes);
        EXPECT_EQ(d.form.encoding, c.encoding);
        EXPECT_EQ(d.form.unreadable, c.unreadable);
    }
}

TEST(PlainTextDamage, ACodePage932FileIsNotWrittenInAnotherEncodingUnlessTheCallerSaysSo)
{
    Files files;
    RichTextBox box;
    files.load(box, kDenatsu + "\r\n\xA0" + QByteArray("x\0", 2) + "\n" + kDenryu);
    replace(box, u"電流"_qs, u"電流\U0001F600"_qs);
    const QString target = files.path(u"target.txt");
    // The target already holds "old", so reading it after the refusal shows that a refused save
    // leaves the file untouched.
    ASSERT_TRUE(testsupport::writeFile(target, "old"));

    const FileResult refused = box.SaveFile(target, FileType::Text);
    EXPECT_FALSE(refused.ok);
    ASSERT_TRUE(refused.unwritable);
    EXPECT_EQ(*refused.unwritable, (UnwritableChar{3, u"\U0001F600"_qs}));
    EXPECT_EQ(testsupport::fileBytes(target), "old");

    // Written as UTF-8, every line keeps its line end, NUL stays NUL and a damaged byte is U+FFFD.
    TextFileForm utf8 = box.plainTextForm();
    utf8.encoding = TextEncoding::Utf8;
    box.setPlainTextForm(utf8);
    ASSERT_TRUE(box.SaveFile(target, FileType::Text));
    EXPECT_EQ(testsupport::fileBytes(target), QByteArray("\xE9\x9B\xBB\xE5\x9C\xA7\r\n\xEF\xBF\xBDx\0\n"
                                                         "\xE9\x9B\xBB\xE6\xB5\x81\xF0\x9F\x98\x80",
                                                         24));
}

TEST(PlainTextDamage, TheRefusalNamesTheCharacterCodePage932Lacks)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        std::function<void(RichTextBox &)> edit;
        UnwritableChar want;
    };
    const Case cases[] = {
        // The mark copied to the end of the other line stands for no byte of the file.
        {"a mark with no byte behind it",
         kDenatsu + "\xA0\r\n" + kDenryu,
         [](RichTextBox &b) { replace(b, u"電流"_qs, u"電流\uFFFD"_qs); },
         {2, u"\uFFFD"_qs}},
        {"a character typed after a mark the line keeps",
         kDenatsu + "\xA0\r\n" + kDenryu,
         [](RichTextBox &b) { replace(b, u"圧\uFFFD"_qs, u"圧\uFFFDé"_qs); },
         {1, u"é"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Files files;
        RichTextBox box;
        files.load(box, c.bytes);
        c.edit(box);
        // Only the refusal's line and character are checked here, not ok or the file.
        const FileResult refused = box.SaveFile(files.path(u"saved.txt"), FileType::Text);
        ASSERT_TRUE(refused.unwritable);
        EXPECT_EQ(*refused.unwritable, c.want);
    }
}

}  // namespace
