// The Word window's side of the events of its two lists.
#include "main/wordwin/wordModeGrid.h"

#include "main/wordwin/frmWordMode.h"
#include "main/wordwin/wordPlaces.h"

using namespace Qt::StringLiterals;

WordModeGrid::WordModeGrid(frmWordMode &window) : DocumentGrid(window), w_(window) { setObjectName(u"WordModeGrid"_s); }

void WordModeGrid::showOccurrence(int32_t row) { Word_SelectRow(w_.gobjWordDoc, w_.vaSpread1, row); }
