#pragma once
// A TermaQV5 of a test's own: its configuration file and data folder in a temporary folder, the engine,
// and in place of the desktop scripted message boxes and file dialogs and a recording launcher.

#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/mdlHit.h"
#include "platform/host/file_dialog.h"
#include "platform/host/launcher.h"
#include "platform/host/prompter.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct Program {
    QTemporaryDir folder;
    MainConfig config{folder.filePath(QStringLiteral("TERMAQV5.INI"))};
    HitEngine engine{config};
    host::ScriptedPrompter prompter;
    host::ScriptedFileDialog fileDialog;
    host::RecordingLauncher launcher;
    MainServices services{config, engine, prompter, fileDialog, launcher};

    // Points INSTPATH at dataFolder(), so that everything the program writes stays in the temporary folder;
    // a setting that cannot be saved is told through prompter, as the program tells it.
    Program();

    // TermaQV5's start-up with installFolder() as the install folder, and the particles the engine's
    // runs read.
    void startUp();

    QString installFolder() const { return file(QStringLiteral("install")); }
    QString dataFolder() const { return file(QStringLiteral("data")); }
    QString workFolder() const { return file(QStringLiteral("data/devide")); }
    QString file(const QString &name) const { return folder.filePath(name); }

    // A key of the configuration file as the file holds it, read without Api_GetIni (which would write a
    // default for a missing or empty key); "<missing>" for none.
    QString ini(const char *section, const char *key) const;
    void setIni(const char *section, const char *key, const QString &value);

    // The files of the work folder by name, and files of one byte made there.
    QStringList workFiles() const;
    void makeWorkFiles(const QStringList &names) const;
};

}  // namespace testsupport
