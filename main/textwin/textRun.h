#pragma once
// What the unification and translated-word runs of the text window share: the engine, the prompter, the
// document box, the two lists and the window they work on (all lent by the caller, which keeps them
// alive for the run).

#include <QString>

class HitEngine;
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

    HitEngine &engine_;
    host::Prompter &prompter_;
    richtext::RichTextBox &box_;
    grid::GridModel &vaSpread1_;
    grid::GridModel &vaSpread2_;
    SplitWindow &window_;
};
