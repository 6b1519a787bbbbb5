#pragma once
// A text window whose message boxes are the toolkit's own, owned by the window as the program's are,
// for tests that answer them with real keys and clicks.

#include "main/textwin/tests/textwin_fixture.h"
#include "testsupport/realBoxes.h"

#include <QTest>

namespace textwin_test {

struct RealBoxWindow : Program {
    testsupport::RealBoxes boxes;
    MainServices boxServices{config, engine, boxes, fileDialog, launcher};
    std::unique_ptr<frmRichMode> window;

    // devStrLen: the split setting the window reads as it loads.
    explicit RealBoxWindow(const QString &devStrLen = u"1"_s) : window(glossaryWindow(*this, boxServices, devStrLen))
    {
        boxes.owner = window.get();
        // A setting the window cannot store is told in a real box too.
        config.tellFailuresTo(&boxes);
    }
    // Shown and in front, as the user has it.
    void showActive()
    {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

}  // namespace textwin_test
