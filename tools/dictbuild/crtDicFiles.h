#pragma once
// DictBuild's files outside the build list: the command line's source, and the work folder, which
// lives in the per-user data folder (the program folder may be read-only).

#include <QString>
#include <QStringList>

#include <optional>

// What the command line names after its first "/fn:" (letter case ignored): everything up to the end,
// blanks included; nothing when there is no "/fn:" or only blanks follow it. arguments: the program's
// arguments without the program path, joined by one blank.
std::optional<QString> CmdLinePath(const QStringList &arguments);

// The source that the command line names (CmdLinePath) when it ends in ".xls" or ".txt" (letter case
// ignored) and names an existing regular file. The path is kept exactly as given: on this system a
// name in other letters is another file.
std::optional<QString> CmdLineSource(const QStringList &arguments);

// The dictionary a source is built into: the source path less its last four characters, then ".qv5".
QString DictionaryOfSource(const QString &source);

// The work folder of DictBuild in the data folder (dataFolder ends in "/"), ending in "/".
QString WorkFolderOf(const QString &dataFolder);

// Creates the work folder when missing; an existing folder and its files stay.
bool PrepareWorkFolder(const QString &workFolder);

// Deletes every file of the work folder, read-only ones included, and every symbolic link in it
// without following it; subfolders and the folder itself stay. A work folder that is itself a symbolic
// link is left alone, so that nothing outside the data folder can ever be emptied. Files that cannot be
// deleted stay. Returns the number of entries that could not be deleted.
int EmptyWorkFolder(const QString &workFolder);
