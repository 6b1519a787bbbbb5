// Plain-text documents that hold damaged bytes: the window says so as they open, shows a mark for each,
// checks their terms, and saves them with every byte the user did not edit; a code page 932 document
// that now holds a character code page 932 lacks is saved as UTF-8 only when the user says so.
#include "main/textwin/tests/realbox_window.h"
#include "main/textwin/tests/textwin_fixture.h"

#include "platform/cp932/cp932.h"
#include "platform/richtext/view/richtextboxview.h"
#include "testsupport/qt_files.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

using namespace textwin_test;
using testsupport::BoxInput;

QByteArray cp932Of(const QString &text) { return QByteArray::fromStdString(cp932::fromUtf8(text.toStdString())); }

// UTF-8 with LF, a byte 0xFF in line 2.
const QByteArray kUtf8Damaged = "電圧と電流。\n抵抗の\xFF電圧を測る。\n";
// Code page 932 with CR LF, a byte 0xA0 (which code page 932 does not use) in line 2.
const QByteArray kCp932Damaged = cp932Of(u"電圧と電流。\r\n抵抗の"_s) + "\xA0" + cp932Of(u"電圧を測る。\r\n"_s);
const QString kShown = u"電圧と電流。\r\n抵抗の\uFFFD電圧を測る。\r\n"_s;

QString unreadable(const QString &encoding, int bytes, int line)
{
    return u"%1として読み込みましたが、読み取れないバイトが%2個あります（最初は%3行目）。\n"
           u"読み取れないバイトは「\uFFFD」で表示します。「\uFFFD」を消さずに保存すれば、そのバイトは元のまま残ります。"_s
               .arg(encoding)
               .arg(bytes)
               .arg(line);
}

struct DamageFixture : WindowFixture {
    QString path = file(u"doc.txt"_s);
    QString copy = file(u"copy.txt"_s);

    frmRichMode::FileStep open(const QByteArray &bytes)
    {
        testsupport::writeFile(path, bytes);
        fileDialog.answers.push_back(path);
        return w().mnuOpen_Click();
    }
    frmRichMode::FileStep save()
    {
        fileDialog.answers.push_back(copy);
        return w().mnuSave_Click();
    }
    // Types text at the start of the box through the view, as the user's keys.
    void typeAtStart(const QString &text)
    {
        w().RichTextBox1.setSelStart(0);
        w().RichTextBox1View->showBoxSelection();
        QTest::keyClicks(w().RichTextBox1View, text);
    }
};

TEST(DamagedText, OpensInItsEncodingWithTheMessageAndHasItsTermsChecked)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString message;  // none when empty
    };
    const Case cases[] = {
        {"UTF-8 with a bad byte", kUtf8Damaged, unreadable(u"UTF-8"_s, 1, 2)},
        {"code page 932 with a byte it does not use", kCp932Damaged, unreadable(u"Shift-JIS"_s, 1, 2)},
        {"code page 932 cut off in the middle of a character", kCp932Damaged.left(kCp932Damaged.size() - 3),
         unreadable(u"Shift-JIS"_s, 2, 2)},
        {"a clean text says nothing", cp932Of(u"電圧と電流。\r\n抵抗の電圧を測る。\r\n"_s), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DamageFixture f;
        ASSERT_EQ(f.open(c.bytes), frmRichMode::FileStep::Done);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.prompter.asked.empty());
            continue;
        }
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0], (host::Message{c.message, u"メッセージ"_s, host::Icon::Warning}));
        EXPECT_TRUE(f.w().RichTextBox1.Text().startsWith(u"電圧と電流。\r\n抵抗の\uFFFD電圧を測る"_s));
        f.w().cmdIroWake_Click();
        EXPECT_EQ(f.w().vaSpread1.maxRows(), 4) << "電圧 twice, 電流 and 抵抗";
    }
}

TEST(DamagedText, SavesUnchangedAndAfterAnEditOfAnotherLineWithEveryOtherByte)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray typed;  // "X" typed at the start of line 1
    };
    const Case cases[] = {
        {"UTF-8 with a bad byte", kUtf8Damaged, "X" + kUtf8Damaged},
        {"code page 932 with a byte it does not use", kCp932Damaged, "X" + kCp932Damaged},
        {"mixed line ends", "a\nb\r\nc\rd", "Xa\nb\r\nc\rd"},
        {"CR CR LF", "a\r\r\nb\r\r\n", "Xa\r\r\nb\r\r\n"},
        {"NUL", QByteArray("a\r\n\0b\0", 6), QByteArray("Xa\r\n\0b\0", 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DamageFixture f;
        ASSERT_EQ(f.open(c.bytes), frmRichMode::FileStep::Done);
        ASSERT_EQ(f.save(), frmRichMode::FileStep::Done);
        EXPECT_EQ(testsupport::fileBytes(f.copy), c.bytes);

        f.typeAtStart(u"X"_s);
        ASSERT_TRUE(f.w().isDocumentChanged());
        ASSERT_EQ(f.save(), frmRichMode::FileStep::Done);
        EXPECT_EQ(testsupport::fileBytes(f.copy), c.typed);
    }
}

// The question of a save in UTF-8; damaged: the document shows marks for bytes that could not be read.
host::Message utf8Question(bool damaged)
{
    const QString marks = damaged ? u"UTF-8で保存すると、読み取れないバイト（「\uFFFD」で表示）は元のバイトではなく"
                                    u"「\uFFFD」（U+FFFD）になります。\n"_s
                                  : QString();
    return {u"この文書にはShift-JISで保存できない文字「\U0001F600」があります（1行目）。\n"_s + marks +
                u"UTF-8で保存しますか？\n「いいえ」を選ぶと保存しません。"_s,
            u"メッセージ"_s, host::Icon::Question, host::Buttons::YesNo};
}

TEST(DamagedText, ACharacterCodePage932LacksIsSavedAsUtf8OnlyWhenTheUserSaysSo)
{
    const QByteArray clean = cp932Of(u"電圧と電流。\r\n"_s);
    struct Case {
        const char *name;
        QByteArray document;
        host::Answer answer;
        frmRichMode::FileStep step;
        QByteArray saved;  // the copy's bytes; empty: not written
    };
    const Case cases[] = {
        {"No saves nothing", kCp932Damaged, host::Answer::No, frmRichMode::FileStep::Cancelled, QByteArray()},
        {"Yes saves UTF-8, the line ends kept, each damaged byte as U+FFFD", kCp932Damaged, host::Answer::Yes,
         frmRichMode::FileStep::Done, "\xF0\x9F\x98\x80" + kShown.toUtf8()},
        {"Yes on a text without damaged bytes", clean, host::Answer::Yes, frmRichMode::FileStep::Done,
         "\xF0\x9F\x98\x80" + u"電圧と電流。\r\n"_s.toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DamageFixture f;
        ASSERT_EQ(f.open(c.document), frmRichMode::FileStep::Done);
        f.prompter.asked.clear();
        f.w().RichTextBox1.setSelStart(0);
        f.w().RichTextBox1.setSelText(u"\U0001F600"_s);
        f.prompter.answers = {c.answer};
        EXPECT_EQ(f.save(), c.step);
        ASSERT_EQ(f.prompter.asked.size(), 1u);
        EXPECT_EQ(f.prompter.asked[0], utf8Question(c.document == kCp932Damaged));
        EXPECT_EQ(testsupport::fileBytes(f.copy), c.saved);
        EXPECT_EQ(f.w().gstrDocFile, c.saved.isEmpty() ? f.path : f.copy);
    }
}

// Yes to UTF-8 and then a write that fails: the document keeps its encoding, so the next save asks again,
// or, with the character gone, writes code page 932 with the damaged byte as it was.
TEST(DamagedText, AFailedUtf8SaveLeavesTheEncodingAsItWas)
{
    struct Case {
        const char *name;
        bool removeTheCharacter;
        frmRichMode::FileStep step;
        QByteArray saved;
    };
    const Case cases[] = {
        {"the character kept: asked again, No saves nothing", false, frmRichMode::FileStep::Cancelled, QByteArray()},
        {"the character removed: code page 932 without a question", true, frmRichMode::FileStep::Done, kCp932Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DamageFixture f;
        ASSERT_EQ(f.open(kCp932Damaged), frmRichMode::FileStep::Done);
        f.w().RichTextBox1.setSelStart(0);
        f.w().RichTextBox1.setSelText(u"\U0001F600"_s);
        f.prompter.asked.clear();
        f.prompter.answers = {host::Answer::Yes, host::Answer::Ok, host::Answer::No};
        f.fileDialog.answers.push_back(f.file(u"no-such-folder/copy.txt"_s));
        ASSERT_EQ(f.w().mnuSave_Click(), frmRichMode::FileStep::Failed);
        ASSERT_EQ(f.prompter.asked.size(), 2u);
        ASSERT_EQ(f.prompter.asked[0], utf8Question(true));
        EXPECT_EQ(f.prompter.asked[1].text, u"ファイルを保存できませんでした。"_s);

        if (c.removeTheCharacter) {
            f.w().RichTextBox1.select(0, 2);
            f.w().RichTextBox1.setSelText(QString());
        }
        EXPECT_EQ(f.save(), c.step);
        const std::vector<host::Message> asked(f.prompter.asked.begin() + 2, f.prompter.asked.end());
        EXPECT_EQ(asked,
                  c.removeTheCharacter ? std::vector<host::Message>{} : std::vector<host::Message>{utf8Question(true)});
        EXPECT_EQ(testsupport::fileBytes(f.copy), c.saved);
    }
}

// ﾌｧｲﾙ(&F), then an entry by its key, as the user opens the menu.
void fileMenu(RealBoxWindow &f, Qt::Key entry)
{
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(f.window.get(), Qt::Key_F, Qt::AltModifier);
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_TRUE(qobject_cast<QMenu *>(menu));
    QTest::keyClick(menu, entry);
}

TEST(DamagedText, TheMessagesAreRealBoxesTheUserAnswers)
{
    RealBoxWindow f;
    f.showActive();
    const QString path = f.file(u"doc.txt"_s);
    const QString copy = f.file(u"copy.txt"_s);
    testsupport::writeFile(path, kCp932Damaged);

    f.fileDialog.answers.push_back(path);
    {
        testsupport::BoxAnswerer ok(BoxInput::press(Qt::Key_Return));
        fileMenu(f, Qt::Key_O);
        EXPECT_EQ(ok.deaf, 0);
        EXPECT_EQ(ok.answered, QStringList{unreadable(u"Shift-JIS"_s, 1, 2)});
        EXPECT_EQ(f.window->RichTextBox1.Text(), kShown);
    }

    // Esc on the question saves nothing; a click on Yes saves UTF-8.
    f.window->RichTextBox1.setSelStart(0);
    f.window->RichTextBox1View->showBoxSelection();
    QTest::sendKeyEvent(QTest::Click, f.window->RichTextBox1View, Qt::Key_unknown, u"é"_s, Qt::NoModifier);
    ASSERT_EQ(f.window->RichTextBox1.Text(), u"é"_s + kShown);
    for (const BoxInput &answer : {BoxInput::press(Qt::Key_Escape), BoxInput::click(QMessageBox::Yes)}) {
        f.fileDialog.answers.push_back(copy);
        testsupport::BoxAnswerer answerer(answer);
        fileMenu(f, Qt::Key_S);
        EXPECT_EQ(answerer.deaf, 0);
        ASSERT_EQ(answerer.answered.size(), 1);
        EXPECT_TRUE(answerer.answered[0].startsWith(u"この文書にはShift-JISで保存できない文字「é」"_s));
        EXPECT_EQ(QFileInfo::exists(copy), answer.button == QMessageBox::Yes);
    }
    EXPECT_EQ(testsupport::fileBytes(copy), "\xC3\xA9" + kShown.toUtf8());
}

}  // namespace
