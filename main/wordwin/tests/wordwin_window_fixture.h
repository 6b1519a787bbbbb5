#pragma once
// Fixtures of the Word window's tests: a program of its own (configuration file and data folder in a
// temporary folder, the engine, scripted message boxes and file dialogs, a recording launcher), the
// fixture document copied into that folder as the document the window opens, the dictionary of its
// terms, and the window over them.

#include "main/engine/tests/engine_fixture.h"
#include "main/wordwin/frmWordMode.h"
#include "main/wordwin/tests/wordwin_fixture.h"
#include "testsupport/program.h"
#include "testsupport/qt_print.h"
#include "testsupport/realBoxes.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

namespace wordwin_test {

using namespace Qt::StringLiterals;

inline const engine_test::Dictionary &fixtureDictionary()
{
    static const engine_test::Dictionary dictionary(FixtureEntries::entries());
    return dictionary;
}

// The program started as the start window leaves it for the Word window, comparing formats (the
// fixture's bold ダイオード) and matching full-width Japanese.
struct Program : testsupport::Program {
    Program()
    {
        setIni("FLG", "HITWITHFONT", u"TRUE"_s);
        startUp();
        setIni("DIC", "DICNAME", fixtureDictionary().path());
        setIni("FLG", "JE", u"日本語"_s);
        setIni("FLG", "ZENHAN", u"全角"_s);
        document = file(u"fixture.docx"_s);
        QFile::copy(fixturePath(), document);
        QFile(document).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        services.gstrWordDoc = document;
    }
    QString document;  // the copy of the fixture the window opens
};

struct WindowFixture : Program {
    std::unique_ptr<frmWordMode> window;
    int unloads = 0;  // how often the window unloaded

    WindowFixture()
    {
        window = std::make_unique<frmWordMode>(services);
        // Runs in tests never wait for the clock.
        window->pump = [] {};
        QObject::connect(window.get(), &frmWordMode::unloaded, [this] { ++unloads; });
    }
    frmWordMode &w() { return *window; }
};

// The Word window on the test document, its message boxes real ones, as the user meets them. setUp
// changes the program's settings before the window loads them.
struct RealBoxWindow {
    Program program;
    testsupport::RealBoxes boxes;
    MainServices services{program.config,  program.engine, boxes, program.fileDialog, program.launcher, 1,
                          program.document};
    std::unique_ptr<frmWordMode> window;
    frmWordMode &w;

    explicit RealBoxWindow(const std::function<void(Program &)> &setUp = {}) : w(load(setUp))
    {
        boxes.owner = &w;
    }
    // Shown and in front.
    bool showActive()
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

private:
    frmWordMode &load(const std::function<void(Program &)> &setUp)
    {
        if (setUp) setUp(program);
        window = std::make_unique<frmWordMode>(services);
        // Runs in tests never wait for the clock.
        window->pump = [] {};
        return *window;
    }
};

}  // namespace wordwin_test
