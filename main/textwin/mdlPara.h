#pragma once
// mdlPara: the splitter and merger of the text window. A long document is cut into parts of whole
// lines, each written into the work folder as one RTF document (d1.rtf, d2.rtf, ...), and the parts
// (each part's output t<k>.rtf when it exists, else its input d<k>.rtf) are joined back into one box.
//
// Fragments move from box to box in memory (ParaClip, and whole parts of a join from box to box
// directly), never through the system clipboard, so the user's clipboard survives a split and a join.
// A part is cut as one fragment of its whole lines, each line with its line end, so that the parts
// joined in order give back the document exactly: its text, the formats of its characters and the
// alignment of every paragraph. Cutting a part at once instead of line by line is what keeps a 1 MB
// document of 20,000 lines at a fraction of a second.
//
// No widgets here: a split or a join reports its progress to a ParaProgress, which the split window
// (frmMain) or the join window (frmMerge) implements, and tests record.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace richtext {
class RichTextBox;
class SavedCost;
}  // namespace richtext

// Answers of the confirmation window frmStartMes (gintStartAnswer).
enum StartAnswer : int16_t { StartNone = 0, StartCancel = 1, StartOk = 2 };

// The state of the split workflow. The text window keeps one for as long as it lives.
struct ParaState {
    int16_t gintStartAnswer = StartNone;
    int32_t gintPartCount = 0;     // parts of the current split
    int32_t gvarSplitWant = 0;     // parts wanted by the split in progress
    QString gstrSplitText;         // the source's text, read once when the split begins
    int32_t glngSplitTextLen = 0;  // its length
    int32_t gvarSplitFrom = 1;     // 1-based start in gstrSplitText of the text no part has taken yet
    int32_t glngSplitLineLen = 0;  // characters of the part being cut

    // Statistics of each part of the last split term check, element k - 1 for part k: characters
    // scanned, hits, and hits of IrowakeId 0 to 3.
    std::vector<int32_t> glngPartChars, glngPartHits, glngPartIro0, glngPartIro1, glngPartIro2, glngPartIro3;
    // Their sums; empty until the first split term check has summed them.
    std::optional<int64_t> gvarSumChars, gvarSumHits, gvarSumIro0, gvarSumIro1, gvarSumIro2, glngSumIro3;

    // Lines of gstrSplitText: 1 plus the CR LF found while the search start stays within
    // glngSplitTextLen. A text ending in CR LF counts one (empty) line more than it shows; an empty text
    // counts 1.
    int32_t Para_LineCount() const;
    // Position just after the n-th CR LF of gstrSplitText counted from gvarSplitFrom, 1-based from
    // gvarSplitFrom; where no further CR LF is found the search stands at glngSplitTextLen, so the result
    // then reaches past whatever remains. Para_LineEnd(n) - 1 characters are the next n lines with their
    // line ends. It reads those lines only, so that cutting a whole text costs a pass over it.
    int32_t Para_LineEnd(int32_t n) const;

    // Makes the six statistics arrays anew with parts elements, all 0.
    void resetPartStats(int32_t parts);
    // Records the counters of part (1-based); a part outside the arrays is passed over.
    void recordPart(int32_t part, int32_t chars, int32_t hits, int32_t iro0, int32_t iro1, int32_t iro2, int32_t iro3);
    // The sums over every element of the arrays.
    void sumPartStats();
};

// Parts wanted for a text of textChars characters: 1 + textChars / gintDevStrLen rounded to the nearest
// whole number, a half going to the even neighbour (6000: 2999 and 3000 characters give 1, 3001 give 2,
// 9000 and 15000 give 3). A split size of 0 or less counts as 6000.
int32_t Para_PartsWanted(int64_t textChars, int32_t gintDevStrLen);

// How a text of lines lines is cut when wanted parts are wanted: when lines <= wanted it is one part;
// every part but the last holds linesPerPart lines (lines / wanted, plus 1 when that leaves a remainder).
struct ParaCut {
    int32_t wanted = 1;
    int32_t linesPerPart = 1;
};
ParaCut Para_CutOf(int32_t lines, int32_t wanted);

// The in-memory clipboard of the splitter and merger: the RTF of the fragment moved last.
struct ParaClip {
    QByteArray rtf;
};

// Puts the RTF of the box's selection into clip and deletes the selected text from the box.
void Para_CutRtf(richtext::RichTextBox &box, ParaClip &clip);
// Replaces the box's selection by the fragment in clip; the caret ends after it.
void Para_PasteRtf(richtext::RichTextBox &box, const ParaClip &clip);

// Where a split or a join shows how far it has come.
class ParaProgress {
public:
    virtual ~ParaProgress() = default;
    // The part being cut over the parts wanted, or the part being joined over the parts.
    virtual void showPart(int32_t current, int32_t total) { (void)current, (void)total; }
    // Lets the windows process pending messages.
    virtual void pump() {}
    // The split or the join has ended.
    virtual void finished() {}
    // Looked at by a split after each pump: true when the user has asked to stop and confirmed it, which
    // ends the split before its next part.
    virtual bool stopRequested() { return false; }
};

// Cuts the text of source into parts of whole lines and writes part k as the RTF of its lines followed
// by CR LF to d<k>.rtf of folder (each write goes to a temporary file renamed over the target), for
// k = 1 to the parts wanted while the source still holds text; sets gintPartCount to the parts written.
// An empty source gives one empty part. The source is left empty. The source's text is read once and
// each part copied from where it stands, so the time grows with the text, not with text times parts.
//   wanted: the parts wanted (the split run's Para_PartsWanted); below 1 counts as 10.
// False when a part file could not be written, or when progress.stopRequested() ended the split:
// gintPartCount then counts the parts written before it.
//   partCosts: when given, receives what each part written costs saved (savedcost.h), part k at k - 1.
bool Para_SplitDoc(ParaState &state, richtext::RichTextBox &source, int32_t wanted, const QString &folder,
                   ParaProgress &progress, std::vector<richtext::SavedCost> *partCosts = nullptr);

// Joins parts 1 to gintPartCount of folder, each t<k>.rtf when that file exists else d<k>.rtf, saves
// the whole to Merge.rtf of folder, loads that into target (its content replaced) and removes Merge.rtf.
// False with target unchanged when there is no part, a part cannot be read, or Merge.rtf cannot be
// written or read back. partStarts, when given, receives where each part begins in target (part k at
// index k - 1), in the box's positions.
//   targetPart: the part target shows, its file just written from it (0: none). It is taken from target
//               rather than read back; when it is the only part, target holds the joined document
//               already and keeps it as it is (a part of one long line full of marks took half a minute
//               and hundreds of megabytes to be read back twice, and as long again to be laid out anew).
bool Para_MergeParts(const ParaState &state, const QString &folder, richtext::RichTextBox &target,
                     ParaProgress &progress, std::vector<int32_t> *partStarts = nullptr, int32_t targetPart = 0);
