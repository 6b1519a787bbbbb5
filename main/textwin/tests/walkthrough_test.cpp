// The walk-through a user makes on the bundled samples: open the sample document, check its terms with
// the sample dictionary, toggle a label, use the hit check and the explanation, save as RTF and open
// the saved document again.
#include "main/textwin/tests/textwin_fixture.h"

#include "main/dialogs/statusLabel.h"
#include "main/engine/listRows.h"
#include "platform/grid/gridview.h"
#include "testsupport/sample_dictionary.h"

#include <QPushButton>

namespace {

using namespace textwin_test;

TEST(WalkThrough, ChecksTheSampleDocumentAndKeepsItsColours)
{
    Program p;
    const QString dictionary = p.file(u"sample.qv5"_s);
    ASSERT_TRUE(testsupport::buildSampleDictionary(dictionary));
    p.setIni("DIC", "DICNAME", dictionary);
    p.setIni("BUNKATU", "DEVSTRLEN", u"1"_s);
    frmRichMode w(p.services);
    w.pump = [] {};

    p.fileDialog.answers = {testsupport::sampleFile("sample_ja.txt")};
    ASSERT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Done);
    const QString text = w.RichTextBox1.Text();
    ASSERT_GT(text.size(), 1000);

    w.cmdIroWake->click();
    ASSERT_TRUE(p.prompter.asked.empty());
    const int32_t hits = w.vaSpread1.maxRows();
    EXPECT_GT(hits, 20);
    EXPECT_GT(w.vaSpread2.maxRows(), 5);
    EXPECT_LT(w.vaSpread2.maxRows(), hits);
    EXPECT_EQ(p.engine.glngHitCount, hits);

    // Every occurrence is coloured in its class's colour where the row says it is.
    const ListCols c(w.vaSpread1);
    const QColor classColour[4] = {QColor(0, 255, 255), QColor(0, 255, 0), QColor(255, 0, 255), QColor(255, 0, 0)};
    for (int32_t r = 1; r <= hits; ++r) {
        const int start = w.vaSpread1.value(c[ListColumn::KaishiIchi], r).toInt();
        const int length = w.vaSpread1.value(c[ListColumn::YougoNagasa], r).toInt();
        const int irowakeId = w.vaSpread1.value(c[ListColumn::IrowakeId], r).toInt();
        ASSERT_EQ(text.mid(start, length), w.vaSpread1.value(c[ListColumn::HitYougo], r)) << r;
        w.RichTextBox1.select(start, length);
        ASSERT_EQ(w.RichTextBox1.SelColor(), classColour[irowakeId]) << r;
    }

    // The hit check finds the occurrence under the caret.
    const int start = w.vaSpread1.value(c[ListColumn::KaishiIchi], hits / 2).toInt();
    w.RichTextBox1.setSelStart(start + 1);
    w.cmdHitList->click();
    EXPECT_EQ(w.RichTextBox1.SelStart(), start);

    // The explanation of that term starts the detail pages.
    w.cmdKaisetu->click();
    EXPECT_EQ(p.launcher.requests.size(), 1u);

    emit w.Label2->doubleClicked();
    EXPECT_EQ(p.ini("FLG", "JE"), u"英語"_s);
    emit w.Label2->doubleClicked();

    const QString saved = p.file(u"checked.rtf"_s);
    p.fileDialog.answers = {saved};
    ASSERT_EQ(w.mnuSave_Click(), frmRichMode::FileStep::Done);
    p.fileDialog.answers = {saved};
    ASSERT_EQ(w.mnuOpen_Click(), frmRichMode::FileStep::Done);
    EXPECT_EQ(w.RichTextBox1.Text(), text);
    EXPECT_EQ(w.vaSpread1.maxRows(), 0);
    w.cmdIroWake->click();
    EXPECT_EQ(w.vaSpread1.maxRows(), hits);
}

}  // namespace
