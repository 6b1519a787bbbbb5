#pragma once
// The files of the split workflow in the work folder (Rich_WorkFolder, partFiles.h), by part number k
// (1, 2, ... in decimal without leading zeros):
//   Work.rtf   the document box when a split run starts, as RTF; the first run cuts it
//   d<k>.rtf   input of part k: one RTF document followed by CR LF
//   t<k>.rtf   output of part k: the document box after the part's last run, as RTF
//   s<k>.sp1   the part's occurrence list, s<k>.sp2 its used-term list (list files)
//   Merge.rtf  the joined document while a join runs
// Every write goes to a temporary file renamed over the target, so that a failed write never leaves a
// half-written part.

#include <QString>

#include <functional>

namespace grid {
class GridModel;
}
namespace richtext {
class RichTextBox;
}

QString Split_WorkFile(const QString &folder);
QString Split_MergeFile(const QString &folder);
QString Split_InputFile(const QString &folder, int k);   // d<k>.rtf
QString Split_OutputFile(const QString &folder, int k);  // t<k>.rtf
QString Split_HitsFile(const QString &folder, int k);    // s<k>.sp1
QString Split_TermsFile(const QString &folder, int k);   // s<k>.sp2

// The text of part k as the part chooser and the join take it: t<k>.rtf when it exists, else d<k>.rtf.
QString Split_PartText(const QString &folder, int k);

// Creates the folder when missing; an existing folder and its files stay untouched.
bool Split_MakeFolder(const QString &folder);

// Files of the folder matching d*.rtf (letter case ignored, as the deletions match).
int Split_CountInputs(const QString &folder);

// Writes the RTF of box's whole text followed by CR LF to path through a temporary file renamed over
// it, as it is made (a part of one long line would otherwise be held whole as RTF); between, when
// given, after each piece written (a run's pump, which must leave the box alone).
bool Split_WriteRtf(const QString &path, const richtext::RichTextBox &box, const std::function<void()> &between = {});

// A later run's inputs: every t<k>.rtf of the folder takes the name d<k>.rtf, replacing it in one step,
// so that the outputs of the last run become the inputs of this one; parts without an output keep their
// input. False when an output could not be renamed (the others are still renamed).
bool Split_PromoteOutputs(const QString &folder);

// The lists of part k to s<k>.sp1 and s<k>.sp2, and back. A save writes the list as it goes, calling
// between every few thousand rows (a run's pump, which must leave the list alone). A load reads the
// whole file before it touches the grid: a missing or damaged file leaves the grid as it was.
bool Split_SaveHits(const grid::GridModel &vaSpread1, const QString &folder, int k,
                    const std::function<void()> &between = {});
bool Split_SaveTerms(const grid::GridModel &vaSpread2, const QString &folder, int k,
                     const std::function<void()> &between = {});
bool Split_LoadHits(grid::GridModel &vaSpread1, const QString &folder, int k);
bool Split_LoadTerms(grid::GridModel &vaSpread2, const QString &folder, int k);
