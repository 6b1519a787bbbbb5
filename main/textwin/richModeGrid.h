#pragma once
// What the text window alone does on the events of its two lists, apart from the window: the jump to
// an occurrence and the part store that keeps the part files of the shown part in step with the lists.
// Columns are found by caption. What both document windows do (header sort, candidate step) is
// main/dialogs/listEvents.h's.

#include <QString>

#include <cstdint>

namespace grid {
class GridModel;
}
namespace richtext {
class RichTextBox;
}

// The 使用箇所 button of occurrence row: the box selects from its 開始位置 for its 用語長さ; an empty cell
// leaves that part of the selection as it was.
void Grid_Jump(grid::GridModel &vaSpread1, int32_t row, richtext::RichTextBox &box);

// The part store: the occurrence list to s<part>.sp1 and the used-term list to s<part>.sp2 of the work
// folder, made when missing. False when a file could not be written (the other is still tried).
bool Grid_StoreParts(const grid::GridModel &vaSpread1, const grid::GridModel &vaSpread2, const QString &workFolder,
                     int part);
