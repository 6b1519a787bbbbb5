#pragma once
// What the windows of TermaQV5 share for the whole run besides the configuration values: the one
// term-matching engine, the program-wide values of the runs, and the seams through which the windows
// reach the user and the desktop (message boxes, file dialogs, program starts), so that tests answer
// and record them. The start window makes one and hands it to every window it opens.

#include <QString>

#include <cstdint>

class HitEngine;
class MainConfig;

namespace host {
class FileDialog;
class Launcher;
class Prompter;
}  // namespace host

struct MainServices {
    MainConfig &config;
    HitEngine &engine;
    host::Prompter &prompter;
    host::FileDialog &fileDialog;
    host::Launcher &launcher;
    // The order of the next header sort of either document window's lists: 1 ascending, 2 descending.
    // Each document window's loading sets it to 1; every header sort flips it first.
    int16_t gintSortOrder = 1;
    // The document the Word window opens when it loads: the start window's blank document of the install
    // folder, then the file its open command chose.
    QString gstrWordDoc{};
};
