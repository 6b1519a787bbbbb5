// Many mixed edits at pseudo-random places against a plain model of the expected text: splitting and
// joining runs must never change text or formats they were not asked to change, and what is saved
// must read back the same.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace wordlayer;

namespace {

// Runs inside hyperlinks, content controls, simple and complex fields, tracked insertions beside
// deletions, a nested table, breaks, a pretty-printed run with indentation between its children, and
// rubies whose bases hold runs.
const char *kContainers =
    "<w:p><w:r><w:t>ab</w:t></w:r><w:hyperlink w:anchor=\"x\"><w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>link</w:t></w:r></w:hyperlink>"
    "<w:sdt><w:sdtContent><w:r><w:t>ctl</w:t></w:r></w:sdtContent></w:sdt><w:r><w:t>cd</w:t></w:r></w:p>"
    "<w:p><w:fldSimple w:instr=\" DATE \"><w:r><w:t>today</w:t></w:r></w:fldSimple><w:ins w:id=\"1\"><w:r><w:t>new</w:t></w:r></w:ins>"
    "<w:del w:id=\"2\"><w:r><w:delText>old</w:delText></w:r></w:del><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
    "<w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/><w:t>7</w:t></w:r>"
    "<w:r><w:t>8</w:t><w:fldChar w:fldCharType=\"end\"/><w:t>tail</w:t></w:r></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>outer</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>inner</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:r><w:t>after</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:r>\n  <w:rPr><w:b/></w:rPr>\n  <w:t>x</w:t><w:br/><w:t>y</w:t><w:tab/><w:t>z</w:t>\n</w:r></w:p>"
    "<w:p><w:r><w:t>pq</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:ruby><w:rubyPr/><w:rt><w:r><w:t>yomi</w:t></w:r></w:rt>"
    "<w:rubyBase><w:r><w:t>base</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r></w:rubyBase></w:ruby>"
    "<w:t>rest</w:t></w:r><w:r><w:ruby><w:rt/><w:rubyBase><w:r><w:t>next</w:t></w:r></w:rubyBase></w:ruby></w:r></w:p>";

// The ruby bases of the model, as start..end of the text. A base keeps one format: a format set on
// part of it is set on all of it, and text pasted into it gives all of it the text's format.
struct Base {
    int start, end;
};

// s..e widened to the bases it reaches into.
std::pair<int, int> widened(const std::vector<Base> &bases, int s, int e)
{
    for (const Base &b : bases)
        if (s < e && b.start < e && s < b.end) s = std::min(s, b.start), e = std::max(e, b.end);
    return {s, e};
}

// The base that new text replacing s..e goes into: the one that holds all of s..e, or, for an empty
// s..e, the characters on both sides; -1 for none.
int baseTakingText(const std::vector<Base> &bases, int s, int e)
{
    for (size_t n = 0; n < bases.size(); ++n) {
        const Base &b = bases[n];
        if (s < e ? b.start <= s && e <= b.end : b.start < s && s < b.end) return static_cast<int>(n);
    }
    return -1;
}

// The bases after added characters replaced s..e: a base whose text went as a whole goes, unless it
// takes the new text. Returns the base that holds the new text, or -1.
int replaceInBases(std::vector<Base> &bases, int s, int e, int added)
{
    const int inside = added > 0 ? baseTakingText(bases, s, e) : -1;
    const auto removed = [&](int p) { return p <= s ? p : std::max(s, p - (e - s)); };
    std::vector<Base> kept;
    int keptInside = -1;
    for (size_t n = 0; n < bases.size(); ++n) {
        Base b{removed(bases[n].start), removed(bases[n].end)};
        const bool takes = static_cast<int>(n) == inside;
        if (b.start == b.end && !takes) continue;
        if (takes)
            b.end += added;
        else if (b.start >= s)
            b.start += added, b.end += added;
        if (takes) keptInside = static_cast<int>(kept.size());
        kept.push_back(b);
    }
    bases = kept;
    return keptInside;
}

void runEdits(const QString &path, unsigned seed, std::vector<Base> bases = {})
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Document doc;
    ASSERT_EQ(doc.open(path), OpenStatus::Ok);
    const int paragraphCount = doc.paragraphCount();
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
            const auto [from, to] = widened(bases, s, e);
            for (int i = from; i < to; ++i)
                if (!marks.contains(text[i])) formats[i].color = colorOfIndex(index);
            ++formatsSet;
            break;
        }
        case 1: {
            const int code = std::vector<int>{0, 1, 3, 7, 11}[rng() % 5];
            doc.range(s, e).font().setUnderline(code);
            const auto [from, to] = widened(bases, s, e);
            for (int i = from; i < to; ++i)
                if (!marks.contains(text[i])) formats[i].underline = code;
            ++formatsSet;
            break;
        }
        case 2: {
            const bool on = rng() % 2;
            doc.range(s, e).font().setBold(on);
            const auto [from, to] = widened(bases, s, e);
            for (int i = from; i < to; ++i)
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
                if (const int inside = replaceInBases(bases, s, e, static_cast<int>(fragment.length())); inside >= 0)
                    std::fill(formats.begin() + bases[static_cast<size_t>(inside)].start,
                              formats.begin() + bases[static_cast<size_t>(inside)].end, f);
            }
            break;
        }
        }
        ASSERT_EQ(doc.range().text(), text);
        ASSERT_EQ(doc.range().paragraphs().count(), paragraphCount);
        // What the layer holds right after the edit, around it, not only once the next edit re-read it.
        const int around = std::max(0, s - 2);
        const Fragment near = doc.range(around, std::min(static_cast<int>(text.size()), e + 2)).copy();
        for (int i = 0; i < near.length(); ++i)
            ASSERT_EQ(near.formatAt(i), formats[static_cast<size_t>(around + i)]) << around + i;
        if (testing::Test::HasFailure()) return;
    }
    EXPECT_GT(pastes, 20);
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
    for (unsigned seed : {20240101u, 7u, 99u, 12345u, 4242u, 31337u}) runEdits(test::samplePath(), seed);
}

TEST(RandomEdits, RunsInsideContainersAndFields)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("containers.docx");
    test::writeDocx(path, kContainers);
    Document doc;
    ASSERT_EQ(doc.open(path), OpenStatus::Ok);
    EXPECT_EQ(doc.range().text(), QStringLiteral("ablinkctlcd\rtodaynew78tail\router\rinner\a\aafter\a\ax\vy\tz\rpqbaseboldrestnext\r"));
    const QString text = doc.range().text();
    const int withBold = static_cast<int>(text.indexOf(QStringLiteral("basebold")));
    const int next = static_cast<int>(text.indexOf(QStringLiteral("next")));
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) runEdits(path, seed, {{withBold, withBold + 8}, {next, next + 4}});
}
