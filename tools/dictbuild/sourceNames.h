#pragma once
// The checks of a build-list row's two names, and the names of a source's work files in the work
// folder.

#include <QString>

// True when the path ends in ".xls" or ".txt" (letter case ignored) and names an existing regular file
// exactly: "*" and "?" in it are characters of the name, never patterns.
bool IsSrcNameOk(const QString &path);

// True when the path is not blank, ends in ".qv5" (letter case ignored) and its folder (the path up to
// its last "/") exists. The dictionary itself need not exist.
bool IsDicNameOk(const QString &path);

// "Excel辞書名が不正です。" for a bad source, else "QV5辞書名が不正です。" for a bad dictionary name, else "".
QString CheckRowNames(const QString &source, const QString &dictionary);

// The work files of a source: its copy (books only) and its converted text. Named after the source's
// file name ("_" and the name less its last four characters) and a tag of its whole path, so that two
// sources of one name in different folders, or a.xls and a.txt of one folder, never share a file:
//   /data/words.xls -> <work folder>_words-1a2b3c4d.xls and <work folder>_words-1a2b3c4d.txt
// The name part is cut, between characters, so that these names fit the file system's 255 bytes.
// workFolder ends in "/".
QString WorkCopyPath(const QString &workFolder, const QString &source);
QString WorkTextPath(const QString &workFolder, const QString &source);

// True when the path's last four characters are ".xls" in any letter case.
bool IsBookName(const QString &path);
