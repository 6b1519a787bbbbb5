#pragma once
// Kd4Update's error text. Every failure of the program becomes a record in one text (gstrErrMsg) that
// the log writer puts into one line of the daily error log. A record names the failure by a number and
// a description in the numbering of file and path errors the log has always used:
//
//    5  a call that cannot be made here (no screen to lay the window out on)
//   52  bad file name: a name or path the file system cannot use (too long, for instance); the folder
//       search passes over it without a record
//   53  file not found        57  device I/O error       61  disk full
//   58  file already exists   70  permission denied      75  path/file access error (anything else)
//   76  path not found (a part of the path is no folder)

#include <QString>
#include <QStringView>

#include <filesystem>
#include <system_error>

struct UpdateError {
    int number = 0;
    QString description;

    bool operator==(const UpdateError &) const = default;
};

inline constexpr int kBadFileNameError = 52;

// The record number and description of a failed file-system call.
UpdateError updateErrorOf(const std::error_code &code);
// The failure of laying the window out when there is no screen.
UpdateError noScreenError();

// Where a file step failed, for the reader of the log: the file or folder and the system's reason in
// full-width parentheses ("（/opt/TermaQV5/help/b/b1.htm: Permission denied）"), control characters of
// the name as "?".
QString failurePlace(const std::filesystem::path &path, const std::error_code &code);

// The four kinds of record. The number is written in decimal digits with its description right after
// it; the place of a failed file step (failurePlace, or nothing) ends the description, so that each
// record still ends in its procedure's name. CR is the bare carriage return the log keeps inside its
// quotes.

// A failure trapped inside a procedure: number, description, place, the procedure's name, CR
// (appended).
QString trappedRecord(const UpdateError &error, QStringView procedure, QStringView place = {});
// A failed search: the procedure's name and the message, no CR (appended).
QString searchRecord(QStringView procedure, QStringView message);
// A failure of the work run itself: the step label, a blank, the text so far, number, description,
// place, "tmrDsp_Timer", CR (replaces the text).
QString workRunRecord(QStringView stepLabel, QStringView previousText, const UpdateError &error,
                      QStringView place = {});
// A patch file missing at start: "Sub Main", CR, and the missing-file text with its name (replaces the
// text).
QString missingPatchRecord(QStringView fileName);
