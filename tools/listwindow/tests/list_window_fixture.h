#pragma once
// The folders and services of a list window under test: temporary program and data folders, scripted
// dialogs (or the message boxes given), a recording launcher and a fixed clock. Services: the program's own, which hold
// the list window's.

#include "tools/listwindow/listWindow.h"

#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QTemporaryDir>

template <class Services = ListWindowServices>
struct ListWindowFixture {
    // boxes: the message boxes of the window; the scripted prompter when none are given.
    explicit ListWindowFixture(host::Prompter *boxes = nullptr)
        : services{boxes ? *boxes : prompter, fileDialog, launcher}
    {
        services.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); };
        instDir = inst.path() + u'/';
        dataDir = data.path() + u'/';
    }

    QTemporaryDir inst, data;
    QString instDir, dataDir;
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    Services services;
};
