#pragma once
// What the unification and translated-word runs of the text window share: the engine, the prompter, the
// document box, the two lists and the window they work on (all lent by the caller, which keeps them
// alive for the run), and the saving of a part that ends each part of a run over parts.

#include <QString>

class HitEngine;
class SplitDocument;
class SplitWindow;

namespace grid {
class GridModel;
}
namespace host {
class Prompter;
}
namespace richtext {
class RichTextBox;
}

class TextRun {
public:
    // The grids laid out as HitListRow and TermListRow.
    TextRun(HitEngine &engine, host::Prompter &prompter, richtext::RichTextBox &RichTextBox1,
            grid::GridModel &vaSpread1, grid::GridModel &vaSpread2, SplitWindow &window);
    TextRun(const TextRun &) = delete;
    TextRun &operator=(const TextRun &) = delete;

protected:
    ~TextRun() = default;

    enum class Walk { Unsplit, Part };

    // The box to t<part>.rtf, the lists to s<part>.sp1 and s<part>.sp2 of folder. A file that cannot be
    // written is told the user (Run_WorkFileFailure) and gives false: the run ends. A stop pressed while
    // one is written is asked about before the next (split's look); the part has ended either way, so
    // whatever the answer every file is written.
    bool savePart(SplitDocument &split, const QString &folder, int part);

    HitEngine &engine_;
    host::Prompter &prompter_;
    richtext::RichTextBox &box_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    SplitWindow &window_;
};
