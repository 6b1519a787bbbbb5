#pragma once
// A program of its own for the start window and dialog tests: configuration file and data folder in a
// temporary folder, the engine, scripted message boxes and file dialogs, a recording launcher.

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/mdlHit.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"
#include "platform/profile/profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace start_test {

using namespace Qt::StringLiterals;

struct Program {
    QTemporaryDir folder;
    MainConfig config{folder.filePath(u"TERMAQV5.INI"_s)};
    HitEngine engine{config};
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    MainServices services{config, engine, prompter, fileDialog, launcher};

    Program() { setIni("Path", "INSTPATH", folder.filePath(u"data"_s)); }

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
};

}  // namespace start_test
