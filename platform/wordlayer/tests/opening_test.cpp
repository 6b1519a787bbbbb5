// The open in steps: the main part parsed in pieces into the tree one parse makes, a read that calls its
// caller between the steps of each stage, and a stop at any of them that leaves the open document as it
// was.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"
#include "platform/wordlayer/internal/stepparse.h"
#include "platform/wordlayer/opening.h"
#include "platform/wordlayer/runbound.h"
#include "testsupport/heavy_docx.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <map>
#include <sstream>

#include <gtest/gtest.h>

using namespace wordlayer;
using namespace Qt::StringLiterals;

namespace {

constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

struct Parsed {
    bool ok = false;
    QByteArray xml;  // the tree saved as it stands
};

Parsed saved(const pugi::xml_document &xml, bool ok)
{
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return {ok, QByteArray::fromStdString(out.str())};
}

Parsed parsedWhole(const QByteArray &bytes)
{
    pugi::xml_document xml;
    const bool ok =
        xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kOptions, pugi::encoding_utf8);
    return saved(xml, ok);
}

Parsed parsedInSteps(const QByteArray &bytes, qsizetype stepBytes, int *pieces = nullptr)
{
    pugi::xml_document xml;
    int calls = 0;
    const StepParse result = parseInSteps(
        xml, bytes, kOptions,
        [&] {
            ++calls;
            return true;
        },
        stepBytes);
    if (pieces) *pieces = calls + 1;
    return saved(xml, result == StepParse::Done);
}

QByteArray part(const QByteArray &body, const QByteArray &head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                const QByteArray &tail = "")
{
    return head + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + body +
           "</w:document>" + tail;
}

// Parsed in pieces, a part gives the tree one parse gives, whatever stands between and inside the body's
// children; a part that one parse refuses is refused too.
TEST(StepParse, PiecesMakeTheTreeOneParseMakes)
{
    const struct {
        const char *name;
        QByteArray part;
        int piecesAtOneByte;  // with a piece for every child of the body; 0 where it falls back to one parse
    } cases[] = {
        {"paragraphs and a table",
         part("<w:body><w:p><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc>"
              "</w:tr></w:tbl><w:p><w:r><w:t>b</w:t></w:r></w:p><w:sectPr/></w:body>"),
         4},
        {"blanks between the children, kept as text",
         part(
             "<w:body>\n  <w:p>\n    <w:r><w:t xml:space=\"preserve\"> x </w:t></w:r>\n  </w:p>\n  <w:p/>\n</w:body>\n"),
         2},
        {"comments, CDATA and instructions holding tags",
         part("<w:body><!-- <w:p> </w:body> --><w:p><w:r><w:t><![CDATA[</w:p><w:p>]]></w:t></w:r></w:p>"
              "<?pi </w:body> ?><w:p/></w:body>"),
         2},
        {"quoted values holding '>' and the other quote",
         part("<w:body><w:p w:a=\"x>y\" w:b='say \"</w:body>\"'><w:r><w:t>a&gt;b&amp;c</w:t></w:r></w:p>"
              "<w:p w:c=\"'>'\"/></w:body>"),
         2},
        {"children whose names start as the body's",
         part("<w:body><w:bodyText/><w:body2><w:p/></w:body2><w:p/></w:body>"), 3},
        {"text beside the children", part("<w:body>before<w:p/>between<w:p/>after</w:body>"), 2},
        {"a body of blanks alone", part("<w:body>\n \n</w:body>"), 1},
        {"an empty body", part("<w:body></w:body>"), 1},
        {"a body without content", part("<w:body/>"), 1},
        {"a part with something after the body", part("<w:body><w:p/><w:p/></w:body><w:extra/>"), 2},
        {"a comment after the body naming its end", part("<w:body><w:p/><w:p/></w:body>", "", "<!-- </w:body> -->"), 0},
        {"a text of a byte-order mark first", part("<w:body>\xEF\xBB\xBFx<w:p/><w:p/></w:body>"), 1},
        {"line ends of both kinds", part("<w:body>\r\n<w:p>\r<w:r><w:t>a\r\nb</w:t></w:r></w:p>\r\n<w:p/></w:body>"),
         2},
        {"a document type", "<!DOCTYPE w:document>" + part("<w:body><w:p/><w:p/></w:body>", ""), 1},
        {"a root without a prefix", "<document><body><p/><p/></body></document>", 1},
        {"a mismatched end inside a child", part("<w:body><w:p><w:r></w:p></w:r><w:p/></w:body>"), 1},
        {"an unclosed child", part("<w:body><w:p><w:r></w:body>"), 1},
        {"a second body in the first", part("<w:body><w:p/><w:body><w:p/></w:body><w:p/></w:body>"), 3},
        {"an end tag of the body too many", part("<w:body><w:p/></w:body></w:body>"), 1},
        {"a declaration inside the body", part("<w:body><w:p/><?xml version=\"1.0\"?><w:p/></w:body>"), 1},
        {"no end of the root", "<w:document><w:body><w:p/><w:p/></w:body>", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed whole = parsedWhole(c.part);
        int pieces = 0;
        const Parsed stepped = parsedInSteps(c.part, 1, &pieces);
        EXPECT_EQ(stepped.ok, whole.ok);
        EXPECT_EQ(stepped.xml, whole.xml);
        if (whole.ok && c.piecesAtOneByte > 0) {
            EXPECT_EQ(pieces, c.piecesAtOneByte);
        }
        EXPECT_EQ(parsedInSteps(c.part, kParseStepBytes).xml, whole.xml);
    }
}

TEST(StepParse, AManualIsParsedInPiecesOfTheStepsSize)
{
    const QByteArray body = testsupport::manualBodyXml(1);
    const QByteArray bytes = part("<w:body>" + body + "<w:sectPr/></w:body>");
    int pieces = 0;
    EXPECT_EQ(parsedInSteps(bytes, kParseStepBytes, &pieces).xml, parsedWhole(bytes).xml);
    // Each piece but the last holds a step and at most one child more.
    EXPECT_LE(pieces, static_cast<int>(body.size() / kParseStepBytes) + 1);
    EXPECT_GE(pieces, static_cast<int>(body.size() / kParseStepBytes));
}

struct Folder {
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
};

// What a document shows, and the memory it counts against its limit, to be compared before and after.
struct Shown {
    QString text;
    int paragraphs = 0;
    int selStart = 0, selEnd = 0;
    bool modified = false;
    QString path;
    int64_t held = 0;
    bool operator==(const Shown &) const = default;
};

Shown shown(Document &doc)
{
    return {doc.range().text(), doc.paragraphCount(), doc.selection().start(),   doc.selection().end(),
            doc.isModified(),   doc.path(),           RunBound(doc).heldBefore()};
}

// A read calls between a few times in each stage of a manual of 254 tables (4.7 MB of XML, 5,150
// paragraphs); a stop at any of them ends the read with the document open as it was, not a signal
// emitted, and a read to its end gives what an open gives.
TEST(DocumentOpening, AStopInEachStageKeepsTheOpenDocument)
{
    Folder folder;
    const QString previous = folder.file(u"previous.docx"_s), manual = folder.file(u"manual.docx"_s);
    test::writeDocx(previous, test::para(test::textRun(u"電圧と電流"_s)) + test::para(test::textRun(u"抵抗"_s)));
    ASSERT_TRUE(testsupport::writeManualDocx(manual, 1));

    // The stage of each call of between.
    std::vector<OpenStage> calls;
    {
        Document doc;
        DocumentOpening opening(doc);
        ASSERT_EQ(opening.convert(manual), OpenStatus::Ok);
        ASSERT_EQ(opening.read([&] {
            calls.push_back(opening.stage());
            return true;
        }),
                  OpenStatus::Ok);
    }
    std::map<OpenStage, int> perStage;
    for (OpenStage stage : calls) ++perStage[stage];
    EXPECT_GE(perStage[OpenStage::Unpacking], 4);
    EXPECT_GE(perStage[OpenStage::Parsing], 9);
    EXPECT_GE(perStage[OpenStage::Paragraphs], 20);

    Document opened;
    ASSERT_EQ(opened.open(manual), OpenStatus::Ok);
    for (const OpenStage stage : {OpenStage::Unpacking, OpenStage::Parsing, OpenStage::Paragraphs}) {
        SCOPED_TRACE(static_cast<int>(stage));
        Document doc;
        ASSERT_EQ(doc.open(previous), OpenStatus::Ok);
        doc.range(0, 2).select();
        ASSERT_EQ(doc.typeText(2, 2, u"の"_s), PasteStatus::Ok);
        const Shown before = shown(doc);
        QSignalSpy resets(&doc, &Document::documentReset);
        QSignalSpy selections(&doc, &Document::selectionChanged);

        DocumentOpening opening(doc);
        ASSERT_EQ(opening.convert(manual), OpenStatus::Ok);
        int inStage = 0;
        EXPECT_EQ(opening.read([&] { return opening.stage() != stage || ++inStage < 2; }), OpenStatus::Stopped);
        EXPECT_EQ(inStage, 2);
        opening.finish();  // nothing to take
        EXPECT_TRUE(shown(doc) == before);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(selections.count(), 0);
    }

    Document doc;
    ASSERT_EQ(doc.open(previous), OpenStatus::Ok);
    QSignalSpy resets(&doc, &Document::documentReset);
    DocumentOpening opening(doc);
    ASSERT_EQ(opening.convert(manual), OpenStatus::Ok);
    ASSERT_EQ(opening.read([] { return true; }), OpenStatus::Ok);
    EXPECT_EQ(doc.path(), QFileInfo(previous).absoluteFilePath());  // not yet taken
    opening.finish();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_TRUE(shown(doc) == shown(opened));
}

}  // namespace
