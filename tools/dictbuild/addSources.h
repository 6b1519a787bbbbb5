#pragma once
// The names of the add dialog: a source (one .xls or .txt file, or a pattern with "*" or "?" in its
// file-name part) and the dictionary to build, and the source files a source names.

#include <QString>
#include <QStringList>

// The file-name part of a path: what follows its last "/".
QString FileNamePart(const QString &path);

// True when the file-name part holds "*" or "?" and no file of exactly that name exists: a file whose
// name holds those characters is one source, never a pattern.
bool IsSourcePattern(const QString &source);

// The names of the files a source names, in name order: the file itself when it exists, else, for a
// pattern, every regular file of its folder whose name the pattern matches ("*" any run of characters,
// "?" one character, letter case ignored, hidden files left out). Empty when there is none.
QStringList SourceFiles(const QString &source);

// True when the source's folder part is not empty, its last four characters are ".xls" or ".txt" in
// any letter case and it names at least one file.
bool CheckSrcName(const QString &source);
// True when the dictionary's folder part is not empty and exists, and its last four characters are
// ".qv5" in any letter case. The dictionary itself need not exist.
bool CheckDicName(const QString &dictionary);

// The dictionary a newly typed or chosen source suggests: nothing (an empty string) unless the source
// ends in ".xls" or ".txt" in any letter case; the source's path with ".qv5" when the dictionary box is
// blank; else the dictionary's folder with the source's name and ".qv5".
QString DictionaryForSource(const QString &source, const QString &dictionary);
