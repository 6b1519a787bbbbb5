#pragma once
// Kd4Update: updates the installed suite from a patch folder. The patch is Kd4Update's own folder,
// whose folder EXE holds the four new program files and the new help tree; the program checks that the
// patch is complete, shows a full-screen progress window while its work (frmMain) finds the install
// folder on the local disks and copies the new files into it, and ends with one message. Failures go
// into one error text, which is appended as one line to the daily error log Err/ErrDateYYYYMMDD.txt
// of the data folder (CP932, lines "date time<TAB>text" in double quotes, CR LF).
//
// modMain holds the program-wide state and the things the program talks to, so that tests can give
// it their own prompter, mount table, clock and folders. No configuration is written and no argument
// read. A second running copy is not looked for at start: two runs meet at the install folder, where
// the later one waits for the earlier (frmMain).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QApplication;

namespace host {
class MountTable;
class Prompter;
}  // namespace host

// The program files of the patch, in the order they are checked and copied: the About box, the
// dictionary builder, the main program and the dictionary library.
inline const QStringList kUpdateProgramFiles = {u"AboutQV5"_qs, u"DictBuild"_qs, u"TermaQV5"_qs, u"libdllqv5.so"_qs};

class modMain {
public:
    modMain(QString ownFolder, QString dataFolder, host::Prompter &prompter, host::MountTable &mounts);

    const QString ownFolder;   // Kd4Update's folder, no closing "/"
    const QString dataFolder;  // the folder that holds Err/
    host::Prompter &prompter;
    host::MountTable &mounts;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QStringList gstrCopyFile;  // the program files, exact names
    QString gstrErrMsg;        // the error text not yet logged
    bool gblnErr = false;      // a failure happened: the closing message says so

    QString exeFolder() const;
    // Today's log file (by the clock).
    QString errLogPath() const;

    // Sets the state and tests that EXE holds each program file, letter case aside. At the first one
    // missing: the start-up error message, its record logged, and false (the program then ends).
    bool Sub_CheckPatch();

    // Appends gstrErrMsg as one line to today's log, creating Err/ and the file when missing, and
    // empties it. When the log cannot be written the text is kept, for the next write to try again.
    void Sub_WriteErrLog();
};

// The program: the patch check, then the progress window until its work has ended. Returns the exit
// code, 0.
int Main(modMain &module);
