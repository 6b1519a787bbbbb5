#pragma once
// Building one build-list row's dictionary from its converted text, and the status the row shows.

#include <QString>

#include <cstdint>

class DicCreatePacing;
struct DicCreateSummary;

// "OK" for 0, "警告" for -2 (built, some lines skipped), "ｴﾗｰ" for anything else.
QString StatusOfResult(int16_t result);

// The result of a build that wrote no dictionary although the library reported none of its failures.
constexpr int16_t BuildWroteNoFile = -1;

// Builds the dictionary at dictionary from the converted text (numbered 1, 2, 3... in order) under a
// temporary name in the dictionary's folder, and puts it in place of an older dictionary only when
// the build ended with 0 or -2 and wrote a file, so that a failed rebuild never costs the old one.
// Returns the library's result; BuildWroteNoFile when it reported success without a file; and, when
// the new file cannot take the old one's place (another program holds it open, the folder cannot be
// written, the disk has no room to make the new file whole), the record manager's status, whose message
// then ends summary.Messages. pacing: as for Btr_DicCreate.
int16_t BuildDictionary(const QString &text, const QString &dictionary, DicCreateSummary &summary,
                        DicCreatePacing *pacing);
