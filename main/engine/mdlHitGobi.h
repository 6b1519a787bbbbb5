#pragma once
// The word-ending table (語尾) of the matcher: the inflection endings that may follow a headword in the
// text, chosen by the headword's language flag and part of speech (品詞). The table is part of the
// program, not of the dictionary.

#include <QString>
#include <QStringList>

// Replaces list with the endings for the language flag and part-of-speech code, in table order. The
// order matters: the matcher takes the first ending that fits, and wherever one ending begins another
// the longer one comes first ("しろ" before "し", "sing" before "s").
//   je:     "0" selects the Japanese rows; any other text (the empty one included) the English rows.
//   hinshi: the record's Hinshi code, compared as exact text ("12", "4"; "04" or " 4" name no row).
//   typ:    the candidate's notation kind; accepted for the callers' sake and not used.
// A code the selected table does not list gives an empty list.
void Hit_LoadGobi(QStringList &list, const QString &je, const QString &hinshi, const QString &typ);
