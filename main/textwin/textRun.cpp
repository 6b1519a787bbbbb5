#include "main/textwin/textRun.h"

#include "main/dialogs/runMessages.h"
#include "main/textwin/splitDocument.h"
#include "main/textwin/splitFiles.h"
#include "platform/host/prompter.h"
#include "platform/richtext/richtextbox.h"

TextRun::TextRun(HitEngine &engine, host::Prompter &prompter, richtext::RichTextBox &RichTextBox1,
                 grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, SplitWindow &window)
    : engine_(engine), prompter_(prompter), box_(RichTextBox1), vaSpread1_(vaSpread1), vaSpread2_(vaSpread2),
      window_(window)
{
}

bool TextRun::savePart(SplitDocument &split, const QString &folder, int part)
{
    const QString output = Split_OutputFile(folder, part);
    if (!box_.SaveFile(output, richtext::FileType::RTF)) {
        prompter_.ask(Run_WorkFileFailure(output));
        return false;
    }
    split.answerPendingStop();
    if (!Split_SaveHits(vaSpread1_, folder, part)) {
        prompter_.ask(Run_WorkFileFailure(Split_HitsFile(folder, part)));
        return false;
    }
    split.answerPendingStop();
    if (!Split_SaveTerms(vaSpread2_, folder, part)) {
        prompter_.ask(Run_WorkFileFailure(Split_TermsFile(folder, part)));
        return false;
    }
    return true;
}
