#pragma once
// Starting programs and opening documents. Every start the suite makes goes through a Launcher, so
// tests can put a RecordingLauncher in its place and see exactly what would have run. Programs start
// from an argument list, never through a shell: no text that reaches a start can change which program
// runs or how its arguments split.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

namespace host {

// How a watched program ended.
struct ProgramEnd {
    int exitCode = 0;
    bool normalExit = true;  // false when it crashed or was killed
    // What it wrote on its standard error, read as UTF-8: whole lines of the first kErrorOutputBytes
    // bytes, where a program names why it failed.
    QString errorOutput;
    bool succeeded() const { return normalExit && exitCode == 0; }

    static constexpr qsizetype kErrorOutputBytes = 4096;
};

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts program on its own; the caller never hears of it again. False when it could not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

    // Starts program and returns at once. False when it could not start, and then onEnd is never
    // called; otherwise onEnd is called once from the event loop after the program has ended, with what
    // it wrote on its standard error (its standard output is not read).
    virtual bool startWatched(const QString &program, const QStringList &arguments,
                              std::function<void(const ProgramEnd &)> onEnd) = 0;

    // Opens a document, folder or web address with the desktop's associated program and returns at
    // once. False when it was refused (a local file that is a program) or the desktop's opener could not
    // start; onFailure is then never called. Otherwise onFailure, when given, is called once from the
    // event loop if the opener ends with an error (the desktop has no program for the file's type).
    virtual bool openUrl(const QUrl &url, std::function<void()> onFailure) = 0;
};

// True when the file at path is a program rather than a document: a binary, a script or a desktop
// entry by its first bytes, by its name or by its content as the system's type database knows them
// (executables, shared libraries, scripts of every language, desktop entries, Windows programs and
// installers, and every type the database counts as executable), or a file the system would run (an
// execute permission) that is text or carries no extension. Opening such a file "with the desktop's
// handler" may run it, so the suite's launchers refuse to. A file with the execute permission whose
// name says a document type (text, RTF, HTML, a spreadsheet, a word-processor document, PDF, an image)
// and whose content is none of the programs above is a document: every file of a FAT disk or a Windows
// share carries that permission.
bool isProgramFile(const QString &path);

// The real thing: QProcess, and the desktop's opener run as a watched program. A relative program path
// is made absolute against the current folder first, so a bare name is never looked up on PATH. openUrl
// needs a QGuiApplication and returns false without one, and refuses a local file that is a program.
class QtLauncher final : public Launcher {
public:
    // opener: the program that opens a document or address given as its one argument and ends with a
    // non-zero code when it could not; empty: xdg-open, looked up on PATH at each open.
    explicit QtLauncher(QString opener = {});

    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool startWatched(const QString &program, const QStringList &arguments,
                      std::function<void(const ProgramEnd &)> onEnd) override;
    bool openUrl(const QUrl &url, std::function<void()> onFailure) override;

private:
    QString opener_;
};

// Records every request instead of acting on it. Watched starts stay pending until the test ends them
// with finish(), which calls their completion in start order; opens likewise until finishOpen().
class RecordingLauncher final : public Launcher {
public:
    enum class Kind { Detached, Watched, OpenUrl };
    struct Request {
        Kind kind;
        QString program;  // empty for OpenUrl
        QStringList arguments;
        QUrl url;  // OpenUrl only
    };

    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool startWatched(const QString &program, const QStringList &arguments,
                      std::function<void(const ProgramEnd &)> onEnd) override;
    bool openUrl(const QUrl &url, std::function<void()> onFailure) override;

    // Ends the oldest pending watched program, which wrote errorOutput on its standard error. False
    // when none is pending.
    bool finish(int exitCode, bool normalExit = true, const QString &errorOutput = {});
    std::size_t pendingCount() const { return pending_.size(); }
    // Ends the opener of the oldest pending open, which failed (no program for the type) unless opened.
    // False when none is pending.
    bool finishOpen(bool opened);
    std::size_t pendingOpenCount() const { return pendingOpens_.size(); }

    std::vector<Request> requests;
    bool failStarts = false;  // every start reports that the program could not start
    bool failOpens = false;   // every openUrl reports that the desktop refused

private:
    std::deque<std::function<void(const ProgramEnd &)>> pending_;
    std::deque<std::function<void()>> pendingOpens_;
};

}  // namespace host
