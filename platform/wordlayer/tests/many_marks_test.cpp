// Many colour marks in one paragraph, short and long (a long text is cut again and again): the saved
// paragraph is one run per stretch of like characters, each with its one w:t, and the layer's own
// reading of the marked document equals its reading of the saved file.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <random>

using namespace wordlayer;

namespace {

struct Mark {
    int start;
    int length;
    int colorIndex;
};

// Japanese, Latin letters, spaces and characters outside the BMP (two units, four UTF-8 bytes).
QString textOf(int units)
{
    const QString unit = QString::fromUtf8("用語の確認 term 𠮷野家の標準表記 abc 表記");
    QString text;
    while (text.size() < units) text += unit;
    text.truncate(units);
    if (text.back().isHighSurrogate()) text.chop(1);
    return text;
}

// The paragraph as it should be saved: one run per stretch of characters of one colour (0: unmarked).
QByteArray expectedParagraph(const QString &text, const std::vector<int> &colorOf)
{
    QByteArray out = "<w:p>";
    for (int i = 0; i < text.size();) {
        int j = i;
        while (j < text.size() && colorOf[j] == colorOf[i]) ++j;
        out += "<w:r>";
        if (colorOf[i] != 0) {
            const QRgb rgb = *colorOfIndex(colorOf[i]);
            out += "<w:rPr><w:color w:val=\"" +
                   QByteArray::number(rgb & 0xFFFFFF, 16).rightJustified(6, '0').toUpper() + "\"/></w:rPr>";
        }
        out += "<w:t xml:space=\"preserve\">" + text.mid(i, j - i).toUtf8() + "</w:t></w:r>";
        i = j;
    }
    return out + "</w:p>";
}

std::vector<Mark> ascendingMarks(int units, unsigned seed)
{
    // As a term check marks its hits: left to right, some adjacent, two colours.
    std::mt19937 random(seed);
    std::vector<Mark> marks;
    for (int at = 1; at < units - 8;) {
        const int length = 1 + static_cast<int>(random() % 4);
        marks.push_back({at, length, random() % 3 ? 6 : 2});
        at += length + static_cast<int>(random() % 6);
    }
    return marks;
}

std::vector<Mark> scatteredMarks(int units, unsigned seed, int count)
{
    // Anywhere, in any order, over earlier marks.
    std::mt19937 random(seed);
    std::vector<Mark> marks;
    for (int n = 0; n < count; ++n)
        marks.push_back({static_cast<int>(random() % static_cast<unsigned>(units - 20)),
                         1 + static_cast<int>(random() % 15), random() % 2 ? 6 : 2});
    return marks;
}

struct Case {
    const char *name;
    int units;
    std::vector<Mark> marks;
};

std::vector<Case> cases()
{
    return {
        {"short, adjacent alike and unlike", 60, {{3, 2, 6}, {5, 3, 6}, {8, 2, 2}, {20, 1, 6}, {58, 1, 2}}},
        {"short, scattered over each other", 60, scatteredMarks(60, 3, 30)},
        {"long, as a check marks", 30'000, ascendingMarks(30'000, 7)},
        {"long, right to left", 30'000,
         [] {
             std::vector<Mark> marks = ascendingMarks(30'000, 11);
             std::reverse(marks.begin(), marks.end());
             return marks;
         }()},
        {"long, scattered over each other", 30'000, scatteredMarks(30'000, 5, 3000)},
        {"long, every character a mark of one colour, left to right", 60'000,
         [] {
             const QString text = textOf(60'000);
             std::vector<Mark> marks;
             for (int at = 0; at < text.size(); at += text[at].isHighSurrogate() ? 2 : 1)
                 marks.push_back({at, text[at].isHighSurrogate() ? 2 : 1, 6});
             return marks;
         }()},
        {"long, whole text then marks", 30'000,
         [] {
             std::vector<Mark> marks{{0, 29'990, 2}};
             for (const Mark &m : ascendingMarks(30'000, 13)) marks.push_back(m);
             return marks;
         }()},
    };
}

QString describe(const ParagraphView &view)
{
    QString out = view.text + u'|';
    for (const auto &span : view.spans)
        out += QStringLiteral("%1+%2:%3;").arg(span.offset).arg(span.length).arg(span.format.color.value_or(0));
    return out;
}

}  // namespace

TEST(ManyMarks, SavedAsOneRunPerStretchAndReadBackAlike)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString text = textOf(c.units);
        const QString source = dir.filePath("source.docx"), saved = dir.filePath("saved.docx");
        test::writeDocx(source, "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>");
        Document doc;
        ASSERT_EQ(doc.open(source), OpenStatus::Ok);
        std::vector<int> colorOf(static_cast<size_t>(text.size()), 0);
        for (const Mark &m : c.marks) {
            // Marks never start or end inside a pair of surrogates here; the layer's own rule for those
            // is the positions tests' business.
            int a = m.start, b = std::min<int>(m.start + m.length, static_cast<int>(text.size()));
            if (text[a].isLowSurrogate()) --a;
            if (b < text.size() && text[b].isLowSurrogate()) ++b;
            doc.range(a, b).font().setColorIndex(m.colorIndex);
            for (int i = a; i < b; ++i) colorOf[static_cast<size_t>(i)] = m.colorIndex;
        }
        ASSERT_EQ(doc.range(0, doc.characterCount()).text(), text + u'\r');
        const QString inMemory = describe(doc.paragraphView(0));
        ASSERT_EQ(doc.saveAs(saved), SaveStatus::Ok);

        const QByteArray part = test::readPart(saved, "word/document.xml");
        const qsizetype from = part.indexOf("<w:p>"), to = part.indexOf("</w:p>");
        ASSERT_GE(from, 0);
        ASSERT_GT(to, from);
        EXPECT_EQ(part.mid(from, to + 6 - from), expectedParagraph(text, colorOf));
        EXPECT_FALSE(part.contains("wordlayer-"));

        Document reopened;
        ASSERT_EQ(reopened.open(saved), OpenStatus::Ok);
        EXPECT_EQ(describe(reopened.paragraphView(0)), inMemory);
    }
}

TEST(ManyMarks, TextTypedAmongChunksIsSavedInPlace)
{
    // Replacements inside and beside chunked text: the saved paragraph holds the new text where it
    // was typed and the rest of the text unchanged around it, with the formats it had.
    QTemporaryDir dir;
    const QString text = textOf(20'000);
    const QString source = dir.filePath("source.docx"), saved = dir.filePath("saved.docx");
    test::writeDocx(source, "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>");
    Document doc;
    ASSERT_EQ(doc.open(source), OpenStatus::Ok);
    for (const Mark &m : ascendingMarks(20'000, 17))
        doc.range(m.start, m.start + m.length).font().setColorIndex(m.colorIndex);
    QString expected = text;
    for (int at : {15'000, 9'000, 4'100}) {
        while (text[at].isSurrogate()) ++at;
        ASSERT_EQ(doc.typeText(at, at + 1, QStringLiteral("置換")), PasteStatus::Ok);
        expected.replace(at, 1, QStringLiteral("置換"));
    }
    // Then replacements and deletions anywhere, marks between them.
    std::mt19937 random(23);
    for (int n = 0; n < 300; ++n) {
        int at = static_cast<int>(random() % static_cast<unsigned>(expected.size() - 10));
        int to = at + static_cast<int>(random() % 6);
        if (expected[at].isLowSurrogate()) --at;
        if (expected[to].isLowSurrogate()) ++to;
        const QString typed = n % 3 == 0 ? QString() : QStringLiteral("新%1").arg(n);
        ASSERT_EQ(doc.typeText(at, to, typed), PasteStatus::Ok) << n;
        expected.replace(at, to - at, typed);
        if (n % 5 == 0) doc.range(at, at + 3).font().setColorIndex(n % 2 ? 6 : 2);
    }
    ASSERT_EQ(doc.range(0, doc.characterCount()).text(), expected + u'\r');
    ASSERT_EQ(doc.saveAs(saved), SaveStatus::Ok);
    Document reopened;
    ASSERT_EQ(reopened.open(saved), OpenStatus::Ok);
    EXPECT_EQ(reopened.range(0, reopened.characterCount()).text(), expected + u'\r');
    EXPECT_EQ(describe(reopened.paragraphView(0)), describe(doc.paragraphView(0)));
}

namespace {

// The runs of the saved document's first paragraph: whether each is bold, and its text; a run of more
// than one w:t, or none, gives "?" as its text.
std::vector<std::pair<bool, QString>> savedRuns(const QString &path)
{
    const QByteArray part = test::readPart(path, "word/document.xml");
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_buffer(part.constData(), static_cast<size_t>(part.size()),
                                pugi::parse_default | pugi::parse_ws_pcdata));
    std::vector<std::pair<bool, QString>> runs;
    const pugi::xml_node p = xml.document_element().child("w:body").child("w:p");
    for (pugi::xml_node r = p.child("w:r"); r; r = r.next_sibling("w:r")) {
        const bool bold = static_cast<bool>(r.child("w:rPr").child("w:b"));
        const bool oneText = r.child("w:t") && !r.child("w:t").next_sibling("w:t");
        runs.emplace_back(bold, oneText ? QString::fromUtf8(r.child("w:t").text().get()) : QStringLiteral("?"));
    }
    return runs;
}

}  // namespace

TEST(ManyMarks, AParagraphOfManyRunsIsJoinedAsOneRunPerStretch)
{
    // Runs that the whole paragraph's new colour makes alike are joined, as a check's clearing joins
    // them: one run with one w:t per stretch of like runs, and the layer's pieces still match the text.
    struct JoinCase {
        const char *name;
        int runs;
        int boldEvery;    // 0: no bold run
        int markedUnits;  // > 0: one text of that many units, marked (and so cut into chunks) first
    };
    const JoinCase joinCases[] = {
        {"plain runs", 6000, 0, 0},
        {"every 97th run bold", 6000, 97, 0},
        {"a long text marked and cut", 1, 0, 40'000},
    };
    for (const JoinCase &c : joinCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString body = "<w:p>", text;
        std::vector<std::pair<bool, QString>> expected;
        for (int n = 0; n < c.runs; ++n) {
            const QString runText = c.markedUnits > 0 ? textOf(c.markedUnits) : textOf(1 + n % 7) + QString::number(n);
            const bool bold = c.boldEvery > 0 && n % c.boldEvery == c.boldEvery - 1;
            body +=
                bold ? "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">" : "<w:r><w:t xml:space=\"preserve\">";
            body += runText + "</w:t></w:r>";
            text += runText;
            if (expected.empty() || expected.back().first != bold)
                expected.emplace_back(bold, runText);
            else
                expected.back().second += runText;
        }
        const QString source = dir.filePath("source.docx"), saved = dir.filePath("saved.docx");
        test::writeDocx(source, body + "</w:p>");
        Document doc;
        ASSERT_EQ(doc.open(source), OpenStatus::Ok);
        if (c.markedUnits > 0)
            for (const Mark &m : ascendingMarks(c.markedUnits, 19)) {
                if (text[m.start].isLowSurrogate() || text[m.start + m.length].isLowSurrogate()) continue;
                doc.range(m.start, m.start + m.length).font().setColorIndex(m.colorIndex);
            }
        Font whole = doc.range().font();
        whole.setColorIndex(1);
        whole.setUnderline(0);

        ASSERT_EQ(doc.range().text(), text + u'\r');
        ASSERT_EQ(doc.saveAs(saved), SaveStatus::Ok);
        EXPECT_EQ(savedRuns(saved), expected);
        EXPECT_FALSE(test::readPart(saved, "word/document.xml").contains("wordlayer-"));
        Document reopened;
        ASSERT_EQ(reopened.open(saved), OpenStatus::Ok);
        EXPECT_EQ(describe(reopened.paragraphView(0)), describe(doc.paragraphView(0)));

        // Edits after the join find the text where the pieces say it is.
        QString edited = text;
        for (int at : {5, 20'000, 3}) {
            if (at + 8 >= edited.size()) continue;
            while (edited[at].isSurrogate() || edited[at + 1].isSurrogate() || edited[at + 2].isSurrogate()) ++at;
            doc.range(at, at + 2).font().setColorIndex(6);
            ASSERT_EQ(doc.typeText(at + 1, at + 1, QStringLiteral("新")), PasteStatus::Ok);
            edited.insert(at + 1, QStringLiteral("新"));
        }
        EXPECT_EQ(doc.range().text(), edited + u'\r');
        ASSERT_EQ(doc.saveAs(saved), SaveStatus::Ok);
        ASSERT_EQ(reopened.open(saved), OpenStatus::Ok);
        EXPECT_EQ(describe(reopened.paragraphView(0)), describe(doc.paragraphView(0)));
    }
}
