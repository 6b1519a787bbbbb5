#pragma once
// The program around a list window: one copy at a time, the data folder, the window shown until it
// closes. A program's main() is RunListProgram<its window, its services>(argc, argv, its name).

#include "tools/listwindow/listWindow.h"

#include "platform/host/instance.h"
#include "platform/host/launcher.h"
#include "platform/host/qt_dialogs.h"
#include "platform/host/scratch_place.h"

#include <QApplication>
#include <QStringList>

#include <memory>

class ListProgram {
public:
    // The application, named; the lock of the one copy. Nothing is read or written yet.
    ListProgram(int &argc, char **argv, const QString &name);

    QApplication app;
    // Null while another copy runs: the program then ends at once.
    std::unique_ptr<host::InstanceLock> lock;
    host::QtPrompter prompter;
    host::QtFileDialog fileDialog;
    host::QtLauncher launcher;
    QString instDir, dataDir;  // set by prepareFolders, both ending in "/"
    QStringList arguments;     // without the program path

    // The program folder and the data folder, which is made ready; only once the lock is held.
    void prepareFolders();
    // Shows the window (centred when its kind asks) and runs until it closes.
    int run(ListWindow &window);
};

template <class Window, class Services>
int RunListProgram(int argc, char **argv, const QString &name)
{
    ListProgram program(argc, argv, name);
    // A second copy ends at once, before anything is read or written.
    if (!program.lock) return 0;
    // What killed processes (a termscan) left in the scratch place goes now.
    host::removeLeftScratchFolders();
    program.prepareFolders();
    Services services(program.prompter, program.fileDialog, program.launcher);
    const std::unique_ptr<Window> window =
        Window::start(services, std::move(program.lock), program.instDir, program.dataDir, program.arguments);
    return program.run(*window);
}
