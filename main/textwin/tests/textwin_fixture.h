#pragma once
// Fixtures of the text window tests: a program of its own (configuration file and data folder in a
// temporary folder, the engine, scripted message boxes and file dialogs, a recording launcher), the
// small dictionary the runs match against, and a text window over them.

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/mdlHit.h"
#include "main/engine/tests/engine_fixture.h"
#include "main/textwin/frmRichMode.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "platform/profile/profile.h"
#include "testsupport/program.h"
#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace textwin_test {

using namespace Qt::StringLiterals;
using engine_test::Dictionary;
using engine_test::Entry;

// 電圧, 電流 and 抵抗 with its variant レジスタンス; the 用語 entries carry two notations for the used list.
inline const Dictionary &glossary()
{
    static const Dictionary dictionary({
        /* 1 */ Entry(u"電圧"_s, u"voltage"_s).field(u"電気"_s),
        /* 2 */ Entry(u"電流"_s, u"current"_s).field(u"電気"_s),
        /* 3 */ Entry(u"抵抗"_s, u"resistance"_s).jaSynonyms(u"レジスタンス\\"_s),
    });
    return dictionary;
}

// The program started, as the start window leaves it for a document window.
struct Program : testsupport::Program {
    Program() { startUp(); }
};

// The program's text window on the glossary with the split setting devStrLen, its boxes and dialogs
// those of services.
inline std::unique_ptr<frmRichMode> glossaryWindow(Program &program, MainServices &services, const QString &devStrLen)
{
    program.setIni("DIC", "DICNAME", glossary().path());
    program.setIni("BUNKATU", "DEVSTRLEN", devStrLen);
    auto window = std::make_unique<frmRichMode>(services);
    // Runs in tests never wait for the clock.
    window->pump = [] {};
    return window;
}

// A program whose text window is open on the glossary, splitting off (the unsplit runs).
struct WindowFixture : Program {
    std::unique_ptr<frmRichMode> window;

    explicit WindowFixture(const QString &devStrLen = u"1"_s) : window(glossaryWindow(*this, services, devStrLen)) {}
    frmRichMode &w() { return *window; }
    // A file of the test's folder holding bytes, opened by the file menu's open entry; its path.
    QString openFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = file(name);
        testsupport::writeFile(path, bytes);
        fileDialog.answers.push_back(path);
        window->mnuOpen->trigger();
        return path;
    }
};

}  // namespace textwin_test
