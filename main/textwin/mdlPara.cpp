#include "main/textwin/mdlPara.h"

#include "main/textwin/splitFiles.h"
#include "platform/richtext/docformat.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/savedcost.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t kDefaultWanted = 10;
constexpr int32_t kDefaultDevStrLen = 6000;
const QString kCrLf = u"\r\n"_s;

// The alignment of the paragraph that holds box position position.
richtext::Alignment alignmentAt(richtext::RichTextBox &box, int position)
{
    box.select(position, 0);
    return box.SelAlignment().value_or(richtext::Alignment::Left);
}

// The alignment of the box's last paragraph, its selection left alone.
richtext::Alignment lastAlignment(const richtext::RichTextBox &box)
{
    const QTextDocument &doc = *box.document();
    return richtext::alignmentOf(doc.findBlock(doc.characterCount() - 1).blockFormat());
}

std::optional<int64_t> sumOf(const std::vector<int32_t> &values)
{
    return std::accumulate(values.begin(), values.end(), int64_t{0});
}

}  // namespace

int32_t ParaState::Para_LineCount() const
{
    int32_t lines = 1;
    qsizetype start = 1;  // 1-based, as the search start of the lines
    while (start <= glngSplitTextLen) {
        const qsizetype found = gstrSplitText.indexOf(kCrLf, start - 1);
        if (found < 0) break;
        ++lines;
        start = found + 1 + 2;
    }
    return lines;
}

int32_t ParaState::Para_LineEnd(int32_t n) const
{
    const int64_t before = std::max(gvarSplitFrom, 1) - 1;  // characters ahead of the search's start
    int64_t r = 1;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t at = before + r - 1;
        const qsizetype found = at < gstrSplitText.size() ? gstrSplitText.indexOf(kCrLf, at) : -1;
        r = found >= 0 ? found - before + 1 : glngSplitTextLen;
        r += 2;
    }
    return static_cast<int32_t>(std::min<int64_t>(r, INT32_MAX));
}

void ParaState::resetPartStats(int32_t parts)
{
    const std::size_t size = static_cast<std::size_t>(std::max(parts, 0));
    for (std::vector<int32_t> *values :
         {&glngPartChars, &glngPartHits, &glngPartIro0, &glngPartIro1, &glngPartIro2, &glngPartIro3})
        values->assign(size, 0);
}

void ParaState::recordPart(int32_t part, int32_t chars, int32_t hits, int32_t iro0, int32_t iro1, int32_t iro2,
                           int32_t iro3)
{
    if (part < 1 || static_cast<std::size_t>(part) > glngPartChars.size()) return;
    const std::size_t i = static_cast<std::size_t>(part - 1);
    glngPartChars[i] = chars;
    glngPartHits[i] = hits;
    glngPartIro0[i] = iro0;
    glngPartIro1[i] = iro1;
    glngPartIro2[i] = iro2;
    glngPartIro3[i] = iro3;
}

void ParaState::sumPartStats()
{
    gvarSumChars = sumOf(glngPartChars);
    gvarSumHits = sumOf(glngPartHits);
    gvarSumIro0 = sumOf(glngPartIro0);
    gvarSumIro1 = sumOf(glngPartIro1);
    gvarSumIro2 = sumOf(glngPartIro2);
    glngSumIro3 = sumOf(glngPartIro3);
}

int32_t Para_PartsWanted(int64_t textChars, int32_t gintDevStrLen)
{
    const int32_t size = gintDevStrLen > 0 ? gintDevStrLen : kDefaultDevStrLen;
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double quotient = std::nearbyint(static_cast<double>(std::max<int64_t>(textChars, 0)) / size);
    return static_cast<int32_t>(std::min(1.0 + quotient, static_cast<double>(INT32_MAX)));
}

ParaCut Para_CutOf(int32_t lines, int32_t wanted)
{
    ParaCut cut;
    cut.wanted = lines <= wanted ? 1 : std::max(wanted, 1);
    cut.linesPerPart = std::max(lines / cut.wanted + (lines % cut.wanted != 0 ? 1 : 0), 1);
    return cut;
}

void Para_CutRtf(richtext::RichTextBox &box, ParaClip &clip)
{
    clip.rtf = box.SelRTF();
    box.setSelText(QString());
}

void Para_PasteRtf(richtext::RichTextBox &box, const ParaClip &clip) { box.setSelRTF(clip.rtf); }

bool Para_SplitDoc(ParaState &state, richtext::RichTextBox &source, int32_t wanted, const QString &folder,
                   ParaProgress &progress, std::vector<richtext::SavedCost> *partCosts)
{
    if (partCosts) partCosts->clear();
    state.gvarSplitWant = wanted < 1 ? kDefaultWanted : wanted;
    state.gintPartCount = 0;
    state.gstrSplitText = source.Text();
    state.glngSplitTextLen = static_cast<int32_t>(state.gstrSplitText.size());
    state.gvarSplitFrom = 1;
    const ParaCut cut = Para_CutOf(state.Para_LineCount(), state.gvarSplitWant);
    state.gvarSplitWant = cut.wanted;

    // Each part is copied out of the source where it stands, which stays whole until the end: taking
    // the parts off its front, and reading what was left for every part, cost the text times the parts.
    richtext::RichTextBox part(source.defaultFontName(), source.defaultFontSize());
    ParaClip clip;
    bool written = true;
    // A stop is asked about as soon as the window has taken it, not only once every part is written.
    const auto pumpUntilStopped = [&progress] {
        progress.pump();
        return progress.stopRequested();
    };
    for (int32_t k = 1; k <= cut.wanted; ++k) {
        progress.showPart(k, cut.wanted);
        if (pumpUntilStopped()) {
            written = false;
            break;
        }
        const int32_t taken = state.gvarSplitFrom - 1;
        const int32_t left = state.glngSplitTextLen - taken;
        // An empty document still makes one (empty) part, so that a run over it has a part to show.
        if (k > 1 && left == 0) {
            progress.showPart(cut.wanted, cut.wanted);
            progress.pump();
            break;
        }
        state.glngSplitLineLen = state.Para_LineEnd(cut.linesPerPart) - 1;
        const int32_t length = std::min(state.glngSplitLineLen, left);
        // The part's own last paragraph (empty after a final line end, which the fragment carries no
        // mark for) takes the alignment of the paragraph behind the cut.
        const richtext::Alignment behind = alignmentAt(source, taken + length);
        source.select(taken, length);
        clip.rtf = source.SelRTF();
        part.setText(QString());
        Para_PasteRtf(part, clip);
        part.setSelAlignment(behind);
        if (!Split_WriteRtf(Split_InputFile(folder, k), part, [&progress] { progress.pump(); })) {
            written = false;
            break;
        }
        ++state.gintPartCount;
        if (partCosts) partCosts->push_back(richtext::savedCostOf(*part.document()));
        state.gvarSplitFrom += length;
        if (pumpUntilStopped()) {
            written = false;
            break;
        }
    }
    source.setText(QString());
    progress.finished();
    return written;
}

bool Para_MergeParts(const ParaState &state, const QString &folder, richtext::RichTextBox &target,
                     ParaProgress &progress, std::vector<int32_t> *partStarts, int32_t targetPart)
{
    const int32_t n = state.gintPartCount;
    if (n < 1) return false;
    if (n == 1 && targetPart == 1) {
        progress.showPart(1, 1);
        progress.pump();
        progress.finished();
        if (partStarts) *partStarts = {0};
        return true;
    }
    const QString mergeFile = Split_MergeFile(folder);
    std::vector<int32_t> starts;
    {
        // Each part moves into the joined box whole, without its RTF, and is let go before the next is
        // read; the joined box goes before the target reads the joined document. A part of one long line
        // full of marks holds millions of runs: as RTF on its way, and beside the part and the joined
        // box, it took over a gigabyte.
        richtext::RichTextBox merged(target.defaultFontName(), target.defaultFontSize());
        for (int32_t i = 1; i <= n; ++i) {
            progress.showPart(i, n);
            progress.pump();
            std::optional<richtext::RichTextBox> holder;
            if (i != targetPart) {
                holder.emplace(target.defaultFontName(), target.defaultFontSize());
                if (!holder->LoadFile(Split_PartText(folder, i), richtext::FileType::RTF, {}, {},
                                      richtext::FileOrigin::Own))
                    return false;
            }
            const richtext::RichTextBox &part = holder ? *holder : target;
            // A part's last paragraph has no paragraph mark to carry its alignment into the joined box.
            const richtext::Alignment last = lastAlignment(part);
            starts.push_back(merged.TextLength());
            merged.setSelStart(merged.TextLength());
            merged.setSelContentOf(part);
            merged.setSelAlignment(last);
        }
        if (!merged.SaveFile(mergeFile, richtext::FileType::RTF)) {
            QFile::remove(mergeFile);
            return false;
        }
    }
    const bool loaded =
        static_cast<bool>(target.LoadFile(mergeFile, richtext::FileType::RTF, {}, {}, richtext::FileOrigin::Own));
    QFile::remove(mergeFile);
    progress.finished();
    if (loaded && partStarts) *partStarts = std::move(starts);
    return loaded;
}
