#pragma once
// Kd4Update's progress window and its work. The window covers the whole screen in white, without a
// title bar, and shows the edition's picture and three lines, the last of which blinks while the work
// runs. About 1 ms after it is shown the work runs once: find the one install folder, a folder named
// "TermaQV5" on a local disk that holds all four program files under their exact names; put the new
// program files in place, all four or none; copy the help tree over the installed one, sub-folder by
// same-named sub-folder, creating no folder; then one closing message, after which the window unloads.
// One run at a time writes into an install: a run that finds another one writing there waits, the
// window alive, until that run has written all it writes (not until its message is confirmed).
// Until that message has been confirmed, requests to close the window are refused.
//
// The text window of TermaQV5 has a form of the same name; the two never link into one program.

#include "platform/host/mounts.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

class QLabel;
class QScreen;
class QTimer;
class modMain;

class frmMain final : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(modMain &module, QWidget *parent = nullptr);

    QLabel *picQV5 = nullptr;
    QLabel *lblMsg[3] = {};
    QTimer *tmrDsp = nullptr;    // starts the work once, 1 ms after the layout
    QTimer *tmrRight = nullptr;  // blinks lblMsg[2] every 500 ms

    // Lets the window take in pending events during the long search. The default takes them in at
    // most every 15 ms; tests give their own.
    std::function<void()> pump;

    // Lays the window out on screen and starts the work timer. Without a screen the failure is
    // recorded and the work timer starts all the same, so the window never stays up with no work.
    void Form_Load(const QScreen *screen);
    // The whole work, run by tmrDsp once.
    void tmrDsp_Timer();
    void tmrRight_Timer();

    bool isUnloaded() const { return unloaded_; }
    // True while the work waits for another run to end its writes into the install folder.
    bool isWaitingForAnotherRun() const { return waiting_; }

signals:
    // The closing message has been confirmed and the window closed.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The work's steps (frmMainWork.cpp). A search failure logs at once and leads to the closing.
    bool subGetDrives();
    bool subDriveTypeSearch();
    void Sub_Get_TermaQV5_Path(const std::filesystem::path &folder);
    bool fnc_GetExeCopy_Path(const std::filesystem::path &folder);
    void Sub_HelpCopy(const std::filesystem::path &pm_strOriPath, const std::filesystem::path &pm_strCpyPath);
    // The writes into the install folder, the program files and then the help, under its lock.
    void updateInstall(const std::filesystem::path &target);
    void searchFailure(QStringView procedure, QStringView message);
    bool crossesIntoAnotherMount(const std::filesystem::path &folder) const;
    void closing();

    modMain &module_;
    std::vector<host::Mount> gstrDrive;
    std::vector<host::Mount> gstrFixedDrive;
    std::vector<std::filesystem::path> gstrFoundPath;
    std::set<std::string> mountPoints_;  // of every mount, so the search never enters one from outside
    dev_t searchedDevice_ = 0;           // of the local disk being searched
    QString stepLabel_;
    bool closingConfirmed_ = false;
    bool waiting_ = false;
    bool unloaded_ = false;
};
