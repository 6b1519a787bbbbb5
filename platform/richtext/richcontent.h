#pragma once
// Formatted text apart from any document: what the RTF reader produces, what the RTF writer takes, and
// what the rich-text box exchanges with its document. Formats are complete (nothing is inherited).

#include <QColor>
#include <QString>

#include <vector>

namespace richtext {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Superscript and subscript as RTF's \super and \sub set them: a smaller font on a raised or lowered line.
// Independent of the character offset, which raises or lowers text of unchanged size (\up, \dn).
enum class Script { Normal, Super, Sub };

struct CharFormat {
    QString fontName;
    double fontSize = 12.0;  // points; RTF keeps half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;        // invalid: the automatic colour (black)
    int charOffset = 0;  // twips, positive raised, negative lowered
    Script script = Script::Normal;

    bool operator==(const CharFormat &o) const
    {
        return fontName == o.fontName && fontSize == o.fontSize && bold == o.bold && italic == o.italic &&
               underline == o.underline && color == o.color && charOffset == o.charOffset && script == o.script;
    }
    bool operator!=(const CharFormat &o) const { return !(*this == o); }
};

struct TextRun {
    QString text;  // no paragraph breaks; TAB and other characters as they are
    CharFormat format;
};

struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<TextRun> runs;
};

// paragraphs.size() - 1 paragraph breaks: a fragment that ends with a break ends with an empty paragraph.
struct RichFragment {
    std::vector<Paragraph> paragraphs{Paragraph{}};

    // Appends text in the given format to the last paragraph, joining it to a run of the same format.
    void append(const QString &text, const CharFormat &format);
    void breakParagraph(Alignment alignmentOfEndedParagraph);
    QString plainText(const QString &lineEnd = QStringLiteral("\r\n")) const;
};

}  // namespace richtext
