#pragma once
// A text window whose message boxes are the toolkit's own, owned by the window as the program's are,
// for tests that answer them with real keys and clicks; its save dialog may be the toolkit's own too.

#include "main/textwin/tests/textwin_fixture.h"
#include "testsupport/realBoxes.h"
#include "testsupport/realFileDialog.h"

#include <QTest>

namespace textwin_test {

struct RealBoxWindow : Program {
    // The save dialog the window shows: fileDialog's script, or the toolkit's own dialog (opens are
    // answered from fileDialog's script either way).
    enum class SaveDialog { Scripted, Real };

    testsupport::RealBoxes boxes;
    testsupport::RealSaveDialogs realSaves{fileDialog};
    MainServices boxServices;
    std::unique_ptr<frmRichMode> window;

    // devStrLen: the split setting the window reads as it loads.
    explicit RealBoxWindow(const QString &devStrLen = u"1"_s, SaveDialog save = SaveDialog::Scripted)
        : boxServices{config, engine, boxes,
                      save == SaveDialog::Real ? static_cast<host::FileDialog &>(realSaves) : fileDialog, launcher},
          window(glossaryWindow(*this, boxServices, devStrLen))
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
