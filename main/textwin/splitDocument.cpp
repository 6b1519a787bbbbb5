// The part in the document box: the part chooser, the saving of a part, the write-back and the merge
// back into the whole document. The runs over parts are in splitIrowake.cpp.
#include "main/textwin/splitDocument.h"

#include "main/config/config.h"
#include "main/dialogs/runMessages.h"
#include "main/engine/listRows.h"
#include "main/engine/mdlHit.h"
#include "main/textwin/partFiles.h"
#include "main/textwin/splitFiles.h"
#include "platform/grid/gridmodel.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/savedcost.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int16_t kRunYakugo = 1;  // frmRichMode::RunYakugo

}  // namespace

SplitDocument::SplitDocument(HitEngine &engine, host::Prompter &prompter, richtext::RichTextBox &RichTextBox1,
                             grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, SplitWindow &window)
    : engine_(engine), prompter_(prompter), box_(RichTextBox1), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2),
      window_(window)
{
}

QString SplitDocument::workFolder() const { return Rich_WorkFolder(engine_.config()); }

bool SplitDocument::tellWriteFailure(const QString &path)
{
    prompter_.ask(Run_WorkFileFailure(path));
    return false;
}

QByteArray SplitDocument::boxFingerprint() const
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    box_.writeTextRTF([&digest](QByteArrayView piece) {
        digest.addData(piece);
        return true;
    });
    return digest.result();
}

bool SplitDocument::loadPart(int part, PendingInput input)
{
    window_.freezeView();
    std::function<void()> takeInput;
    if (input == PendingInput::Taken) takeInput = [this] { window_.pump(); };
    if (!box_.LoadFile(Split_PartText(workFolder(), part), richtext::FileType::RTF, takeInput, {},
                       richtext::FileOrigin::Own))
        return false;
    shownPart_ = part;
    return true;
}

void SplitDocument::loadPartLists(int part)
{
    const QString folder = workFolder();
    const SplitWindow::List lastRun =
        window_.runKind() == kRunYakugo ? SplitWindow::List::Occurrences : SplitWindow::List::Terms;
    const auto hideBoth = [this] {
        window_.setListVisible(SplitWindow::List::Occurrences, false);
        window_.setListVisible(SplitWindow::List::Terms, false);
    };
    // A part without lists gets empty ones: rows of another part left behind the hidden lists would be
    // taken for this part's by the hit check and saved as this part's by the next grid edit.
    if (QFileInfo(Split_HitsFile(folder, part)).isFile()) {
        window_.setListVisible(lastRun, true);
        if (!Split_LoadHits(vaSpread1_, folder, part)) vaSpread1_.setMaxRows(0);
    } else {
        hideBoth();
        vaSpread1_.setMaxRows(0);
    }
    if (!QFileInfo(Split_TermsFile(folder, part)).isFile()) {
        hideBoth();
        vaSpread2_.setMaxRows(0);
        return;
    }
    window_.setListVisible(lastRun, true);
    if (!Split_LoadTerms(vaSpread2_, folder, part)) vaSpread2_.setMaxRows(0);
}

void SplitDocument::cmbPara_Click(int index)
{
    const int part = index + 1;
    if (part < 1) return;
    const auto keepShownEntry = [this] { window_.setChooserIndex(shownPart_ - 1); };
    if (!writeBackShownPart()) {
        keepShownEntry();
        return;
    }
    if (!loadPart(part)) {
        prompter_.ask(Run_ErrorMessage(u"ファイルを開けませんでした。"_s));
        keepShownEntry();
        return;
    }
    loadPartLists(part);
}

bool SplitDocument::writeBackShownPart(PendingInput input)
{
    if (shownPart_ < 1) return true;
    const QString path = Split_OutputFile(workFolder(), shownPart_);
    std::function<void()> takeInput;
    if (input == PendingInput::Taken) takeInput = [this] { askStopWhileWritten(); };
    if (!box_.SaveFile(path, richtext::FileType::RTF, takeInput)) return tellWriteFailure(path);
    tallyShownAs(shownPart_);
    return true;
}

void SplitDocument::askStopWhileWritten()
{
    window_.pump();
    answerStopRequest();
}

bool SplitDocument::savePart(int part)
{
    const QString folder = workFolder();
    // A part of one long line holds as many hits as a whole document: its files take a while each. A
    // stop pressed before a file is asked about before it, one pressed while a list is written is asked
    // about as it is written (the window takes its input every few thousand rows). The part has ended
    // either way, so whatever the answer its files are all written: the answer ends at most the parts
    // still to come, and a run over parts whose lists were given up halfway would leave a part's text
    // beside lists of another state of it.
    const auto beforeFile = [this] {
        window_.pump();
        answerPendingStop();
    };
    const auto whileWritten = [this] { askStopWhileWritten(); };
    beforeFile();
    const QString output = Split_OutputFile(folder, part);
    if (!box_.SaveFile(output, richtext::FileType::RTF, whileWritten)) return tellWriteFailure(output);
    tallyShownAs(part);
    beforeFile();
    if (!Split_SaveHits(vaSpread1_, folder, part, whileWritten)) return tellWriteFailure(Split_HitsFile(folder, part));
    beforeFile();
    if (!Split_SaveTerms(vaSpread2_, folder, part, whileWritten))
        return tellWriteFailure(Split_TermsFile(folder, part));
    return true;
}

bool SplitDocument::mergeBack(bool tellUser, JoinedLists lists)
{
    if (shownPart_ < 1) return true;
    if (!writeBackShownPart()) return false;
    const QString folder = workFolder();
    const int shown = shownPart_;
    std::vector<int32_t> partStarts;
    bool merged = false;
    {
        const std::unique_ptr<ParaProgress> progress = window_.showMergeProgress();
        merged = Para_MergeParts(para, folder, box_, *progress, &partStarts, shown);
    }
    if (!merged) {
        if (tellUser) prompter_.ask(Run_ErrorMessage(u"分割した文書を元に戻せませんでした。"_s));
        return false;
    }
    Rich_DeleteParts(folder, Rich_DocumentPartPatterns());
    partsRemoved();
    if (lists == JoinedLists::Kept && shown <= static_cast<int>(partStarts.size())) {
        moveOccurrences(partStarts[static_cast<std::size_t>(shown - 1)]);
    } else {
        vaSpread1_.setMaxRows(0);
        vaSpread2_.setMaxRows(0);
    }
    window_.setChooserVisible(false);
    window_.setChooserParts(0);
    return true;
}

void SplitDocument::moveOccurrences(int32_t partStart)
{
    // The used-term list refers to occurrences by row, so only the occurrence list holds positions.
    const int32_t col = ListCols(vaSpread1_)[ListColumn::KaishiIchi];
    if (col < 1 || partStart == 0) return;
    for (int32_t row = 1; row <= vaSpread1_.maxRows(); ++row) {
        bool ok = false;
        const int32_t start = vaSpread1_.value(col, row).toInt(&ok);
        if (ok) vaSpread1_.setValue(col, row, QString::number(start + partStart));
    }
}

void SplitDocument::partsRemoved()
{
    owned_ = false;
    shownPart_ = 0;
    uncutBox_.clear();
    partCosts_.clear();
}

void SplitDocument::tallyShownAs(int part)
{
    if (part < 1) return;
    if (partCosts_.size() < static_cast<std::size_t>(part)) partCosts_.resize(static_cast<std::size_t>(part));
    partCosts_[static_cast<std::size_t>(part - 1)] = richtext::savedCostOf(*box_.document());
}

std::optional<richtext::SavedCost> SplitDocument::otherPartsCost() const
{
    if (shownPart_ < 1) return std::nullopt;
    const int parts = para.gintPartCount;
    if (partCosts_.size() < static_cast<std::size_t>(parts)) partCosts_.resize(static_cast<std::size_t>(parts));
    const QString folder = workFolder();
    richtext::SavedCost others;
    for (int k = 1; k <= parts; ++k) {
        if (k == shownPart_) continue;
        std::optional<richtext::SavedCost> &cost = partCosts_[static_cast<std::size_t>(k - 1)];
        if (!cost) {
            // As the join reads it; a part it cannot read fails the join, and costs nothing here.
            richtext::RichTextBox part(box_.defaultFontName(), box_.defaultFontSize());
            if (!part.LoadFile(Split_PartText(folder, k), richtext::FileType::RTF, {}, {}, richtext::FileOrigin::Own))
                continue;
            cost = richtext::savedCostOf(*part.document());
        }
        others += *cost;
    }
    return others;
}

SplitDocument::PartLoad SplitDocument::loadPartOccurrences(int k, grid::GridModel &into) const
{
    const QString folder = workFolder();
    if (!QFileInfo(Split_HitsFile(folder, k)).isFile()) return PartLoad::Missing;
    return Split_LoadHits(into, folder, k) ? PartLoad::Loaded : PartLoad::Unreadable;
}
