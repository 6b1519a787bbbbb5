// The colour classes of a hit and the hit counters.
#include "main/engine/mdlHit.h"

#include "common/mdlApiMarkup.h"
#include "main/config/config.h"
#include "main/engine/mdlComm.h"

using namespace Qt::StringLiterals;

namespace {

using C = CandidateColumn;

// The class a text names, "0" to "3"; -1 for any other text. Read per hit, so no literal is measured.
int classOf(const QString &irowakeId)
{
    if (irowakeId.size() != 1) return -1;
    const char16_t c = irowakeId.front().unicode();
    return c >= u'0' && c <= u'3' ? c - u'0' : -1;
}

// The text of a class, shared rather than built for every hit.
QString classText(int16_t irowakeId)
{
    static const QString texts[] = {u"0"_s, u"1"_s, u"2"_s, u"3"_s};
    return irowakeId >= 0 && irowakeId <= 3 ? texts[irowakeId] : QString::number(irowakeId);
}

bool isWholeNotation(const QString &kind) { return kind == u"0" || kind == u"1" || kind == u"2"; }

bool isEnglishStandard(const QString &kind) { return kind == u"0" || kind == u"2" || kind == u"3" || kind == u"5"; }

}  // namespace

HitCachedTerm::ClassInputs HitEngine::readClassInputs(int32_t row)
{
    frmHitBuff &buff = hitBuff();
    HitCachedTerm::ClassInputs in;
    in.known = true;
    in.je = config_.gstrJE();
    in.zenHan = config_.gstrZenHan();
    in.headword = buff.cand(C::Midashi, row);
    const QString kind = buff.cand(C::Typ, row);
    if (buff.cand(C::JE, 1) == u"0") {
        in.headword = Comm_ConvWidth(config_, in.headword);
        in.standard = kind == u"0";
    } else {
        in.standard = isEnglishStandard(kind);
    }
    in.wholeNotation = isWholeNotation(buff.cand(C::Typ, 1));
    // The markup is brought to the width mode, as the headword: a voiced katakana is one full-width
    // character but two half-width ones, and a rendering of another length than the hit would compare
    // its formats at the wrong places.
    if (in.wholeNotation) in.markup = Comm_ConvWidth(config_, buff.cand(C::TagMidashi, 1));
    return in;
}

const HitCachedTerm::ClassInputs &HitEngine::classInputs(int32_t row)
{
    // The same rows and modes, the same inputs: the dictionary does not change while its terms are held.
    const grid::GridModel &grid = hitBuff().vaSpread1;
    const HitCachedTerm *term = currentTerm_;
    const auto index = static_cast<std::size_t>(row - 1);
    if (!term || index >= term->rows.size() || !grid.holdsRow(1, term->rows[0]) ||
        !grid.holdsRow(row, term->rows[index])) {
        scratchInputs_ = readClassInputs(row);
        return scratchInputs_;
    }
    term->classInputs.resize(term->rows.size());
    HitCachedTerm::ClassInputs &in = term->classInputs[index];
    if (!in.known || in.zenHan != config_.gstrZenHan() || in.je != config_.gstrJE()) in = readClassInputs(row);
    return in;
}

int16_t HitEngine::Hit_ClassifyText()
{
    frmHitBuff &buff = hitBuff();
    // Row 0 would read the captions: no chosen row reads as empty cells.
    const int32_t row = buff.glngCandRow >= 1 ? buff.glngCandRow : -1;
    const HitCachedTerm::ClassInputs &in = row >= 1 ? classInputs(row) : (scratchInputs_ = readClassInputs(row));
    // An empty headword (no candidate row) never equals a surface: such a hit is not exact.
    const QString &headword = in.headword;
    const bool exact = !headword.isEmpty() && headword == buff.stem();
    const int16_t irowakeId = in.standard ? (exact ? 0 : 1) : (exact ? 2 : 3);
    buff.txtIrowakeId.Text = classText(irowakeId);
    return irowakeId;
}

std::shared_ptr<const Api_CharFormats> HitEngine::markupFormats(const QString &markup)
{
    auto it = markupFormats_.find(markup);
    if (it == markupFormats_.end()) {
        richtext::RichTextBox &box = hitBuff().rtbNewRTF;
        Api_MarkupToRich(box, markup);
        it = markupFormats_.insert(markup, std::make_shared<const Api_CharFormats>(Api_CharFormatsOf(box)));
    }
    return *it;
}

int16_t HitEngine::Hit_ClassifyHit(const std::function<void(richtext::RichTextBox &)> &copyHit)
{
    int16_t irowakeId = Hit_ClassifyText();
    frmHitBuff &buff = hitBuff();
    const int32_t row = buff.glngCandRow >= 1 ? buff.glngCandRow : 1;
    if ((irowakeId == 0 || irowakeId == 2) && config_.gstrHitWithFont() == u"TRUE"_s) {
        const HitCachedTerm::ClassInputs &in = classInputs(row);
        if (in.wholeNotation) {
            // A term's markup is rendered at its first hit of the run only; nothing reads the scratch box
            // after the comparison.
            if (!in.formats) in.formats = markupFormats(in.markup);
            const Api_CharFormats &formats = *in.formats;
            if (!formats.empty()) {
                if (copyHit) copyHit(buff.rtbOrgRTF);
                if (!Api_SameFormat(buff.rtbOrgRTF, formats)) {
                    irowakeId = irowakeId == 0 ? 1 : 3;
                    buff.txtIrowakeId.Text = classText(irowakeId);
                }
            }
        }
    }
    Hit_CountHit(buff.txtIrowakeId.Text);
    return irowakeId;
}

void HitEngine::Hit_CountHit(const QString &irowakeId)
{
    ++glngHitCount;
    switch (classOf(irowakeId)) {
    case 0: ++glngIroCount0; break;
    case 1: ++glngIroCount1; break;
    case 2: ++glngIroCount2; break;
    default: ++glngIroCount3; break;
    }
}

void HitEngine::Hit_CountUnified(const QString &irowakeId)
{
    const int k = classOf(irowakeId);
    int32_t *from = k == 1 ? &glngIroCount1 : k == 2 ? &glngIroCount2 : k == 3 ? &glngIroCount3 : nullptr;
    if (!from) return;
    --*from;
    ++glngIroCount0;
}
