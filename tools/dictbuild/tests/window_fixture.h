#pragma once
// A DictBuild window over the list window fixture.

#include "tools/dictbuild/frmCrtDic.h"
#include "tools/dictbuild/tests/list_window_fixture.h"

struct WindowFixture : ListWindowFixture {
    explicit WindowFixture(const QStringList &arguments = {})
    {
        window = frmCrtDic::start(services, instDir, dataDir, arguments);
    }
    frmCrtDic &w() { return *window; }

    std::unique_ptr<frmCrtDic> window;
};
