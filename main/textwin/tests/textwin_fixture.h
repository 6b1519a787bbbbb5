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

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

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

struct Program {
    QTemporaryDir folder;
    MainConfig config{folder.filePath(u"TERMAQV5.INI"_s)};
    HitEngine engine{config};
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    MainServices services{config, engine, prompter, fileDialog, launcher};

    Program()
    {
        // Everything the program writes stays in the temporary folder.
        Api_WriteIni(u"Path"_s, u"INSTPATH"_s, dataFolder(), config.gstrIniFile());
        config.startUp(folder.filePath(u"install"_s));
        engine.Hit_LoadParticles();
    }

    QString dataFolder() const { return folder.filePath(u"data"_s); }
    QString workFolder() const { return folder.filePath(u"data/devide"_s); }
    QString file(const QString &name) const { return folder.filePath(name); }
    QString ini(const char *section, const char *key) const
    {
        // Read without Api_GetIni, which would write a default for a missing or empty key.
        const std::optional<std::string> value =
            profile::readValue(Api_IniPath(config.gstrIniFile()).toStdString(), section, key);
        return value ? QString::fromStdString(*value) : u"<missing>"_s;
    }
    void setIni(const char *section, const char *key, const QString &value)
    {
        Api_WriteIni(QString::fromLatin1(section), QString::fromLatin1(key), value, config.gstrIniFile());
    }
    // Files of the work folder, by name.
    QStringList workFiles() const { return QDir(workFolder()).entryList(QDir::Files, QDir::Name); }
    void makeWorkFiles(const QStringList &names) const
    {
        QDir().mkpath(workFolder());
        for (const QString &name : names) {
            QFile f(QDir(workFolder()).filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
    }
};

// A program whose text window is open on the glossary, splitting off (the unsplit runs).
struct WindowFixture : Program {
    std::unique_ptr<frmRichMode> window;

    explicit WindowFixture(const QString &devStrLen = u"1"_s)
    {
        setIni("DIC", "DICNAME", glossary().path());
        setIni("BUNKATU", "DEVSTRLEN", devStrLen);
        window = std::make_unique<frmRichMode>(services);
        // Runs in tests never wait for the clock.
        window->pump = [] {};
    }
    frmRichMode &w() { return *window; }
};

}  // namespace textwin_test
