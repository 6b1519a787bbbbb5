#pragma once
// A DictBuild window over temporary program and data folders, with scripted dialogs (or the message
// boxes given), a recording launcher, a fixed clock and counter steps that do not wait.

#include "tools/dictbuild/frmCrtDic.h"
#include "tools/dictbuild/tests/test_support.h"

#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QTemporaryDir>

struct WindowFixture {
    explicit WindowFixture(const QStringList &arguments = {}, host::Prompter *boxes = nullptr)
        : services{boxes ? *boxes : prompter, fileDialog, launcher}
    {
        services.wait = [](std::chrono::milliseconds) {};
        services.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); };
        instDir = inst.path() + u'/';
        dataDir = data.path() + u'/';
        window = frmCrtDic::start(services, instDir, dataDir, arguments);
    }
    frmCrtDic &w() { return *window; }

    QTemporaryDir inst, data;
    QString instDir, dataDir;
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    CrtDicServices services;
    std::unique_ptr<frmCrtDic> window;
};
