/*
 * Builds a Japanese manual-like WordprocessingML package for benchmarks, and a glossary of terms
 * drawn from the same sample text. sentences() and words() both read sample_ja.txt; body()
 * combines them into headings, text paragraphs and bordered tables; styles() defines every
 * paragraph style that body() names. Picks come from fixed-seed mt19937 engines, so every run
 * yields the same XML and the same terms. writeManualStandIn streams the parts into a zip with the
 * body chunk paired with the copy count, and manualStandInTerms uses the runs of words() alone.
 */
#include "bench/manualStandIn.h"

#include "testsupport/docx_files.h"
#include "testsupport/heavy_docx.h"
#include "testsupport/qt_files.h"

#include <QRegularExpression>
#include <QSet>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTables = 254;
constexpr int kRows = 10;
constexpr int kColumns = 3;
constexpr int kColumnWidth = 3212;  // twips: three columns across a page of 9,638

const QByteArray kNamespaces = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Splits each non-empty line at the ideographic full stop and puts the stop back on each piece, so
// "A。B" yields "A。" and "B。"; a final piece without a stop gains one too.
QStringList sentences()
{
    QStringList out;
    for (const QString &line : testsupport::fileText(testsupport::sampleFile("sample_ja.txt"))
                                   .split(QRegularExpression(u"\\r?\\n"_s), Qt::SkipEmptyParts))
        for (const QString &sentence : line.trimmed().split(u'。', Qt::SkipEmptyParts)) out << sentence + u'。';
    return out;
}

// The kanji and katakana runs of the sample, the words of the tables' cells.
QStringList words()
{
    QStringList out;
    // Only runs of two or more characters from the CJK ideograph or katakana blocks match, so
    // single kanji, kana particles and Latin text are left out; removeDuplicates keeps first-seen
    // order.
    for (const auto &m : QRegularExpression(u"[\\x{4E00}-\\x{9FFF}\\x{30A0}-\\x{30FF}]{2,}"_s)
                             .globalMatch(testsupport::fileText(testsupport::sampleFile("sample_ja.txt"))))
        out << m.captured();
    out.removeDuplicates();
    return out;
}

// HTML escaping covers &, <, > and the double quote, which is what XML text content needs here.
QByteArray escaped(const QString &text) { return text.toHtmlEscaped().toUtf8(); }

QByteArray paragraph(const char *style, const QString &text, bool bold = false)
{
    return "<w:p><w:pPr><w:pStyle w:val=\"" + QByteArray(style) + "\"/><w:rPr></w:rPr></w:pPr><w:r><w:rPr>" +
           (bold ? "<w:b/><w:bCs/>" : "") + "</w:rPr><w:t xml:space=\"preserve\">" + escaped(text) +
           "</w:t></w:r></w:p>";
}

QByteArray cell(const QString &text, bool header, bool last)
{
    // The border attributes end in "/>", so each side is made by appending them right after its
    // element name; only the last cell of a row gets a right border.
    const QByteArray border = "w:val=\"single\" w:sz=\"2\" w:space=\"0\" w:color=\"000000\"/>";
    return "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(kColumnWidth) +
           "\" w:type=\"dxa\"/><w:tcBorders><w:top " + border + "<w:left " + border + "<w:bottom " + border +
           (last ? "<w:right " + border : QByteArray()) + "</w:tcBorders></w:tcPr>" +
           paragraph(header ? "TableHeading" : "TableContents", text, header) + "</w:tc>";
}

QByteArray body()
{
    const QStringList text = sentences(), cells = words();
    // Seed 5 makes the body identical on every run; pick takes a list index modulo its size, so
    // both lists must be non-empty.
    std::mt19937 random(5);
    const auto pick = [&random](const QStringList &list) { return list[random() % list.size()]; };
    QByteArray xml;
    for (int table = 0; table < kTables; ++table) {
        // A heading reads as a number with a full-width stop and two words joined by の, e.g. "1．"
        // + word + "の" + word.
        xml += paragraph("Heading2", u"%1．"_s.arg(table + 1) + pick(cells) + u"の"_s + pick(cells));
        // Eleven text paragraphs of two sentences each come before every table.
        for (int p = 0; p < 11; ++p) xml += paragraph("TextBody", pick(text) + pick(text));
        xml += "<w:tbl><w:tblPr><w:tblW w:w=\"9638\" w:type=\"dxa\"/><w:jc w:val=\"left\"/><w:tblInd w:w=\"55\" "
               "w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblCellMar><w:top w:w=\"55\" w:type=\"dxa\"/><w:left "
               "w:w=\"55\" w:type=\"dxa\"/><w:bottom w:w=\"55\" w:type=\"dxa\"/><w:right w:w=\"55\" w:type=\"dxa\"/>"
               "</w:tblCellMar></w:tblPr><w:tblGrid>";
        for (int c = 0; c < kColumns; ++c) xml += "<w:gridCol w:w=\"" + QByteArray::number(kColumnWidth) + "\"/>";
        xml += "</w:tblGrid>";
        for (int row = 0; row < kRows; ++row) {
            xml += "<w:tr><w:trPr></w:trPr>";
            for (int c = 0; c < kColumns; ++c) {
                const QString content = c == 0   ? pick(cells)
                                        : c == 1 ? pick(cells) + u"の"_s + pick(cells)
                                                 : pick(text);
                // Row 0 is the header row, styled TableHeading and bold; the flag for the last
                // column controls the right border.
                xml += cell(content, row == 0, c == kColumns - 1);
            }
            xml += "</w:tr>";
        }
        xml += "</w:tbl>";
    }
    return xml;
}

QByteArray styles()
{
    const QByteArray font =
        "<w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\" w:eastAsia=\"Noto Serif "
        "CJK JP\" w:cs=\"Lohit Devanagari\"/>";
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:styles " + kNamespaces +
        "><w:docDefaults><w:rPrDefault><w:rPr>" + font +
        "<w:kern w:val=\"2\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\" "
        "w:eastAsia=\"ja-JP\" w:bidi=\"hi-IN\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:suppressAutoHyphens "
        "w:val=\"true\"/></w:pPr></w:pPrDefault></w:docDefaults>";
    // Each entry becomes a paragraph style; Normal alone has no basedOn and is marked the default.
    // Ids starting with "Heading" add bold at size 32 half-points.
    const struct {
        const char *id, *name, *basedOn, *properties;
    } list[] = {
        {"Normal", "Normal", nullptr, "<w:widowControl/>"},
        {"Heading", "Heading", "Normal", "<w:keepNext/><w:spacing w:before=\"240\" w:after=\"120\"/>"},
        {"TextBody", "Body Text", "Normal",
         "<w:spacing w:before=\"0\" w:after=\"140\" w:line=\"276\" w:lineRule=\"auto\"/>"},
        {"Heading2", "Heading 2", "Heading", "<w:outlineLvl w:val=\"1\"/>"},
        {"TableContents", "Table Contents", "Normal", "<w:suppressLineNumbers/>"},
        {"TableHeading", "Table Heading", "TableContents", "<w:jc w:val=\"center\"/>"},
    };
    for (const auto &s : list) {
        xml += "<w:style w:type=\"paragraph\" w:styleId=\"" + QByteArray(s.id) + "\"" +
               (QByteArray(s.id) == "Normal" ? " w:default=\"1\"" : "") + "><w:name w:val=\"" + s.name + "\"/>" +
               (s.basedOn ? "<w:basedOn w:val=\"" + QByteArray(s.basedOn) + "\"/>" : QByteArray()) +
               "<w:qFormat/><w:pPr>" + s.properties + "</w:pPr><w:rPr>" +
               (QByteArray(s.id).startsWith("Heading") ? "<w:b/><w:bCs/><w:sz w:val=\"32\"/>" : "") +
               "</w:rPr></w:style>";
    }
    return xml + "</w:styles>";
}

}  // namespace

bool writeManualStandIn(const QString &path, int copies)
{
    // The result is that of writeStreamedZip. document.xml is given as three chunks: its opening,
    // body() paired with copies, and an A4 section in twips (11906 by 16838).
    return testsupport::writeStreamedZip(
        path,
        {{u"[Content_Types].xml"_s, {{testsupport::docxContentTypesXml()}}},
         {u"_rels/.rels"_s, {{testsupport::docxPackageRelsXml()}}},
         {u"word/_rels/document.xml.rels"_s, {{testsupport::docxStylesRelsXml()}}},
         {u"word/styles.xml"_s, {{styles()}}},
         {u"word/document.xml"_s,
          {{"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + kNamespaces + "><w:body>"},
           {body(), copies},
           {"<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" "
            "w:left=\"1134\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>"}}}});
}

QStringList manualStandInTerms(int count)
{
    const QStringList runs = words();
    QStringList terms;
    QSet<QString> seen;
    // add drops repeats and anything past count, so the list never exceeds count.
    const auto add = [&](const QString &term) {
        if (terms.size() < count && !seen.contains(term)) {
            seen.insert(term);
            terms << term;
        }
    };
    for (const QString &run : runs) {
        // Whole runs of up to eight characters come first, then every substring of two to four; a
        // five-character run gives itself plus 4 + 3 + 2 substrings.
        if (run.size() <= 8) add(run);
        for (int length = 2; length <= 4; ++length)
            for (int i = 0; i + length <= run.size(); ++i) add(run.mid(i, length));
    }
    // When the runs and their parts fall short, random pairs of runs fill the rest under seed 7;
    // runs must be non-empty for the modulo.
    std::mt19937 random(7);
    while (terms.size() < count) add(runs[random() % runs.size()] + runs[random() % runs.size()]);
    return terms;
}
