/*
 * Builds large Word packages by streaming them. writeStreamedZip gives libzip one callback source
 * per part, backed by a PieceReader that plays the part's pieces in order, each repeated its count
 * of times, so a part of many repetitions is never held whole. writeDocxOf puts the document head
 * and tail around the main pieces and adds the fixed package parts; the writers below feed it
 * repeated elements.
 */
#include "testsupport/heavy_docx.h"

#include "testsupport/docx_files.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

// Feeds libzip the pieces of one part in order, each as often as it says.
struct PieceReader {
    std::vector<PartPiece> pieces;
    size_t piece = 0;
    int64_t done = 0;  // times of the current piece written
    qsizetype at = 0;  // bytes of the current time written
    // The total the part yields, each piece's length times its count; reported to libzip on stat.
    int64_t size = 0;

    void rewind() { piece = 0, done = 0, at = 0; }
    // Fills out with up to length bytes across piece and repetition boundaries and returns how
    // many; 0 means the part is done. With pieces {"ab", 3} and length 4 it returns "abab", then
    // "ab", then 0.
    zip_int64_t read(char *out, zip_uint64_t length)
    {
        zip_uint64_t n = 0;
        while (n < length && piece < pieces.size()) {
            const PartPiece &p = pieces[piece];
            if (done >= p.times || p.bytes.isEmpty()) {
                ++piece, done = 0, at = 0;
                continue;
            }
            const auto take = static_cast<qsizetype>(
                std::min<zip_uint64_t>(length - n, static_cast<zip_uint64_t>(p.bytes.size() - at)));
            std::memcpy(out + n, p.bytes.constData() + at, static_cast<size_t>(take));
            n += static_cast<zip_uint64_t>(take);
            at += take;
            if (at == p.bytes.size()) ++done, at = 0;
        }
        return static_cast<zip_int64_t>(n);
    }
};

// The libzip source callback: state is the PieceReader, data and length depend on command, and the
// result is a byte count, 0, or -1 for a command not handled.
zip_int64_t pieceSource(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *reader = static_cast<PieceReader *>(state);
    switch (command) {
    // Reading restarts from the first piece on every open, so libzip may open the source more than
    // once.
    case ZIP_SOURCE_OPEN: reader->rewind(); return 0;
    case ZIP_SOURCE_READ: return reader->read(static_cast<char *>(data), length);
    case ZIP_SOURCE_CLOSE: return 0;
    // Only the size is marked valid, so libzip learns the uncompressed length before reading.
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(reader->size);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // Reads never fail, so both the libzip and the system error code are given as 0.
    case ZIP_SOURCE_ERROR: {
        auto *codes = static_cast<int *>(data);
        codes[0] = codes[1] = 0;
        return 2 * sizeof(int);
    }
    // The source owns the reader: freeing the source is where it is deleted.
    case ZIP_SOURCE_FREE: delete reader; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

const QByteArray kNamespace = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const QByteArray kDocumentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document " + kNamespace + "><w:body>";
const QByteArray kDocumentTail = "<w:sectPr/></w:body></w:document>";

StreamedPart whole(const QString &name, const QByteArray &bytes) { return {name, {{bytes, 1}}}; }

// The package around a main part given as pieces; more parts after it.
bool writeDocxOf(const QString &path, std::vector<PartPiece> mainPieces, std::vector<StreamedPart> more = {},
                 bool withStyles = false)
{
    // The head goes first and the tail last, so callers pass only the body's content.
    mainPieces.insert(mainPieces.begin(), {kDocumentHead, 1});
    mainPieces.push_back({kDocumentTail, 1});
    std::vector<StreamedPart> parts{whole("[Content_Types].xml", docxContentTypesXml()),
                                    whole("_rels/.rels", docxPackageRelsXml()),
                                    {"word/document.xml", std::move(mainPieces)}};
    // Only the relationship that names word/styles.xml is added here; the styles part itself must
    // come through more.
    if (withStyles) parts.push_back(whole("word/_rels/document.xml.rels", docxStylesRelsXml()));
    for (StreamedPart &part : more) parts.push_back(std::move(part));
    return writeStreamedZip(path, parts);
}

// English words of a technical manual, drawn in a fixed order.
class Words {
public:
    // Draws words until the text is at least chars bytes long, so it can run past chars by up to
    // one word, then ends it with a full stop and a space.
    QByteArray sentence(int chars)
    {
        static const char *const kWords[] = {
            "the",       "command",  "is",          "read",       "from",      "standard", "input",   "and",
            "each",      "line",     "of",          "output",     "file",      "option",   "when",    "shell",
            "variable",  "value",    "set",         "to",         "a",         "string",   "that",    "names",
            "function",  "argument", "expansion",   "pattern",    "matching",  "history",  "list",    "with",
            "exit",      "status",   "process",     "signal",     "is",        "sent",     "by",      "job",
            "control",   "in",       "the",         "current",    "directory", "path",     "name",    "word",
            "character", "quoted",   "redirection", "descriptor", "builtin",   "returns",  "true",    "if",
            "not",       "found",    "error",       "message",    "printed",   "on",       "terminal"};
        QByteArray out;
        while (out.size() < chars) {
            if (!out.isEmpty()) out += ' ';
            // A linear congruential step modulo 2^32 through unsigned wrap-around; since every
            // Words starts at 7, every copy of the manual comes out identical.
            state_ = state_ * 1103515245u + 12345u;
            // Bits from 8 up pick the word, as the lowest bits of such a generator repeat with
            // short periods.
            out += kWords[(state_ >> 8) % std::size(kWords)];
        }
        return out + ". ";
    }

private:
    uint32_t state_ = 7;
};

const QByteArray kFont = "<w:rFonts w:ascii=\"ＭＳ Ｐゴシック\" w:eastAsia=\"ＭＳ Ｐゴシック\" "
                         "w:hAnsi=\"ＭＳ Ｐゴシック\" w:cs=\"ＭＳ Ｐゴシック\"/>";

// Size 24 is in half-points, so 12 points.
QByteArray runProperties(bool bold)
{
    return "<w:rPr>" + kFont + (bold ? "<w:b/><w:bCs/>" : "") +
           "<w:kern w:val=\"0\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr>";
}

QByteArray run(const QByteArray &text, bool bold)
{
    return "<w:r>" + runProperties(bold) + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

QByteArray paragraph(const QByteArray &runs)
{
    return "<w:p><w:pPr><w:widowControl/><w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" "
           "w:afterAutospacing=\"1\"/><w:jc w:val=\"left\"/>" +
           runProperties(false) + "</w:pPr>" + runs + "</w:p>";
}

QByteArray cell(int width, const QByteArray &content)
{
    return "<w:tc><w:tcPr><w:tcW w:w=\"" + QByteArray::number(width) +
           "\" w:type=\"dxa\"/><w:vAlign w:val=\"top\"/></w:tcPr>" + content + "</w:tc>";
}

// Before every fourth table (0, 4, ..., 252, so 64 times) come a bold uppercase heading and eight
// paragraphs of five runs, the middle run bold.
QByteArray manualCopy()
{
    Words words;
    QByteArray xml;
    for (int table = 0; table < 254; ++table) {
        if (table % 4 == 0) {
            xml += paragraph(run(words.sentence(12).toUpper(), true));
            for (int p = 0; p < 8; ++p) {
                QByteArray runs;
                for (int r = 0; r < 5; ++r) runs += run(words.sentence(20), r == 2);
                xml += paragraph(runs);
            }
        }
        xml += "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/><w:tblCellMar><w:left w:w=\"0\" w:type=\"dxa\"/>"
               "<w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"04A0\"/></w:tblPr>"
               "<w:tblGrid><w:gridCol w:w=\"1500\"/><w:gridCol w:w=\"7000\"/></w:tblGrid>";
        for (int row = 0; row < 6; ++row) {
            QByteArray description;
            for (int r = 0; r < 4; ++r) description += run(words.sentence(32), r == 1);
            // First cell: a dash and up to six letters of a short sentence, bold; second: four
            // runs of description, the second run bold.
            xml += "<w:tr><w:trPr><w:jc w:val=\"left\"/></w:trPr>" +
                   cell(1500, paragraph(run("-" + words.sentence(3).left(6), true))) +
                   cell(7000, paragraph(description)) + "</w:tr>";
        }
        xml += "</w:tbl>";
    }
    return xml;
}

}  // namespace

// The same kind of package as writeZip, but each part is pulled from its pieces while zip_close
// compresses it, so only the pieces are in memory.
bool writeStreamedZip(const QString &path, const std::vector<StreamedPart> &parts)
{
    int error = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const StreamedPart &part : parts) {
        auto *reader = new PieceReader{part.pieces};
        // Must equal what read() yields in total, as it is the size given to libzip.
        for (const PartPiece &p : part.pieces) reader->size += p.bytes.size() * p.times;
        zip_source_t *source = zip_source_function(z, pieceSource, reader);
        // zip_source_function did not take the reader, so it is deleted here; once a source
        // exists, freeing the source deletes it.
        if (!source) {
            delete reader;
            zip_discard(z);
            return false;
        }
        if (zip_file_add(z, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

QByteArray manualBodyXml(int copies) { return manualCopy().repeated(copies); }

// The manual is one piece repeated copies times, so only one copy is held while the package is
// written.
bool writeManualDocx(const QString &path, int copies) { return writeDocxOf(path, {{manualCopy(), copies}}); }

bool writeEmptyStylesDocx(const QString &path, int64_t elements)
{
    // Each empty element is four bytes: 1,000,000 of them make 4 MB of styles XML.
    const StreamedPart styles{"word/styles.xml",
                              {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles " + kNamespace + ">", 1},
                               {"<a/>", elements},
                               {"</w:styles>", 1}}};
    return writeDocxOf(path, {{paragraph(run("styles", false)), 1}}, {styles}, true);
}

bool writeUnclosedFieldsDocx(const QString &path, int64_t begins, int64_t paragraphs)
{
    return writeDocxOf(path, {{"<w:p>", 1},
                              {"<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>", begins},
                              {"</w:p>", 1},
                              {"<w:p><w:r><w:t>word</w:t></w:r></w:p>", paragraphs}});
}

bool writeZerosBesideMainDocx(const QString &path, int64_t bytes)
{
    // Zeros go 64 KiB at a time: 100,000 bytes give one full block and a 34,464-byte tail. Below
    // one block, the full-block piece is repeated zero times and skipped.
    constexpr int64_t kBlock = 1 << 16;
    StreamedPart zeros{"word/media/zeros.bin", {{QByteArray(kBlock, '\0'), bytes / kBlock}}};
    if (bytes % kBlock) zeros.pieces.push_back({QByteArray(bytes % kBlock, '\0'), 1});
    return writeDocxOf(path, {{paragraph(run("zeros", false)), 1}}, {zeros});
}

bool writeManyAttributesDocx(const QString &path, int64_t attributes)
{
    return writeDocxOf(path, {{"<w:p", 1}, {" a=\"\"", attributes}, {"><w:r><w:t>attributes</w:t></w:r></w:p>", 1}});
}

bool writeOneParagraphOfRunsDocx(const QString &path, int64_t xmlBytes)
{
    const QByteArray runXml = "<w:r><w:t>conveyors </w:t></w:r>";
    // runXml is 32 bytes and the count rounds down: 100 bytes give three runs, 96 bytes.
    return writeDocxOf(path, {{"<w:p>", 1}, {runXml, xmlBytes / runXml.size()}, {"</w:p>", 1}});
}

bool writeLongStyleIdsDocx(const QString &path, int styles, int64_t idBytes, int paragraphs)
{
    const auto id = [&](int k) {
        // Ids wrap round: with three styles S0 is based on S2, S1 on S0 and S2 on S1, so the
        // basedOn chain is a cycle, and the run beside the last style takes S0.
        return "S" + QByteArray::number((k + styles) % styles) + QByteArray(static_cast<qsizetype>(idBytes), 'x');
    };
    std::vector<PartPiece> sheet{{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles " + kNamespace + ">", 1}};
    std::vector<PartPiece> body;
    for (int k = 0; k < styles; ++k) {
        sheet.push_back({"<w:style w:type=\"paragraph\" w:styleId=\"" + id(k) + "\"><w:basedOn w:val=\"" + id(k - 1) +
                             "\"/><w:rPr><w:b/></w:rPr></w:style>",
                         1});
        if (k < paragraphs)
            body.push_back({"<w:p><w:pPr><w:pStyle w:val=\"" + id(k) + "\"/></w:pPr><w:r><w:rPr><w:rStyle w:val=\"" +
                                id(k + 1) + "\"/></w:rPr><w:t>styled</w:t></w:r></w:p>",
                            1});
    }
    sheet.push_back({"</w:styles>", 1});
    return writeDocxOf(path, std::move(body), {{"word/styles.xml", std::move(sheet)}}, true);
}

bool writeLongPartNamesDocx(const QString &path, int parts, int64_t nameBytes)
{
    std::vector<StreamedPart> names;
    for (int n = 0; n < parts; ++n)
        names.push_back(
            {QStringLiteral("word/media/%1").arg(n) + QString(static_cast<qsizetype>(nameBytes), u'n'), {}});
    return writeDocxOf(path, {{paragraph(run("names", false)), 1}}, std::move(names));
}

}  // namespace testsupport
