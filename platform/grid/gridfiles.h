#pragma once
// Keeping a grid in files.
//
// List files hold a whole grid with its formatting: UTF-8 JSON carrying a magic text, a format version
// and the list kind the caller names (so that one program's list is never taken for another's), then
// the font, the columns (caption, width, hidden flag, format) and the rows (each cell's text, combo
// choice and own format; row heights). A load reads and checks the whole file before it touches the
// grid: a damaged or foreign file changes nothing and returns a failure for the caller to report in its
// own words.
//
// Tab text holds the texts of the data rows only: code page 932, one line per row ended by CR LF,
// cells separated by TAB, no caption line. A cell holding a TAB, a line break or starting with a
// double quote is written in double quotes with its quotes doubled, so that the load gives it back.
// Characters that code page 932 lacks are written as "?".
//
// Every save goes to a temporary file renamed over the target, so a failed save keeps the old file and
// leaves no part of the new one.

#include "platform/grid/gridmodel.h"
#include "platform/host/save_file.h"

#include <QString>

#include <functional>

namespace grid {

enum class FileError {
    None,
    CannotRead,    // missing or unreadable
    CannotWrite,   // the folder or the file cannot be written; the old file is kept
    TooLarge,      // beyond what any grid of the suite holds
    NotAListFile,  // another kind of file altogether
    OtherKind,     // a list file of another kind of list
    NewerVersion,  // written by a newer format version
    Damaged        // recognised but inconsistent or cut off
};

struct FileResult {
    FileError error = FileError::None;
    QString detail;  // for logs and tests; callers show their own message
    explicit operator bool() const { return error == FileError::None; }
};

inline constexpr int kListFileVersion = 1;

// The list file is written as it is made, so that a list of a million rows never stands whole in
// memory. between, when given, is called every few thousand rows while a list is written, so that a
// window can take its input meanwhile; it must leave the grid alone. A grid that changes all the same
// is not saved (CannotWrite): the old file stays.
FileResult saveListFile(const GridModel &grid, const QString &path, const QString &kind,
                        const std::function<void()> &between = {});
FileResult loadListFile(GridModel &grid, const QString &path, const QString &kind);

// Tab text: the save writes rows 1..maxRows and columns 1..maxCols, hidden ones included. The load
// keeps the grid's columns and their formats (adding plain columns when a line holds more cells),
// replaces all rows by the lines of the file and sets each cell's text. links says what a symbolic link
// at path means (host::saveWhole).
FileResult saveTabFile(const GridModel &grid, const QString &path, host::Links links = host::Links::Follow);
FileResult loadTabFile(GridModel &grid, const QString &path);

}  // namespace grid
