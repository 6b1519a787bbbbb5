// The Word window's term check within the memory its document may take: marks and rows are measured as
// they are made, a check past the bound stops there and is undone, and one whose real peak fits is
// checked. The documents are the shapes that passed the bound unseen (a letter of two UTF-8 bytes, hit
// at every character) at a small size, against a bound lowered in proportion.
#include "main/wordwin/irowakeRunW.h"

#include "main/engine/listRows.h"
#include "main/engine/tests/suite_dictionary_fixture.h"
#include "testsupport/docx_files.h"

#include "testsupport/word_state.h"
#include <QRegularExpression>

#include <QTemporaryDir>

#include <malloc.h>

#include <vector>

namespace {

constexpr qint64 kMb = 1 << 20;

struct LetterEntries {
    static std::vector<engine_test::Entry> entries()
    {
        return {engine_test::Entry(u"α"_s, u"alpha"_s), engine_test::Entry(u"軸受"_s, u"bearing"_s)};
    }
};

int64_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// Notes the highest heap the run reaches, at every step of its scan.
struct MeasuringWindow : IrowakeWindow {
    void pump() override { peak = std::max(peak, heapInUse()); }
    int64_t peak = 0;
};


class CheckBoundTest : public engine_test::SuiteDictionaryTest<LetterEntries> {
protected:
    void SetUp() override
    {
        SuiteDictionaryTest::SetUp();
        engine_test::startUp(*this);
        apply(engine_test::Modes::japanese(u"全角"));
        HitListRow_SetUp(vaSpread1, DocWindow::Word);
        TermListRow_SetUp(vaSpread2);
    }

    // paragraphs of `letters` α each, in a table row every 100th, a bold 軸受 in every tenth.
    void open(int paragraphs, int letters)
    {
        QString body;
        for (int n = 0; n < paragraphs; ++n) {
            QString p = u"<w:p><w:r><w:t>"_s + QString(letters, u'α') + u"</w:t></w:r>"_s;
            if (n % 10 == 0) p += u"<w:r><w:rPr><w:b/></w:rPr><w:t>軸受</w:t></w:r>"_s;
            p += u"</w:p>"_s;
            body += n % 100 == 99 ? u"<w:tbl><w:tr><w:tc>"_s + p + u"</w:tc></w:tr></w:tbl>"_s : p;
        }
        const QString path = folder.filePath(u"letters.docx"_s);
        ASSERT_TRUE(testsupport::writeDocx(path, body));
        ASSERT_EQ(doc.open(path), wordlayer::OpenStatus::Ok);
    }

    ScanStop run()
    {
        IrowakeRunW check(engine, doc, vaSpread1, vaSpread2, window);
        const int64_t before = heapInUse();
        window.peak = before;
        const ScanStop stop = check.run();
        spent = window.peak - before;
        tooLarge = check.tooLarge;
        textChars = check.glngTextChars;
        return stop;
    }

    QTemporaryDir folder;
    wordlayer::Document doc;
    grid::GridModel vaSpread1, vaSpread2;
    MeasuringWindow window;
    int64_t spent = 0;  // the highest heap of the run above where it began
    QString tooLarge;
    int32_t textChars = 0;
};

// 4,000 paragraphs of 100 α: 400,000 hits, which took some 180 MB beside a bound of 48 MB that priced
// them as one word a paragraph. The check stops at the bound and is undone: the lists empty, the counters
// back to 0 and the document as it was, its colours of an earlier check included; its reason names the
// bound. A selection of a part of it is then checked.
TEST_F(CheckBoundTest, ACheckPastTheBoundStopsThereAndIsUndone)
{
    open(4'000, 100);
    doc.setMaxMemoryBytes(48 * kMb);
    // An earlier check of a few paragraphs: its colours are part of the document as it stands.
    doc.range(0, doc.paragraphStart(3)).select();
    ASSERT_EQ(run(), ScanStop::None);
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.toStdString();
    EXPECT_EQ(vaSpread1.maxRows(), 301);  // three paragraphs of 100 α, and the first 軸受
    const testsupport::WordState checkedPart = testsupport::wordStateOf(doc);

    doc.range(0, 0).select();
    EXPECT_EQ(run(), ScanStop::All);
    EXPECT_TRUE(
        QRegularExpression(u"^この文書の用語確認には48MBを超えるメモリーが要ります（開いた文書が\\d+MB、"
                           u"色分けと一覧は\\d+MBに達したところで止めました）。1つの文書に使えるのは48MBまでです。"
                           u"文書は確認の前のままです。$"_s)
            .match(tooLarge)
            .hasMatch())
        << tooLarge.toStdString();
    EXPECT_LT(spent, 48 * kMb);
    EXPECT_EQ(vaSpread1.maxRows(), 0);
    EXPECT_EQ(vaSpread2.maxRows(), 0);
    EXPECT_EQ(engine.glngHitCount, 0);
    EXPECT_EQ(textChars, 0);
    EXPECT_TRUE(testsupport::wordStateOf(doc) == checkedPart);

    // The part a user selects instead is checked, within the bound.
    doc.range(0, 10'000).select();
    EXPECT_EQ(run(), ScanStop::None);
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.toStdString();
    EXPECT_GT(vaSpread1.maxRows(), 9'800);
    EXPECT_EQ(engine.glngHitCount, vaSpread1.maxRows());
}

// A check is admitted when its real peak fits: 40,000 paragraphs of ten kanji that are no term, priced at
// 200 MB as a hit in every fourth character, are checked within 96 MB, and so with a hit in every tenth
// paragraph.
TEST_F(CheckBoundTest, ACheckWhosePeakFitsIsChecked)
{
    const struct {
        const char *name;
        int hitEvery;  // paragraphs; 0: no hit
        int32_t rows;
    } cases[] = {
        {"no hit", 0, 0},
        {"a hit in every tenth paragraph", 10, 4'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString body;
        for (int n = 0; n < 40'000; ++n)
            body += u"<w:p><w:r><w:t>"_s + QString(10, u'語') +
                    (c.hitEvery && n % c.hitEvery == 0 ? u"軸受"_s : u""_s) + u"</w:t></w:r></w:p>"_s;
        const QString path = folder.filePath(u"plain.docx"_s);
        ASSERT_TRUE(testsupport::writeDocx(path, body));
        doc.setMaxMemoryBytes(96 * kMb);
        ASSERT_EQ(doc.open(path), wordlayer::OpenStatus::Ok) << doc.sizeFailure().toStdString();
        EXPECT_EQ(run(), ScanStop::None);
        EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.toStdString();
        EXPECT_EQ(vaSpread1.maxRows(), c.rows);
        EXPECT_EQ(textChars, doc.characterCount());
        EXPECT_LT(spent, 96 * kMb);
    }
}

}  // namespace
