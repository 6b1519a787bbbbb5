// Ruby: the base text under a reading is text of its paragraph (in Range text, in a copy, coloured
// and edited as text); the reading and the ruby's structure are written back as they were, and new
// text in the base stays under its reading.

#include "platform/wordlayer/tests/fixture.h"

#include "platform/wordlayer/document.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <sstream>

using namespace wordlayer;

namespace {

// 関数に 0..3, the base 引き数 3..6 under the reading ひきすう, を渡す 6..9, the mark 9.
const QString kRubyBody =
    "<w:p><w:r><w:t>関数に</w:t></w:r>"
    "<w:r><w:rPr><w:b/></w:rPr><w:ruby>"
    "<w:rubyPr><w:rubyAlign w:val=\"distributeSpace\"/><w:hps w:val=\"10\"/><w:hpsRaise w:val=\"18\"/>"
    "<w:hpsBaseText w:val=\"21\"/><w:lid w:val=\"ja-JP\"/></w:rubyPr>"
    "<w:rt><w:r><w:rPr><w:sz w:val=\"10\"/></w:rPr><w:t>ひきすう</w:t></w:r></w:rt>"
    "<w:rubyBase><w:r><w:t>引き数</w:t></w:r></w:rubyBase>"
    "</w:ruby></w:r>"
    "<w:r><w:t>を渡す</w:t></w:r></w:p>";

std::string printed(const pugi::xml_node &n)
{
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

// The rubies of a saved main part as the tests compare them.
struct Ruby {
    std::string run;       // the properties of the run that holds the ruby
    std::string settings;  // w:rubyPr
    std::string reading;   // w:rt
    QString base;          // the text of w:rubyBase's runs
    int baseRuns = 0;      // LibreOffice reads the first of them only as the base
};

std::vector<Ruby> rubiesOf(const QByteArray &part)
{
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_buffer(part.constData(), static_cast<size_t>(part.size())));
    std::vector<Ruby> out;
    for (const pugi::xpath_node &found : xml.select_nodes("//w:ruby")) {
        const pugi::xml_node ruby = found.node();
        Ruby r;
        EXPECT_STREQ(ruby.parent().name(), "w:r");
        r.run = printed(ruby.parent().child("w:rPr"));
        r.settings = printed(ruby.child("w:rubyPr"));
        r.reading = printed(ruby.child("w:rt"));
        for (const pugi::xpath_node &t : ruby.child("w:rubyBase").select_nodes(".//w:t"))
            r.base += QString::fromUtf8(t.node().text().get());
        r.baseRuns = static_cast<int>(ruby.child("w:rubyBase").select_nodes(".//w:r").size());
        out.push_back(r);
    }
    return out;
}

class RubyText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeDocx(source(), kRubyBody);
        ASSERT_EQ(doc.open(source()), OpenStatus::Ok);
        const std::vector<Ruby> rubies = rubiesOf(test::readPart(source(), "word/document.xml"));
        ASSERT_EQ(rubies.size(), 1u);
        original = rubies.front();
    }
    QString source() const { return dir.filePath("ruby.docx"); }
    QString saved() const { return dir.filePath("saved.docx"); }
    QTemporaryDir dir;
    Document doc;
    Ruby original;
};

}  // namespace

TEST_F(RubyText, TheBaseIsTextOfItsParagraph)
{
    EXPECT_EQ(doc.range().text(), QStringLiteral("関数に引き数を渡す\r"));
    EXPECT_EQ(doc.range().paragraphs().item(1).text(), QStringLiteral("関数に引き数を渡す\r"));
    EXPECT_EQ(doc.range(3, 6).text(), QStringLiteral("引き数"));
    EXPECT_EQ(doc.range(2, 7).copy().text(), QStringLiteral("に引き数を"));
    EXPECT_EQ(doc.range().plainText(), QStringLiteral("関数に引き数を渡す\n"));
    // The base's characters have their own run's format: the ruby's run does not make them bold.
    EXPECT_FALSE(doc.range(3, 6).copy().formatAt(0).bold);
}

// A ruby's base is saved as one run in one format, since LibreOffice takes the first run of a base
// for the whole base: a colour set on part of a base colours all of it, typed text joins the base's
// run, and pasted text of another look gives the whole base that look.
TEST_F(RubyText, ColoursAndEditsKeepTheRubyAndItsReading)
{
    const auto colour = [](int start, int end) {
        return [start, end](Document &d) { d.range(start, end).font().setColorIndex(6); };
    };
    const auto paste = [](int start, int end, const char *text, CharFormat look = {}) {
        return [start, end, text, look](Document &d) {
            Fragment f;
            if (*text) f.append(QString::fromUtf8(text), look);
            ASSERT_EQ(d.range(start, end).paste(f), PasteStatus::Ok);
        };
    };
    const auto type = [](int start, int end, const char *text) {
        return [start, end, text](Document &d) {
            ASSERT_EQ(d.typeText(start, end, QString::fromUtf8(text)), PasteStatus::Ok);
        };
    };
    const auto then = [](std::function<void(Document &)> first, std::function<void(Document &)> second) {
        return [first, second](Document &d) {
            first(d);
            second(d);
        };
    };
    CharFormat red;
    red.color = colorOfIndex(6);
    const struct {
        const char *name;
        std::function<void(Document &)> edit;
        QString text;        // the paragraph afterwards
        QString base;        // the ruby's base text afterwards
        int colouredFrom = -1, colouredTo = -1;
    } cases[] = {
        {"a colour inside the base colours the whole base", colour(4, 5), "関数に引き数を渡す\r", "引き数", 3, 6},
        {"a colour over the whole base", colour(3, 6), "関数に引き数を渡す\r", "引き数", 3, 6},
        {"a colour across both ends of the base", colour(2, 7), "関数に引き数を渡す\r", "引き数", 2, 7},
        {"a colour across the base's start takes in its end", colour(2, 4), "関数に引き数を渡す\r", "引き数", 2, 6},
        {"a colour across the base's end takes in its start", colour(5, 7), "関数に引き数を渡す\r", "引き数", 3, 7},
        {"text pasted inside the base", paste(4, 4, "X"), "関数に引Xき数を渡す\r", "引Xき数"},
        {"text typed inside the base", type(4, 4, "X"), "関数に引Xき数を渡す\r", "引Xき数"},
        {"text typed inside a coloured base", then(colour(4, 5), type(5, 5, "X")), "関数に引きX数を渡す\r", "引きX数",
         3, 7},
        {"red text pasted inside the base colours the whole base", paste(4, 5, "X", red), "関数に引X数を渡す\r",
         "引X数", 3, 6},
        {"the whole base replaced", paste(3, 6, "引数"), "関数に引数を渡す\r", "引数"},
        {"the base's head replaced", paste(3, 5, "引"), "関数に引数を渡す\r", "引数"},
        {"the base's head typed over", type(3, 5, "引"), "関数に引数を渡す\r", "引数"},
        {"a cut inside the base", paste(4, 5, ""), "関数に引数を渡す\r", "引数"},
        {"text typed before the base", paste(3, 3, "Y"), "関数にY引き数を渡す\r", "引き数"},
        {"text typed after the base", paste(6, 6, "Y"), "関数に引き数Yを渡す\r", "引き数"},
        {"a cut across the base's end", paste(5, 7, ""), "関数に引き渡す\r", "引き"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc.open(source()), OpenStatus::Ok);
        c.edit(doc);
        EXPECT_EQ(doc.range().text(), c.text);
        ASSERT_EQ(doc.saveAs(saved()), SaveStatus::Ok);

        const std::vector<Ruby> rubies = rubiesOf(test::readPart(saved(), "word/document.xml"));
        ASSERT_EQ(rubies.size(), 1u);
        EXPECT_EQ(rubies[0].run, original.run);
        EXPECT_EQ(rubies[0].settings, original.settings);
        EXPECT_EQ(rubies[0].reading, original.reading);
        EXPECT_EQ(rubies[0].base, c.base);
        EXPECT_EQ(rubies[0].baseRuns, 1);

        Document back;
        ASSERT_EQ(back.open(saved()), OpenStatus::Ok);
        EXPECT_EQ(back.range().text(), c.text);
        for (int p = 0; p + 1 < back.characterCount(); ++p) {
            const bool coloured = p >= c.colouredFrom && p < c.colouredTo;
            EXPECT_EQ(back.range(p, p + 1).copy().formatAt(0).color, coloured ? colorOfIndex(6) : std::nullopt)
                << "at " << p;
        }
    }
}

// A base whose text goes as a whole takes its reading with it: no reading stays over nothing.
TEST_F(RubyText, ARemovedBaseTakesItsReadingWithIt)
{
    for (const auto &[start, end] : {std::pair{3, 6}, std::pair{2, 7}}) {
        SCOPED_TRACE(start);
        ASSERT_EQ(doc.open(source()), OpenStatus::Ok);
        ASSERT_EQ(doc.range(start, end).paste(Fragment{}), PasteStatus::Ok);
        ASSERT_EQ(doc.saveAs(saved()), SaveStatus::Ok);
        EXPECT_TRUE(rubiesOf(test::readPart(saved(), "word/document.xml")).empty());
        Document back;
        ASSERT_EQ(back.open(saved()), OpenStatus::Ok);
        EXPECT_EQ(back.range().text(), doc.range().text());
    }
}

// LibreOffice, when it is installed, reads a ruby edited inside its base whole: one ruby whose base is
// the whole base text, under its reading.
TEST_F(RubyText, TheOfficeSuiteReadsABaseEditedInsideWhole)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const struct {
        const char *name;
        std::function<void(Document &)> edit;
        QString base;
    } cases[] = {
        {"typed", [](Document &d) { d.typeText(4, 4, QStringLiteral("X")); }, "引Xき数"},
        {"marked", [](Document &d) { d.range(4, 5).font().setColorIndex(6); }, "引き数"},
        {"marked-typed",
         [](Document &d) {
             d.range().font().setColorIndex(1);
             d.range(2, 4).font().setColorIndex(6);
             d.typeText(5, 5, QStringLiteral("X"));
         },
         "引きX数"},
        {"cut", [](Document &d) { d.range(4, 5).paste(Fragment{}); }, "引数"},
    };
    QStringList arguments = {"-env:UserInstallation=file://" + dir.filePath("profile"),
                             "--headless",
                             "--convert-to",
                             "fodt",
                             "--outdir",
                             dir.filePath("read")};
    for (const auto &c : cases) {
        ASSERT_EQ(doc.open(source()), OpenStatus::Ok);
        c.edit(doc);
        ASSERT_EQ(doc.saveAs(dir.filePath(QString::fromUtf8(c.name) + ".docx")), SaveStatus::Ok);
        arguments << dir.filePath(QString::fromUtf8(c.name) + ".docx");
    }
    QProcess office;
    office.start(soffice, arguments);
    ASSERT_TRUE(office.waitForFinished(180000));

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document read;
        const QString path = QDir(dir.filePath("read")).filePath(QString::fromUtf8(c.name) + ".fodt");
        ASSERT_TRUE(read.load_file(path.toUtf8().constData())) << path.toStdString();
        const pugi::xpath_node_set rubies = read.select_nodes("//office:text//text:ruby");
        ASSERT_EQ(rubies.size(), 1u);
        const auto textOf = [](const pugi::xml_node &n) {
            QString text;
            for (const pugi::xpath_node &t : n.select_nodes(".//text()")) text += QString::fromUtf8(t.node().value());
            return text;
        };
        EXPECT_EQ(textOf(rubies[0].node().child("text:ruby-base")), c.base);
        EXPECT_EQ(textOf(rubies[0].node().child("text:ruby-text")), QStringLiteral("ひきすう"));
    }
}
