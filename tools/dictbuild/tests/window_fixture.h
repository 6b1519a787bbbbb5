#pragma once
// A DictBuild window over temporary program and data folders, with scripted dialogs (or the message
// boxes given), a recording launcher, a fixed clock and counter steps that do not wait.

#include "tools/dictbuild/frmCrtDic.h"
#include "tools/dictbuild/tests/test_support.h"
#include "tools/listwindow/tests/list_window_fixture.h"

struct WindowFixture : ListWindowFixture<CrtDicServices> {
    explicit WindowFixture(const QStringList &arguments = {}, host::Prompter *boxes = nullptr)
        : ListWindowFixture(boxes)
    {
        services.wait = [](std::chrono::milliseconds) {};
        window = frmCrtDic::start(services, instDir, dataDir, arguments);
    }
    frmCrtDic &w() { return *window; }

    std::unique_ptr<frmCrtDic> window;
};
