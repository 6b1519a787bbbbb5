/*
 * Turns a WordprocessingML body into a flat vector of Paragraph records. Each holds its text, its
 * mark format, and pieces that tie ranges of that text to the run children they came from. read
 * resets the reader and walks the blocks. Content controls and custom XML are entered, and tables
 * are read cell by cell: each cell ends in a cell mark, either on its last paragraph or on a
 * paragraph made for the mark, and each row ends with a row-end paragraph. keep stores each
 * paragraph, charges its estimated bytes to an optional memory budget, and calls the optional
 * between callback at intervals; a false from either ends the read. OpenFields counts fields
 * opened but not yet separated, and run items are skipped while its inCode holds.
 */
#include "platform/wordlayer/internal/story.h"

#include "platform/wordlayer/internal/memorybudget.h"
#include "platform/wordlayer/internal/runprops.h"

#include <cstring>
#include <string_view>

namespace wordlayer {

namespace {

// Deeper nesting than this is not a document anyone wrote by hand or with a word processor.
constexpr int kMaxDepth = 64;

// What the allocator adds to every block it hands out, and rounds up: its header and alignment.
constexpr int64_t kBlockBytes = 32;

// Everything after the first colon, or the whole name when there is none.
std::string_view localName(const pugi::xml_node &n)
{
    const std::string_view name = n.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Run children that show as one character each and that the layer never changes.
bool isObjectItem(const pugi::xml_node &n, const WordNames &w)
{
    const std::string_view name = n.name();
    if (name.substr(0, w.prefix.size() + 1) == w.prefix + ":") {
        const std::string_view local = name.substr(w.prefix.size() + 1);
        return local == "drawing" || local == "pict" || local == "object" || local == "sym" ||
               local == "footnoteReference" || local == "endnoteReference" || local == "commentReference" ||
               local == "embedObject";
    }
    return localName(n) == "AlternateContent";
}

// The heap blocks of a format: its font names, counted as if none were shared with another format.
int64_t bytesOf(const CharFormat &format)
{
    int64_t bytes = 0;
    for (const QString *name : {&format.fontName, &format.fontNameFarEast})
        if (!name->isEmpty()) bytes += kBlockBytes + static_cast<int64_t>(name->capacity()) * 2;
    return bytes;
}

// What a paragraph holds beyond its place in the story's vector (reserved before the read): its text,
// its pieces with their formats, and its entries in the paragraph index.
int64_t bytesOf(const Paragraph &para)
{
    constexpr int64_t kIndexBytes = 3 * sizeof(int);
    int64_t bytes = kIndexBytes + bytesOf(para.markFormat) + 2 * kBlockBytes +
                    static_cast<int64_t>(para.pieces.capacity() * sizeof(Piece)) +
                    static_cast<int64_t>(para.text.capacity()) * 2;
    for (const Piece &piece : para.pieces) bytes += bytesOf(piece.format);
    return bytes;
}

}  // namespace

void OpenFields::begin()
{
    // A new field starts in its code part, so it is counted among the codes.
    m_inResult.push_back(false);
    ++m_codes;
}

void OpenFields::separate()
{
    // Only the first separate of the innermost field moves it to its result. A separate with no
    // open field is ignored, and so is a repeated one.
    if (m_inResult.empty() || m_inResult.back()) return;
    m_inResult.back() = true;
    --m_codes;
}

void OpenFields::end()
{
    // An end with no open field is ignored. A field that ends without a separate is still taken
    // off the code count.
    if (m_inResult.empty()) return;
    if (!m_inResult.back()) --m_codes;
    m_inResult.pop_back();
}

pugi::xml_node rubyBaseOf(pugi::xml_node run, const WordNames &w)
{
    // Walks up from the run's parent and stops at the enclosing paragraph. Returns the nearest
    // ruby base in between, or a null node when there is none.
    for (pugi::xml_node n = run.parent(); n && w.p != n.name(); n = n.parent())
        if (w.rubyBase == n.name()) return n;
    return {};
}

// Every per-read counter and position is reset here, so one reader can read several bodies.
bool StoryReader::read(const pugi::xml_node &body, std::vector<Paragraph> &out)
{
    out.clear();
    m_out = &out;
    m_table = m_row = m_column = -1;
    m_tableCount = 0;
    m_tableDepth = 0;
    m_stepParagraphs = 0;
    m_stepChars = 0;
    m_paragraphBytes = 0;
    m_stopped = false;
    OpenFields fields;
    const bool ok = readBlocks(body, 0, fields);
    // A story always ends in a paragraph mark; a body without paragraphs gets one to stand on.
    if (ok && (out.empty() || out.back().mark != Mark::Paragraph || !out.back().node)) {
        Paragraph para;
        para.text = QString(QChar(kParagraphMarkChar));
        para.markFormat = m_styles.baseFormat({}, {});
        out.push_back(std::move(para));
    }
    // The output vector is not held after the call returns.
    m_out = nullptr;
    return ok;
}

bool StoryReader::keep(Paragraph &&para)
{
    // Without m_refuse, the bytes only go to account. With it, a false from charge drops the
    // paragraph and fails the read.
    const int64_t bytes = bytesOf(para);
    if (m_budget && !m_refuse) m_budget->account(bytes);
    if (m_budget && m_refuse && !m_budget->charge(bytes)) return false;
    m_paragraphBytes += bytes;
    m_stepChars += para.length();
    m_out->push_back(std::move(para));
    // between is called after kStoryStepParagraphs paragraphs or kStoryStepChars characters,
    // whichever comes first, and both counters restart. m_stopped tells a stop by the callback
    // apart from other failures.
    if (!m_between || (++m_stepParagraphs < kStoryStepParagraphs && m_stepChars < kStoryStepChars)) return true;
    m_stepParagraphs = 0;
    m_stepChars = 0;
    m_stopped = !(*m_between)();
    return !m_stopped;
}

bool StoryReader::readBlocks(const pugi::xml_node &container, int depth, OpenFields &fields)
{
    // Nesting past kMaxDepth fails the whole read rather than dropping content.
    if (depth > kMaxDepth) return false;
    // Block elements other than these four are skipped. An sdt with no sdtContent gives a null
    // node, which has no children to read.
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        const std::string_view name = child.name();
        if (name == w.p) {
            if (!addParagraph(child, fields)) return false;
        } else if (name == w.tbl) {
            if (!readTable(child, depth + 1, fields)) return false;
        } else if (name == w.sdt) {
            if (!readBlocks(child.child(w.sdtContent.c_str()), depth + 1, fields)) return false;
        } else if (name == w.customXml) {
            if (!readBlocks(child, depth + 1, fields)) return false;
        }
    }
    return true;
}

bool StoryReader::readTable(const pugi::xml_node &tbl, int depth, OpenFields &fields)
{
    if (depth > kMaxDepth) return false;
    // Only a top-level table takes a new table number and sets row and column. Paragraphs in a
    // nested table keep the position of the outer cell.
    const bool topLevel = m_tableDepth == 0;
    // Saved so that the outer cell's position comes back once this table has been read.
    const int outerTable = m_table, outerRow = m_row, outerColumn = m_column;
    const int table = topLevel ? m_tableCount++ : outerTable;
    ++m_tableDepth;

    // Rows and cells may be wrapped in content controls or custom XML; collect them in order.
    auto collect = [&](const pugi::xml_node &parent, const std::string &want, auto &&self, int level,
                       std::vector<pugi::xml_node> &found) -> void {
        // Wrappers nested past kMaxDepth are skipped without failing the read.
        if (level > kMaxDepth) return;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            const std::string_view name = c.name();
            if (name == want)
                found.push_back(c);
            else if (name == w.sdt)
                self(c.child(w.sdtContent.c_str()), want, self, level + 1, found);
            else if (name == w.customXml)
                self(c, want, self, level + 1, found);
        }
    };
    std::vector<pugi::xml_node> rows;
    collect(tbl, w.tr, collect, 0, rows);
    int rowIndex = 0;
    for (const pugi::xml_node &tr : rows) {
        std::vector<pugi::xml_node> cells;
        collect(tr, w.tc, collect, 0, cells);
        int columnIndex = 0;
        for (const pugi::xml_node &tc : cells) {
            if (topLevel) {
                m_table = table;
                m_row = rowIndex;
                m_column = columnIndex;
            }
            const size_t before = m_out->size();
            if (!readBlocks(tc, depth + 1, fields)) return false;
            // A cell that ends in one of the file's paragraphs turns that paragraph into the cell
            // mark by replacing its last character. An empty cell, or one that ends in a nested
            // table's row end, gets a paragraph of its own for the mark.
            if (m_out->size() > before && m_out->back().mark == Mark::Paragraph && m_out->back().node) {
                Paragraph &last = m_out->back();
                last.mark = Mark::Cell;
                last.text.back() = QChar(kCellMarkChar);
            } else {
                Paragraph mark;
                mark.mark = Mark::Cell;
                mark.table = m_table;
                mark.row = m_row;
                mark.column = m_column;
                mark.text = QString(QChar(kCellMarkChar));
                mark.markFormat = m_styles.baseFormat({}, {});
                if (!keep(std::move(mark))) return false;
            }
            ++columnIndex;
        }
        Paragraph rowEnd;
        rowEnd.mark = Mark::RowEnd;
        // A nested table's row end carries the outer cell's table, row and column. A top-level row
        // end has column -1.
        rowEnd.table = topLevel ? table : outerTable;
        rowEnd.row = topLevel ? rowIndex : outerRow;
        rowEnd.column = topLevel ? -1 : outerColumn;
        rowEnd.text = QString(QChar(kRowEndChar));
        rowEnd.markFormat = m_styles.baseFormat({}, {});
        if (!keep(std::move(rowEnd))) return false;
        ++rowIndex;
    }
    // Restores the outer position.
    --m_tableDepth;
    m_table = outerTable;
    m_row = outerRow;
    m_column = outerColumn;
    return true;
}

bool StoryReader::addParagraph(const pugi::xml_node &p, OpenFields &fields)
{
    Paragraph para;
    para.node = p;
    para.table = m_table;
    para.row = m_row;
    para.column = m_column;
    if (!readContent(para, fields)) return false;
    return keep(std::move(para));
}

bool StoryReader::readContent(Paragraph &para, OpenFields &fields) const
{
    para.pieces.clear();
    para.text.clear();
    // A paragraph with no node holds only its mark character.
    if (para.node) {
        const pugi::xml_node pPr = paragraphProperties(para.node);
        const std::string_view style = paragraphStyle(para.node);
        para.markFormat = m_styles.baseFormat(style, {});
        readRunProperties(pPr.child(w.rPr.c_str()), w, para.markFormat);
        if (!readInline(para.node, 0, para, fields, style)) return false;
    }
    // The mark kind selects the final character.
    const char16_t mark = para.mark == Mark::Paragraph ? kParagraphMarkChar
                          : para.mark == Mark::Cell    ? kCellMarkChar
                                                       : kRowEndChar;
    para.text.append(QChar(mark));
    return true;
}

std::string_view StoryReader::paragraphStyle(const pugi::xml_node &p) const
{
    return paragraphProperties(p).child(w.pStyle.c_str()).attribute(w.val.c_str()).value();
}

pugi::xml_node StoryReader::paragraphProperties(const pugi::xml_node &p) const
{
    // The properties come before the content: the search ends at the first run, so that it does not
    // walk a long paragraph's runs.
    for (pugi::xml_node c = p.first_child(); c; c = c.next_sibling()) {
        if (w.pPr == c.name()) return c;
        if (w.r == c.name()) break;
    }
    return {};
}

CharFormat StoryReader::runFormat(const pugi::xml_node &run, std::string_view paraStyle) const
{
    // The base format comes from the paragraph style and the run's own character style, and the
    // run's direct properties are laid over it.
    const pugi::xml_node rPr = run.child(w.rPr.c_str());
    CharFormat format = m_styles.baseFormat(paraStyle, rPr.child(w.rStyle.c_str()).attribute(w.val.c_str()).value());
    readRunProperties(rPr, w, format);
    return format;
}

bool StoryReader::readInline(const pugi::xml_node &parent, int depth, Paragraph &para, OpenFields &fields,
                             std::string_view paraStyle) const
{
    // Text nested deeper than this is refused with the file, not left out of it unseen.
    if (depth > kMaxDepth) return false;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        const std::string_view name = child.name();
        if (name == w.r) {
            if (!readRun(child, depth, para, fields, paraStyle)) return false;
        } else if (name == w.hyperlink || name == w.smartTag || name == w.customXml || name == w.ins ||
                   name == w.moveTo || name == w.fldSimple || name == w.dir || name == w.bdo) {
            if (!readInline(child, depth + 1, para, fields, paraStyle)) return false;
        } else if (name == w.sdt) {
            if (!readInline(child.child(w.sdtContent.c_str()), depth + 1, para, fields, paraStyle)) return false;
        } else if (localName(child) == "oMath" || localName(child) == "oMathPara") {
            // Math inside a field's code is skipped. Elsewhere it takes one object character,
            // formatted with the paragraph's mark format.
            if (fields.inCode()) continue;
            Piece piece;
            piece.run = child;
            piece.item = child;
            piece.start = static_cast<int>(para.text.size());
            piece.length = 1;
            piece.kind = PieceKind::Object;
            piece.format = para.markFormat;
            para.pieces.push_back(piece);
            para.text.append(QChar(kObjectChar));
        }
        // Everything else (w:del, w:moveFrom, bookmarks, proofing marks, properties) takes no position.
    }
    return true;
}

bool StoryReader::readRun(const pugi::xml_node &run, int depth, Paragraph &para, OpenFields &fields,
                          std::string_view paraStyle) const
{
    const CharFormat format = runFormat(run, paraStyle);

    for (pugi::xml_node item = run.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        const std::string_view name = item.name();
        // Field characters are handled even inside a code, so nested fields keep their count.
        if (name == w.fldChar) {
            const std::string_view type = item.attribute(w.fldCharType.c_str()).value();
            if (type == "begin")
                fields.begin();
            else if (type == "separate")
                fields.separate();
            else if (type == "end")
                fields.end();
            continue;
        }
        // Run items inside a field's code take no place in the text.
        if (fields.inCode()) continue;
        if (name == w.ruby) {
            // The base is read as the paragraph's text; the reading keeps its place in the file.
            if (!readInline(item.child(w.rubyBase.c_str()), depth + 1, para, fields, paraStyle)) return false;
            continue;
        }

        Piece piece;
        piece.run = run;
        piece.item = item;
        piece.start = static_cast<int>(para.text.size());
        piece.length = 1;
        piece.format = format;
        QString chars;
        if (name == w.t) {
            chars = QString::fromUtf8(item.text().get());
            piece.kind = PieceKind::Text;
            piece.length = static_cast<int>(chars.size());
            // An empty text element adds no piece and no text.
            if (piece.length == 0) continue;
        } else if (name == w.tab || name == w.ptab) {
            piece.kind = PieceKind::Tab;
            chars = QChar(kTabChar);
        } else if (name == w.br) {
            piece.kind = PieceKind::Break;
            const std::string_view type = item.attribute(w.type.c_str()).value();
            // A page or column break gets its own character. Any other type, or none, is a line
            // break.
            chars = QChar(type == "page" ? kPageBreakChar : type == "column" ? kColumnBreakChar : kLineBreakChar);
        } else if (name == w.cr) {
            piece.kind = PieceKind::Break;
            chars = QChar(kLineBreakChar);
        } else if (name == w.noBreakHyphen || name == w.softHyphen) {
            piece.kind = PieceKind::Char;
            chars = QChar(name == w.noBreakHyphen ? kNoBreakHyphenChar : kSoftHyphenChar);
        } else if (isObjectItem(item, w)) {
            piece.kind = PieceKind::Object;
            chars = QChar(kObjectChar);
        } else {
            // Other children, the run's properties included, take no place in the text.
            continue;
        }
        para.pieces.push_back(std::move(piece));
        para.text.append(chars);
    }
    return true;
}

}  // namespace wordlayer
