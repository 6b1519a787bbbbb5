// Reading the header codes of a printout.

#include "platform/grid/printsettings.h"

namespace grid {

namespace {

// Turns header codes into lines of runs in one left-to-right pass. Plain characters gather in
// text_ and become a run whenever a code needs the font state or the segment to change. The font
// state (family_, size_, bold_) is never reset by /n, so it carries into later lines. codes_ is
// held by reference, so the parser must not outlive the string it was given.
class HeaderParser {
public:
    explicit HeaderParser(const QString &codes) : codes_(codes) {}

    std::vector<HeaderLine> parse()
    {
        const qsizetype n = codes_.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar ch = codes_[i];
            // A "/" in the last position has no code letter after it, so it is kept as text: "a/"
            // gives the single run "a/".
            if (ch != QLatin1Char('/') || i + 1 >= n) {
                text_ += ch;
                ++i;
                continue;
            }
            // code() consumes the whole code and hands back the index that follows it.
            i = code(i);
        }
        flush();
        line_.endStyle = current();
        // The last line is kept only if it holds a run. So "a/nb" gives two lines, a trailing "/n"
        // adds no empty line, and an empty string gives none.
        if (!line_.left.empty() || !line_.centre.empty() || !line_.right.empty()) lines_.push_back(line_);
        return lines_;
    }

private:
    // Handles the code at codes_[at] == '/' and returns the index after it; a "/" that starts no code
    // is kept as text.
    qsizetype code(qsizetype at)
    {
        // The caller has checked that at + 1 < n, so this read stays in range.
        const QChar next = codes_[at + 1];
        switch (next.unicode()) {
        case u'/': text_ += QLatin1Char('/'); return at + 2;
        case u'n':
            flush();
            line_.endStyle = current();
            // A /n line is always pushed, even when empty, so "/n/n" yields an empty line whose
            // height comes from endStyle.
            lines_.push_back(line_);
            line_ = HeaderLine{};
            segment_ = &line_.left;
            return at + 2;
        case u'l':
        case u'c':
        case u'r':
            flush();
            // Text gathered before the switch was flushed into the old segment; only what follows
            // goes to the new one.
            segment_ = next == u'l' ? &line_.left : next == u'c' ? &line_.centre : &line_.right;
            return at + 2;
        case u'p': {
            flush();
            // The page number run has empty text but the font in force, so the number prints in
            // that font.
            HeaderRun run = current();
            run.pageNumber = true;
            segment_->push_back(run);
            return at + 2;
        }
        case u'f':
            // fontCode() returns at when the text is no font code; then only "/" is kept here and
            // the letters print as typed.
            if (const qsizetype after = fontCode(at); after > at) return after;
            break;
        default: break;
        }
        text_ += QLatin1Char('/');
        return at + 1;
    }

    // /fn"name", /fz"size", /fb0, /fb1; returns at when the text there is no such code.
    qsizetype fontCode(qsizetype at)
    {
        const qsizetype n = codes_.size();
        if (at + 3 >= n) return at;
        const QChar kind = codes_[at + 2];
        if (kind == u'b') {
            const QChar flag = codes_[at + 3];
            // "/fb2" is no code and prints as it stands.
            if (flag != u'0' && flag != u'1') return at;
            flush();
            bold_ = flag == u'1';
            return at + 4;
        }
        if ((kind != u'n' && kind != u'z') || codes_[at + 3] != u'"') return at;
        // The argument may be empty. An empty /fn"" sets family_ to empty, which means the grid's
        // font.
        const qsizetype close = codes_.indexOf(QLatin1Char('"'), at + 4);
        if (close < 0) return at;
        const QString argument = codes_.mid(at + 4, close - at - 4);
        flush();
        if (kind == u'n') {
            family_ = argument.trimmed();
        } else {
            bool ok = false;
            const double size = argument.trimmed().toDouble(&ok);
            // An unparsable size, or one outside (0, 400], leaves size_ unchanged, yet the code is
            // still consumed and prints nothing.
            if (ok && size > 0 && size <= 400) size_ = size;
        }
        return close + 1;
    }

    HeaderRun current() const
    {
        HeaderRun run;
        run.fontFamily = family_;
        run.fontSize = size_;
        run.bold = bold_;
        return run;
    }

    void flush()
    {
        // Without this check, consecutive codes would leave empty text runs in the segment.
        if (text_.isEmpty()) return;
        HeaderRun run = current();
        run.text = text_;
        segment_->push_back(run);
        text_.clear();
    }

    const QString &codes_;
    std::vector<HeaderLine> lines_;
    HeaderLine line_;
    // segment_ points into line_ of this same object and always names one of its three segments.
    std::vector<HeaderRun> *segment_ = &line_.left;
    QString text_;
    QString family_;
    double size_ = 0;
    bool bold_ = false;
};

}  // namespace

std::vector<HeaderLine> parseHeaderCodes(const QString &codes) { return HeaderParser(codes).parse(); }

QString escapeHeaderText(const QString &text)
{
    QString escaped = text;
    // "a/b" becomes "a//b", which parseHeaderCodes reads back as the single run "a/b".
    escaped.replace(QLatin1Char('/'), QLatin1String("//"));
    return escaped;
}

QString headerRunsText(const std::vector<HeaderRun> &runs, int page)
{
    QString text;
    // Each page number run is replaced by the decimal page, so with page 7 the runs "p." and page
    // give "p.7".
    for (const HeaderRun &run : runs) text += run.pageNumber ? QString::number(page) : run.text;
    return text;
}

}  // namespace grid
