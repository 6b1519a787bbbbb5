#pragma once
// The work folder "devide" of the split workflow, in the data folder, and the removal of its part files:
// s<k>.sp1 and s<k>.sp2 (a part's lists), d<k>.rtf (a part cut from the document), t<k>.rtf (a part's
// text after its last run) and Work.rtf (the working copy of the whole document). Merge.rtf is never
// removed here.

#include <QString>
#include <QStringList>

class MainConfig;

// The work folder of config's data folder, ending in "/".
QString Rich_WorkFolder(const MainConfig &config);

// What a term check removes: the parts' lists and texts; Work.rtf stays.
QStringList Rich_PartPatterns();
// What opening and saving a document remove: the parts and Work.rtf.
QStringList Rich_DocumentPartPatterns();

// Removes the files of folder that match the patterns (letter case ignored, as the platform the files
// come from compares names), pattern by pattern in order; "*" stands for any run of characters. Only
// regular files are removed; a missing folder holds nothing. False when a file that matched could not
// be removed (the others are still removed).
bool Rich_DeleteParts(const QString &folder, const QStringList &patterns);

// The list kinds under which the text window keeps its grids in list files (the occurrence list beside
// a document and in the parts' .sp1 files, the used-term list in the .sp2 files).
QString Rich_HitListKind();
QString Rich_TermListKind();
