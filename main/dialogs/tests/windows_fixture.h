#pragma once
// The windows' tests: a configuration and data folder of their own for each test, with TermaQV5
// started and the text window's keys read as when it opens.

#include "main/config/config.h"
#include "platform/profile/profile.h"
#include "testsupport/qt_files.h"
#include "testsupport/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>

// The text of a PDF as pdftotext reads it with its layout kept (a figure stays on the line of its
// caption), pages separated by form feeds; empty when the tool is
// missing.
inline QString pdfText(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_qs);
    if (tool.isEmpty()) return {};
    QProcess process;
    process.start(tool, {u"-layout"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs});
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
inline bool havePdfToText() { return !QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty(); }

// A printer choice that prints into a PDF file instead of showing the print dialog.
inline auto pdfChoice(const QString &path, int *choices = nullptr)
{
    return [path, choices](QPrinter &printer) {
        if (choices) ++*choices;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // SHELL_TEST_KEEP keeps each test's folder (its printouts) for a look by eye.
        if (qEnvironmentVariableIsSet("SHELL_TEST_KEEP")) {
            root.setAutoRemove(false);
            std::cout << "test folder " << root.path().toStdString() << '\n';
        }
        setenv("TERMAQV5_CONFIG_DIR", root.filePath(u"config"_qs).toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", root.filePath(u"data"_qs).toUtf8().constData(), 1);
        install = root.filePath(u"install"_qs);
        QDir().mkpath(install);
    }
    void TearDown() override
    {
        unsetenv("TERMAQV5_CONFIG_DIR");
        unsetenv("XDG_DATA_HOME");
    }

    // TermaQV5's start-up and the opening of a document window, on the file as it stands.
    void startProgram(DocWindow window = DocWindow::Text)
    {
        config.startUp(install);
        config.openWindow(window, {});
    }

    QString ini() const { return root.filePath(u"config/TERMAQV5.INI"_qs); }
    QString data() const { return root.filePath(u"data/termaqv5"_qs); }
    QString iniText() const { return testsupport::fileText(ini()); }
    // The value of a key as the file holds it; nothing when it is missing.
    std::optional<QString> iniValue(const char *section, const char *key) const
    {
        const std::optional<std::string> value = profile::readValue(ini().toStdString(), section, key);
        if (!value) return std::nullopt;
        return QString::fromStdString(*value);
    }
    void setIni(const char *section, const char *key, const QString &value) const
    {
        ASSERT_TRUE(profile::writeString(ini().toStdString(), section, key, value.toStdString()));
    }

    QTemporaryDir root;
    QString install;
    MainConfig config;
};
