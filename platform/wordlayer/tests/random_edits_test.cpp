// Many mixed edits at pseudo-random places against a plain model of the expected text: splitting and
// joining runs must never change text or formats they were not asked to change, and what is saved
// must read back the same.

#include "fixture.h"

#include "platform/wordlayer/document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace wordlayer;

namespace {

void runEdits(unsigned seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Document doc;
    ASSERT_EQ(doc.open(test::samplePath()), OpenStatus::Ok);
    // The expected document: its text and each position's format, kept beside the layer's.
    QString text = doc.range().text();
    std::vector<CharFormat> formats;
    {
        const Fragment all = doc.range().copy();
        for (int i = 0; i < all.length(); ++i) formats.push_back(all.formatAt(i));
    }
    const QString marks = QStringLiteral("\r\a\x01");
    // A paste is allowed when it covers no mark or object and is not at a row end.
    auto allowed = [&](int s, int e) {
        for (int i = s; i < e; ++i)
            if (marks.contains(text[i])) return false;
        return doc.paragraphView(doc.paragraphAt(s)).mark != ParagraphView::MarkKind::RowEnd;
    };

    std::mt19937 rng(seed);
    int pastes = 0, formatsSet = 0;
    for (int step = 0; step < 400; ++step) {
        const int size = static_cast<int>(text.size());
        int s = static_cast<int>(rng() % static_cast<unsigned>(size));
        int e = std::min(size, s + static_cast<int>(rng() % 5));
        SCOPED_TRACE(testing::Message() << "step " << step << " range " << s << ".." << e);
        switch (rng() % 4) {
        case 0: {
            const int index = static_cast<int>(rng() % 17);
            doc.range(s, e).font().setColorIndex(index);
            for (int i = s; i < e; ++i)
                if (!marks.contains(text[i])) formats[i].color = colorOfIndex(index);
            ++formatsSet;
            break;
        }
        case 1: {
            const int code = std::vector<int>{0, 1, 3, 7, 11}[rng() % 5];
            doc.range(s, e).font().setUnderline(code);
            for (int i = s; i < e; ++i)
                if (!marks.contains(text[i])) formats[i].underline = code;
            ++formatsSet;
            break;
        }
        case 2: {
            const bool on = rng() % 2;
            doc.range(s, e).font().setBold(on);
            for (int i = s; i < e; ++i)
                if (!marks.contains(text[i])) formats[i].bold = on;
            ++formatsSet;
            break;
        }
        default: {
            CharFormat f;
            f.italic = rng() % 2;
            f.color = qRgb(static_cast<int>(rng() % 256), 0, 0);
            f.fontName = QStringLiteral("Century");
            f.fontNameFarEast = QStringLiteral("IPAMincho");
            f.sizeHalfPoints = 21;
            Fragment fragment;
            fragment.append(QString(static_cast<int>(rng() % 4), QChar(u'あ' + static_cast<int>(rng() % 40))), f);
            const bool expectOk = allowed(s, e);
            const PasteStatus status = doc.range(s, e).paste(fragment);
            EXPECT_EQ(status == PasteStatus::Ok, expectOk) << static_cast<int>(status);
            if (status == PasteStatus::Ok) {
                ++pastes;
                text.replace(s, e - s, fragment.text());
                formats.erase(formats.begin() + s, formats.begin() + e);
                formats.insert(formats.begin() + s, static_cast<size_t>(fragment.length()), f);
            }
            break;
        }
        }
        ASSERT_EQ(doc.range().text(), text);
        ASSERT_EQ(doc.range().paragraphs().count(), 10);
        if (testing::Test::HasFailure()) return;
    }
    EXPECT_GT(pastes, 30);
    EXPECT_GT(formatsSet, 200);
    const Fragment now = doc.range().copy();
    for (int i = 0; i < now.length(); ++i) EXPECT_EQ(now.formatAt(i), formats[static_cast<size_t>(i)]) << i;

    QTemporaryDir dir;
    ASSERT_EQ(doc.saveAs(dir.filePath("random.docx")), SaveStatus::Ok);
    Document back;
    ASSERT_EQ(back.open(dir.filePath("random.docx")), OpenStatus::Ok);
    EXPECT_EQ(back.range().text(), text);
    const Fragment reread = back.range().copy();
    for (int i = 0; i < reread.length(); ++i) EXPECT_EQ(reread.formatAt(i), formats[static_cast<size_t>(i)]) << i;
}

}  // namespace

TEST(RandomEdits, TextAndFormatsMatchAPlainModelAndSurviveSave)
{
    for (unsigned seed : {20240101u, 7u, 99u, 12345u, 4242u, 31337u}) runEdits(seed);
}
