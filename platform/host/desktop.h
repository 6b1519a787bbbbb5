#pragma once
// The three seams through which a window reaches the user and the desktop: message boxes, file
// dialogs and program starts. A program hands its windows the toolkit's forms; tests answer and
// record. Each program's services derive from it and add what its own windows need.

namespace host {

class FileDialog;
class Launcher;
class Prompter;

struct Desktop {
    Desktop(Prompter &prompter, FileDialog &fileDialog, Launcher &launcher)
        : prompter(prompter), fileDialog(fileDialog), launcher(launcher)
    {
    }

    Prompter &prompter;
    FileDialog &fileDialog;
    Launcher &launcher;
};

}  // namespace host
