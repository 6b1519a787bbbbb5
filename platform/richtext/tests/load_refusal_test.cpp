// A file the box does not load is refused with its reason after its path, in the program's own words
// (the window shows it under "ファイルを開けませんでした。", termscan prints it), and the box keeps
// its text.
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "testsupport/qt_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

TEST(LoadRefusal, EveryReasonIsSaidInJapaneseAfterThePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(u"none.rtf"_qs);
    const QString folder = dir.filePath(u"folder.rtf"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fake = dir.filePath(u"fake.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(fake, "plain words, no RTF"));
    // Larger than any file the box reads: refused by its size before a byte is read, so it may be sparse.
    const QString huge = dir.filePath(u"huge.txt"_qs);
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxFileBytes + (1 << 20)));
    }
    const QString colors = dir.filePath(u"colors.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(colors, "{\\rtf1{\\colortbl" + QByteArray(30 << 20, ';') + "}x}"));

    const struct {
        const char *name;
        QString path;
        FileType type;
        QString reason;  // after the path and ": "
    } cases[] = {
        {"a missing file", missing, FileType::RTF, u"ファイルが見つかりません。"_qs},
        {"a folder", folder, FileType::RTF, u"ファイルではなくフォルダーです。"_qs},
        {"an .rtf that is no RTF", fake, FileType::RTF, u"RTFファイルではありません。"_qs},
        {"a file larger than the box reads", huge, FileType::Text,
         u"ファイルが大きすぎるため開けません（257MB）。開けるファイルは256MBまでです。"_qs},
        {"a colour table of 30 MB", colors, FileType::RTF,
         u"文書が大きすぎるため開けません。この文書（30.0MB、1行、書式の切り替え2か所、色の表31457280項目）を"
         u"開くには約572MBのメモリーが必要ですが、1つの文書に使えるのは512MBまでです。"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(u"kept"_qs);
        const FileResult r = box.LoadFile(c.path, c.type);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.toStdString(), (c.path + u": "_qs + c.reason).toStdString());
        EXPECT_EQ(box.Text(), u"kept"_qs);
    }
}

// A file the program wrote itself from a document it held is read back whatever the count says it
// costs; the same file from outside is refused.
TEST(LoadRefusal, TheProgramsOwnFileIsNotRefusedForItsCost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bold = dir.filePath(u"bold.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(bold, "{\\rtf1 " + QByteArray("{\\b x}y").repeated(100'000) + "}"));
    const QString colors = dir.filePath(u"colors.rtf"_qs);
    ASSERT_TRUE(testsupport::writeFile(colors, "{\\rtf1{\\colortbl" + QByteArray(30 << 20, ';') + "}x}"));
    const struct {
        const char *name;
        QString path;
        int64_t bound;
    } cases[] = {
        {"200,000 runs over a bound of 8 MB", bold, int64_t(8) << 20},
        {"a colour table of 30 MB", colors, kMaxLoadMemoryBytes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox outside;
        outside.setMaxLoadMemory(c.bound);
        const FileResult refused = outside.LoadFile(c.path, FileType::RTF);
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.message.startsWith(c.path + u": 文書が大きすぎるため開けません。"_qs))
            << refused.message.toStdString();
        RichTextBox own;
        own.setMaxLoadMemory(c.bound);
        const FileResult loaded = own.LoadFile(c.path, FileType::RTF, {}, {}, FileOrigin::Own);
        EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
        EXPECT_FALSE(own.Text().isEmpty());
    }
}

}  // namespace
