#include "platform/richtext/rtfreader.h"

#include "platform/richtext/internal/codepage.h"
#include "platform/richtext/internal/rtfwords.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace richtext {

namespace {

constexpr double kDefaultFontSize = 12.0;  // RTF's size when no \fs is given

enum class Dest { Text, Skip, FontTable, ColorTable };
enum class CharClass { Low, High, Double };

// Bold, italic and underline are kept apart for double-byte text (the text after \dbch) and for the rest
// (after \loch or \hich): \ab, \ai and \aul set them for the kind of text the last of those words named,
// \b, \i and \ul for both kinds. Whichever came last holds.
struct Emphasis {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Emphasis &) const = default;
};
enum TextKind { SingleByte = 0, DoubleByte = 1 };

TextKind textKindOf(CharClass c) { return c == CharClass::Double ? DoubleByte : SingleByte; }

struct State {
    // When text is flushed, fontName comes from `font`, bold, italic and underline from `emphasis`.
    CharFormat format;
    std::array<Emphasis, 2> emphasis{};  // by TextKind
    int font = -1;                       // \f number, -1 for \deff
    int doubleByteFont = -1;             // font named by \af after \dbch
    CharClass charClass = CharClass::Low;
    // After \rtlch, until \ltrch: associated formats are those of right-to-left text, which the box
    // shows in the formats of the rest.
    bool rightToLeft = false;
    int uc = 1;
    Alignment alignment = Alignment::Left;
    Dest dest = Dest::Text;
};

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's code page
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Lone surrogates cannot be shown or encoded; they become U+FFFD.
void repairSurrogates(QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            s[i] = QChar::ReplacementCharacter;
        }
    }
}

class Reader {
public:
    Reader(std::string_view input, const QString &fallbackFont) : m_in(input), m_fallbackFont(fallbackFont) {}

    // between, when given, is called after each kRtfReadStepBytes of the input; nothing when it answered
    // false.
    std::optional<RtfReadResult> run(const std::function<bool()> &between = {})
    {
        std::optional<RtfReadResult> result = readThrough(between);
        if (result) result->fragment = std::move(m_fragment);
        return result;
    }

    // The same reading, the fragment handed to take as it goes (see readRtfInPieces).
    std::optional<RtfReadResult> runInPieces(const RtfPieceTaker &take)
    {
        std::optional<RtfReadResult> result = readThrough([&] { return take(takePiece(), false); });
        if (result && result->isRtf && !take(std::exchange(m_fragment, RichFragment()), true)) return std::nullopt;
        return result;
    }

private:
    // Reads the whole input into m_fragment, calling atStep (when given) after each kRtfReadStepBytes;
    // nothing when it answered false. The result holds all but the fragment.
    std::optional<RtfReadResult> readThrough(const std::function<bool()> &atStep)
    {
        RtfReadResult result;
        if (!looksLikeRtf(m_in)) return result;
        result.isRtf = true;
        m_pos = m_in.find('{');
        std::size_t nextLook = kRtfReadStepBytes;
        while (m_pos < m_in.size() && !m_done) {
            step();
            if (atStep && m_pos >= nextLook) {
                nextLook = m_pos + kRtfReadStepBytes;
                if (!atStep()) return std::nullopt;
            }
        }
        flushRun();
        repairSurrogatesIn(m_fragment);
        result.truncated = !m_done;
        result.fonts = static_cast<int64_t>(m_fonts.size());
        result.colors = static_cast<int64_t>(m_colors.size());
        return result;
    }

    void step()
    {
        const char c = m_in[m_pos++];
        switch (c) {
        case '{': beginGroup(); break;
        case '}': endGroup(); break;
        case '\\': controlWord(); break;
        case '\r':
        case '\n': break;
        default: textByte(static_cast<unsigned char>(c)); break;
        }
    }

    // --- groups ---

    void beginGroup()
    {
        flushRun();
        m_skipFallback = 0;
        if (static_cast<int>(m_stack.size()) >= kMaxRtfGroupDepth) {
            ++m_excessDepth;
            return;
        }
        m_stack.push_back(m_st);
    }

    void endGroup()
    {
        flushRun();
        m_skipFallback = 0;
        m_starPending = false;
        if (m_excessDepth > 0) {
            --m_excessDepth;
            return;
        }
        if (m_st.dest == Dest::FontTable) commitFont();
        if (m_stack.empty()) {
            m_done = true;
            return;
        }
        m_st = m_stack.back();
        m_stack.pop_back();
        if (m_stack.empty()) m_done = true;  // the document's own group is closed
    }

    // --- text ---

    void textByte(unsigned char b)
    {
        if (m_st.dest == Dest::Skip) return;
        if (m_skipFallback > 0) {
            --m_skipFallback;
            return;
        }
        if (m_st.dest == Dest::ColorTable) {
            if (b == ';') commitColor();
            return;
        }
        if (m_st.dest == Dest::FontTable && b == ';') {
            commitFont();
            return;
        }
        m_bytes.push_back(static_cast<char>(b));
        // A raw double-byte character keeps its trail byte even when that byte is a brace or a backslash.
        const int cp = currentCodePage();
        if (isDbcsLeadByte(cp, b) && m_pos < m_in.size() &&
            isDbcsTrailByte(cp, static_cast<unsigned char>(m_in[m_pos]))) {
            m_bytes.push_back(m_in[m_pos++]);
        }
    }

    void hexByte()
    {
        if (m_pos + 2 > m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        const int hi = hexValue(m_in[m_pos]);
        const int lo = hexValue(m_in[m_pos + 1]);
        if (hi < 0 || lo < 0) return;  // not a pair: the characters are read as text
        m_pos += 2;
        if (m_st.dest == Dest::Skip) return;
        if (m_skipFallback > 0) {
            --m_skipFallback;
            return;
        }
        if (m_st.dest == Dest::FontTable || m_st.dest == Dest::Text) m_bytes.push_back(static_cast<char>(hi * 16 + lo));
    }

    void appendChar(char16_t ch)
    {
        if (m_st.dest != Dest::Text && m_st.dest != Dest::FontTable) return;
        flushBytes();
        appendDecoded(QString(QChar(ch)));
    }

    // Characters the document keeps as structure are mapped here, so that a fragment's text never
    // holds a paragraph end of its own.
    void appendDecoded(const QString &text)
    {
        QString &target = m_st.dest == Dest::FontTable ? m_fontName : m_text;
        const auto special = [](char16_t u) {
            return u == 0 || u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC;
        };
        if (std::none_of(text.begin(), text.end(), [&](QChar c) { return special(c.unicode()); })) {
            target.append(text);
            return;
        }
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == 0) continue;
            if (u == u'\r' || u == u'\n' || u == 0x2029) {
                if (m_st.dest == Dest::Text) paragraphBreak();
                continue;
            }
            if (special(u)) c = QChar::ReplacementCharacter;
            target.append(c);
        }
    }

    int codePageOfFont(int font) const
    {
        const auto it = m_fonts.find(font < 0 ? m_defaultFont : font);
        return it != m_fonts.end() ? it->second.codePage : 0;
    }

    int currentCodePage() const
    {
        if (m_st.dest == Dest::FontTable) return m_fontCodePage ? m_fontCodePage : m_ansiCodePage;
        int cp = codePageOfFont(m_st.font);
        if (cp == 0) cp = m_ansiCodePage;
        return cp;
    }

    void flushBytes()
    {
        if (m_bytes.empty()) return;
        int cp = currentCodePage();
        if (m_st.dest == Dest::Text && !isDbcsCodePage(cp) && m_st.doubleByteFont >= 0) {
            // Producers that keep Latin fonts for the text name the font of its double-byte characters with
            // \dbch\af; those bytes follow that font's code page.
            const int dbcs = codePageOfFont(m_st.doubleByteFont);
            const bool hasLead = std::any_of(m_bytes.begin(), m_bytes.end(), [&](char b) {
                return isDbcsLeadByte(dbcs, static_cast<unsigned char>(b));
            });
            if (hasLead) cp = dbcs;
        }
        QString decoded;
        m_decoder.decode(cp, m_bytes, decoded);
        m_bytes.clear();
        appendDecoded(decoded);
    }

    // The format of the text gathered so far, its font named from the font table.
    CharFormat runFormat() const
    {
        CharFormat f = m_st.format;
        const Emphasis &e = m_st.emphasis[textKindOf(m_st.charClass)];
        f.bold = e.bold;
        f.italic = e.italic;
        f.underline = e.underline;
        const auto it = m_fonts.find(m_st.font < 0 ? m_defaultFont : m_st.font);
        f.fontName = it != m_fonts.end() && !it->second.name.isEmpty() ? it->second.name : m_fallbackFont;
        return f;
    }

    void flushRun()
    {
        flushBytes();
        if (m_st.dest != Dest::Text || m_text.isEmpty()) {
            m_text.clear();
            return;
        }
        m_fragment.append(m_text, runFormat());
        m_fragment.paragraphs.back().alignment = m_st.alignment;
        m_text.clear();
    }

    void paragraphBreak()
    {
        // Called from inside appendDecoded too: the text gathered so far belongs to the ended paragraph.
        if (!m_text.isEmpty()) {
            m_fragment.append(m_text, runFormat());
            m_text.clear();
        }
        m_fragment.breakParagraph(m_st.alignment);
        m_fragment.paragraphs.back().alignment = m_st.alignment;
    }

    // What was read since the last piece but the last run of the open paragraph, which the text read
    // next may still join (a surrogate pair's second half included). The open paragraph goes on in the
    // reader with its alignment, which its break or the end of the input settles.
    RichFragment takePiece()
    {
        RichFragment piece = std::exchange(m_fragment, RichFragment());
        Paragraph &open = piece.paragraphs.back();
        Paragraph &kept = m_fragment.paragraphs.back();
        kept.alignment = open.alignment;
        if (!open.runs.empty()) {
            kept.runs.push_back(std::move(open.runs.back()));
            open.runs.pop_back();
        }
        repairSurrogatesIn(piece);
        return piece;
    }

    static void repairSurrogatesIn(RichFragment &fragment)
    {
        for (Paragraph &p : fragment.paragraphs) {
            for (TextRun &r : p.runs) repairSurrogates(r.text);
        }
    }

    // --- tables ---

    void commitFont()
    {
        flushBytes();
        if (m_fontNumber != kNoFont) {
            FontEntry &e = m_fonts[m_fontNumber];
            e.name = m_fontName.trimmed();
            e.codePage = m_fontCodePage;
        }
        m_fontNumber = kNoFont;
        m_fontName.clear();
        m_fontCodePage = 0;
        m_fontCpgGiven = false;
    }

    void commitColor()
    {
        m_colors.push_back(m_colorSet ? qRgb(m_red, m_green, m_blue) : kAutomaticColor);
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

    // --- control words ---

    void controlWord()
    {
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const RtfWordToken word = readRtfWord(m_in, m_pos);
        m_pos = word.end;
        handleWord(word.name, word.hasParam, word.param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': hexByte(); return;
        case '*': m_starPending = true; return;
        case '\\':
        case '{':
        case '}': textByte(static_cast<unsigned char>(c)); return;
        case '~': fallbackOr(u'\u00A0'); return;
        case '_': fallbackOr(u'\u2011'); return;
        case '\r':
        case '\n':
            if (m_st.dest == Dest::Text && !consumeFallback()) {
                flushRun();
                paragraphBreak();
            }
            return;
        default: consumeFallback(); return;  // \- \| \: and unknown symbols show nothing
        }
    }

    bool consumeFallback()
    {
        if (m_skipFallback > 0 && m_st.dest != Dest::Skip) {
            --m_skipFallback;
            return true;
        }
        return false;
    }

    void fallbackOr(char16_t ch)
    {
        if (!consumeFallback()) appendChar(ch);
    }

    void handleWord(std::string_view name, bool hasParam, int param)
    {
        const bool star = m_starPending;
        m_starPending = false;
        const RtfWordInfo info = lookUpRtfWord(name);
        const RtfWord w = info.word;
        if (w == RtfWord::Bin) {
            // Binary data: skipped as raw bytes, whatever they hold.
            const std::size_t n = hasParam && param > 0 ? static_cast<std::size_t>(param) : 0;
            m_pos += std::min(n, m_in.size() - m_pos);
            return;
        }
        if (m_st.dest == Dest::Skip) return;
        if (star || w == RtfWord::Skipped) {
            flushRun();
            m_st.dest = Dest::Skip;
            return;
        }
        if (w == RtfWord::FontTable || w == RtfWord::ColorTable) {
            flushRun();
            m_st.dest = w == RtfWord::FontTable ? Dest::FontTable : Dest::ColorTable;
            return;
        }
        if (m_st.dest == Dest::FontTable) {
            fontTableWord(w, hasParam, param);
            return;
        }
        if (m_st.dest == Dest::ColorTable) {
            colorTableWord(w, param);
            return;
        }
        if (w == RtfWord::U) {
            if (consumeFallback()) return;
            appendChar(rtfUnicodeChar(param));
            m_skipFallback = m_st.uc;
            return;
        }
        if (consumeFallback()) return;
        if (w == RtfWord::Symbol) {
            appendChar(info.symbol);
            return;
        }
        documentWord(w, hasParam, param);
    }

    void fontTableWord(RtfWord w, bool hasParam, int param)
    {
        switch (w) {
        case RtfWord::Font:
            commitFont();
            m_fontNumber = param;
            break;
        case RtfWord::Charset:
            flushBytes();
            if (!m_fontCpgGiven) m_fontCodePage = codePageOfCharset(param);
            break;
        case RtfWord::FontCodePage:
            if (hasParam && param > 0) {
                flushBytes();
                m_fontCodePage = param;
                m_fontCpgGiven = true;
            }
            break;
        case RtfWord::U:
            if (consumeFallback()) return;
            appendChar(rtfUnicodeChar(param));
            m_skipFallback = m_st.uc;
            break;
        default: break;
        }
    }

    void colorTableWord(RtfWord w, int param)
    {
        const int v = std::clamp(param, 0, 255);
        switch (w) {
        case RtfWord::Red: m_red = v; break;
        case RtfWord::Green: m_green = v; break;
        case RtfWord::Blue: m_blue = v; break;
        default: return;
        }
        m_colorSet = true;
    }

    void setAlignment(Alignment a)
    {
        flushRun();
        m_st.alignment = a;
        m_fragment.paragraphs.back().alignment = a;
    }

    void setCharClass(CharClass c)
    {
        const Emphasis &before = m_st.emphasis[textKindOf(m_st.charClass)];
        if (before != m_st.emphasis[textKindOf(c)]) flushRun();
        m_st.charClass = c;
    }

    // associated: for the kind of text that follows only (\ab, \ai, \aul); else for both kinds.
    void setEmphasis(bool Emphasis::*which, bool on, bool associated)
    {
        if (associated && m_st.rightToLeft) return;
        flushRun();
        if (associated) {
            m_st.emphasis[textKindOf(m_st.charClass)].*which = on;
        } else {
            for (Emphasis &e : m_st.emphasis) e.*which = on;
        }
    }

    void documentWord(RtfWord w, bool hasParam, int param)
    {
        const bool on = !hasParam || param != 0;
        CharFormat &f = m_st.format;
        switch (w) {
        // The document's code page and defaults. \ansi alone means 1252, which is the default.
        case RtfWord::AnsiCpg:
            if (param > 0) m_ansiCodePage = param;
            return;
        case RtfWord::Mac: m_ansiCodePage = 10000; return;
        case RtfWord::Pc: m_ansiCodePage = 437; return;
        case RtfWord::Pca: m_ansiCodePage = 850; return;
        case RtfWord::Deff: m_defaultFont = param; return;
        case RtfWord::Uc: m_st.uc = std::clamp(param, 0, 16); return;
        // Paragraphs.
        case RtfWord::Par:
            flushRun();
            paragraphBreak();
            return;
        case RtfWord::Pard:
        case RtfWord::AlignLeft: setAlignment(Alignment::Left); return;
        case RtfWord::AlignRight: setAlignment(Alignment::Right); return;
        case RtfWord::AlignCenter: setAlignment(Alignment::Center); return;
        // Which kind of text follows: it takes that kind's font and emphasis.
        case RtfWord::Loch: setCharClass(CharClass::Low); return;
        case RtfWord::Hich: setCharClass(CharClass::High); return;
        case RtfWord::Dbch: setCharClass(CharClass::Double); return;
        case RtfWord::RightToLeft: m_st.rightToLeft = true; return;
        case RtfWord::LeftToRight: m_st.rightToLeft = false; return;
        case RtfWord::AssocFont:
            if (m_st.charClass == CharClass::Double) {
                flushBytes();
                m_st.doubleByteFont = param;
            }
            return;
        default: break;
        }
        // Characters: the text so far keeps the format it was written in.
        switch (w) {
        case RtfWord::Plain: {
            flushRun();
            f = CharFormat{};
            f.fontSize = kDefaultFontSize;
            m_st.emphasis = {};
            m_st.font = -1;
            m_st.rightToLeft = false;
            return;
        }
        case RtfWord::Bold: setEmphasis(&Emphasis::bold, on, false); return;
        case RtfWord::Italic: setEmphasis(&Emphasis::italic, on, false); return;
        case RtfWord::Underline: setEmphasis(&Emphasis::underline, on, false); return;
        case RtfWord::UnderlineNone: setEmphasis(&Emphasis::underline, false, false); return;
        case RtfWord::AssocBold: setEmphasis(&Emphasis::bold, on, true); return;
        case RtfWord::AssocItalic: setEmphasis(&Emphasis::italic, on, true); return;
        case RtfWord::AssocUnderline: setEmphasis(&Emphasis::underline, on, true); return;
        case RtfWord::AssocUnderlineNone: setEmphasis(&Emphasis::underline, false, true); return;
        case RtfWord::ColorIndex:
            flushRun();
            f.color = param > 0 && param < static_cast<int>(m_colors.size()) && m_colors[param] != kAutomaticColor
                          ? QColor(m_colors[param])
                          : QColor();
            return;
        case RtfWord::FontSize:
            flushRun();
            if (hasParam && param > 0) f.fontSize = std::min(param, 3276) / 2.0;
            return;
        case RtfWord::Font:
            flushRun();
            m_st.font = param;
            return;
        case RtfWord::Up:
        case RtfWord::Down: {
            flushRun();
            const int halfPoints = hasParam ? std::clamp(param, -32767, 32767) : 6;
            f.charOffset = (w == RtfWord::Up ? halfPoints : -halfPoints) * 10;
            return;
        }
        case RtfWord::Super:
            flushRun();
            f.script = Script::Super;
            return;
        case RtfWord::Sub:
            flushRun();
            f.script = Script::Sub;
            return;
        case RtfWord::NoSuperSub:
            flushRun();
            f.script = Script::Normal;
            return;
        default: return;
        }
    }

    static constexpr int kNoFont = -2147483647 - 1;

    std::string_view m_in;
    std::size_t m_pos = 0;
    QString m_fallbackFont;
    bool m_done = false;

    State m_st;
    std::vector<State> m_stack;
    int m_excessDepth = 0;
    bool m_starPending = false;
    int m_skipFallback = 0;

    std::map<int, FontEntry> m_fonts;
    int m_defaultFont = 0;
    int m_ansiCodePage = 1252;
    // A table may hold millions of entries, so they are kept small: four bytes each.
    static constexpr QRgb kAutomaticColor = 0;  // an entry without a colour; every colour given is opaque
    std::vector<QRgb> m_colors;

    int m_fontNumber = kNoFont;
    QString m_fontName;
    int m_fontCodePage = 0;
    bool m_fontCpgGiven = false;

    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    std::string m_bytes;
    QString m_text;
    RichFragment m_fragment;
    ByteDecoder m_decoder;
};

}  // namespace

bool looksLikeRtf(std::string_view input)
{
    std::size_t i = 0;
    while (i < input.size() && (input[i] == ' ' || input[i] == '\t' || input[i] == '\r' || input[i] == '\n')) ++i;
    return input.substr(i, 5) == "{\\rtf";
}

RtfReadResult readRtf(std::string_view input, const QString &fallbackFontName)
{
    Reader reader(input, fallbackFontName);
    return *reader.run();
}

std::optional<RtfReadResult> readRtf(std::string_view input, const QString &fallbackFontName,
                                     const std::function<bool()> &between)
{
    Reader reader(input, fallbackFontName);
    return reader.run(between);
}

std::optional<RtfReadResult> readRtfInPieces(std::string_view input, const QString &fallbackFontName,
                                             const RtfPieceTaker &take)
{
    Reader reader(input, fallbackFontName);
    return reader.runInPieces(take);
}

}  // namespace richtext
