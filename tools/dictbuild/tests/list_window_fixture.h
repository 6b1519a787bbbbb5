#pragma once
// The folders and services of a list window under test: temporary program and data folders, scripted
// dialogs, a recording launcher, a fixed clock and counter steps that do not wait. DictMerge's window
// takes the list window's part of the services.

#include "tools/dictbuild/frmCrtDic.h"
#include "tools/dictbuild/tests/test_support.h"

#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QTemporaryDir>

struct ListWindowFixture {
    ListWindowFixture()
    {
        services.wait = [](std::chrono::milliseconds) {};
        services.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); };
        instDir = inst.path() + u'/';
        dataDir = data.path() + u'/';
    }

    QTemporaryDir inst, data;
    QString instDir, dataDir;
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    CrtDicServices services{prompter, fileDialog, launcher};
};
