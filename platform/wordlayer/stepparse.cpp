#include "platform/wordlayer/internal/stepparse.h"

#include <string>
#include <string_view>

namespace wordlayer {

namespace {

enum class Markup { Start, End, Empty, Other };  // Other: a comment, a CDATA section, a processing instruction

struct Tag {
    Markup kind = Markup::Other;
    size_t begin = 0;  // its '<'
    size_t end = 0;    // after its '>'
    std::string_view name;
};

enum class Found { Tag, Nothing, Unknown };  // Unknown: markup that does not end, or that the scan leaves alone

bool endsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// The next markup at or after from, as the parser reads it: a value in quotes may hold '>'.
Found nextTag(std::string_view s, size_t from, Tag &tag)
{
    const size_t lt = s.find('<', from);
    if (lt == std::string_view::npos) return Found::Nothing;
    tag.begin = lt;
    tag.kind = Markup::Other;
    tag.name = {};
    const std::string_view rest = s.substr(lt);
    const auto closedBy = [&](size_t start, std::string_view close) {
        const size_t at = s.find(close, start);
        if (at == std::string_view::npos) return Found::Unknown;
        tag.end = at + close.size();
        return Found::Tag;
    };
    if (rest.starts_with("<!--")) return closedBy(lt + 4, "-->");
    if (rest.starts_with("<![CDATA[")) return closedBy(lt + 9, "]]>");
    if (rest.starts_with("<?")) return closedBy(lt + 2, "?>");
    if (rest.starts_with("<!")) return Found::Unknown;  // a document type
    const bool endTag = rest.starts_with("</");
    size_t i = lt + (endTag ? 2 : 1);
    const size_t nameStart = i;
    while (i < s.size() && !endsName(s[i])) ++i;
    tag.name = s.substr(nameStart, i - nameStart);
    if (tag.name.empty()) return Found::Unknown;
    char quote = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        } else if (c == '<') {
            return Found::Unknown;
        }
    }
    if (i >= s.size()) return Found::Unknown;
    tag.end = i + 1;
    tag.kind = endTag ? Markup::End : s[i - 1] == '/' ? Markup::Empty : Markup::Start;
    return Found::Tag;
}

// The body of a main part and its content cut into pieces before children of the body, each piece
// holding at least one child: no text is cut, and each piece is a fragment of whole elements.
class BodyScan {
public:
    explicit BodyScan(std::string_view s) : m_s(s) {}

    // Finds the first child of the root named as the root's prefix and ":body", with content, and where
    // that content ends: before the last end tag of that name in the part. False when there is none.
    bool findBody()
    {
        Tag tag;
        size_t at = 0;
        // The root: its prefix names the body.
        for (;;) {
            if (nextTag(m_s, at, tag) != Found::Tag) return false;
            at = tag.end;
            if (tag.kind == Markup::Other) continue;
            if (tag.kind != Markup::Start) return false;
            const size_t colon = tag.name.find(':');
            if (colon == std::string_view::npos) return false;
            m_bodyName = std::string(tag.name.substr(0, colon)) + ":body";
            break;
        }
        for (int depth = 1;;) {
            if (nextTag(m_s, at, tag) != Found::Tag) return false;
            at = tag.end;
            const bool isBody = depth == 1 && tag.name == m_bodyName;
            if (tag.kind == Markup::Empty && isBody) return false;
            if (tag.kind == Markup::Start && isBody) break;
            if (tag.kind == Markup::Start) ++depth;
            if (tag.kind == Markup::End && --depth == 0) return false;
        }
        m_contentStart = m_at = tag.end;
        const std::string close = "</" + m_bodyName;
        const size_t end = m_s.rfind(close);
        if (end == std::string_view::npos || end < m_contentStart) return false;
        size_t after = end + close.size();
        while (after < m_s.size() && endsName(m_s[after]) && m_s[after] != '>' && m_s[after] != '/') ++after;
        if (after >= m_s.size() || m_s[after] != '>') return false;
        m_contentEnd = end;
        return true;
    }

    size_t contentStart() const { return m_contentStart; }
    size_t contentEnd() const { return m_contentEnd; }
    const std::string &bodyName() const { return m_bodyName; }

    enum class Piece { Next, Last, Mismatch };
    // The next piece, [begin, end): at least stepBytes long unless it is the last. Mismatch when the tags
    // do not close where findBody found the body's end, or are not read as the parser reads them.
    Piece next(size_t stepBytes, size_t &begin, size_t &end)
    {
        begin = m_at;
        bool holdsElement = false;
        Tag tag;
        for (;;) {
            if (nextTag(m_s, m_at, tag) != Found::Tag || tag.begin > m_contentEnd) return Piece::Mismatch;
            if (tag.begin == m_contentEnd) {
                if (m_depth != 0 || tag.kind != Markup::End) return Piece::Mismatch;
                end = m_contentEnd;
                return Piece::Last;
            }
            if (tag.kind == Markup::End && m_depth-- == 0) return Piece::Mismatch;
            if (m_depth == 0 && (tag.kind == Markup::Start || tag.kind == Markup::Empty)) {
                if (holdsElement && tag.begin - begin >= stepBytes) {
                    end = m_at = tag.begin;
                    return Piece::Next;
                }
                holdsElement = true;
            }
            if (tag.kind == Markup::Start) ++m_depth;
            m_at = tag.end;
        }
    }

private:
    std::string_view m_s;
    std::string m_bodyName;
    size_t m_contentStart = 0, m_contentEnd = 0;
    size_t m_at = 0;  // where the next piece starts
    int m_depth = 0;  // below the body, at m_at
};

}  // namespace

StepParse parseInSteps(pugi::xml_document &xml, const QByteArray &bytes, unsigned options,
                       const std::function<bool()> &between, qsizetype stepBytes, pugi::xml_parse_status *status)
{
    const auto report = [&](const pugi::xml_parse_result &result) {
        if (status) *status = result.status;
        return result ? StepParse::Done : StepParse::Failed;
    };
    const auto whole = [&] {
        xml.reset();
        return report(
            xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), options, pugi::encoding_utf8));
    };
    const std::string_view s(bytes.constData(), static_cast<size_t>(bytes.size()));
    BodyScan scan(s);
    if (!scan.findBody()) return whole();

    // The part with an empty body first, then the body's content piece by piece.
    const QByteArray skeleton =
        bytes.left(static_cast<qsizetype>(scan.contentStart())) + bytes.mid(static_cast<qsizetype>(scan.contentEnd()));
    const pugi::xml_parse_result outer =
        xml.load_buffer(skeleton.constData(), static_cast<size_t>(skeleton.size()), options, pugi::encoding_utf8);
    if (outer.status == pugi::status_out_of_memory) return report(outer);
    pugi::xml_node body = xml.document_element().child(scan.bodyName().c_str());
    if (!outer || !body) return whole();
    for (;;) {
        size_t begin = 0, end = 0;
        const BodyScan::Piece piece = scan.next(static_cast<size_t>(stepBytes), begin, end);
        if (piece == BodyScan::Piece::Mismatch) return whole();
        // A piece that starts with a byte-order mark would lose it: the parser skips one at a buffer's start.
        if (s.substr(begin).starts_with("\xEF\xBB\xBF")) return whole();
        const pugi::xml_parse_result result =
            body.append_buffer(s.data() + begin, end - begin, options | pugi::parse_fragment, pugi::encoding_utf8);
        if (result.status == pugi::status_out_of_memory) return report(result);
        if (!result) return whole();
        if (piece == BodyScan::Piece::Last) return report(result);
        if (between && !between()) return StepParse::Stopped;
    }
}

}  // namespace wordlayer
