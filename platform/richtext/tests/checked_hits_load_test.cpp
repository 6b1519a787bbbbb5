// A document the text window has checked and saved holds a change of format at every hit. Its load
// holds the file and the reader's result, then the result and the document, then the document and Qt's
// layout, never all of them at once: the count of such a file prices those steps apart, so that the
// document opens again where it fits in memory.
#include "platform/richtext/loadcost.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtfwriter.h"
#include "testsupport/qt_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace richtext;

namespace {

// One paragraph of two-kanji hits as the check marks them and the save writes them: each hit in the
// colour of its class and underlined, then 、 in black, two runs a hit.
QByteArray checkedParagraph(int hits)
{
    static const QString kKanji = QStringLiteral("電子計算機記憶装置制御回路情報処理通信網");
    CharFormat plain;
    plain.fontName = QStringLiteral("MS Mincho");
    plain.fontSize = 10.5;
    plain.color = QColor(Qt::black);
    CharFormat hit = plain;
    hit.color = QColor(Qt::cyan);
    hit.underline = true;
    RichFragment fragment;
    for (int i = 0; i < hits; ++i) {
        const qsizetype first = i % kKanji.size();
        const qsizetype second = (i / kKanji.size() + first + 1) % kKanji.size();
        fragment.paragraphs.back().runs.push_back({QString(kKanji[first]) + kKanji[second], hit});
        fragment.paragraphs.back().runs.push_back({QStringLiteral("、"), plain});
    }
    fragment.breakParagraph(Alignment::Left);
    return writeRtf(fragment, QStringLiteral("ＭＳ 明朝"));
}

// A paragraph of a million hits, checked and saved (42 MB, two million runs), takes at most about 350 MB
// to open again, shown or not (bench/loadcost_bench, coloured-hits); it was refused, counted at 629 MB
// from its bytes and 875 MB shown from what was read. It is loaded here whole: in small, with the limit
// divided as the hits are, it would be no fair test, since the room a paragraph's list of runs may keep
// for more runs is counted up to 2^18 runs a paragraph, whatever the paragraph's length.
TEST(CheckedHitsLoad, AParagraphOfAMillionCheckedHitsOpensAgainShown)
{
    constexpr int kHits = 1'000'000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("checked.rtf"));
    ASSERT_TRUE(testsupport::writeFile(path, checkedParagraph(kHits)));

    RichTextBox box;
    box.setDisplayed(true);
    const FileResult loaded = box.LoadFile(path, FileType::RTF);
    ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
    EXPECT_EQ(box.Text().size(), 3 * kHits + 2);  // and the paragraph's line end
    box.select(3 * kHits - 3, 2);
    EXPECT_EQ(box.SelColor(), QColor(Qt::cyan));
    EXPECT_EQ(box.SelUnderline(), true);
}

}  // namespace
